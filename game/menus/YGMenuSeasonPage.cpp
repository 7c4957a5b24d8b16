/*
 * A press on a level's spot runs the page's own handling, then selects level SeasonNumber, and the
 * press is always reported as handled.
 */
#include "game/menus/YGMenuSeasonPage.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuSeasonPage::GetClassName() const { return "YGMenuSeasonPage"; }

bool YGMenuSeasonPage::DoMouseDown(tInputEvent* event) {
  LumoPage::DoMouseDown(event);
  if (MenuLevel != nullptr) {
    MenuLevel->SelectLevel(SeasonNumber);
  }
  return true;
}
