/*
 * After the base button's execute step, asks the menu level, when one is set, to quit the game.
 */
#include "game/menus/YGMMenuExitButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuExitButton::GetClassName() const { return "YGMMenuExitButton"; }

void YGMMenuExitButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->QuitGame();
}
