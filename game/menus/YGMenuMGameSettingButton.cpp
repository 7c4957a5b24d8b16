#include "game/menus/YGMenuMGameSettingButton.h"

#include "game/menus/MenuLook.h"

const char* YGMenuMGameSettingButton::GetClassName() const { return "YGMenuMGameSettingButton"; }

bool YGMenuMGameSettingButton::DoMouseDown(tInputEvent* event) {
  if (!Enabled) {
    return YGMenuRepeatButton::DoMouseDown(event);
  }
  PlayMenuSoundEntry(ClickSound);
  RunMenuTimerPass();
  // The repeat starts over: the next frame acts. The press button's own
  // click (which a held button leaves out) is not played a second time.
  RepeatFrames = RepeatThreshold;
  RepeatCount = 0;
  return LumoButton::DoMouseDown(event);
}
