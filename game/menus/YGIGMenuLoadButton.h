#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's load button: the load page.
class YGIGMenuLoadButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
