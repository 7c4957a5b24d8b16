/*
 * Steps the inside page's escort quality by Direction when the arrow is pressed; an exception is
 * logged with the direction and rethrown.
 */
#include "game/interface/YGChickScroll.h"

#include "base/DebugFormat.h"
#include "game/interface/YGInfoSexInternals.h"

YGChickScroll::YGChickScroll(YGInfoSexInternals* page, int32_t direction) : Page(page), Direction(direction) {}

void YGChickScroll::OnExecute() {
  try {
    if (Page != nullptr) {
      Page->ChangeQuality(Direction);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGChickScroll::OnExecute() (Direction=%d)\n",
               static_cast<int>(Direction));
    throw;
  }
}
