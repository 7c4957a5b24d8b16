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

  // Defines the page at the layout offset: the size of the home picture with
  // no colour of its own, so the picture drawn beneath it shows through,
  // and the whole rectangle takes the pointer.
  void DefineAt(int32_t layoutLeft, int32_t layoutTop);

  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;
};
