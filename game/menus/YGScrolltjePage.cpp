/*
 * On each animated frame, after the page's own frame work, the page moves 5 pixels up. At top
 * -1000, which is 200 frames from 0, it returns to 0,0.
 */
#include "game/menus/YGScrolltjePage.h"

const char* YGScrolltjePage::GetClassName() const { return "YGScrolltjePage"; }

void YGScrolltjePage::DoAnimateFrame() {
  LumoPage::DoAnimateFrame();
  Climb();
}

void YGScrolltjePage::Climb() {
  if (Top != kHighestTop) {
    SetPosition(Left, Top - kClimbPerFrame);
  } else {
    SetPosition(0, 0);
  }
}
