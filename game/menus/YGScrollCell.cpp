/*
 * Scrolls a cell's rows and keeps its bar in step. Showing or hiding the cell shows or hides the
 * bar, which is shown after the cell and hidden before it. SetRange sets the virtual height and
 * keeps the bar only when the content overflows the view. Every scroll goes through
 * ScrollByPixels, which moves the offset and places the thumb.
 */
#include "game/menus/YGScrollCell.h"

#include "game/menus/YGScrollBar.h"

const char* YGScrollCell::GetClassName() const { return "YGScrollCell"; }

void YGScrollCell::DoForceAnimation() {
  LumoCell::DoForceAnimation();
  if (ScrollBar != nullptr) {
    ScrollBar->ForceAnimation();
  }
}

void YGScrollCell::DoPreventAnimation() {
  if (ScrollBar != nullptr) {
    ScrollBar->PreventAnimation();
  }
  LumoCell::DoPreventAnimation();
}

void YGScrollCell::SetScrollBar(YGScrollBar* bar) {
  ScrollBar = bar;
  RowHeight = kDefaultRowHeight;
}

void YGScrollCell::SetRange(int32_t width, int32_t rows, int32_t rowHeight, int32_t less) {
  // The saved-game list passes 25 rows of 17 pixels less 4, which gives 25 × 17 − 4 = 421 pixels.
  const int32_t contentHeight = rows * rowHeight - less;
  SetVirtualSize(width, contentHeight);
  RowHeight = rowHeight;
  if (ScrollBar == nullptr) {
    return;
  }
  if (contentHeight > Height) {
    ScrollBar->Enable();
    ScrollBar->ForceAnimation();
    // A zero move places the thumb for the current offset.
    ScrollByPixels(0);
  } else {
    ScrollBar->Disable();
    ScrollBar->PreventAnimation();
  }
}

// Rows that fit the view exactly leave nothing to scroll: the thumb then
// stays at the top instead of dividing by that zero.
void YGScrollCell::ScrollByPixels(int32_t pixels) {
  SetOffsetXY(OffsetX, OffsetY + pixels);
  if (ScrollBar == nullptr) {
    return;
  }
  const int32_t room = VirtualHeight - Height;
  const double fraction = room > 0 ? static_cast<double>(OffsetY) / room : 0.0;
  ScrollBar->SetThumb(fraction);
}

void YGScrollCell::ScrollBy(int32_t steps) { ScrollByPixels(kPixelsPerStep * steps); }

// Integer half of the view height: a 170-pixel view moves 85 pixels per page.
void YGScrollCell::PageBy(int32_t pages) { ScrollByPixels(pages * Height / 2); }
