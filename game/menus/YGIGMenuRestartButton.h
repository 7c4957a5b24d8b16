#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's restart button: the level from its start.
class YGIGMenuRestartButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
