#pragma once

#include "game/menus/YGMenuPButton.h"

// The load page's remove button: deletes the selected saved game.
class YGMenuRRemoveButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
