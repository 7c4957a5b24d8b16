#pragma once

#include <cstdint>

#include "game/menus/YGMenuPButton.h"

// A press button that acts again and again while it is held: on the frame
// after the press, then every (threshold + 1)th frame, as long as the
// pointer stays on it with the left button down. A click that acted on no
// frame (pressed and let go within one) acts once.
class YGMenuRepeatButton : public YGMenuPButton {
 public:
  static constexpr int32_t kMaxRepeatCount = 50;

  const char* GetClassName() const override;
  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  void DoTimer() override;

  // The button's repeated action; the base does nothing.
  virtual void RepeatAction();
  // One frame of the repeat, with the left button's state.
  void RepeatFrame(bool leftButtonDown);

  int32_t RepeatThreshold = 3;  // frames between repeats
  int32_t RepeatFrames = 0;     // frames counted towards the next repeat
  int32_t RepeatCount = 0;      // repeats since the press, at most 50
  bool Armed = false;           // the pointer is inside
  bool Acted = false;           // acted since the last press
};
