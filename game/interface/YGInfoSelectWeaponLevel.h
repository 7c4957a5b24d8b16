#pragma once

#include <cstdint>

#include "game/interface/YGInfoOrderButton.h"

// One of the four buttons of the weapon shop's and the shack's outside
// pages that select the units of one weapon level inside the building:
// replaced by a plain click, added with Shift, taken out with Control, when
// the training script agrees.
class YGInfoSelectWeaponLevel : public YGInfoOrderButton {
 public:
  static constexpr int32_t kLevels = 4;
  static constexpr int32_t kLefts[kLevels] = {211, 222, 233, 245};
  static constexpr int32_t kTop = 60;

  explicit YGInfoSelectWeaponLevel(int32_t level) : Level(level) {}

  const char* GetClassName() const override { return "YGInfoSelectWeaponLevel"; }
  // At its place on the panel, disabled and hidden.
  void Create();
  // Only while enabled; always handled.
  bool OnMouseClick(tInputEvent* event) override;

  // The action for a click's key flags.
  void SelectLevel(uint32_t keyFlags);

  int32_t Level = 0;  // 0-3
};
