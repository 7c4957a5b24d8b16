#pragma once

#include <cstdint>
#include <vector>

#include "tools/yobdata/Picture.h"

// The ground tiles of the sample levels, drawn by code: 40 by 40 pixels,
// grass, pavement, road with its markings, kerbs between pavement and road,
// and water, which the game animates under the tiles' transparent pixels
// (the key colour). A level archive stores them as "TILE0000" onward.
namespace tiles {

constexpr int32_t kTileSize = 40;

enum class TileKind : int32_t {
  Grass,
  Pavement,
  Road,
  RoadLineAcross,  // the dashed centre line running left to right
  RoadLineDown,    // the same running top to bottom
  Crossing,        // zebra stripes
  KerbNorth,       // pavement with its kerb on the top edge, road beyond
  KerbSouth,
  KerbWest,
  KerbEast,
  Water,           // all transparent: the water shows through
  ShoreNorth,      // grass whose top part is water
  ShoreSouth,
  ShoreWest,
  ShoreEast,
};

// Every kind, in the order of the enumeration.
const std::vector<TileKind>& Kinds();

// A tile of the kind; the variant varies the grass's tufts and the slabs'
// wear without changing what the tile shows, and the same kind and variant
// give the same picture on every run.
Picture DrawTile(TileKind kind, int32_t variant = 0);

}  // namespace tiles
