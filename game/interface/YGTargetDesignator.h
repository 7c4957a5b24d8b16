#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class LumoSequenceList;

// The short animation on the tile a move order aims at: "marker1" to
// "marker3", one frame each, played once from each ShowAt. A sprite of the
// thing layer, drawn under the things.
class YGTargetDesignator : public LumoSprite {
 public:
  // Frames sit this far left and up of the tile's centre.
  static constexpr int32_t kFrameLeft = -20;
  static constexpr int32_t kFrameTop = -10;

  ~YGTargetDesignator() override;

  const char* GetClassName() const override { return "YGTargetDesignator"; }
  void OnPopulate() override;

  // Plays the marker once more at the centre of a logic tile.
  void ShowAt(int32_t tileX, int32_t tileY);

  LumoSequenceList* Marker = nullptr;  // an item
};

// The running level's target marker, while one lives.
extern YGTargetDesignator* TargetDesignator;
