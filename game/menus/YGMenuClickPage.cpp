/*
 * Before the base page handles a mouse down, the pointer's y is turned from screen to cell
 * coordinates and passed to the attached scroll bar's click tracking.
 */
#include "game/menus/YGMenuClickPage.h"

#include "game/menus/YGScrollBar.h"
#include "runtime/Input.h"

const char* YGMenuClickPage::GetClassName() const { return "YGMenuClickPage"; }

bool YGMenuClickPage::DoMouseDown(tInputEvent* event) {
  if (event != nullptr && ScrollBar != nullptr) {
    ScrollBar->TrackClick(ScreenToCellY(event->Y));
  }
  return LumoPage::DoMouseDown(event);
}
