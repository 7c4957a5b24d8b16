#pragma once

#include "framework/LumoPage.h"

// The home picture of the main menu: a mouse down on it while the main
// menu (page 5) shows opens the credits page.
class YGMMenuHomeButton : public LumoPage {
 public:
  static constexpr int32_t kLeft = 17;
  static constexpr int32_t kTop = 9;
  static constexpr int32_t kWidth = 215;
  static constexpr int32_t kHeight = 35;

  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;
};
