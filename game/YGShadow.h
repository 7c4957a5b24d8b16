#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

// The shadow under a living unit: one still frame "Shadow" + the size
// number in two digits, its graphic's origin 10 pixels left of and 7 above
// the thing's point.
class YGShadow : public LumoSprite {
 public:
  explicit YGShadow(int32_t size = 1);

  const char* GetClassName() const override;
  // Makes the sequence (24 frames per pulse, repeating for ever) with its
  // one frame of endless duration, sets it and turns input on.
  void OnPopulate() override;

  int32_t Size = 1;  // the shadow size number; 1 for units
};
