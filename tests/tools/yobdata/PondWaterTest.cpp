// A season level's pond in the running game program: loaded from the data
// the data tool wrote through the game's own loader, in the sample
// configuration's 16 bits a pixel, and read back from the presented frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SampleGameFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/YGGameLevel.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGYobbozerzLevel.h"
#include "game/YGWater.h"
#include "game/menus/YGMenuLevel.h"
#include "platform/FileSystem.h"
#include "platform/Testing.h"
#include "runtime/Config.h"
#include "runtime/Graphics.h"
#include "tools/yobdata/LevelBuilder.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/Tiles.h"

namespace {

// Pulses for the water to move on: it is drawn again every second frame.
constexpr int32_t kRipplePulses = 6;
// The right arrow, which scrolls the view while held; pulses it may take.
constexpr int32_t kKeyRight = 39;
constexpr int32_t kScrollBound = 200;

// The level's pond tiles as a rectangle of map tiles, [left, right) x [top,
// bottom).
struct TileBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

TileBox PondOf(const levels::LevelDescription& description) {
  const std::vector<tiles::TileKind> ground = levels::GroundOf(description);
  TileBox box{description.columns, description.rows, 0, 0};
  for (int32_t row = 0; row < description.rows; ++row) {
    for (int32_t column = 0; column < description.columns; ++column) {
      if (ground[static_cast<size_t>(row) * static_cast<size_t>(description.columns) + static_cast<size_t>(column)] ==
          tiles::TileKind::Water) {
        box = {std::min(box.left, column), std::min(box.top, row), std::max(box.right, column + 1),
               std::max(box.bottom, row + 1)};
      }
    }
  }
  return box;
}

class PondWater : public yobdata_testing::SampleGame {
 protected:
  size_t LevelIndex() const override { return IndexOf("Level3"); }
  // The depth the sample configuration asks for, and its water colour.
  void Configure() override {
    Profile()["DirectDraw/BitsPerPixel"] = "16";
    ConfigurationHandle written =
        OpenConfiguration(platform::GameFileName((data / manifest::kConfiguration).string()).c_str(), false);
    char colour[64] = "";
    if (ReadConfigurationStr(written, "Game", "WaterColour", colour, sizeof colour)) {
      Profile()["Game/WaterColour"] = colour;
    }
    CloseConfiguration(written);
  }

  // The presented pixels of the pond's part of the screen, row by row.
  std::vector<uint32_t> PondPixels(const platform::testing::PresentedFrame& frame) const {
    std::vector<uint32_t> pixels;
    for (int32_t y = pond.top * kTile; y < pond.bottom * kTile; ++y) {
      for (int32_t x = pond.left * kTile; x < pond.right * kTile; ++x) {
        pixels.push_back(platform::testing::PresentedPixel(frame, ScreenX(x), ScreenY(y)));
      }
    }
    return pixels;
  }

  // The pond lies wholly on the game screen, no pixel of the screen shows
  // the transparent colour, and the pond shows the water's picture, which
  // repeats across the map (people passing may cover a little of it).
  void ExpectWaterInView(const char* arrival) {
    SCOPED_TRACE(arrival);
    ASSERT_GE(ScreenX(pond.left * kTile), 0);
    ASSERT_LE(ScreenX(pond.right * kTile), GameScreenWidth);
    ASSERT_GE(ScreenY(pond.top * kTile), 0);
    ASSERT_LE(ScreenY(pond.bottom * kTile), GameScreenHeight);
    const platform::testing::PresentedFrame frame = platform::testing::LastPresentedFrame();
    ASSERT_EQ(frame.bitsPerPixel, 16u);
    const uint32_t key = ConvertRGB(sRGB{255, 0, 255});
    int32_t keyed = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        keyed += platform::testing::PresentedPixel(frame, x, y) == key ? 1 : 0;
      }
    }
    EXPECT_EQ(keyed, 0) << "pixels of the transparent colour on the screen";
    const LumoGraphicNode* water = TileLayer->TileGraphic->WaterFrame;
    ASSERT_NE(water, nullptr);
    const std::vector<uint32_t> pixels = PondPixels(frame);
    int32_t watery = 0;
    size_t at = 0;
    for (int32_t y = pond.top * kTile; y < pond.bottom * kTile; ++y) {
      for (int32_t x = pond.left * kTile; x < pond.right * kTile; ++x) {
        watery += pixels[at++] == GetGraphicPixel(water->Graphic(), x % water->Width, y % water->Height) ? 1 : 0;
      }
    }
    EXPECT_GE(watery, static_cast<int32_t>(pixels.size() * 9 / 10)) << "of " << pixels.size() << " pond pixels";
  }

  int32_t ScreenX(int32_t levelX) const { return levelX - TileLayer->OffsetX + TileLayer->Left; }
  int32_t ScreenY(int32_t levelY) const { return levelY - TileLayer->OffsetY + TileLayer->Top; }

  static constexpr int32_t kTile = YGTileGraphic::kTileSize;
  TileBox pond;
};

