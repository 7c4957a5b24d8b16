#pragma once

#include <cstdint>
#include <string>

#include "game/menus/YGMenuPage.h"

// One player slot of the lobby: the player's name on black. A click on an
// enabled slot marks it and tells the menu level.
class YGMenuPlayerName : public YGMenuPage {
 public:
  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;
  // Shown, the slot draws its name again on black (not the backdrop).
  void OnStartAnimation() override;

  // Clears the slot and writes the text (kept for the next showing).
  void ShowText(const char* text);

  // Recolours the page between black and the menu's accent colour.
  void SetLit(bool on);

  bool Clicked = false;
  bool Lit = false;
  std::string Text;

 private:
  sRGB LitColour{};
};
