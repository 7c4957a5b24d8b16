#pragma once

#include "game/menus/YGMenuPButton.h"

// The identity page's remove button: the current profile goes with its
// saved games.
class YGMenuIDRemoveButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
