#pragma once

#include "game/menus/YGMenuPButton.h"

// The save page's save button: saves into the selected slot, or a new one.
class YGMenuWSaveButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
