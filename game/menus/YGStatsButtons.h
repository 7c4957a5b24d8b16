#pragma once

#include "game/menus/YGMenuPButton.h"

// The statistics page's continue button: on to the season (or the
// multiplayer start) page.
class YGStatsContinueButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};

// The statistics page's restart button: the level once more.
class YGStatsRestartButton : public YGMenuPButton {
 public:
  const char* GetClassName() const override;
  void OnExecute() override;
};
