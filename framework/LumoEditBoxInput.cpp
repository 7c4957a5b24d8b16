/*
 * Handles the edit box's keys, typed characters, mouse presses and scrolling. A key-down goes to
 * LumoPage first; then, if the box is focused, navigation and editing keys go through EditKey,
 * which moves the caret with SetCaretIndex using the per-index coordinates in Positions. The
 * following key-press inserts the typed character. ColumnMemory keeps the starting column across
 * repeated Up and Down moves, and any other key clears it. EnterAccepted carries a key-down Enter
 * over to the key-press that follows it. DoScrollInView works out new scroll offsets for the
 * caret, where -1 means the axis stays as it is.
 */
#include <algorithm>

#include "framework/LumoEditBox.h"
#include "base/IntClamp.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"

// Keys, typed characters, the mouse and scrolling of the edit box.

namespace {

// Character codes seen by DoKeyPress. These are separate from the key codes (kTabKey and so on)
// that DoKeyDown and EditKey compare against.
constexpr uint8_t kBackspaceCode = 8;
constexpr uint8_t kTabCode = 9;
constexpr uint8_t kNewLineCode = 10;
constexpr uint8_t kLineFeedCode = 11;
constexpr uint8_t kEnterCode = 13;
constexpr uint8_t kBlankCode = 32;

}  // namespace

// ---- Focus and scrolling ----

void LumoEditBox::DoEnter(LumoControl*) { ResetCaretTimer(BlinkPeriod); }

void LumoEditBox::DoLeave(LumoControl*) { RedrawRequested = true; }

// The text is drawn at the scroll offsets, so a scroll must repaint the box after the page has
// moved.
void LumoEditBox::DoHorizontalScroll(int32_t position) {
  LumoPage::DoHorizontalScroll(position);
  RedrawRequested = true;
}

void LumoEditBox::DoVerticalScroll(int32_t position) {
  LumoPage::DoVerticalScroll(position);
  RedrawRequested = true;
}

// With a bar, the axis goes to the page (a multiple of the graphic's size)
// that holds the caret, unless the caret is in view already. Without one,
// the offset follows the caret graphic past the edge, and goes back to 0
// once the caret is within the first page.
bool LumoEditBox::DoScrollInView(int32_t& horizontal, int32_t& vertical) {
  // The caret's coordinates are widened to 64 bits so that sums such as glyph width plus left
  // cannot overflow before ClampToInt32 brings the result back.
  const int64_t width = GraphicWidth();
  const int64_t height = GraphicHeight();
  const int64_t left = CaretLeft;
  const int64_t top = CaretTop;
  if (width <= 0) {
    horizontal = -1;
  } else if (horizontal >= 0) {
    // The index is clamped to 0..kMaxLength before Text is read, so a caret index outside that
    // range cannot index past those bounds.
    const auto code = static_cast<uint8_t>(Text[static_cast<size_t>(std::clamp(CaretIndex, 0, kMaxLength))]);
    LumoGraphicNode* glyph = Font != nullptr ? Font->Glyph(code) : nullptr;
    const int64_t glyphWidth = glyph != nullptr ? glyph->Width : 0;
    // This rounds down to a multiple of the width. Example: width 100, glyph 8, left 195 gives
    // (8+195-1)/100*100 = 200. The axis becomes 200 unless left already lies in [horizontal,
    // horizontal+width).
    const int64_t target = (glyphWidth + left - 1) / width * width;
    horizontal = (left >= horizontal && left < horizontal + width) ? -1 : ClampToInt32(target);
  } else if (CaretGraphic != nullptr) {
    const int64_t caret = CaretGraphic->Width;
    int64_t result = -1;
    // Example: width 100, offset 0, caret 2. A left of 150 gives 150 >= 98, so the result is
    // 2+150-100 = 52. A left of 40 with an offset of 30 gives 0.
    if (left >= width + HorizontalOffset - caret) {
      result = caret + left - width;
    } else if (left < width && HorizontalOffset != 0) {
      result = 0;
    }
    horizontal = result == -1 ? -1 : ClampToInt32(std::max<int64_t>(result, 0));
  }
  const int64_t lineHeight = Font != nullptr ? Font->LineHeight : 0;
  if (height <= 0) {
    vertical = -1;
  } else if (vertical >= 0) {
    const int64_t target = (lineHeight + top - 1) / height * height;
    // The whole line must fit: top plus the line height has to stay below the bottom edge of the
    // view, or the axis moves to the target page.
    vertical = (top >= vertical && top + lineHeight < height + vertical) ? -1 : ClampToInt32(target);
  } else if (CaretGraphic != nullptr) {
    const int64_t caret = CaretGraphic->Height;
    int64_t result = -1;
    if (top >= height + VerticalOffset - caret) {
      result = caret - height + top;
    } else if (top < height && VerticalOffset != 0) {
      result = 0;
    }
    vertical = result == -1 ? -1 : ClampToInt32(std::max<int64_t>(result, 0));
  }
  // True when either axis got a new offset.
  return horizontal >= 0 || vertical >= 0;
}

