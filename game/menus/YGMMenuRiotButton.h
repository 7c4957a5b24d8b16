#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's riot button: always disabled, it does nothing.
class YGMMenuRiotButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
