/*
 * After the base button's execute step, asks the menu level, when one is set, to show page 11.
 */
#include "game/menus/YGMMenuIdentifyButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuIdentifyButton::GetClassName() const { return "YGMMenuIdentifyButton"; }

void YGMMenuIdentifyButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ShowPage(11);
}
