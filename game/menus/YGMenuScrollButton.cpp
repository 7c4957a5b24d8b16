/*
 * Each repeat of the held arrow scrolls the bound bar by Direction; an unbound button repeats
 * without effect. Bind can be called again to rebind the button.
 */
#include "game/menus/YGMenuScrollButton.h"

#include "game/menus/YGScrollBar.h"

const char* YGMenuScrollButton::GetClassName() const { return "YGMenuScrollButton"; }

void YGMenuScrollButton::RepeatAction() {
  if (ScrollBar != nullptr) {
    ScrollBar->Scroll(Direction);
  }
}

void YGMenuScrollButton::Bind(YGScrollBar* bar, int32_t direction) {
  ScrollBar = bar;
  Direction = direction;
}
