#pragma once

#include "game/interface/YGInfoOrderButton.h"

// The hotel inside page's recruit button: a press buys a suit of the hotel.
class YGRecruitSuitButton : public YGInfoOrderButton {
 public:
  const char* GetClassName() const override { return "YGRecruitSuitButton"; }
  bool OnMouseDown(tInputEvent* event) override;
};
