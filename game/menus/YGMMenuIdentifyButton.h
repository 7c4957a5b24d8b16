#pragma once

#include "game/menus/YGMenuPButton.h"

// The main menu's identity button: the identity and profiles page.
class YGMMenuIdentifyButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
