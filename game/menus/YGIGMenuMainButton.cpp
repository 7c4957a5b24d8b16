/*
 * After the base execute step, a set menu level leaves the game, and then an existing game's
 * StartMenu runs with false, 0, 0 and 5.
 */
#include "game/menus/YGIGMenuMainButton.h"

#include "game/YGGame.h"
#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuMainButton::GetClassName() const { return "YGIGMenuMainButton"; }

void YGIGMenuMainButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->LeaveGame();
  if (Game != nullptr) {
    Game->StartMenu(false, 0, 0, 5);
  }
}
