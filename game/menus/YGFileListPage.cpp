/*
 * A selectable list row. The constructor copies the texts the row carries, Build places the row
 * and prints its shown text, and the mouse handlers keep two flags: Hot while the pointer is over
 * an unselected row, Selected after a click. SetAccent draws both. A click first has the owning
 * YGFileListCell unselect every row, so only the clicked row stays selected.
 */
#include "game/menus/YGFileListPage.h"

#include <cstdio>

#include "game/menus/MenuLook.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGMenuLevel.h"

namespace {

template <size_t Size>
void CopyText(char (&target)[Size], const char* text) {
  // snprintf cuts a text to Size - 1 characters, and a null text is stored as empty.
  std::snprintf(target, Size, "%s", text != nullptr ? text : "");
}

}  // namespace

YGFileListPage::YGFileListPage(const char* firstText, const char* secondText, int32_t number,
                               const char* thirdText)
    : Number(number) {
  CopyText(FirstText, firstText);
  CopyText(SecondText, secondText);
  CopyText(ThirdText, thirdText);
}

const char* YGFileListPage::GetClassName() const { return "YGFileListPage"; }

void YGFileListPage::Build(int32_t left, int32_t top, int32_t width, int32_t height, const char* shown) {
  Define(left, top, width, height, kMenuMagenta, MenuListFont(), true);
  SetInput(true);
  SetMouseInput(true);
  Enable();
  LumoPage::ClearPage();
  PrintText(shown != nullptr ? shown : "");
}

void YGFileListPage::SetAccent(bool accent) {
  // Accented records what is drawn, so repeated enter or leave events do not redraw the row.
  if (accent == Accented) {
    return;
  }
  ShowRowInAccent(this, accent);
  Accented = accent;
}

void YGFileListPage::Unselect() {
  Selected = false;
  Hot = false;
  SetAccent(false);
}

bool YGFileListPage::DoMouseEnter(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseEnter(event);
  // A selected row ignores the pointer, so it keeps its accent when the pointer leaves.
  if (!Selected) {
    Hot = true;
    SetAccent(true);
  }
  return handled;
}

bool YGFileListPage::DoMouseLeave(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseLeave(event);
  if (!Selected) {
    Hot = false;
    SetAccent(false);
  }
  return handled;
}

bool YGFileListPage::DoMouseClick(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseClick(event);
  // A click that ends with the pointer off the row selects nothing.
  if (!MouseOver) {
    return handled;
  }
  if (auto* cell = dynamic_cast<YGFileListCell*>(Cell())) {
    cell->DeselectAll();
  }
  Selected = true;
  SetAccent(true);
  // A selection moves on to page 17 only when it is made on page 16.
  if (MenuLevel != nullptr && MenuLevel->CurrentPage == 16) {
    MenuLevel->ShowPage(17);
  }
  return true;
}

// A double click acts exactly as a single click, selection included.
bool YGFileListPage::DoMouseDoubleClick(tInputEvent* event) { return DoMouseClick(event); }

bool YGFileListPage::DoMouseDown(tInputEvent* event) {
  // The click sound and the extra menu timer pass come before the base handler, and only while the
  // row lacks focus.
  if (!Focused) {
    PlayMenuSoundEntry(ClickSound);
    RunMenuTimerPass();
  }
  return LumoPage::DoMouseDown(event);
}
