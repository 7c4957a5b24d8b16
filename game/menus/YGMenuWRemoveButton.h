#pragma once

#include "game/menus/YGMenuPButton.h"

// The save page's remove button: deletes the selected saved game.
class YGMenuWRemoveButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
