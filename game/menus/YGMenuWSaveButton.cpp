/*
 * A button that, after the base button's own handling, has the menu level save into the selected
 * slot.
 */
#include "game/menus/YGMenuWSaveButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuWSaveButton::GetClassName() const { return "YGMenuWSaveButton"; }

void YGMenuWSaveButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->SaveSelected();
}
