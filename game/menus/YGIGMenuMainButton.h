#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's main-menu button: the game is left for the main menu.
class YGIGMenuMainButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
