/*
 * Adds whole-name selection to the name box. Entering the focus selects a default name, and the
 * key and mouse handlers clear the selection or empty the name before passing on to the base box.
 * Redraw mirrors the player's typed name into the profile list's row and paints the selection by
 * recolouring magenta paper pixels. DoEnter records the current profile's index and pointer;
 * OnExecute applies the names only while both still match.
 */
#include "game/menus/YGMenuIDEdit.h"

#include <algorithm>
#include <cstring>

#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGProfileList.h"

const char* YGMenuIDEdit::GetClassName() const { return "YGMenuIDEdit"; }

bool YGMenuIDEdit::ShowsDefaultName() const {
  // True only for a non-empty text equal to DefaultName; a null DefaultName never matches.
  return DefaultName != nullptr && TextLength() > 0 && std::strcmp(Text.data(), DefaultName) == 0;
}

void YGMenuIDEdit::SetText(const char* text) {
  YGMenuNameEdit::SetText(text);
  // Only a focused box selects, so text set while the box is unfocused also clears any selection.
  Select(Focused && ShowsDefaultName());
}

void YGMenuIDEdit::DoEnter(LumoControl* previous) {
  YGMenuNameEdit::DoEnter(previous);
  Select(ShowsDefaultName());
  const YGProfileList* list = MenuLevel != nullptr ? MenuLevel->ProfileList : nullptr;
  // Both the index and the pointer are kept because OnExecute needs both to match. A different
  // profile at the same index, or the same profile at a new index, counts as changed.
  RememberedIndex = list != nullptr ? list->IndexOfCurrent() : -1;
  RememberedProfile = list != nullptr ? list->GetCurrent() : nullptr;
}

void YGMenuIDEdit::Select(bool whole) {
  // Only a real change requests a redraw, so repeated calls with the same value cost nothing.
  if (WholeSelected != whole) {
    WholeSelected = whole;
    RedrawRequested = true;
  }
}

void YGMenuIDEdit::DoLeave(LumoControl* next) {
  // Cleared before the base leave runs, so a box without the focus never keeps a selection.
  Select(false);
  YGMenuNameEdit::DoLeave(next);
}

bool YGMenuIDEdit::DoKeyDown(tInputEvent* event) {
  if (event != nullptr && WholeSelected && Focused) {
    switch (event->Code) {
      // Delete empties the selected name and consumes the key; the base box never sees it.
      case kDeleteKey:
        Select(false);
        SetText(nullptr);
        return true;
      case kEndKey:
      case kHomeKey:
      case kLeftKey:
      case kRightKey:
      case kUpKey:
      case kDownKey:
      case kPageUpKey:
      case kPageDownKey:
        // Caret keys drop the selection but keep the text, then go on to the base box to move the
        // caret.
        Select(false);
        break;
      default:
        break;
    }
  }
  return YGMenuNameEdit::DoKeyDown(event);
}

bool YGMenuIDEdit::DoKeyPress(tInputEvent* event) {
  if (event != nullptr && WholeSelected && Focused && TypingEnabled) {
    const auto code = static_cast<uint8_t>(event->Code);
    // Backspace empties the name like Delete and is consumed here.
    if (code == kBackspaceCode) {
      Select(false);
      SetText(nullptr);
      return true;
    }
    // A character the box takes replaces the selected name.
    if (AcceptsCharacter(code)) {
      // After the name is emptied, the base DoKeyPress below types the character into the now
      // empty box.
      Select(false);
      SetText(nullptr);
    }
  }
  return YGMenuNameEdit::DoKeyPress(event);
}

bool YGMenuIDEdit::DoMouseDown(tInputEvent* event) {
  // The press that gives the focus selects the name; a press in the box
  // that has it places the caret.
  const bool hadFocus = Focused;
  // Focused is read before the base call, because that call may give the box the focus.
  const bool handled = YGMenuNameEdit::DoMouseDown(event);
  if (hadFocus) {
    Select(false);
  }
  return handled;
}

void YGMenuIDEdit::Redraw() {
  YGMenuNameEdit::Redraw();
  // The player's name typed for the profile shows in its row of the list
  // as it is typed.
  YGProfileList* list = MenuLevel != nullptr ? MenuLevel->ProfileList : nullptr;
  // Only the player box mirrors, and only while the current profile is the one remembered on
  // entering, so typing never shows in another profile's row.
  if (list != nullptr && Focused && this == MenuLevel->Identity.PlayerField && list->GetCurrent() != nullptr &&
      list->GetCurrent() == RememberedProfile) {
    list->ShowTypedName(Text.data());
  }
  if (!WholeSelected || Graphic == nullptr || Graphic->Graphic() == nullptr) {
    return;
  }
  // The selection: the paper behind the name in the menu's accent colour.
  const int32_t width = MeasureText(Text.data());
  // Clamped at 0 because TextOrigin may lie before the left bound, for example for a right-aligned
  // text wider than the box.
  const int32_t left = std::max(TextOrigin(width), 0);
  int32_t graphicWidth = 0;
  int32_t graphicHeight = 0;
  GetGraphicSize(Graphic->Graphic(), graphicWidth, graphicHeight);
  LockedGraphic* locked = LockGraphic(Graphic->Graphic());
  if (locked == nullptr) {
    return;
  }
  // Only pixels still in this paper colour change, so the glyphs keep their ink.
  const uint32_t paper = ConvertRGB(kMenuMagenta);
  // The main colour: the accent colour already lies behind the box.
  const uint32_t accent =
      ConvertRGB(MenuLevel != nullptr ? kMainColours[MenuLevel->MainColourIndex] : MenuAccentColour());
  for (int32_t y = 0; y < graphicHeight; ++y) {
    // The right end is clipped at the graphic's width, so a text wider than the graphic is
    // recoloured only up to its edge.
    for (int32_t x = left; x < std::min(left + width, graphicWidth); ++x) {
      if (GetPixelColorAt(locked, x, y) == paper) {
        SetPixelColorAt(locked, x, y, accent);
      }
    }
  }
  UnlockGraphic(locked);
}

void YGMenuIDEdit::OnExecute() {
  YGMenuNameEdit::OnExecute();
  if (MenuLevel == nullptr) {
    Leave(nullptr);
    return;
  }
  const YGProfileList* list = MenuLevel->ProfileList;
  // Names are applied only if neither the index nor the profile changed since the box took the
  // focus.
  const bool stillCurrent = list != nullptr && RememberedIndex >= 0 && list->IndexOfCurrent() == RememberedIndex &&
                            list->GetCurrent() == RememberedProfile;
  // Sampled before ApplyNames. The test below keeps the focus only when the count changed and this
  // box is the team box.
  const uint32_t teamFocusBefore = MenuLevel->TeamFocusCount;
  if (stillCurrent) {
    MenuLevel->ApplyNames();
  }
  // A changed name has sent the player on to the team box.
  if (MenuLevel->TeamFocusCount == teamFocusBefore || this != MenuLevel->Identity.TeamField) {
    Leave(nullptr);
  }
}

void YGMenuIDEdit::OnReject() {
  YGMenuNameEdit::OnReject();
  // Escape always gives up the focus, and no names are applied.
  Leave(nullptr);
}
