/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 25.
 */
#include "game/menus/YGMMenuOptionsButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuOptionsButton::GetClassName() const { return "YGMMenuOptionsButton"; }

void YGMMenuOptionsButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(25);
}