// ---- Keys ----

void LumoEditBox::MoveUp() {
  // Positions is read at indexes 0..TextLength() inclusive, so it holds one entry past the last
  // character.
  const auto at = [&](int32_t index) -> const tPosition& { return Positions[static_cast<size_t>(index)]; };
  if (ColumnMemory == -1) {
    // Only the first Up or Down of a run records the column. Later moves aim at that same x, even
    // after passing through shorter lines.
    ColumnMemory = at(CaretIndex).x;
  }
  const int32_t currentY = at(CaretIndex).y;
  int32_t index = CaretIndex - 1;
  // This skips back over every index on the caret's line, and on any line below it, to reach the
  // last index of the line above.
  while (index >= 0 && at(index).y >= currentY) {
    --index;
  }
  // With no line above, the caret stays where it is.
  if (index < 0) {
    return;
  }
  const int32_t lineY = at(index).y;
  // The caret walks left along that line and stops at the first index whose x is at or left of the
  // remembered column. If none is found, it ends on the line's first index.
  for (; index >= 0 && at(index).y == lineY; --index) {
    SetCaretIndex(index);
    if (at(index).x <= ColumnMemory) {
      return;
    }
  }
}

void LumoEditBox::MoveDown() {
  const auto at = [&](int32_t index) -> const tPosition& { return Positions[static_cast<size_t>(index)]; };
  if (ColumnMemory == -1) {
    ColumnMemory = at(CaretIndex).x;
  }
  const int32_t length = TextLength();
  const int32_t currentY = at(CaretIndex).y;
  int32_t index = CaretIndex + 1;
  // This skips forward past every index on the caret's line to reach the first index of the next
  // line. It is the mirror of MoveUp.
  while (index <= length && at(index).y <= currentY) {
    ++index;
  }
  if (index > length) {
    return;
  }
  const int32_t lineY = at(index).y;
  // The caret stops at the first x at or right of the remembered column. If none is found, it ends
  // on that line's last index.
  for (; index <= length && at(index).y == lineY; ++index) {
    SetCaretIndex(index);
    if (at(index).x >= ColumnMemory) {
      return;
    }
  }
}

// Returns false, leaving handled untouched, for any key this box does not take. Single-line Tab
// and refused Enters are included, so other handlers can use them.
bool LumoEditBox::EditKey(int32_t code, uint32_t modifiers, bool& handled) {
  const int32_t length = TextLength();
  const auto y = [&](int32_t index) { return Positions[static_cast<size_t>(index)].y; };
  switch (code) {
    case kTabKey:
      if (!MultiLine) {
        return false;
      }
      if (TypingEnabled) {
        InsertCharacter(kTabCode);
      }
      break;
    case kEnterKey:
      // Enter accepts the box either with no modifiers in an unwrapped box, or with Shift alone.
      // In a wrapped box a plain Enter falls through, and DoKeyPress turns its character into a
      // line break.
      if (!((modifiers == 0 && !Wrapped) || modifiers == kShiftBit)) {
        return false;
      }
      // This is set before Accept and Execute so that the key-press for the same Enter does not
      // insert a line break.
      EnterAccepted = true;
      Accept();
      Execute();
      break;
    case kEscapeKey:
      Reject();
      break;
    case kPageUpKey:
      SetCaretIndex(0);
      break;
    case kPageDownKey:
      SetCaretIndex(length);
      break;
    case kEndKey:
      // End walks right while the next index is on the same line, that is, has the same y. Home
      // below walks left the same way.
      while (CaretIndex < length && y(CaretIndex + 1) == y(CaretIndex)) {
        SetCaretIndex(CaretIndex + 1);
      }
      break;
    case kHomeKey:
      while (CaretIndex > 0 && y(CaretIndex - 1) == y(CaretIndex)) {
        SetCaretIndex(CaretIndex - 1);
      }
      break;
    case kLeftKey:
      if (CaretIndex > 0) {
        SetCaretIndex(CaretIndex - 1);
      }
      break;
    case kUpKey:
      MoveUp();
      break;
    case kRightKey:
      if (CaretIndex < length) {
        SetCaretIndex(CaretIndex + 1);
      }
      break;
    case kDownKey:
      MoveDown();
      break;
    case kDeleteKey:
      DeleteAtCaret();
      break;
    default:
      return false;
  }
  handled = true;
  return true;
}

