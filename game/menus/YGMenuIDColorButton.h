#pragma once

#include "game/menus/YGMenuMGameSettingButton.h"

// A colour arrow of the identity page: applies the typed names, steps the
// main colour (setting 0 or 1) or the menu colour (2 or 3) by its step and
// shows the page again in the new colours.
class YGMenuIDColorButton : public YGMenuMGameSettingButton {
 public:
  const char* GetClassName() const override;
  void RepeatAction() override;
};
