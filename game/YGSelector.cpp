/*
 * Keeps Shift and Control as bits of a mask driven by key down and up events. Each large enough
 * rectangle it is given goes, with that mask, to the running level's area selection.
 */
#include "game/YGSelector.h"

#include "framework/LumoEngine.h"
#include "game/YGYobbozerzLevel.h"

namespace {

// Any other key maps to 0, so its events leave the mask unchanged.
uint32_t FlagOfKey(int32_t key) {
  switch (key) {
    case YGSelector::kShiftKey:
      return YGSelector::kShiftFlag;
    case YGSelector::kControlKey:
      return YGSelector::kControlFlag;
    default:
      return 0;
  }
}

}  // namespace

void YGSelector::OnPopulate() {
  LumoSelector::OnPopulate();
  SetInput(true);
}

bool YGSelector::OnKeyDown(tInputEvent* event) {
  if (event != nullptr) {
    ModifierFlags |= FlagOfKey(event->Code);
  }
  return false;
}

bool YGSelector::OnKeyUp(tInputEvent* event) {
  if (event != nullptr) {
    ModifierFlags &= ~FlagOfKey(event->Code);
  }
  return false;
}

void YGSelector::OnSelect(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (width <= 3 || height <= 3 || Engine == nullptr) {
    return;
  }
  // The level is cast on each call, so a running level of another type ignores the rectangle.
  if (auto* level = dynamic_cast<YGYobbozerzLevel*>(Engine->Level)) {
    level->SelectArea(left, top, width, height, ModifierFlags);
  }
}
