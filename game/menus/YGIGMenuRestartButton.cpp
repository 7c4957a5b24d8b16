/*
 * After the base button's execute step, asks the menu level, when one is set, to restart the
 * level.
 */
#include "game/menus/YGIGMenuRestartButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGIGMenuRestartButton::GetClassName() const { return "YGIGMenuRestartButton"; }

void YGIGMenuRestartButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel == nullptr) {
    return;
  }
  MenuLevel->RestartLevel();
}
