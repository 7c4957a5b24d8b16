#include <gtest/gtest.h>

#include <cstdint>

#include "tools/yobdata/Tiles.h"

namespace {

using tiles::DrawTile;
using tiles::TileKind;

int32_t KeyPixels(const Picture& picture) {
  int32_t keyed = 0;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      keyed += picture.At(x, y) == Picture::kKey ? 1 : 0;
    }
  }
  return keyed;
}

TEST(TileTest, WaterShowsOnlyWhereATileLetsItThrough) {
  // Ground is solid; water is all see-through; a shore lets the water
  // through on its own side, a third of the tile or so.
  const struct {
    TileKind kind;
    int32_t minimumKeyed;
    int32_t maximumKeyed;
    int32_t keyedX;  // a pixel that must be water, -1 for none
    int32_t keyedY;
  } cases[] = {
      {TileKind::Grass, 0, 0, -1, -1},
      {TileKind::Pavement, 0, 0, -1, -1},
      {TileKind::Road, 0, 0, -1, -1},
      {TileKind::Crossing, 0, 0, -1, -1},
      {TileKind::KerbWest, 0, 0, -1, -1},
      {TileKind::Water, 1600, 1600, 20, 20},
      {TileKind::ShoreNorth, 400, 800, 20, 2},
      {TileKind::ShoreSouth, 400, 800, 20, 37},
      {TileKind::ShoreWest, 400, 800, 2, 20},
      {TileKind::ShoreEast, 400, 800, 37, 20},
  };
  for (const auto& tile : cases) {
    SCOPED_TRACE(static_cast<int32_t>(tile.kind));
    const Picture picture = DrawTile(tile.kind);
    ASSERT_EQ(picture.Width(), tiles::kTileSize);
    ASSERT_EQ(picture.Height(), tiles::kTileSize);
    const int32_t keyed = KeyPixels(picture);
    EXPECT_GE(keyed, tile.minimumKeyed);
    EXPECT_LE(keyed, tile.maximumKeyed);
    if (tile.keyedX >= 0) {
      EXPECT_EQ(picture.At(tile.keyedX, tile.keyedY), Picture::kKey);
    }
    if (tile.keyedX >= 0 && tile.maximumKeyed < 1600) {
      // The opposite side of a shore stays land.
      EXPECT_NE(picture.At(tiles::kTileSize - 1 - tile.keyedX, tiles::kTileSize - 1 - tile.keyedY), Picture::kKey);
    }
  }
}

TEST(TileTest, EveryKindLooksItsOwnAndVariantsKeepTheKind) {
  for (const TileKind first : tiles::Kinds()) {
    for (const TileKind second : tiles::Kinds()) {
      if (first < second) {
        EXPECT_FALSE(DrawTile(first) == DrawTile(second))
            << static_cast<int32_t>(first) << " and " << static_cast<int32_t>(second);
      }
    }
    // The same kind and variant draw alike; another variant changes detail
    // only, never where the water shows.
    const Picture plain = DrawTile(first, 0);
    const Picture other = DrawTile(first, 1);
    EXPECT_TRUE(plain == DrawTile(first, 0));
    for (int32_t y = 0; y < plain.Height(); ++y) {
      for (int32_t x = 0; x < plain.Width(); ++x) {
        ASSERT_EQ(plain.At(x, y) == Picture::kKey, other.At(x, y) == Picture::kKey)
            << static_cast<int32_t>(first) << " at " << x << ", " << y;
      }
    }
  }
}

TEST(TileTest, RoadMarkingsAndKerbsLieWhereTheirNamesSay) {
  // The dashed lines cross the middle; a kerb's road lies beyond its edge.
  EXPECT_EQ(DrawTile(TileKind::RoadLineAcross).At(8, 19), 0xF0F0E8u);
  EXPECT_EQ(DrawTile(TileKind::RoadLineDown).At(19, 8), 0xF0F0E8u);
  const Picture road = DrawTile(TileKind::Road);
  const Picture north = DrawTile(TileKind::KerbNorth);
  const Picture east = DrawTile(TileKind::KerbEast);
  auto asphalt = [](uint32_t colour) { return (colour >> 16) < 0x70 && ((colour >> 8) & 0xFF) < 0x70; };
  EXPECT_TRUE(asphalt(north.At(20, 2)));
  EXPECT_FALSE(asphalt(north.At(20, 37)));
  EXPECT_TRUE(asphalt(east.At(37, 20)));
  EXPECT_FALSE(asphalt(east.At(2, 20)));
  EXPECT_TRUE(asphalt(road.At(20, 20)));
}

}  // namespace