// The sample data draws the pond's tiles all in the transparent colour: the
// water the ground draws under them is what shows, fixed to the map and
// moving, whether the view jumps to the pond (the minimap's jump: the whole
// ground drawn again) or scrolls onto it (the strips coming into view drawn).
TEST_F(PondWater, ThePondShowsRipplingWaterAndNoTransparentColour) {
  pond = PondOf(Level().description);
  ASSERT_LT(pond.left, pond.right) << "the level has no pond";
  // The season page plays a level in its own game mode (the training
  // level's would run the training script).
  MenuLevel->GameMode = static_cast<int32_t>(LevelIndex());
  ASSERT_TRUE(PlayLevel());
  const int32_t middleX = (pond.left + pond.right) * kTile / 2;
  const int32_t middleY = (pond.top + pond.bottom) * kTile / 2;
  Running()->ScrollTo(middleX, middleY);
  Frames(kRipplePulses);
  ExpectWaterInView("jumped");
  const int32_t left = TileLayer->OffsetX;

  // A screen to the left, the pond out of view, then back with the arrow
  // key.
  Running()->ScrollTo(middleX - GameScreenWidth, middleY);
  Frames(kRipplePulses);
  ASSERT_GE(ScreenX(pond.left * kTile), GameScreenWidth);
  Running()->OnGameKey(kKeyRight, 0, true);
  for (int32_t pulse = 0; pulse < kScrollBound && TileLayer->OffsetX < left; ++pulse) {
    Pulse();
    }
  Running()->OnGameKey(kKeyRight, 0, false);
  Frames(kRipplePulses);
  ExpectWaterInView("scrolled");

  const std::vector<uint32_t> before = PondPixels(platform::testing::LastPresentedFrame());
  Frames(kRipplePulses);
  EXPECT_TRUE(PondPixels(platform::testing::LastPresentedFrame()) != before) << "the water stands still";
}

// The pond of the season's second level, whose background colour is a
// grey-brown (90, 80, 70), is drawn in the game's water colour, which the
// data set chose and its minimaps draw water in.
TEST_F(PondWater, ThePondIsDrawnInTheGamesWaterColourNotTheLevelsBackground) {
  pond = PondOf(Level().description);
  ASSERT_LT(pond.left, pond.right) << "the level has no pond";
  MenuLevel->GameMode = static_cast<int32_t>(LevelIndex());
  ASSERT_TRUE(PlayLevel());
  Running()->ScrollTo((pond.left + pond.right) * kTile / 2, (pond.top + pond.bottom) * kTile / 2);
  Frames(kRipplePulses);
  const YGWater* water = TileLayer->TileGraphic->Water();
  ASSERT_NE(water, nullptr);
  const uint32_t chosen = GetColor((manifest::kWaterColour >> 16) & 0xFF, (manifest::kWaterColour >> 8) & 0xFF,
                                   manifest::kWaterColour & 0xFF);
  EXPECT_EQ(GetColor(static_cast<uint32_t>(water->BaseRed), static_cast<uint32_t>(water->BaseGreen),
                     static_cast<uint32_t>(water->BaseBlue)),
            chosen);
  // The ripples lift every channel alike: the pond stays far bluer than red
  // or green, which the background colour is not.
  const std::vector<uint32_t> pixels = PondPixels(platform::testing::LastPresentedFrame());
  const auto blue = std::count_if(pixels.begin(), pixels.end(), [](uint32_t pixel) {
    return GetBlue(pixel) >= GetRed(pixel) + 100 && GetBlue(pixel) >= GetGreen(pixel) + 60;
  });
  EXPECT_GE(blue, static_cast<std::ptrdiff_t>(pixels.size() * 9 / 10)) << "of " << pixels.size() << " pond pixels";
}

}  // namespace
