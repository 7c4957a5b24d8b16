/*
 * Passes an enabled page's mouse down to the base page, then asks a set menu level to change this
 * page's setting by 0, and returns the base result.
 */
#include "game/menus/YGMenuCBPage.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuCBPage::GetClassName() const {
  return "YGMenuCBPage";
}

bool YGMenuCBPage::DoMouseDown(tInputEvent* event) {
  // A disabled page refuses the press, so neither the base handler nor the setting change runs.
  if (!Enabled) {
    return false;
  }
  const bool handled = YGMenuPage::DoMouseDown(event);
  if (MenuLevel != nullptr) {
    MenuLevel->ChangeSetting(Setting, 0);
  }
  return handled;
}
