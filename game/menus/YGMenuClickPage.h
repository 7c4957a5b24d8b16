#pragma once

#include "framework/LumoPage.h"

class YGScrollBar;

// A page whose mouse-down passes the pointer's height to its scroll bar.
class YGMenuClickPage : public LumoPage {
 public:
  const char* GetClassName() const override;
  bool DoMouseDown(tInputEvent* event) override;

  YGScrollBar* ScrollBar = nullptr;
};
