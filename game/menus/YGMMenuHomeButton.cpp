#include "game/menus/YGMMenuHomeButton.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMMenuHomeButton::GetClassName() const { return "YGMMenuHomeButton"; }

bool YGMMenuHomeButton::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDown(event);
  if (MenuLevel != nullptr && MenuLevel->CurrentPage == 5) {
    MenuLevel->ShowCreditsPage();
    return true;
  }
  return handled;
}
