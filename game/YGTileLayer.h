#pragma once

#include <cstdint>

#include "game/YGLayer.h"

class YGTileGraphic;

// The ground layer. Its ground graphic draws the tiles itself as the layer
// scrolls, so the cell's own bookkeeping of its items after a scroll is
// not wanted.
class YGTileLayer : public YGLayer {
 public:
  using YGLayer::YGLayer;

  const char* GetClassName() const override { return "YGTileLayer"; }
  // The layer's rectangle, then the ground graphic, appended and populated.
  void OnPopulate() override;
  // Forgets the ground graphic when it goes.
  void OnAbortReferenceTo(LumoObject* other) override;
  // False: the scroll is not handed on to the items.
  bool OnVirtualScroll(int32_t oldX, int32_t oldY) override;
  // When the layer moved, the ground follows: Scroll (by) and
  // SetViewPosition (to) with the same arguments.
  bool ScrollBy(int32_t dx, int32_t dy) override;
  bool ScrollTo(int32_t x, int32_t y) override;

  // Hands the map (width x height tile numbers, rows outer) to the ground
  // graphic, which draws itself again.
  void SetTileMap(int32_t width, int32_t height, const uint16_t* cells);

  YGTileGraphic* TileGraphic = nullptr;  // an item of the layer; referenced
};
