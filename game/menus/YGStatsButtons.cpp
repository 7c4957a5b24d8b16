/*
 * Both buttons run the base button's action and then leave the statistics page through the menu
 * level. Restart passes true and continue passes false, and neither does anything without a menu
 * level.
 */
#include "game/menus/YGStatsButtons.h"

#include "game/menus/YGMenuLevel.h"

const char* YGStatsContinueButton::GetClassName() const { return "YGStatsContinueButton"; }

void YGStatsContinueButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel != nullptr) {
    MenuLevel->LeaveStatistics(false);
  }
}

const char* YGStatsRestartButton::GetClassName() const { return "YGStatsRestartButton"; }

void YGStatsRestartButton::OnExecute() {
  YGMenuPButton::OnExecute();
  if (MenuLevel != nullptr) {
    MenuLevel->LeaveStatistics(true);
  }
}
