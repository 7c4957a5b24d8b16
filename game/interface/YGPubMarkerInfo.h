#pragma once

#include <cstdint>
#include <vector>

#include "base/LumoNode.h"

// One pub marker: the pub's cell, its owner, the marker kind (the pub's
// facing, 1 or 7) and the ground under the decal as it was before the blend.
class YGPubMarkerInfo : public LumoNode {
 public:
  // The pixels of one map cell's tile picture, taken before the decal was
  // blended onto it. A marked cell shows a copy of its tile of its own,
  // which overlapping markers share: restoring last to first puts the
  // first save back last.
  struct SavedTile {
    int32_t Column = 0;  // the map cell
    int32_t Row = 0;
    int32_t Tile = 0;  // the cell's copy, by tile number
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;  // Width x Height, rows outer, display format
  };

  YGPubMarkerInfo(int32_t x, int32_t y, int32_t player, int32_t kind);

  const char* GetClassName() const override;

  int32_t X = 0;  // the pub's logic cell
  int32_t Y = 0;
  int32_t Player = 0;
  int32_t Kind = 0;
  std::vector<SavedTile> Saved;  // in the order they were blended
};