// A plain Tab in a focused multi-line box is typed, so it does not reach
// the control's focus walk; every other key does first.
bool LumoEditBox::DoKeyDown(tInputEvent* event) {
  if (event == nullptr) {
    return false;
  }
  const int32_t code = event->Code;
  // Only the modifier bits matter for the checks below.
  const uint32_t modifiers = static_cast<uint32_t>(event->Flags) & kModifierMask;
  bool handled = false;
  EnterAccepted = false;
  // This keeps the page from treating a plain Tab as a focus move while a multi-line box will type
  // it.
  if (!(code == kTabKey && modifiers == 0 && Focused && MultiLine)) {
    handled = LumoPage::DoKeyDown(event);
  }
  if (!Focused || !KeysEnabled) {
    return handled;
  }
  // Modified keys, except Enter, are left to the page.
  if (modifiers != 0 && code != kEnterKey) {
    return handled;
  }
  if (code != kUpKey && code != kDownKey) {
    ColumnMemory = -1;
  }
  // Only codes from kTabKey through kDeleteKey reach EditKey.
  if (code < kTabKey || code > kDeleteKey) {
    return handled;
  }
  EditKey(code, modifiers, handled);
  return handled;
}

// The device sends Enter's character after its key: once the key accepted
// the box, that character types no line break into the accepted text.
bool LumoEditBox::DoKeyPress(tInputEvent* event) {
  if (event == nullptr || !Focused || !TypingEnabled) {
    return false;
  }
  ColumnMemory = -1;
  const auto code = static_cast<uint8_t>(event->Code);
  // The flag is read and cleared together, so it only affects the one key-press that directly
  // follows the accepting key-down.
  const bool enterAccepted = EnterAccepted;
  EnterAccepted = false;
  switch (code) {
    case 0:
    // The Tab key already typed its character in EditKey, so its character code is dropped here
    // rather than inserted twice.
    case kTabCode:
    case kLineFeedCode:
      break;
    case kBackspaceCode:
      Backspace();
      break;
    case kEnterCode:
      // For example, Shift+Enter in a wrapped box accepts it at key-down, so no line break is
      // typed. A plain Enter there was refused at key-down, so it inserts code 10.
      if (Wrapped && !enterAccepted) {
        InsertCharacter(kNewLineCode);
      }
      break;
    case kBlankCode:
      if (AllowSpaces) {
        InsertCharacter(kBlankCode);
      }
      break;
    default:
      InsertCharacter(code);
      break;
  }
  // Once focused and typing, the box claims every character, including those it ignores.
  return true;
}

// ---- Mouse ----

bool LumoEditBox::DoMouseClick(tInputEvent* event) {
  // The page handles the click first. The box only accepts when it is focused, takes input and
  // mouse input, and the pointer is over it.
  const bool handled = LumoPage::DoMouseClick(event);
  if (!Focused || !Input || !MouseInput || !MouseOver) {
    return handled;
  }
  Accept();
  return true;
}

bool LumoEditBox::DoMouseDoubleClick(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDoubleClick(event);
  if (!Focused || !Input || !MouseInput || !MouseOver) {
    return handled;
  }
  Execute();
  return true;
}

// The press focuses the box first (the control's press), then the caret
// goes to the nearest position of the pressed line.
bool LumoEditBox::DoMouseDown(tInputEvent* event) {
  const bool handled = LumoPage::DoMouseDown(event);
  if (event == nullptr || !Focused || !Input || !MouseInput || !MouseOver) {
    return handled;
  }
  // Screen coordinates become cell coordinates. Subtracting the box's Left/Top and its scroll
  // offsets turns them into text coordinates, computed in 64 bits and clamped back to 32.
  IndexAtPoint(ClampToInt32(int64_t{ScreenToCellX(event->X)} - Left - HorizontalOffset),
               ClampToInt32(int64_t{ScreenToCellY(event->Y)} - Top - VerticalOffset));
  return true;
}
