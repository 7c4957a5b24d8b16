/*
 * Shows a lobby player slot as its name on black and marks it when clicked. ShowText clears the
 * page, prints the name and keeps it in Text, so OnStartAnimation can redraw it on each showing.
 * When the slot was lit, ShowText lights it again. SetLit swaps black and the accent colour.
 */
#include "game/menus/YGMenuPlayerName.h"

#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"

const char* YGMenuPlayerName::GetClassName() const {
  return "YGMenuPlayerName";
}

bool YGMenuPlayerName::DoMouseDown(tInputEvent* event) {
  if (!Enabled) {
    return false;
  }
  // The base click runs first, so the sound and timer pass come before Clicked is set and the
  // level updates its marks.
  const bool handled = YGMenuPage::DoMouseDown(event);
  Clicked = true;
  if (MenuLevel != nullptr) {
    MenuLevel->UpdateKickMarks();
  }
  return handled;
}

// Going back uses the colour it was lit with, so a change of the menu's
// colours meanwhile leaves no pixels behind.
void YGMenuPlayerName::SetLit(bool on) {
  if (on == Lit) {
    return;
  }
  if (on) {
    LitColour = MenuAccentColour();
    RecolourPage(this, kMenuBlack, LitColour, kMenuBlack, kMenuBlack);
  } else {
    RecolourPage(this, LitColour, kMenuBlack, kMenuBlack, kMenuBlack);
  }
  Lit = on;
}

void YGMenuPlayerName::OnStartAnimation() {
  LumoPage::OnStartAnimation();
  ShowText(Text.c_str());
}

void YGMenuPlayerName::ShowText(const char* text) {
  Text = text != nullptr ? text : "";
  const bool lit = Lit;
  // Lit is cleared so that SetLit(true) does not return early and relights the freshly printed
  // black page.
  Lit = false;
  ClearPage();
  PrintText(Text.c_str());
  LumoSprite::Changed = true;
  if (lit) {
    SetLit(true);
  }
}
