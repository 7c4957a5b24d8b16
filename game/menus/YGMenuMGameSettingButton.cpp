#include "game/menus/YGMenuMGameSettingButton.h"

#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"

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

int32_t YGMenuMGameSettingButton::RepeatAmount(int32_t repeatCount, int32_t step) {
  return (20 * (repeatCount / 10) + 1) * step;
}

void YGMenuMGameSettingButton::RepeatAction() {
  if (Step != 0 && MenuLevel != nullptr) {
    MenuLevel->ChangeSetting(Setting, RepeatAmount(RepeatCount, Step));
  }
}
