/*
 * Builds the three-frame marker sequence when populated and replays it at a tile's centre on each
 * ShowAt; the destructor clears the global TargetDesignator when it points at this instance.
 */
#include "game/interface/YGTargetDesignator.h"

#include "framework/LumoSequenceList.h"
#include "game/interface/InterfaceLooks.h"

YGTargetDesignator* TargetDesignator = nullptr;

namespace {

constexpr int32_t kTileWidth = 20;
constexpr int32_t kTileHeight = 10;

}  // namespace

YGTargetDesignator::~YGTargetDesignator() {
  if (TargetDesignator == this) {
    TargetDesignator = nullptr;
  }
}

void YGTargetDesignator::OnPopulate() {
  LumoSprite::OnPopulate();
  Marker = AppendSequence(kInterfaceFramesPerPulse, 1);
  for (const char* name : {"marker1", "marker2", "marker3"}) {
    AppendInterfaceFrame(Marker, name, kFrameLeft, kFrameTop, 1);
  }
}

void YGTargetDesignator::ShowAt(int32_t tileX, int32_t tileY) {
  // Tile to pixel centre: tile (3, 2) gives 3*20+10 = 70 and 2*10+5 = 25.
  SetPosition(tileX * kTileWidth + kTileWidth / 2, tileY * kTileHeight + kTileHeight / 2);
  SetSequence(Marker);
  StartAnimation();
}
