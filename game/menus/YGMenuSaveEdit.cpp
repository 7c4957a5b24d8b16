/*
 * Makes the IP edit box into the description box of a saved game. It accepts codes from 32 up and
 * turns a to z upper-case. Key presses and Delete compare the text before and after the key and
 * report any change to the menu level. Enter passes a non-empty text to the level's save, and
 * Escape cancels, both only while the box is enabled.
 */
#include "game/menus/YGMenuSaveEdit.h"

#include <cstring>
#include <string>

#include "game/menus/YGMenuLevel.h"

const char* YGMenuSaveEdit::GetClassName() const { return "YGMenuSaveEdit"; }

bool YGMenuSaveEdit::AcceptsCharacter(uint8_t code) const { return code >= 32; }

uint8_t YGMenuSaveEdit::TranslateCharacter(uint8_t code) const {
  // Example: 'q' (113) becomes 113 - 97 + 65 = 81, which is 'Q'.
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

void YGMenuSaveEdit::ReportIfChanged(const char* before) {
  // Only a real change is reported: a key that left the text as it was sends nothing.
  if (std::strcmp(before, Text.data()) != 0 && MenuLevel != nullptr) {
    MenuLevel->OnDescriptionTyped(Text.data());
  }
}

// Of the keys only Delete types; Escape's clearing is the menus' own.
bool YGMenuSaveEdit::DoKeyDown(tInputEvent* event) {
  if (event == nullptr || event->Code != kDeleteKey) {
    return YGMenuIPEdit::DoKeyDown(event);
  }
  // The text before the key needs its own copy, because Text is the buffer the base call changes.
  const std::string before(Text.data());
  const bool handled = YGMenuIPEdit::DoKeyDown(event);
  ReportIfChanged(before.c_str());
  return handled;
}

bool YGMenuSaveEdit::DoKeyPress(tInputEvent* event) {
  const std::string before(Text.data());
  const bool handled = YGMenuIPEdit::DoKeyPress(event);
  ReportIfChanged(before.c_str());
  return handled;
}

void YGMenuSaveEdit::OnExecute() {
  LumoEditBox::OnExecute();
  // An empty description is not saved, and the box keeps the focus.
  if (!Enabled || TextLength() == 0) {
    return;
  }
  const std::string text(Text.data());
  Leave(nullptr);
  if (MenuLevel != nullptr) {
    MenuLevel->ConfirmSaveName(text.c_str());
  }
}

void YGMenuSaveEdit::OnReject() {
  LumoEditBox::OnReject();
  if (Enabled && MenuLevel != nullptr) {
    MenuLevel->CancelSaveName();
  }
}
