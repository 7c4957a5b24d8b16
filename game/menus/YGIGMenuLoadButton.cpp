/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 9.
 */
#include "game/menus/YGIGMenuLoadButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuLoadButton::GetClassName() const { return "YGIGMenuLoadButton"; }

void YGIGMenuLoadButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(9);
}
