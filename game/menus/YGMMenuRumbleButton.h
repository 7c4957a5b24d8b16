#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's season button: the season page.
class YGMMenuRumbleButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
