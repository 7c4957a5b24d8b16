#pragma once

#include <cstdint>

#include "framework/LumoSelector.h"

// The rubber band over the whole ground, in the tile layer. It remembers
// Shift and Control, and a dragged rectangle asks the level to select the
// units in it.
class YGSelector : public LumoSelector {
 public:
  static constexpr int32_t kShiftKey = 16;
  static constexpr int32_t kControlKey = 17;
  static constexpr uint32_t kShiftFlag = 8;
  static constexpr uint32_t kControlFlag = 16;

  const char* GetClassName() const override { return "YGSelector"; }
  // Takes input.
  void OnPopulate() override;
  // Shift and Control set and clear their flags; the key stays available
  // to others (false).
  bool OnKeyDown(tInputEvent* event) override;
  bool OnKeyUp(tInputEvent* event) override;
  // A rectangle more than 3 pixels on both axes goes to the level's area
  // selection with the modifier flags; a smaller one is taken for a click.
  void OnSelect(int32_t left, int32_t top, int32_t width, int32_t height) override;

  uint32_t ModifierFlags = 0;
};
