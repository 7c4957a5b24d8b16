#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's options button: the options page.
class YGIGMenuOptionsButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
