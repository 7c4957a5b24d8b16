#pragma once

#include <cstdint>

#include "game/YGLayer.h"

// The ground layer. Its ground graphic draws the tiles itself as the layer
// scrolls, so the cell's own bookkeeping of its items after a scroll is
// not wanted.
class YGTileLayer : public YGLayer {
 public:
  using YGLayer::YGLayer;

  const char* GetClassName() const override { return "YGTileLayer"; }
  // False: the scroll is not handed on to the items.
  bool OnVirtualScroll(int32_t oldX, int32_t oldY) override;
};
