/*
 * Checks the game's minimap: how it scales a ground picture to a world, plots things in player
 * colours on a thing layer and composes that over the ground once a frame, turns clicks into view
 * points and orders, and follows the view with a frame. Most tests use the fixture's play screen,
 * whose minimap draws a 120 x 160 world at 0.5. The others build a map of their own through
 * MakeMap, so that picture and world sizes can be chosen freely. Pixels are compared as packed
 * values from ConvertRGB, and ScreenX and ScreenY turn minimap pixels into the screen points that
 * clicks and Presented use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGTileLayer.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGMiniMapPanel.h"
#include "game/interface/YGMinimapPointer.h"
#include "game/PlayerColourTable.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuTables.h"
#include "logic/core/GroundMap.h"

namespace interface_testing {
namespace {

// The packed pixel value of a player's colour; the lookup must succeed, so a player outside the
// colour table fails the calling test.
uint32_t PlayerColour(int32_t player) {
  sRGB colour;
  EXPECT_TRUE(GetPlayerMaskColour(player, colour));
  return ConvertRGB(colour);
}

// The game's minimap over the test level (a 60 x 80 picture of a world of
// 120 x 160 logic cells: a scale of 0.5) with a rat of player 1 at (52, 102).
class MiniMapTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    PlayScreen({{"UnitRat", 52, 102}});
    ASSERT_NE(MiniMap, nullptr);
    ASSERT_NE(MiniMapPanel, nullptr);
    // Every pixel, cell and view point worked out in the tests below rests on this scale.
    ASSERT_DOUBLE_EQ(MiniMap->Scale, 0.5);
  }

  // A minimap of its own over a ground picture of that size, free of the
  // screen.
  struct OwnMap {
    std::unique_ptr<YGMiniMap, tObjectDestroyer> map;
    std::unique_ptr<LumoGraphicNode, tObjectDestroyer> ground;
  };
  // The ground's graphic is made at the picture's size and attached by address as the node's data;
  // SetBackground then derives Scale from picture and world. The map's own 96 x 96 does not decide
  // MapWidth or MapHeight, which follow the picture.
  static OwnMap MakeMap(int32_t pictureWidth, int32_t pictureHeight, int32_t worldWidth, int32_t worldHeight) {
    OwnMap own;
    own.ground.reset(new LumoGraphicNode);
    own.ground->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(pictureWidth, pictureHeight, kGroundColour)));
    own.map.reset(new YGMiniMap(96, 96));
    own.map->SetBackground(own.ground.get(), worldWidth, worldHeight);
    return own;
  }
  // The screen point of a minimap pixel.
  static int32_t ScreenX(int32_t x) { return MiniMapPanel->Left + MiniMap->Left + x; }
  static int32_t ScreenY(int32_t y) { return MiniMapPanel->Top + MiniMap->Top + y; }
};

TEST_F(MiniMapTest, AWideLevelScalesByWidthAndOthersByHeight) {
  struct Case {
    const char* what;
    int32_t pictureWidth, pictureHeight, worldWidth, worldHeight;
    double scale;
  };
  // The wide case scales by width, 96 / 200 = 0.48; the rest go by height, so the square world in
  // a 96 x 48 picture gets 48 / 100 = 0.48 and not 96 / 100.
  const Case cases[] = {{"wide", 96, 48, 200, 100, 0.48},
                        {"square", 96, 96, 100, 100, 0.96},
                        {"square, the picture wider", 96, 48, 100, 100, 0.48},
                        {"high", 48, 96, 100, 200, 0.48}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case gets a fresh map, so no scale carries over from the one before.
    OwnMap own = MakeMap(test.pictureWidth, test.pictureHeight, test.worldWidth, test.worldHeight);
    EXPECT_DOUBLE_EQ(own.map->Scale, test.scale);
    EXPECT_EQ(own.map->MapWidth, test.pictureWidth);
    EXPECT_EQ(own.map->MapHeight, test.pictureHeight);
  }
}

TEST_F(MiniMapTest, AWorldWithoutSizeIsRefusedAndTheScaleStays) {
  OwnMap own = MakeMap(40, 40, 80, 80);
  // A zero width and a negative height are both refused; the map keeps the scale of 40 / 80 = 0.5
  // and the world width given by MakeMap.
  for (const auto& [width, height] : {std::pair{0, 80}, std::pair{80, -4}}) {
    own.map->SetBackground(own.ground.get(), width, height);
    EXPECT_DOUBLE_EQ(own.map->Scale, 0.5);
    EXPECT_EQ(own.map->WorldWidth, 80);
  }
  // Only the first refusal's log line is checked.
  EXPECT_TRUE(game_testing::LogHas("(INT) YGMiniMap::SetBackground: refused a world of 0 x 80\n"));
}

TEST_F(MiniMapTest, AFootprintOverTheEdgeIsPlottedInsideOnly) {
  OwnMap own = MakeMap(10, 10, 10, 10);
  std::unique_ptr<GroundMap, tObjectDestroyer> footprint(new GroundMap);
  // The footprint is emptied first, so only the five points added below, a cross round its centre,
  // get plotted.
  footprint->Points[0].Clear();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    footprint->AddPoint(0, x, y);
  }
  // At scale 1 the cross centred on (0, 9) of a 10 x 10 map reaches (-1, 9) and (0, 10), which lie
  // outside; only (0, 9), (1, 9) and (0, 8) can be set.
  own.map->DrawThing(0, 9, 0, footprint.get(), 1);
  LumoGraphicNode* layer = own.map->ThingLayer();
  const uint32_t key = ConvertRGB(YGMiniMap::kKeyColour);
  EXPECT_EQ(layer->GetPixel(0, 9), PlayerColour(1));
  EXPECT_EQ(layer->GetPixel(1, 9), PlayerColour(1));
  EXPECT_EQ(layer->GetPixel(0, 8), PlayerColour(1));
  // The opposite edges keep the key colour: points off one edge do not wrap round to the other.
  EXPECT_EQ(layer->GetPixel(9, 9), key);
  EXPECT_EQ(layer->GetPixel(9, 0), key);
  // Erasing the same footprint puts the key colour back on the pixels it set.
  own.map->EraseThing(0, 9, 0, footprint.get());
  EXPECT_EQ(layer->GetPixel(0, 9), key);
  EXPECT_EQ(layer->GetPixel(0, 8), key);
}

TEST_F(MiniMapTest, ColoursOutsideTheTableDrawNothingAndLockNothing) {
  OwnMap own = MakeMap(10, 10, 10, 10);
  // Values below and above the table are turned away without locking the layer, so the count stays
  // 0 and the pixel keeps the key colour.
  for (const int32_t colour : {0, 8, 9, -1}) {
    own.map->DrawThing(5, 5, 0, nullptr, colour);
  }
  EXPECT_EQ(own.map->LockCount, 0u);
  EXPECT_EQ(own.map->ThingLayer()->GetPixel(5, 5), ConvertRGB(YGMiniMap::kKeyColour));
}

TEST_F(MiniMapTest, PlotsOfAFrameLockOnceAndComposeOnce) {
  // A frame first, so the counts are read with nothing pending.
  Frames(1);
  const uint32_t locks = MiniMap->LockCount;
  const uint32_t composed = MiniMap->ComposeCount;
  // Cells (2, 2) and (8, 8) become pixels (1, 1) and (4, 4) at 0.5; the two plots share one lock,
  // and composing waits for the next frame.
  MiniMap->DrawThing(2, 2, 0, nullptr, 2);
  MiniMap->DrawThing(8, 8, 0, nullptr, 3);
  EXPECT_EQ(MiniMap->LockCount, locks + 1);
  EXPECT_EQ(MiniMap->ComposeCount, composed);
  Frames(1);
  EXPECT_EQ(MiniMap->ComposeCount, composed + 1);
  // With nothing plotted since, further frames compose nothing.
  Frames(2);
  EXPECT_EQ(MiniMap->ComposeCount, composed + 1);
  EXPECT_EQ(MiniMap->Composed()->GetPixel(1, 1), PlayerColour(2));
  EXPECT_EQ(MiniMap->Composed()->GetPixel(4, 4), PlayerColour(3));
  // A pixel without a thing shows the ground through the key colour.
  EXPECT_EQ(MiniMap->Composed()->GetPixel(10, 10), ConvertRGB(kGroundColour));
  // The next plot takes the lock again.
  MiniMap->DrawThing(2, 2, 0, nullptr, 2);
  // Composing gave up the lock, so the next plot takes a new one.
  EXPECT_EQ(MiniMap->LockCount, locks + 2);
}

TEST_F(MiniMapTest, ThingsShowInTheirPlayersColourOnTheScreen) {
  Frames(1);
  // The rat at (52, 102) is the pixel (26, 51).
  EXPECT_EQ(MiniMap->ThingLayer()->GetPixel(26, 51), PlayerColour(1));
  // The same pixel shows at its screen point, and a pixel without a thing shows the ground.
  EXPECT_EQ(Presented(ScreenX(26), ScreenY(51)), PlayerColour(1));
  EXPECT_EQ(Presented(ScreenX(40), ScreenY(20)), ConvertRGB(kGroundColour));
}

TEST_F(MiniMapTest, AnOrderClickGivesTheCellAndAPlainClickScrolls) {
  int32_t viewX = 0;
  int32_t viewY = 0;
  // Pixel (10, 5) at 0.5 is cell (20, 10); with cells of 20 x 10 that is the view point (400,
  // 100).
  ASSERT_TRUE(MiniMap->ViewPointAt(ScreenX(10), ScreenY(5), viewX, viewY));
  EXPECT_EQ(viewX, 400);
  EXPECT_EQ(viewY, 100);
  // Orders left from setup are taken off first, so only the click's order is looked for.
  TakeOrders();
  RightClick(ScreenX(10), ScreenY(5));
  Frames(2);
  bool ordered = false;
  for (const input_testing::Delivered& order : TakeOrders()) {
    ordered = ordered ||
              order.payload == input_testing::Given(input_testing::OnCell(1, 20, 10, false, false));
  }
  EXPECT_TRUE(ordered);
  // (30, 40) is the view point (1200, 800): the corner (800, 500).
  LeftClick(ScreenX(30), ScreenY(40));
  // The corner lies 400 left of and 300 above the clicked view point.
  EXPECT_EQ(TileLayer->OffsetX, 800);
  EXPECT_EQ(TileLayer->OffsetY, 500);
}

TEST_F(MiniMapTest, ClicksAndTipsDoNothingWithAScaleOfZero) {
  // Tip 3 of the training level has two points.
  const int32_t mode = MenuLevel->GameMode;
  // The tip calls run with the game mode at 0, put back straight after each.
  MenuLevel->GameMode = 0;
  ExtensionPanel->QueueTip(3);
  ExtensionPanel->UpdateTips();
  MenuLevel->GameMode = mode;
  MiniMap->Scale = 0.0;
  const int32_t x = TileLayer->OffsetX;
  const int32_t y = TileLayer->OffsetY;
  LeftClick(ScreenX(30), ScreenY(40));
  RightClick(ScreenX(30), ScreenY(40));
  MenuLevel->GameMode = 0;
  ExtensionPanel->ScrollToTip(false);
  ExtensionPanel->ScrollToTip(true);
  MenuLevel->GameMode = mode;
  // The scale is put back before the checks, which read only the offsets and the orders.
  MiniMap->Scale = 0.5;
  EXPECT_EQ(TileLayer->OffsetX, x);
  EXPECT_EQ(TileLayer->OffsetY, y);
  EXPECT_TRUE(TakeOrders().empty());
}

TEST_F(MiniMapTest, TheViewFrameFollowsTheView) {
  YGMinimapPointer* frame = MiniMapPanel->ViewFrame;
  ASSERT_NE(frame, nullptr);
  Level()->ScrollTo(1200, 800);
  // The corner (800, 500) at 0.5 pixels a cell of 20 x 10.
  EXPECT_EQ(frame->Left, MiniMap->Left + 20);
  EXPECT_EQ(frame->Top, MiniMap->Top + 25);
  EXPECT_EQ(frame->FrameWidth, 20);
  EXPECT_EQ(frame->FrameHeight, 30);
  const uint32_t drawn = frame->DrawCount;
  // Holding key 39 for two frames moves the frame right, yet DrawCount stays: moving does not
  // redraw the frame.
  Level()->OnGameKey(39, 0, true);
  Frames(2);
  Level()->OnGameKey(39, 0, false);
  EXPECT_GT(frame->Left, MiniMap->Left + 20);
  EXPECT_EQ(frame->DrawCount, drawn);
}

TEST_F(MiniMapTest, MarkersShowOnlyAtPointsThatAreGiven) {
  // -1 stands for no point; the first point (10, 20) shows its marker at (8, 24) and the second
  // stays hidden.
  MiniMapPanel->ShowMarkers(10, 20, -1, -1);
  ASSERT_NE(MiniMapPanel->Markers[0], nullptr);
  EXPECT_TRUE(MiniMapPanel->Markers[0]->Animating);
  EXPECT_EQ(MiniMapPanel->Markers[0]->Left, 8);
  EXPECT_EQ(MiniMapPanel->Markers[0]->Top, 24);
  EXPECT_FALSE(MiniMapPanel->Markers[1]->Animating);
  MiniMapPanel->HideMarkers();
  // A point with only one coordinate given shows no marker.
  MiniMapPanel->ShowMarkers(-1, 5, 7, -1);
  EXPECT_FALSE(MiniMapPanel->Markers[0]->Animating);
  EXPECT_FALSE(MiniMapPanel->Markers[1]->Animating);
}

TEST_F(MiniMapTest, TheLocalPlayersMoneyShows) {
  // Parameter 1 for player 1 sets the text; the same parameter for player 2 leaves it as it was.
  Game->EventListener->EventParameter(1, static_cast<ParamEnum>(1), 1234);
  EXPECT_EQ(MiniMapPanel->MoneyText, "$1234");
  Game->EventListener->EventParameter(2, static_cast<ParamEnum>(1), 99);
  EXPECT_EQ(MiniMapPanel->MoneyText, "$1234");
}

}  // namespace
}  // namespace interface_testing
