/*
 * After the base execute, the menu level removes the current profile; without a level nothing
 * happens.
 */
#include "game/menus/YGMenuIDRemoveButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuIDRemoveButton::GetClassName() const { return "YGMenuIDRemoveButton"; }

void YGMenuIDRemoveButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel != nullptr) {
    MenuLevel->RemoveProfile();
  }
}
