#pragma once

#include <cstdint>

#include "game/menus/YGMenuPButton.h"

// The season page's start button: it runs the level action it holds, 0
// (show the briefing) or 2 (skip it); the level flow changes the action.
class YGMenuSRumbleButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;

  int32_t NextAction = 0;
};
