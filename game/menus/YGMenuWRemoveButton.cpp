/*
 * A button that, after the base button's own handling, has the menu level remove the selected
 * saved game.
 */
#include "game/menus/YGMenuWRemoveButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuWRemoveButton::GetClassName() const { return "YGMenuWRemoveButton"; }

void YGMenuWRemoveButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->RemoveSelected();
}
