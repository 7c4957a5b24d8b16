#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

// The credits text: climbs 5 pixels a frame and starts again from the top
// once it has climbed 1000 pixels.
class YGScrolltjePage : public LumoPage {
 public:
  static constexpr int32_t kClimbPerFrame = 5;
  static constexpr int32_t kHighestTop = -1000;

  const char* GetClassName() const override;
  void DoAnimateFrame() override;
  // One frame's climb.
  void Climb();
};
