/*
 * The base button executes first; the setting change follows only while the checkbox is enabled
 * and a menu level is set.
 */
#include "game/menus/YGMenuCheckbox.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuCheckbox::GetClassName() const {
  return "YGMenuCheckbox";
}

void YGMenuCheckbox::OnExecute() {
  YGMenuMGameSettingButton::OnExecute();
  if (Enabled && MenuLevel != nullptr) {
    MenuLevel->ChangeSetting(Setting, 0);
  }
}
