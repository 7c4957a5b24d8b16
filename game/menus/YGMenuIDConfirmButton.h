#pragma once

#include "game/menus/YGMenuPButton.h"

// The identity page's confirm button: the names are applied, the profiles
// written, the profile's season selected, and the main menu shown.
class YGMenuIDConfirmButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
