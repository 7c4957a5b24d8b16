#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GroundFixture.h"
#include "game/YGCleanPatch.h"
#include "runtime/Drawing.h"
#include "runtime/Keyboard.h"

namespace ground_testing {
namespace {

TEST(TileGraphicExtentTest, AViewHoldsOneTileMoreThanItCovers) {
  struct Case {
    int32_t pixels, tiles;
  };
  const Case cases[] = {{640, 17}, {641, 18}, {600, 16}, {800, 21}, {40, 2}, {1, 2}, {0, 1}};
  for (const Case& test : cases) {
    EXPECT_EQ(YGTileGraphic::HeldTiles(test.pixels), test.tiles) << test.pixels;
  }
}

TEST_F(GroundTest, TheSurfaceHoldsTheScreenAndShowsTheMapsTiles) {
  StartGround(60, 40);
  EXPECT_EQ(ground->Columns, 21);
  EXPECT_EQ(ground->Rows, 16);
  EXPECT_EQ(ground->Surface()->Width, 21 * 40);
  EXPECT_EQ(ground->Surface()->Height, 16 * 40);
  // The first cell with a plain tile, read back from the presented frame.
  ASSERT_EQ(MapTile(1, 0), 4);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Presented(40 + 7, 3), TilePixel(4, 7, 3));
  EXPECT_EQ(Presented(40 + 39, 39), TilePixel(4, 39, 39));
}

TEST_F(GroundTest, ScrollsAndJumpsStopWhereTheMapEnds) {
  StartGround(60, 40);
  // Scrolling to the far corner: left and top stay at map size - held tiles.
  game->ScrollTo(60 * 40, 40 * 40);
  TileLayer->ScrollBy(-1, -1);
  TileLayer->ScrollBy(1, 1);
  EXPECT_EQ(ground->TileLeft, 60 - 21);
  EXPECT_EQ(ground->TileTop, 40 - 16);
  EXPECT_EQ(ground->Left, ground->TileLeft * 40);
  EXPECT_EQ(ground->Top, ground->TileTop * 40);

  struct Jump {
    int32_t x, y, left, top;
  };
  // Division toward zero: a position above -40 is the first tile.
  const Jump jumps[] = {{-39, -1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}, {79, 40, 1, 1}, {-40, -80, -1, -2}};
  for (const Jump& jump : jumps) {
    ground->SetViewPosition(jump.x, jump.y);
    EXPECT_EQ(ground->TileLeft, jump.left) << jump.x;
    EXPECT_EQ(ground->TileTop, jump.top) << jump.y;
  }
}

TEST_F(GroundTest, APatchWhollyOffTheMapIsNone) {
  StartGround(30, 20);
  struct Case {
    int32_t column, row, columns, rows;
  };
  const Case cases[] = {{-5, 0, 3, 2}, {-1, 0, 1, 1}, {0, -3, 2, 3}, {30, 0, 1, 1}, {0, 20, 1, 1}, {2, 2, 0, 1}};
  for (const Case& test : cases) {
    EXPECT_EQ(ground->GetCleanPatch(test.column, test.row, test.columns, test.rows, 0, 0), nullptr) << test.column;
  }
  // Partly off the map: cut to it.
  YGCleanPatch* patch = ground->GetCleanPatch(-2, 18, 4, 5, 0, 0);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->Column, 0);
  EXPECT_EQ(patch->Row, 18);
  EXPECT_EQ(patch->Columns, 2);
  EXPECT_EQ(patch->Rows, 2);
  ground->RestoreCleanPatch(patch);
  EXPECT_TRUE(GoreMap->PendingPatches.empty());
}

// The ground after a pan or a jump is the ground a full redraw makes.
class PanTest : public GroundTest, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(PanTest, PanningDrawsWhatARedrawDraws) {
  StartGround(60, 45);
  ground->SetViewPosition(20 * 40, 15 * 40);
  const auto [dx, dy] = GetParam();
  ground->Pan(dx, dy);
  EXPECT_EQ(ground->TileLeft, 20 + dx);
  EXPECT_EQ(ground->TileTop, 15 + dy);
  const std::vector<uint32_t> panned = SurfacePixels();
  ground->Redraw();
  EXPECT_TRUE(panned == SurfacePixels());
}

INSTANTIATE_TEST_SUITE_P(ColumnsAndRows, PanTest,
                         ::testing::Values(std::pair{1, 0}, std::pair{-1, 0}, std::pair{3, 0}, std::pair{-3, 0},
                                           std::pair{0, 1}, std::pair{0, -1}, std::pair{0, 3}, std::pair{0, -3},
                                           std::pair{1, 1}, std::pair{-3, 3}, std::pair{3, -1}, std::pair{-1, -3},
                                           std::pair{25, 0}, std::pair{0, -20}));

