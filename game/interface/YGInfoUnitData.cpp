/*
 * Keeps a unit's figures on an inside page: a leader's quoted name or the type's caption, damage
 * and defence as percentages, and a health meter. The meter checks the unit's health each time its
 * frame is selected, and changes its picture only when the health's tenth-step changes. Update
 * hands it the unit, which resets that check.
 */
#include "game/interface/YGInfoUnitData.h"

#include <algorithm>
#include <cmath>

#include "game/YGThing.h"
#include "game/interface/YGInfoPanel.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"

// ---- The health bar ----

int32_t YGInfoHealthBar::StepOf(float health) {
  // The negated test also sends NaN, zero and negative health to step 0.
  if (!(health > 0.0f)) {
    return 0;
  }
  const float step = std::trunc(health * 10.0f);
  // Health 0.57 gives step 5. Health 1.3 gives 13, which is held at 10.
  return step >= 10.0f ? 10 : static_cast<int32_t>(step);
}

void YGInfoHealthBar::SetUnit(YGThing* unit) {
  Unit = unit;
  // -1 matches no step, so the next Follow always sets the meter for the new unit.
  StepShown = -1;
  Follow();
}

void YGInfoHealthBar::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  Follow();
}

void YGInfoHealthBar::Follow() {
  if (Unit == nullptr || Unit->Info == nullptr || InfoPanel == nullptr) {
    return;
  }
  const int32_t step = StepOf(Unit->Info->Hp);
  if (step == StepShown) {
    return;
  }
  // The step is kept even when the panel has no meter for it, so that meter is not asked for again
  // until the health moves to another step.
  StepShown = step;
  if (LumoSequenceList* meter = InfoPanel->GetHorizontalMeter(step)) {
    SetSequence(meter);
  }
}

// ---- The figures ----

const char* YGInfoUnitData::TypeCaption(int32_t unitType) {
  static constexpr const char* kCaptions[] = {
      "IFBIPTITLEFTRAT",    "IFBIPTITLEFTRAVER",     "IFBIPTITLEFTSUPPORTER", "IFBIPTITLEFTSUIT",
      "IFBIPTITLEFTPOLICE", "IFBIPTITLEFTRIOTSQUAD", "IFBIPTITLEFTBIKER",     "IFBIPTITLEFTSKINHEAD",
      "IFBIPTITLEFTBULCH",  "IFBIPTITLEFTLEADER",    "IFBIPTITLEFTCHICK",     "IFBIPTITLEFTYOBBOZER"};
  // Types 1-12 index the table from 0. Type 0 and anything above 12 have no caption.
  if (unitType < 1 || unitType > 12) {
    return nullptr;
  }
  return kCaptions[unitType - 1];
}

void YGInfoUnitData::Create() {
  // HealthBar marks a finished layout, so later calls add nothing.
  if (HealthBar != nullptr) {
    return;
  }
  NameText.Create(218, 14, 102, 12, Font9O());
  Captions[0] = AddInfoPicture("IFUIHEALTH", 221, 61);
  Captions[1] = AddInfoPicture("IFUIDAMAGE", 221, 71);
  Captions[2] = AddInfoPicture("IFUIDEFENSE", 221, 81);
  DamageText.Create(280, 72, 40, 10, Font7W());
  DefenceText.Create(280, 82, 40, 10, Font7W());
  HealthBar = new YGInfoHealthBar;
  AddItem(HealthBar);
  HealthBar->Populate();
  HealthBar->SetPosition(274, 62);
  HealthBar->PreventAnimation();
}

void YGInfoUnitData::Update() {
  if (Unit == nullptr || Unit->Info == nullptr) {
    NameText.Hide();
    DamageText.Hide();
    DefenceText.Hide();
    for (LumoSprite* caption : Captions) {
      ShowItem(caption, false);
    }
    ShowItem(HealthBar, false);
    return;
  }
  const ThingInfo& info = *Unit->Info;
  const int32_t type = YGInfoPanel::UnitTypeOf(Unit);
  if (info.IsLeader()) {
    // A leader is named here, so the right title is cleared. Other units show their type's caption
    // there instead.
    NameText.Show(InfoFormat("\"%s\"", Unit->GetName()));
    SetTitleRight(nullptr);
  } else {
    SetTitleRight(TypeCaption(type));
    NameText.Hide();
  }
  for (LumoSprite* caption : Captions) {
    ShowItem(caption, true);
  }
  const int32_t level = YGInfoPanel::WeaponLevelOf(Unit);
  // Fractions become whole percents by truncation: 0.359 shows as 35.
  DamageText.Show(InfoFormat("%d/%d", static_cast<int>(GetWeaponHealthDamage(type, level) * 100.0f),
                             static_cast<int>(GetWeaponConsDamage(type, level) * 100.0f)));
  DefenceText.Show(InfoFormat("%d", static_cast<int>(GetUnitArmor(type) * 100.0f)));
  HealthBar->SetUnit(Unit);
  ShowItem(HealthBar, true);
}
