#pragma once

#include "game/menus/YGMenuPButton.h"

// The load page's load button: loads the selected saved game.
class YGMenuRLoadButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