TEST_F(GroundTest, AJumpDrawsWhatARedrawDraws) {
  StartGround(60, 45);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{813, 419}, {0, 0}, {1999, 1200}, {40, 1}}) {
    ground->SetViewPosition(x, y);
    const std::vector<uint32_t> jumped = SurfacePixels();
    ground->Redraw();
    EXPECT_TRUE(jumped == SurfacePixels()) << x << "," << y;
  }
}

TEST_F(GroundTest, WaterShowsThroughATilesTransparentPartFixedToTheMap) {
  StartGround(60, 45);
  // Cell (4, 5) has water under tile 5; on the surface it is at (4, 5) with
  // the view at the corner, and at (1, 3) with the view 3 columns and 2 rows
  // on.
  ASSERT_TRUE(MapWater(4, 5));
  ASSERT_EQ(MapTile(4, 5), 5);
  LumoGraphicNode* water = ground->WaterFrame;
  ASSERT_NE(water, nullptr);
  auto waterPixel = [&](int32_t mapX, int32_t mapY) {
    return GetGraphicPixel(water->Graphic(), mapX % water->Width, mapY % water->Height);
  };
  for (const auto& [left, top] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {3, 2}}) {
    ground->SetViewPosition(left * 40, top * 40);
    const int32_t x = (4 - left) * 40;
    const int32_t y = (5 - top) * 40;
    for (const auto& [px, py] : std::vector<std::pair<int32_t, int32_t>>{{10, 10}, {29, 29}, {17, 22}}) {
      EXPECT_EQ(SurfacePixel(x + px, y + py), waterPixel(4 * 40 + px, 5 * 40 + py)) << left << ": " << px;
    }
    // The tile's own pixels cover the water around the hole.
    EXPECT_EQ(SurfacePixel(x + 9, y + 9), TilePixel(5, 9, 9));
    EXPECT_EQ(SurfacePixel(x + 30, y + 12), TilePixel(5, 30, 12));
  }
  // The water takes the level's background colour.
  EXPECT_EQ(ground->Water()->BaseBlue, static_cast<int32_t>(GetBlue(ConvertRGB(sRGB{160, 96, 64}))));
  EXPECT_EQ(ground->Water()->BaseRed, static_cast<int32_t>(GetRed(ConvertRGB(sRGB{160, 96, 64}))));
}

TEST_F(GroundTest, AMapNarrowerThanTheScreenReadsNoCellOutsideIt) {
  StartGround(10, 8);
  // Left and top as computed, outside the map: the cells beyond it are black.
  game->ScrollTo(2000, 2000);
  TileLayer->ScrollBy(0, 0);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
           {-800, -600}, {-41, -39}, {400, 320}, {5000, 4000}, {0, 0}, {-10000, 300}}) {
    ground->SetViewPosition(x, y);
    const std::vector<uint32_t> jumped = SurfacePixels();
    ground->Redraw();
    EXPECT_TRUE(jumped == SurfacePixels()) << x << "," << y;
    for (const auto& [dx, dy] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {-3, -3}, {30, -30}}) {
      ground->Pan(dx, dy);
      const std::vector<uint32_t> panned = SurfacePixels();
      ground->Redraw();
      EXPECT_TRUE(panned == SurfacePixels()) << x << "," << y << " by " << dx << "," << dy;
    }
  }
  // Following the layer keeps left at map width - columns, before the map
  // here: the map's first tile is drawn 11 columns and 8 rows in.
  ground->Scroll(0, 0);
  EXPECT_EQ(ground->TileLeft, 10 - 21);
  EXPECT_EQ(ground->TileTop, 8 - 16);
  ASSERT_EQ(MapTile(1, 0), 4);
  EXPECT_EQ(SurfacePixel(12 * 40 + 5, 8 * 40 + 6), TilePixel(4, 5, 6));
  EXPECT_EQ(SurfacePixel(11 * 40 - 1, 8 * 40), 0u);
  const std::vector<uint32_t> followed = SurfacePixels();
  ground->Redraw();
  EXPECT_TRUE(followed == SurfacePixels());
  // With the view before the map's corner, the map's first tile is drawn
  // where it lies and the cells before it stay black.
  ground->SetViewPosition(-80, -40);
  EXPECT_EQ(SurfacePixel(3 * 40 + 5, 40 + 6), TilePixel(4, 5, 6));
  EXPECT_EQ(SurfacePixel(79, 39), 0u);
  EXPECT_EQ(SurfacePixel(10 * 40 + 80, 40), 0u);
}

TEST_F(GroundTest, APatchReachingPastTheSurfacesFarEdgesIsDrawn) {
  StartGround(60, 45);
  ground->SetViewPosition(0, 0);
  // Two columns and rows, the second of each past the surface (21 x 16).
  YGCleanPatch* patch = ground->GetCleanPatch(20, 15, 2, 2, 0, 0);
  ASSERT_NE(patch, nullptr);
  // Paint the patch's first tile red, so it shows where it lands.
  patch->Graphic()->CreateLock();
  FillRectangle(patch->Graphic()->Lock, 0, 0, 40, 40, GetColor(255, 0, 0));
  ground->RestoreCleanPatch(patch);
  EXPECT_EQ(SurfacePixel(20 * 40, 15 * 40), GetColor(255, 0, 0));
  EXPECT_EQ(SurfacePixel(21 * 40 - 1, 16 * 40 - 1), GetColor(255, 0, 0));
  EXPECT_EQ(SurfacePixel(20 * 40 - 1, 15 * 40), TilePixel(MapTile(19, 15), 39, 0));
}

