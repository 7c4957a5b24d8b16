#pragma once

#include <cstdint>

#include "framework/LumoDesktop.h"

// The running level's desktop: the whole screen, with a scroll strip 4
// pixels thick along each edge.
class YGDesktop : public LumoDesktop {
 public:
  static constexpr int32_t kStripThickness = 4;  // pixels

  const char* GetClassName() const override { return "YGDesktop"; }
  // The strips: top (scroll up, 2), left (0), bottom (down, 3), right (1).
  void OnPopulate() override;
};
