#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's options button: the options page.
class YGMMenuOptionsButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
