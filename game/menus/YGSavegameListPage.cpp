/*
 * Shows one saved game as a row of the list and keeps its accent in step with its state. Build
 * sets the entry and the page's look, then ShowText draws the description. Accented records
 * whether the accent is drawn, so SetAccent redraws only on a change. Pointer enter and leave
 * toggle Hot only on unselected rows. A click hands selection to the owning list, which unselects
 * the other rows and tells the menus.
 */
#include "game/menus/YGSavegameListPage.h"

#include "game/menus/MenuLook.h"
#include "game/menus/YGSavegameData.h"
#include "game/menus/YGSavegameList.h"

const char* YGSavegameListPage::GetClassName() const { return "YGSavegameListPage"; }

YGSavegameList* YGSavegameListPage::List() const { return dynamic_cast<YGSavegameList*>(Cell()); }

void YGSavegameListPage::Build(YGSavegameData* data, int32_t top) {
  Data = data;
  Define(kLeft, top, kWidth, kHeight, kMenuMagenta, MenuListFont(), true);
  // Only the text shows, yet the row takes the pointer on every pixel,
  // its see-through paper too.
  SeeThroughMenuPage(this);
  SetTransparencyCheck(false);
  SetInput(true);
  SetMouseInput(true);
  Enable();
  ShowText(nullptr);
}

void YGSavegameListPage::ShowText(const char* text) {
  if (text == nullptr) {
    text = Data != nullptr ? Data->Description.c_str() : "";
  }
  // Clearing and printing leave plain text, so Accented goes false here. Without that reset,
  // SetAccent(true) below would return early and a selected or hot row would lose its accent.
  LumoPage::ClearPage();
  PrintText(text);
  Accented = false;
  LumoSprite::Changed = true;
  if (Selected || Hot) {
    SetAccent(true);
  }
}

void YGSavegameListPage::SetAccent(bool accent) {
  if (accent == Accented) {
    return;
  }
  ShowRowInAccent(this, accent);
  Accented = accent;
}

void YGSavegameListPage::Unselect() {
  Selected = false;
  Hot = false;
  ShowText(nullptr);
}

void YGSavegameListPage::Select() {
  Selected = true;
  SetAccent(true);
}

bool YGSavegameListPage::DoMouseEnter(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseEnter(event);
  if (!Selected && !Hot) {
    Hot = true;
    SetAccent(true);
  }
  return handled;
}

bool YGSavegameListPage::DoMouseLeave(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseLeave(event);
  if (!Selected && Hot) {
    Hot = false;
    SetAccent(false);
  }
  return handled;
}

bool YGSavegameListPage::DoMouseClick(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseClick(event);
  // A click that ends with the pointer off the row changes no selection and keeps the base's
  // answer.
  if (!MouseOver) {
    return handled;
  }
  if (YGSavegameList* list = List()) {
    list->SelectRow(this);
  }
  return true;
}

// A double click selects exactly as a single click does.
bool YGSavegameListPage::DoMouseDoubleClick(tInputEvent* event) { return DoMouseClick(event); }
