/*
 * Draws each ground tile kind into a 40-pixel Picture, using a random stream seeded by the kind
 * and variant, so the same pair always yields the same pixels. DrawTile chooses the painter for
 * each kind. The kerb and shore painters first lay a base of pavement or grass, then overwrite the
 * strip beyond one edge, using Beyond to decide how deep each pixel lies. Every painter draws from
 * the one stream in a fixed order, so reordering draws or calls changes the pictures of existing
 * variants.
 */
#include "tools/yobdata/Tiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/yobdata/DataRandom.h"

namespace tiles {

namespace {

constexpr uint32_t kGrass = 0x4A8A3A;
constexpr uint32_t kSlab = 0xA8A8A0;
constexpr uint32_t kJoint = 0x7A7A74;
constexpr uint32_t kAsphalt = 0x404044;
constexpr uint32_t kMarking = 0xF0F0E8;
constexpr uint32_t kKerb = 0xD0D0C8;

void Grass(Picture& picture, DataRandom& random) {
  picture.Fill(kGrass);
  for (int32_t tuft = 0; tuft < 40; ++tuft) {
    const int32_t x = random.Below(kTileSize);
    const int32_t y = random.Below(kTileSize);
    // Each tuft is the grass colour shaded by a factor of 70 to 139, and a tuft may land on an
    // earlier one.
    picture.Set(x, y, Shade(kGrass, 70 + random.Below(70)));
  }
}

void Pavement(Picture& picture, DataRandom& random) {
  // Slabs of 20 pixels with dark joints, lit from the top left.
  picture.Fill(kSlab);
  for (int32_t slab = 0; slab < 4; ++slab) {
    // Slabs 0 to 3 go to (0,0), (20,0), (0,20) and (20,20), filling the 40-pixel tile two by two.
    const int32_t left = (slab % 2) * 20;
    const int32_t top = (slab / 2) * 20;
    picture.Raised(left, top, 20, 20, Shade(kSlab, 92 + random.Below(16)));
    picture.Frame(left, top, 20, 20, kJoint);
  }
}

void Road(Picture& picture, DataRandom& random) {
  picture.Fill(kAsphalt);
  for (int32_t grit = 0; grit < 60; ++grit) {
    picture.Set(random.Below(kTileSize), random.Below(kTileSize), Shade(kAsphalt, 80 + random.Below(50)));
  }
}

// The part of the tile on the far side of an edge: rows above `depth` for
// north, below for south, and the columns likewise for west and east.
bool Beyond(int32_t x, int32_t y, char edge, int32_t depth) {
  switch (edge) {
    case 'N': return y < depth;
    case 'S': return y >= kTileSize - depth;
    case 'W': return x < depth;
    // Any edge other than N, S or W is treated as east.
    default: return x >= kTileSize - depth;
  }
}

void Kerb(Picture& picture, char edge, DataRandom& random) {
  // Road beyond the kerb, the kerb stones, then pavement.
  Pavement(picture, random);
  // The road is drawn on its own picture so its grit comes from the same stream, after the
  // pavement's draws, and is then copied in only where it shows.
  Picture road(kTileSize, kTileSize);
  Road(road, random);
  for (int32_t y = 0; y < kTileSize; ++y) {
    for (int32_t x = 0; x < kTileSize; ++x) {
      // Pixels within 14 of the edge take road and the next 4 take kerb stones, with a joint
      // wherever x + y is a multiple of 10.
      if (Beyond(x, y, edge, 14)) {
        picture.Set(x, y, road.At(x, y));
      } else if (Beyond(x, y, edge, 18)) {
        picture.Set(x, y, (x + y) % 10 == 0 ? kJoint : kKerb);
      }
    }
  }
}

void Shore(Picture& picture, char edge, DataRandom& random) {
  // Grass whose far part is open water, the bank's line gently waved and
  // edged with mud.
  Grass(picture, random);
  for (int32_t y = 0; y < kTileSize; ++y) {
    for (int32_t x = 0; x < kTileSize; ++x) {
      const int32_t along = edge == 'N' || edge == 'S' ? x : y;
      // Depth swings 16 plus or minus 3 along the bank: at along 0 it is 16, and at along 5
      // sin(1.55) is near 1, giving depth 19, so a north shore is water on rows 0 to 18 and mud on
      // rows 19 and 20.
      const int32_t depth = 16 + static_cast<int32_t>(std::lround(3.0 * std::sin(along * 0.31)));
      if (Beyond(x, y, edge, depth)) {
        picture.Set(x, y, Picture::kKey);
      } else if (Beyond(x, y, edge, depth + 2)) {
        picture.Set(x, y, 0x5A4A2A);
      }
    }
  }
}

}  // namespace

const std::vector<TileKind>& Kinds() {
  static const std::vector<TileKind> kinds = [] {
    std::vector<TileKind> list;
    // The loop bound relies on ShoreEast being the last enumerator and on the values running from
    // 0 without gaps; a kind added after it would be left out.
    for (int32_t kind = 0; kind <= static_cast<int32_t>(TileKind::ShoreEast); ++kind) {
      list.push_back(static_cast<TileKind>(kind));
    }
    return list;
  }();
  return kinds;
}

Picture DrawTile(TileKind kind, int32_t variant) {
  // The seed name, such as "tile6-0" for KerbNorth variant 0, ties the pixels to the kind and
  // variant alone.
  DataRandom random = DataRandom::ForName(("tile" + std::to_string(static_cast<int32_t>(kind)) + "-" +
                                           std::to_string(variant)).c_str());
  Picture picture(kTileSize, kTileSize);
  switch (kind) {
    case TileKind::Grass:
      Grass(picture, random);
      break;
    case TileKind::Pavement:
      Pavement(picture, random);
      break;
    case TileKind::Road:
      Road(picture, random);
      break;
    case TileKind::RoadLineAcross:
      Road(picture, random);
      picture.Rectangle(4, 19, 14, 2, kMarking);
      picture.Rectangle(24, 19, 14, 2, kMarking);
      break;
    case TileKind::RoadLineDown:
      Road(picture, random);
      picture.Rectangle(19, 4, 2, 14, kMarking);
      picture.Rectangle(19, 24, 2, 14, kMarking);
      break;
    case TileKind::Crossing:
      Road(picture, random);
      for (int32_t stripe = 0; stripe < 4; ++stripe) {
        // Four stripes 6 wide start at x 2, 12, 22 and 32 and run from y 2 for 36 rows.
        picture.Rectangle(2 + stripe * 10, 2, 6, kTileSize - 4, kMarking);
      }
      break;
    case TileKind::KerbNorth:
      Kerb(picture, 'N', random);
      break;
    case TileKind::KerbSouth:
      Kerb(picture, 'S', random);
      break;
    case TileKind::KerbWest:
      Kerb(picture, 'W', random);
      break;
    case TileKind::KerbEast:
      Kerb(picture, 'E', random);
      break;
    case TileKind::Water:
      break;  // the key colour everywhere
    case TileKind::ShoreNorth:
      Shore(picture, 'N', random);
      break;
    case TileKind::ShoreSouth:
      Shore(picture, 'S', random);
      break;
    case TileKind::ShoreWest:
      Shore(picture, 'W', random);
      break;
    case TileKind::ShoreEast:
      Shore(picture, 'E', random);
      break;
  }
  return picture;
}

}  // namespace tiles
