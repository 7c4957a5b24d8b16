/*
 * After the base execute handling, runs the level action held in NextAction on the menu level, if
 * there is one.
 */
#include "game/menus/YGMenuSRumbleButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuSRumbleButton::GetClassName() const { return "YGMenuSRumbleButton"; }

void YGMenuSRumbleButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel != nullptr) {
    MenuLevel->RunLevelAction(NextAction);
  }
}
