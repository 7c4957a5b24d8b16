#pragma once

#include <cstdint>

#include "game/menus/YGMenuRepeatButton.h"

// A repeat button that stands for one setting of the menu level: it knows
// the setting's number and the step it changes it by. Unlike the other
// press buttons it clicks on every mouse down, held or not, and runs one
// engine timer pass at once so its pressed look shows before anything
// acts. The colour, badge and check-box buttons derive from it.
class YGMenuMGameSettingButton : public YGMenuRepeatButton {
 public:
  const char* GetClassName() const override;
  // The click sound on every mouse down and one timer pass, then the
  // repeat button's press; nothing of it on a disabled button.
  bool DoMouseDown(tInputEvent* event) override;
  // With a step, asks the menu level to change the setting by
  // (20 x (repeats / 10) + 1) steps: the change grows after every ten
  // repeats of one hold.
  void RepeatAction() override;
  // The amount of a repeat after that many repeats.
  static int32_t RepeatAmount(int32_t repeatCount, int32_t step);

  int32_t Setting = 0;  // the menu level's setting number
  int32_t Step = 0;     // the change of one repeat
};
