#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoSprite.h"

class YGInfoLabel;
class YGThing;

// One of the unit page's eight bars: a horizontal meter of one value of a
// unit's record with its caption beside it. The whore house's inside page
// shows the same bars.
//
// The thing is a view of the running level; views live as long as the
// level, which frees the info panel first.
class YGInfoStatBar : public LumoSprite {
 public:
  static constexpr int32_t kCaptionLeft = 32;
  static constexpr int32_t kCaptionTop = -2;

  YGInfoStatBar(const char* caption, int32_t index);

  const char* GetClassName() const override { return "YGInfoStatBar"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The caption label, attached.
  void OnPopulate() override;
  void OnSelectFrame() override;

  // The value of a stat index (0-7) of a thing, 0 to 1 as the record holds
  // it: health, consciousness, fear, anger, carefulness, boredom, loyalty,
  // stamina. A thing that is no unit has only health.
  static float StatValue(const YGThing* thing, int32_t index);
  // The meter step of a value on a meter of that many steps: value x
  // (steps - 1), truncated, 0 to 10.
  static int32_t MeterStep(float value, int32_t steps);
  void SetThing(YGThing* thing);
  // The meter picture of the thing's value now.
  void ShowValue();

  std::string Caption;
  int32_t Index = 0;
  YGThing* Thing = nullptr;
  int32_t Step = -1;  // the meter step shown
  YGInfoLabel* CaptionLabel = nullptr;
};
