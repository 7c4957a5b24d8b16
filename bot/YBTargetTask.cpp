/*
 * Gives the target tasks their common list of thing identifiers. The list is released on free,
 * shown and edited as property index 1, and loaded and saved through YBIdentifierList.
 * AllTargetsDown reads the current controller's things to tell whether any listed thing still has
 * hit points. Two free helpers weigh a thing as a target and measure the squared distance between
 * things.
 */
#include "bot/YBTargetTask.h"

#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

// The list is dropped before the base's own freeing.
void YBTargetTask::OnFree() {
  Targets.reset();
  YBTask::OnFree();
}

void YBTargetTask::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  names.emplace_back(TargetsLabel());
  values.emplace_back(Targets != nullptr ? Targets->ToText() : NoTargetsText());
}

// Text that does not parse leaves an empty list rather than none. The kind is told through
// TargetsChanged in either case.
int32_t YBTargetTask::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  Targets = YBIdentifierList::FromText(text);
  if (Targets == nullptr) {
    Targets = std::make_unique<YBIdentifierList>();
  }
  TargetsChanged();
  return -1;
}

bool YBTargetTask::LoadTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Targets, "YBTargetTask::LoadTargets");
}

bool YBTargetTask::SaveTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Targets.get());
}

// A listed identifier with no thing, or a thing with no record, does not keep the targets up.
bool YBTargetTask::AllTargetsDown() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (Targets == nullptr || controller == nullptr) {
    return true;
  }
  for (int32_t id : Targets->Values) {
    const YBThing* thing = controller->GetThing(id);
    if (thing != nullptr && thing->Info != nullptr && thing->Info->Hp > 0.0f) {
      return false;
    }
  }
  return true;
}

// An enemy thing with armour 0.5 and 50 hit points is worth 0.5 / 50 = 0.01, before any weapon
// factor. A NaN Hp fails the check and is worth 0.
float GetTargetWorth(const YBThing* thing, int32_t player) {
  const ThingInfo* info = thing != nullptr ? thing->Info : nullptr;
  if (info == nullptr || info->Owner == 0 || info->Armor >= 1.0f || !(info->Hp > 0.0f)) {
    return 0.0f;
  }
  float worth = (1.0f - info->Armor) / info->Hp;
  if (const auto* unit = info->AsUnitInfo(); unit != nullptr) {
    const int32_t grade = unit->Ammo != 0 ? 0 : unit->Weapon;
    worth *= GetWeaponHealthDamage(unit->Gfx, grade) + GetWeaponConsDamage(unit->Gfx, grade);
  }
  return info->Owner == player ? -worth : worth;
}

// The coordinates are widened before subtracting, so neither the differences nor their squares
// overflow 32 bits.
int64_t SquaredDistance(const YBThing* a, const YBThing* b) {
  const int64_t dx = static_cast<int64_t>(a->GetX()) - b->GetX();
  const int64_t dy = static_cast<int64_t>(a->GetY()) - b->GetY();
  return dx * dx + dy * dy;
}
