/*
 * The base button's execute runs first. Then the names are applied, the profile list is saved if
 * there is one, the season level is selected and page 5 is shown, which is the main menu in the
 * level's table.
 */
#include "game/menus/YGMenuIDConfirmButton.h"

#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"

const char* YGMenuIDConfirmButton::GetClassName() const { return "YGMenuIDConfirmButton"; }

void YGMenuIDConfirmButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ApplyNames();
  if (MenuLevel->ProfileList != nullptr) {
    MenuLevel->ProfileList->Save();
  }
  MenuLevel->SelectSeasonLevel();
  MenuLevel->ShowPage(5);
}
