/*
 * Narrows the menu number box to network addresses: digits and dots, centred in MaxTextWidth.
 * Enter and Escape both drop the focus before reaching the menu level.
 */
#include "game/menus/YGMenuIPEdit.h"

#include "game/menus/YGMenuLevel.h"

const char* YGMenuIPEdit::GetClassName() const { return "YGMenuIPEdit"; }

bool YGMenuIPEdit::AcceptsCharacter(uint8_t code) const { return (code >= '0' && code <= '9') || code == '.'; }

// Centres the text, for example a box width of 100 and a text of 40 give 50 - 20 - 1 = 29.
int32_t YGMenuIPEdit::TextOrigin(int32_t textWidth) const { return MaxTextWidth / 2 - textWidth / 2 - 1; }

void YGMenuIPEdit::OnExecute() {
  LumoEditBox::OnExecute();
  Leave(nullptr);
  if (MenuLevel != nullptr) {
    MenuLevel->AcceptTypedAddress();
  }
}

void YGMenuIPEdit::OnReject() {
  LumoEditBox::OnReject();
  Leave(nullptr);
  if (MenuLevel != nullptr) {
    MenuLevel->TypedAddressMode = false;
    MenuLevel->ShowPage(19);
  }
}
