/*
 * After the base execute handling, asks the menu level, if there is one, to load the selected
 * saved game.
 */
#include "game/menus/YGMenuRLoadButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuRLoadButton::GetClassName() const { return "YGMenuRLoadButton"; }

void YGMenuRLoadButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->LoadSelected();
}
