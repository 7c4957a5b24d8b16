/*
 * Repeats a press button's action while it is held. Enter and leave arm and disarm it. DoTimer
 * passes the left button's state to RepeatFrame once per frame. DoMouseClick acts once when no
 * frame did.
 */
#include "game/menus/YGMenuRepeatButton.h"

#include "runtime/Input.h"
#include "runtime/Keyboard.h"

const char* YGMenuRepeatButton::GetClassName() const { return "YGMenuRepeatButton"; }

bool YGMenuRepeatButton::DoMouseEnter(tInputEvent* event) {
  Armed = true;
  RepeatFrames = 0;
  return YGMenuPButton::DoMouseEnter(event);
}

bool YGMenuRepeatButton::DoMouseLeave(tInputEvent* event) {
  Armed = false;
  return YGMenuPButton::DoMouseLeave(event);
}

bool YGMenuRepeatButton::DoMouseDown(tInputEvent* event) {
  // Starting at the threshold makes the next held frame act. With threshold 3, the later acts come
  // 4 frames apart, since RepeatFrames counts 0 to 3 first.
  RepeatFrames = RepeatThreshold;
  RepeatCount = 0;
  Acted = false;
  return YGMenuPButton::DoMouseDown(event);
}

bool YGMenuRepeatButton::DoMouseClick(tInputEvent* event) {
  const bool handled = YGMenuPButton::DoMouseClick(event);
  // A quick click is let go before the frame that would act on the hold.
  if (!Acted && Enabled) {
    RepeatAction();
  }
  Acted = false;
  return handled;
}

void YGMenuRepeatButton::DoTimer() {
  YGMenuPButton::DoTimer();
  // The left mouse button's key code.
  RepeatFrame(KeyPressed(InputLeftButton));
}

void YGMenuRepeatButton::RepeatAction() {}

void YGMenuRepeatButton::RepeatFrame(bool leftButtonDown) {
  // Leaving the button, releasing it or disabling it stops the repeat without resetting the count;
  // a new press resets it.
  if (!MouseOver || !Armed || !Enabled || !leftButtonDown) {
    return;
  }
  if (RepeatFrames < RepeatThreshold) {
    ++RepeatFrames;
    return;
  }
  RepeatAction();
  Acted = true;
  RepeatFrames = 0;
  // RepeatCount stops at kMaxRepeatCount, so a long hold cannot overflow it.
  if (RepeatCount < kMaxRepeatCount) {
    ++RepeatCount;
  }
}
