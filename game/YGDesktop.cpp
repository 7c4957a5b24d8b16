/*
 * Sets up the desktop's four edge scroll strips, each a YGScroll with its scroll code, size and
 * position; the strips overlap in each corner.
 */
#include "game/YGDesktop.h"

#include "game/YGScroll.h"

void YGDesktop::OnPopulate() {
  LumoDesktop::OnPopulate();
  struct Strip {
    int32_t left, top, width, height, code;
  };
  const int32_t thickness = kStripThickness;
  const Strip strips[] = {
      {0, 0, Width, thickness, 2},
      {0, 0, thickness, Height, 0},
      {0, Height - thickness, Width, thickness, 3},
      {Width - thickness, 0, thickness, Height, 1},
  };
  for (const Strip& strip : strips) {
    auto* scroll = new YGScroll;
    scroll->ScrollCode = strip.code;
    // The size is set before the strip is appended, and the position after.
    scroll->SetSize(strip.width, strip.height);
    Append(scroll);
    scroll->SetPosition(strip.left, strip.top);
  }
}
