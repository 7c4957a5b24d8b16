#pragma once

#include "game/menus/YGMenuMGameSettingButton.h"

// The switch of a setting: pressed while enabled, it asks the menu level to
// change its setting by 0, which flips the setting's switch.
class YGMenuCheckbox : public YGMenuMGameSettingButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
