#include "game/YGTileLayer.h"

void YGTileLayer::OnPopulate() {
  YGLayer::OnPopulate();
}

bool YGTileLayer::ScrollBy(int32_t dx, int32_t dy) {
  return YGLayer::ScrollBy(dx, dy);
}

bool YGTileLayer::ScrollTo(int32_t x, int32_t y) {
  return YGLayer::ScrollTo(x, y);
}

bool YGTileLayer::OnVirtualScroll(int32_t, int32_t) {
  return false;
}
