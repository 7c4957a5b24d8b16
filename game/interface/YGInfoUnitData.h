#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGInfoFiller.h"

class YGThing;

// The health meter of a unit: the horizontal meter's frame for its health,
// drawn again only when the health changed.
class YGInfoHealthBar : public LumoSprite {
 public:
  const char* GetClassName() const override { return "YGInfoHealthBar"; }
  // Follows the unit's health.
  void OnSelectFrame() override;

  void SetUnit(YGThing* unit);
  // The meter step of a health: health x 10, truncated, within 0..10.
  static int32_t StepOf(float health);

  YGThing* Unit = nullptr;  // a view of the level
  int32_t StepShown = -1;

 private:
  void Follow();
};

// The figures of an inside page's current unit: a leader's name or the
// unit type's caption, its damage and defence, and its health.
class YGInfoUnitData : public virtual YGInfoFiller {
 public:
  void Create() override;
  // Lays out the figures of Unit.
  void Update() override;

  // The right title's caption of a unit type (1-12); null for others.
  static const char* TypeCaption(int32_t unitType);

  YGThing* Unit = nullptr;  // the unit described; set by the page
  tInfoText NameText;
  LumoSprite* Captions[3] = {nullptr, nullptr, nullptr};
  tInfoText DamageText;
  tInfoText DefenceText;
  YGInfoHealthBar* HealthBar = nullptr;  // an item of the panel
};
