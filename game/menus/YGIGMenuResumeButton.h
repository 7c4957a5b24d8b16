#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's resume button: back to the running game.
class YGIGMenuResumeButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
