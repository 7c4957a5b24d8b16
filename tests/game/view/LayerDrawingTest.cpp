/*
 * Checks how the tile, thing and projectile layers draw their sprites onto a picture, offset by
 * the view's corner. It also checks how the level's snapshot and the removal of finished
 * projectiles use those layers. Each test starts from the three squares the fixture places after
 * scrolling. It then draws into a black screen-sized picture or pulses the engine, and reads
 * single pixels back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GameLevelFixture.h"
#include "runtime/Display.h"

namespace level_testing {
namespace {

using framework_testing::AddFrame;
using framework_testing::MadeGraphic;

// Turns a colour into the pixel value GetPixel returns, so the cases compare values of the same
// form.
uint32_t Colour(uint8_t red, uint8_t green, uint8_t blue) { return GetColor(red, green, blue); }

// Three overlapping squares, one per layer, with the view's corner at
// (100, 50): tile green 100 x 100 at (150, 80); thing red 50 x 50 at
// (180, 100) with its frame 2 right and 3 down; projectile blue 20 x 20 at
// (190, 110). On the screen: green from (50, 30), red from (82, 53), blue
// from (90, 60).
class LayerDrawingTest : public GameLevelTest {
 protected:
  void SetUp() override {
    GameLevelTest::SetUp();
    StartGame(40, 30);
    // Centring on (500, 350) puts the corner half the 800 x 600 screen back, at (100, 50).
    game->ScrollTo(500, 350);
    ASSERT_EQ(TileLayer->OffsetX, 100);
    ASSERT_EQ(TileLayer->OffsetY, 50);
    Place(*TileLayer, 150, 80, MadeGraphic(100, 100, sRGB{0, 255, 0}));
    LumoSprite* thing = Place(*ThingLayer, 180, 100, nullptr);
    // The thing's frame is added here instead of through Place, to give it the 2 and 3 offset.
    AddFrame(*thing->AppendSequence(Engine->FramesPerPulse, -1), MadeGraphic(50, 50, sRGB{0, 0, 255}), 2, 3);
    thing->ResetSequence(false);
    thing->StartAnimation();
    Place(*ProjectileLayer, 190, 110, MadeGraphic(20, 20, sRGB{255, 0, 0}));
  }

  // Appends a sprite to the layer at level position (x, y). With a graphic, it also adds a
  // one-frame sequence and starts the animation; without one, the caller builds the sequence.
  LumoSprite* Place(YGLayer& layer, int32_t x, int32_t y, LumoGraphicNode* graphic) {
    auto* sprite = new LumoSprite;
    layer.Append(sprite);
    sprite->SetPosition(x, y);
    if (graphic != nullptr) {
      AddFrame(*sprite->AppendSequence(Engine->FramesPerPulse, -1), graphic);
      sprite->ResetSequence(false);
      sprite->StartAnimation();
    }
    return sprite;
  }

  static std::unique_ptr<LumoGraphicNode, tObjectDestroyer> BlackScreen() {
    return std::unique_ptr<LumoGraphicNode, tObjectDestroyer>(MadeGraphic(800, 600, sRGB{}));
  }
};

TEST_F(LayerDrawingTest, LayersDrawTheirAnimatingFramesWhereTheScreenShowsThem) {
  auto picture = BlackScreen();
  // The layers draw in this order, so later layers cover earlier ones where the squares overlap.
  for (YGLayer* layer : {static_cast<YGLayer*>(TileLayer), static_cast<YGLayer*>(ThingLayer),
                         static_cast<YGLayer*>(ProjectileLayer)}) {
    layer->DrawInto(picture.get());
  }
  struct Case {
    int32_t x, y;
    uint32_t colour;
  };
  // Each square is tested at its first pixel, its last pixel and just outside. The thing starts at
  // 180 - 100 + 2 = 82 and 100 - 50 + 3 = 53. (81, 53) shows the tile beneath, and (110, 80) shows
  // the thing.
  const Case cases[] = {
      {50, 30, Colour(0, 255, 0)},   {149, 129, Colour(0, 255, 0)}, {49, 30, 0},  {150, 130, 0},
      {82, 53, Colour(255, 0, 0)},   {131, 102, Colour(255, 0, 0)}, {81, 53, Colour(0, 255, 0)},
      {90, 60, Colour(0, 0, 255)},   {109, 79, Colour(0, 0, 255)},  {110, 80, Colour(255, 0, 0)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    EXPECT_EQ(picture->GetPixel(test.x, test.y), test.colour);
  }
}

TEST_F(LayerDrawingTest, StoppedSpritesAndBlendingFramesAreLeftOut) {
  LumoSprite* stopped = Place(*ThingLayer, 400, 300, MadeGraphic(10, 10, sRGB{255, 255, 255}));
  // At screen (300, 250), the stopped sprite is not drawn, so (305, 255) stays black.
  stopped->StopAnimation();
  LumoGraphicNode* smoke = MadeGraphic(10, 10, sRGB{255, 255, 0});
  // A frame with alpha factor 128, at screen (400, 250), is skipped too. (405, 255) stays black
  // while the fixture's thing still draws.
  smoke->SetAlphaFactor(128);
  Place(*ThingLayer, 500, 300, smoke);

  auto picture = BlackScreen();
  ThingLayer->DrawInto(picture.get());
  EXPECT_EQ(picture->GetPixel(305, 255), 0u);
  EXPECT_EQ(picture->GetPixel(405, 255), 0u);
  EXPECT_EQ(picture->GetPixel(85, 56), Colour(255, 0, 0));
}

TEST_F(LayerDrawingTest, TheSnapshotDrawsTheLayersOverTheRenderBuffer) {
  // One pulse renders a frame into the buffer with the projectile still at its first place.
  ASSERT_TRUE(Pulse());
  const uint32_t untouched = GetGraphicPixel(GetBackground(), 700, 500);
  // Moved after the last frame: only the snapshot's own drawing shows it
  // at its new place.
  auto* projectile = static_cast<LumoSprite*>(ProjectileLayer->first);
  projectile->SetPosition(600, 400);

  auto snapshot = game->TakeSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->Width, 800);
  EXPECT_EQ(snapshot->Height, 600);
  // The moved projectile shows at screen (500, 350), and the thing shows at (100, 70), which the
  // projectile no longer covers. (700, 500), outside every square, matches the buffer.
  EXPECT_EQ(snapshot->GetPixel(500, 350), Colour(0, 0, 255));
  EXPECT_EQ(snapshot->GetPixel(60, 40), Colour(0, 255, 0));
  EXPECT_EQ(snapshot->GetPixel(100, 70), Colour(255, 0, 0));
  EXPECT_EQ(snapshot->GetPixel(700, 500), untouched);
}

TEST_F(LayerDrawingTest, AProjectileThatEndedItsFlightIsDeleted) {
  LumoSprite* flying = Place(*ProjectileLayer, 300, 300, nullptr);
  // This sequence is built with 1 and its frame with a trailing 2, unlike the fixture's squares;
  // the checks below expect the projectile to go away.
  AddFrame(*flying->AppendSequence(Engine->FramesPerPulse, 1), MadeGraphic(4, 4, sRGB{255, 255, 255}), 0, 0, 2);
  flying->ResetSequence(false);
  flying->StartAnimation();
  ASSERT_EQ(ProjectileLayer->Count, 2);
  ASSERT_TRUE(Pulse());
  // It survives the first pulse. The loop then allows up to four more pulses for its removal and
  // stops as soon as the count drops.
  EXPECT_TRUE(ProjectileLayer->Contains(flying));
  for (int pass = 0; pass < 4 && ProjectileLayer->Count == 2; ++pass) {
    ASSERT_TRUE(Pulse());
  }
  EXPECT_EQ(ProjectileLayer->Count, 1);
  // The fixture's projectile square remains.
  EXPECT_NE(ProjectileLayer->first, nullptr);
}

}  // namespace
}  // namespace level_testing
