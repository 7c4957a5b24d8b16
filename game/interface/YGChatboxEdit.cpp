/*
 * Handles the chat typing line: Enter hands its text to YGChatbox::SendLine and closes the line,
 * Escape only closes it, and a set SkipNext swallows one typed character.
 */
#include "game/interface/YGChatboxEdit.h"

#include "game/interface/YGChatbox.h"

YGChatboxEdit::YGChatboxEdit(YGChatbox* owner) : Owner(owner) {}

void YGChatboxEdit::OnPopulate() {
  LumoEditBox::OnPopulate();
  CaretTopLine = Top + 3;
  SetInput(false);
  SetMaxLength(kMaxCharacters);
}

void YGChatboxEdit::CloseInput() {
  SetText("");
  Leave(nullptr);
  SetInput(false);
}

bool YGChatboxEdit::OnKeyDown(tInputEvent* event) {
  const int32_t key = event != nullptr ? static_cast<int32_t>(event->Code) : 0;
  if (key == kEnterKey) {
    char text[kTextSize] = "";
    GetText(text);
    YGChatbox::SendLine(text);
    CloseInput();
    return true;
  }
  if (key == kEscapeKey) {
    CloseInput();
    return true;
  }
  return DefaultInputResult;
}

uint8_t YGChatboxEdit::InsertCharacter(uint8_t code) {
  if (SkipNext) {
    SkipNext = false;
    return 0;
  }
  // Every insert puts the caret back on the top set in OnPopulate, three pixels below the box's
  // top.
  SetCaretTop(CaretTopLine);
  return LumoEditBox::InsertCharacter(code);
}
