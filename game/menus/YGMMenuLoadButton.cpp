/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 9.
 */
#include "game/menus/YGMMenuLoadButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuLoadButton::GetClassName() const { return "YGMMenuLoadButton"; }

void YGMMenuLoadButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(9);
}
