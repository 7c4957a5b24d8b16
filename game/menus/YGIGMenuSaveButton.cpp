/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 10.
 */
#include "game/menus/YGIGMenuSaveButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuSaveButton::GetClassName() const { return "YGIGMenuSaveButton"; }

void YGIGMenuSaveButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(10);
}
