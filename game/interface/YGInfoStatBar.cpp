/*
 * Draws one stat of a thing as a horizontal meter with a caption label. OnPopulate attaches the
 * label to the body and registers a reference, so OnAbortReferenceTo can null the pointer when the
 * label goes. SetThing and each OnSelectFrame call ShowValue, which reads the stat, maps it to a
 * meter step and swaps in the panel's meter picture for that step.
 */
#include "game/interface/YGInfoStatBar.h"

#include "game/YGThing.h"
#include "game/interface/YGInfoFiller.h"
#include "game/interface/YGInfoLabel.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

YGInfoStatBar::YGInfoStatBar(const char* caption, int32_t index)
    : Caption(caption != nullptr ? caption : ""), Index(index) {}

void YGInfoStatBar::OnAbortReferenceTo(LumoObject* other) {
  if (other == CaptionLabel) {
    CaptionLabel = nullptr;
  }
  LumoSprite::OnAbortReferenceTo(other);
}

void YGInfoStatBar::OnPopulate() {
  LumoSprite::OnPopulate();
  auto* label = new YGInfoLabel;
  if (!label->Define(Left + kCaptionLeft, Top + kCaptionTop, Caption.c_str())) {
    return;
  }
  // If the body is missing, or attaching or referencing fails, the label is destroyed and
  // CaptionLabel stays null; the bar then works without a caption.
  if (!Body || Body->AttachSprite(label) == nullptr || AddReference(label) == nullptr) {
    DestroyObject(label);
    return;
  }
  CaptionLabel = label;
}

float YGInfoStatBar::StatValue(const YGThing* thing, int32_t index) {
  if (thing == nullptr || thing->Info == nullptr) {
    return 0.0f;
  }
  ThingInfo& info = *thing->Info;
  // Health comes from the thing record and works for any thing; every other index needs a unit
  // record.
  if (index == 0) {
    return info.Hp;
  }
  const UnitInfo* unit = info.AsUnitInfo();
  if (unit == nullptr) {
    return 0.0f;
  }
  switch (index) {
    case 1:
      return unit->Cons;
    case 2:
      return unit->Fear;
    case 3:
      return unit->Anger;
    case 4:
      return unit->Carefulness;
    case 5:
      return unit->Boredom;
    case 6:
      return unit->Loyalty;
    case 7:
      return unit->Stamina;
    default:
      return 0.0f;
  }
}

int32_t YGInfoStatBar::MeterStep(float value, int32_t steps) {
  // Value 0.5 on 11 steps gives 5.0, which is step 5. Value 1.0 on 12 steps gives 11, capped to
  // 10. Zero, negative or NaN values give 0.
  const float scaled = value * static_cast<float>(steps - 1);
  if (!(scaled > 0.0f)) {
    return 0;
  }
  return scaled >= 10.0f ? 10 : static_cast<int32_t>(scaled);
}

void YGInfoStatBar::SetThing(YGThing* thing) {
  Thing = thing;
  ShowValue();
}

void YGInfoStatBar::ShowValue() {
  YGInfoPanel* panel = InfoPanel;
  if (Thing == nullptr || panel == nullptr) {
    return;
  }
  Step = MeterStep(StatValue(Thing, Index), panel->HorizontalMeterSteps);
  LumoSequenceList* picture = panel->GetHorizontalMeter(Step);
  if (picture != SequenceList) {
    SetSequence(picture);
  }
  // The caption follows the bar's animation flag and is hidden while animation is prevented.
  YGInfoFiller::ShowSprite(CaptionLabel, !AnimationPrevented);
}

void YGInfoStatBar::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  ShowValue();
}
