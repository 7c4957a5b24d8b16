#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's load button: the load page.
class YGMMenuLoadButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
