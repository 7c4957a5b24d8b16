#pragma once

#include "game/menus/YGMenuMGameSettingButton.h"

// A badge arrow of the identity page: applies the typed names, then steps
// the shirt (setting 0 or 1) or the team badge (2 or 3) by its step.
class YGMenuIDIconButton : public YGMenuMGameSettingButton {
 public:
  const char* GetClassName() const override;
  void RepeatAction() override;
};
