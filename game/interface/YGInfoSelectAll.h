#pragma once

#include <cstdint>

#include "game/interface/YGInfoOrderButton.h"

class YGThing;

// The button of the selection, building and vehicle pages that selects the
// units inside the current page's subject: replaced by a plain click, added
// with Shift, taken out with Control, when the training script agrees. On
// the selection page there is no such subject and the click does nothing.
class YGInfoSelectAll : public YGInfoOrderButton {
 public:
  static constexpr int32_t kLeft = 256;
  static constexpr int32_t kTop = 60;

  YGInfoSelectAll() = default;

  const char* GetClassName() const override { return "YGInfoSelectAll"; }
  // At its place on the panel, disabled and hidden.
  void Create();
  // Only while enabled; always handled.
  bool OnMouseClick(tInputEvent* event) override;

  // The action for a click's key flags.
  void SelectInside(uint32_t keyFlags);
};
