/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 12.
 */
#include "game/menus/YGMMenuRumbleButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuRumbleButton::GetClassName() const { return "YGMMenuRumbleButton"; }

void YGMMenuRumbleButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(12);
}
