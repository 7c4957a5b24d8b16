#pragma once

#include <cstdint>

#include "game/menus/YGMenuPage.h"

// A menu page that toggles a setting: a mouse down on it, while enabled,
// asks the menu level to change its setting by 0.
class YGMenuCBPage : public YGMenuPage {
 public:
  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;

  int32_t Setting = 0;
};
