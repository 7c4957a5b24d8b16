#pragma once

#include <cstdint>

#include "game/menus/YGMenuRepeatButton.h"

class YGScrollBar;

// A scroll bar's arrow: while held it scrolls the bar's cell by its
// direction (-1 up, +1 down).
class YGMenuScrollButton : public YGMenuRepeatButton {
 public:
  const char* GetClassName() const override;
  void RepeatAction() override;
  void Bind(YGScrollBar* bar, int32_t direction);

  YGScrollBar* ScrollBar = nullptr;  // not owned
  int32_t Direction = 0;
};
