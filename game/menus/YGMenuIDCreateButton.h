#pragma once

#include "game/menus/YGMenuPButton.h"

// The identity page's create button: a new profile, selected, with the
// player-name box focused.
class YGMenuIDCreateButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
