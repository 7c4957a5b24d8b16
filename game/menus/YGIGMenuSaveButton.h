#pragma once

#include "game/menus/YGMenuPButton.h"

// The in-game menu's save button: the save page.
class YGIGMenuSaveButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
