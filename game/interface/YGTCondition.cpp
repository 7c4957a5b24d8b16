/*
 * Gives every tutorial event handler of a condition an empty body, so a derived condition
 * overrides only the events it waits for; the events it does not override pass it by, and its Done
 * stays as it was.
 */
#include "game/interface/YGTCondition.h"

YGTCondition::YGTCondition() = default;

void YGTCondition::OnLevelStart() {}
void YGTCondition::OnFrame(uint32_t) {}
void YGTCondition::OnContainerChange(YGThing*, YGThing*, bool) {}
void YGTCondition::OnUnitsArrived(YGThing*) {}
void YGTCondition::OnBuildingChanged(YGThing*, const MoveStep*) {}
void YGTCondition::OnScroll(int32_t, int32_t) {}
void YGTCondition::OnMoneyChanged(int32_t) {}
void YGTCondition::OnSpare(int32_t) {}
void YGTCondition::OnKey(int32_t, uint32_t) {}
// Conditions are told each order before the step's gate answers, so this handler also sees orders
// that are then refused.
void YGTCondition::OnOrder(int32_t, YGThing*, int32_t, bool) {}
void YGTCondition::OnCommandClick(int32_t, int32_t, uint32_t) {}
void YGTCondition::OnPointerMove(YGThing*) {}
void YGTCondition::OnSelect(YGThing*, uint32_t) {}
void YGTCondition::OnRectangleSelect(int32_t, int32_t, int32_t, int32_t) {}
void YGTCondition::OnBeerSlider(int32_t, int32_t) {}
void YGTCondition::OnRoundBell(int32_t, int32_t) {}
void YGTCondition::OnPubIcon(int32_t, int32_t) {}
void YGTCondition::OnBuy(YGThing*, int32_t) {}
void YGTCondition::OnBuildingIcon(YGThing*) {}
void YGTCondition::OnInfoBack(YGThing*) {}
void YGTCondition::OnSelectAll(int32_t, YGThing*) {}
void YGTCondition::OnWeaponLevel(int32_t, int32_t, YGThing*) {}
