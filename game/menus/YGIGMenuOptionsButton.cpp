/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 25.
 */
#include "game/menus/YGIGMenuOptionsButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuOptionsButton::GetClassName() const { return "YGIGMenuOptionsButton"; }

void YGIGMenuOptionsButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(25);
}
