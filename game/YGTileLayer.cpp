#include "game/YGTileLayer.h"

bool YGTileLayer::OnVirtualScroll(int32_t, int32_t) {
  return false;
}
