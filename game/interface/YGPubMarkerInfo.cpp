/*
 * Builds a pub marker record from its cell, owner and kind, and names its class.
 */
#include "game/interface/YGPubMarkerInfo.h"

YGPubMarkerInfo::YGPubMarkerInfo(int32_t x, int32_t y, int32_t player, int32_t kind)
    : X(x), Y(y), Player(player), Kind(kind) {}

const char* YGPubMarkerInfo::GetClassName() const {
  return "YGPubMarkerInfo";
}
