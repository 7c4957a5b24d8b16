/*
 * Runs a single-line edit box for a numeric setting: it takes digits only and right-aligns its
 * text so that the text ends at Anchor, checking each new digit against the box width before the
 * base box inserts it. A translucent accent page, placed before the box in its cell and raised by
 * AccentRise, shows on hover, click or focus and stays while the box is focused. Executing writes
 * the typed integer to the menu level's setting, and rejecting writes -1, both after the focus is
 * dropped.
 */
#include "game/menus/YGMenuEdit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/LumoCell.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"

const char* YGMenuEdit::GetClassName() const { return "YGMenuEdit"; }

void YGMenuEdit::Build(int32_t left, int32_t top, int32_t width, int32_t height, int32_t setting,
                       int32_t maxLength) {
  Setting = setting;
  MaxTextWidth = width;
  // TextOrigin starts the text at Anchor minus its width, so the text always ends at Anchor.
  Anchor = width - kAnchorInset;
  Define(left, top, width, height, 0, kMenuBlack, kMenuMagenta, MenuListFont(), true);
  // Only the text shows: the page under the box and its accent bar show
  // through the magenta paper, which still takes the pointer.
  SeeThroughMenuPage(this);
  SetTransparencyCheck(false);
  SetMultiLine(false);
  SetWrapped(false);
  SetMaxLength(maxLength);
  SetInput(true);
  SetMouseInput(true);
  SetKeyboardInput(true);
  SetFocusable(true);
  Enable();
  if (LumoCell* cell = Cell()) {
    auto* accent = new LumoPage;
    cell->InsertBefore(this, accent);
    AccentColour = MenuAccentColour();
    accent->Define(left, top - AccentRise, width, height, AccentColour, nullptr, false);
    if (accent->Graphic != nullptr) {
      accent->Graphic->SetAlphaFactor(kAccentAlphaFactor);
    }
    accent->PreventAnimation();
    Keep(AccentPage, static_cast<LumoPage*>(accent));
  }
  PreventAnimation();
}

bool YGMenuEdit::AcceptsCharacter(uint8_t code) const { return code >= '0' && code <= '9'; }

int32_t YGMenuEdit::MeasureText(const char* text) const {
  return Font != nullptr && text != nullptr ? Font->TextWidth(text, Proportional) : 0;
}

int32_t YGMenuEdit::TextOrigin(int32_t textWidth) const { return Anchor - textWidth; }

uint8_t YGMenuEdit::InsertCharacter(uint8_t code) {
  if (!AcceptsCharacter(code)) {
    return 0;
  }
  code = TranslateCharacter(code);
  const int32_t length = TextLength();
  // A MaxLength of zero or less sets no length limit.
  if (MaxLength > 0 && length >= MaxLength) {
    return 0;
  }
  std::string candidate(Text.data(), static_cast<size_t>(length));
  // The caret is clamped into 0..length, so the digit always goes in at a valid place.
  candidate.insert(static_cast<size_t>(std::clamp(CaretIndex, 0, length)), 1, static_cast<char>(code));
  const int32_t width = MeasureText(candidate.c_str());
  const int32_t origin = TextOrigin(width);
  // The whole candidate must fit left of Anchor: with Anchor 90, a candidate 95 wide gives origin
  // -5, and the digit is refused.
  if (origin < 0 || origin + width > MaxTextWidth) {
    return 0;
  }
  return LumoEditBox::InsertCharacter(code);
}

void YGMenuEdit::Redraw() {
  Text[kMaxLength] = '\0';
  LumoPage::ClearPage();
  // A text wider than Anchor would start at a negative x, so it is drawn from 0 instead.
  SetCaretX(std::max(TextOrigin(MeasureText(Text.data())), 0));
  SetCaretY(TextOriginTop());
  SetEditOption(true);
  PrintText(Text.data());
  SetEditOption(false);
  TextEndX = CaretX;
  TextEndY = CaretY;
}

// The box has one line, so the text fits while its end has not moved below the first line's top.
bool YGMenuEdit::FitsInLines(int32_t& lastLineTop) {
  lastLineTop = TextOriginTop();
  return TextEndY <= lastLineTop;
}

void YGMenuEdit::ShowAccent(bool show) {
  if (AccentPage == nullptr) {
    return;
  }
  if (show) {
    AccentPage->ForceAnimation();
  } else {
    AccentPage->PreventAnimation();
  }
}

void YGMenuEdit::DoForceAnimation() {
  LumoEditBox::DoForceAnimation();
  const sRGB current = MenuAccentColour();
  // The menu colour may have changed while the box was hidden, so the accent is repainted from its
  // old colour to the current one. It then shows only if the box has the focus.
  RecolourPage(AccentPage, AccentColour, current, AccentColour, current);
  AccentColour = current;
  ShowAccent(Focused);
}

void YGMenuEdit::DoPreventAnimation() {
  ShowAccent(false);
  LumoEditBox::DoPreventAnimation();
}

void YGMenuEdit::DoEnter(LumoControl* previous) {
  LumoEditBox::DoEnter(previous);
  ShowAccent(true);
}

void YGMenuEdit::DoLeave(LumoControl* next) {
  LumoEditBox::DoLeave(next);
  ShowAccent(false);
}

void YGMenuEdit::OnAbortReferenceTo(LumoObject* other) {
  if (other == AccentPage) {
    AccentPage = nullptr;
  }
  LumoEditBox::OnAbortReferenceTo(other);
}

bool YGMenuEdit::DoMouseEnter(tInputEvent* event) {
  const bool handled = LumoEditBox::DoMouseEnter(event);
  ShowAccent(true);
  return handled;
}

bool YGMenuEdit::DoMouseLeave(tInputEvent* event) {
  const bool handled = LumoEditBox::DoMouseLeave(event);
  if (!Focused) {
    ShowAccent(false);
  }
  return handled;
}

bool YGMenuEdit::DoMouseClick(tInputEvent* event) {
  const bool handled = LumoEditBox::DoMouseClick(event);
  ShowAccent(true);
  return handled;
}

bool YGMenuEdit::DoMouseDown(tInputEvent* event) {
  // The click sound and timer pass run only when the press focuses an enabled box, not for clicks
  // inside a box already being edited.
  if (Enabled && !Focused) {
    PlayMenuSoundEntry(ClickSound);
    RunMenuTimerPass();
  }
  return LumoEditBox::DoMouseDown(event);
}

void YGMenuEdit::OnExecute() {
  LumoEditBox::OnExecute();
  // The value is read before the focus is dropped, then written to the level's setting.
  const int32_t value = GetInteger();
  Leave(nullptr);
  if (MenuLevel != nullptr) {
    MenuLevel->SetSettingValue(Setting, value);
  }
}

void YGMenuEdit::OnReject() {
  LumoEditBox::OnReject();
  Leave(nullptr);
  if (MenuLevel != nullptr) {
    MenuLevel->SetSettingValue(Setting, -1);
  }
}
