#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

// A level's spot on the season map: a mouse down selects that level.
class YGMenuSeasonPage : public LumoPage {
 public:
  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;

  int32_t SeasonNumber = 0;  // the campaign level index
};
