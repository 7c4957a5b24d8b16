#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's exit button: ends the program.
class YGMMenuExitButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
