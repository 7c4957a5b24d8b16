/*
 * After the base execute handling, asks the menu level, if there is one, to remove the selected
 * saved game.
 */
#include "game/menus/YGMenuRRemoveButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuRRemoveButton::GetClassName() const { return "YGMenuRRemoveButton"; }

void YGMenuRRemoveButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->RemoveSelected();
}
