/*
 * After the base button's execute step, asks the menu level, when one is set, to resume the game.
 */
#include "game/menus/YGIGMenuResumeButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuResumeButton::GetClassName() const { return "YGIGMenuResumeButton"; }

void YGIGMenuResumeButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->ResumeGame();
}
