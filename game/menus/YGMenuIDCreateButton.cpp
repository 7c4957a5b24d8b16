/*
 * After the base button's execute, the level's profile list is asked to create a profile. Without
 * a level or a list nothing else happens.
 */
#include "game/menus/YGMenuIDCreateButton.h"

#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"

const char* YGMenuIDCreateButton::GetClassName() const { return "YGMenuIDCreateButton"; }

void YGMenuIDCreateButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel != nullptr && MenuLevel->ProfileList != nullptr) {
    MenuLevel->ProfileList->CreateProfile();
  }
}
