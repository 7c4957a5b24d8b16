/*
 * Narrows the address box to a name box: it refuses control codes, raises a to z, and hands Enter
 * and Escape to the plain edit box.
 */
#include "game/menus/YGMenuNameEdit.h"

const char* YGMenuNameEdit::GetClassName() const { return "YGMenuNameEdit"; }

// Control characters are keys, not text.
bool YGMenuNameEdit::AcceptsCharacter(uint8_t code) const { return code >= 32; }

uint8_t YGMenuNameEdit::TranslateCharacter(uint8_t code) const {
  // For example, 'q' becomes 'q' - 'a' + 'A' = 'Q'; every code outside a to z passes unchanged.
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

void YGMenuNameEdit::OnExecute() { LumoEditBox::OnExecute(); }

void YGMenuNameEdit::OnReject() { LumoEditBox::OnReject(); }