TEST_F(GroundTest, AMapTileBeyondTheTileSetDrawsNothingAndIsLoggedOnce) {
  StartGround(30, 20);
  std::vector<uint16_t> cells(30 * 20, 1);
  cells[1] = 6;  // the set holds tiles 0 to 5; cells (1, 0) and (2, 0) are dry
  cells[2] = 60000;
  ground->SetTileMap(30, 20, cells.data());
  EXPECT_EQ(SurfacePixel(45, 5), 0u);
  EXPECT_EQ(SurfacePixel(85, 5), 0u);
  EXPECT_EQ(SurfacePixel(125, 5), TilePixel(1, 5, 5));
  const std::string log = testing_support::ReadDebugLog();
  EXPECT_NE(log.find("the map names tile 6, which the tile set does not hold"), std::string::npos);
  EXPECT_EQ(log.find("the map names tile 60000"), std::string::npos);
}

TEST_F(GroundTest, AClickOnTheGroundNamesTheCellOfTheLevel) {
  StartGround(60, 45);
  struct Case {
    int32_t viewX, viewY, x, y, cellX, cellY;
  };
  const Case cases[] = {
      {0, 0, 9, 4, 0, 0}, {0, 0, 10, 5, 1, 1}, {0, 0, 29, 14, 1, 1}, {400, 300, 10, 5, 21, 31},
  };
  for (const Case& test : cases) {
    game->ScrollTo(test.viewX + kScreenWidth / 2, test.viewY + kScreenHeight / 2);
    ASSERT_EQ(TileLayer->OffsetX, test.viewX);
    recording->clicks.clear();
    tInputEvent event;
    event.X = test.x;
    event.Y = test.y;
    EXPECT_TRUE(ground->OnMouseClick(&event));
    ASSERT_EQ(recording->clicks.size(), 1u);
    EXPECT_EQ(recording->clicks[0][0], test.cellX) << test.x;
    EXPECT_EQ(recording->clicks[0][1], test.cellY) << test.y;
  }
}

TEST_F(GroundTest, ClickFlagsCarryTheButtonTheModifiersAndTheKindOfClick) {
  StartGround(60, 45);
  struct Case {
    int kind;  // 0 click, 1 double click, 2 mouse down
    uint32_t eventFlags;
    int32_t flags;
  };
  const Case cases[] = {
      {0, InputLeftFlag, 1},
      {0, InputRightFlag, 2},
      {0, InputLeftFlag | InputShift, 1 | 8},
      {0, InputLeftFlag | InputControl | InputAlt, 1 | 16 | 32},
      {1, InputRightFlag | InputShift, 2 | 8 | 64},
      {2, InputLeftFlag | InputShift | InputControl | InputAlt, 1 | 4 | 8},
      {2, InputRightFlag, 2 | 4},
  };
  for (const Case& test : cases) {
    recording->clicks.clear();
    tInputEvent event;
    event.X = 100;
    event.Y = 100;
    event.Flags = test.eventFlags;
    const bool handled = test.kind == 0   ? ground->OnMouseClick(&event)
                         : test.kind == 1 ? ground->OnMouseDoubleClick(&event)
                                          : ground->OnMouseDown(&event);
    EXPECT_TRUE(handled);
    ASSERT_EQ(recording->clicks.size(), 1u);
    EXPECT_EQ(recording->clicks[0][2], test.flags) << test.kind << " " << test.eventFlags;
  }
  // Keys go to the game level, down and up.
  tInputEvent key;
  key.Code = 'A';
  key.Flags = InputShift;
  EXPECT_TRUE(ground->OnKeyDown(&key));
  EXPECT_TRUE(ground->OnKeyUp(&key));
  ASSERT_EQ(recording->keys.size(), 2u);
  EXPECT_EQ(recording->keys[0], (std::vector<int32_t>{'A', static_cast<int32_t>(InputShift), 1}));
  EXPECT_EQ(recording->keys[1], (std::vector<int32_t>{'A', static_cast<int32_t>(InputShift), 0}));
  EXPECT_FALSE(ground->OnMouseEnter(&key));
}

TEST_F(GroundTest, APointOutsideTheSurfaceIsNotHandled) {
  StartGround(10, 8);
  recording->clicks.clear();
  tInputEvent event;
  event.X = 100;
  event.Y = 16 * 40 + 5;  // below the surface's 16 rows
  EXPECT_FALSE(ground->OnMouseClick(&event));
  EXPECT_TRUE(recording->clicks.empty());
}

}  // namespace
}  // namespace ground_testing
