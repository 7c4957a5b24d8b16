/*
 * Runs two target tasks. For each target unit, YBTaskAttack builds an attack group, a grenade
 * group and a shoot group, and it builds three vehicle groups for a vehicle target or for the
 * vehicle that holds a contained target. Each Compute drops the groups of gone targets and, for an
 * answer, lets go of finished targets and stranded members. It then gives every groupless assigned
 * unit to the open group with the best RawScore, shared by the member count. heldOrder_ is a
 * sorted list of the IDs of members seen holding their group's order; it and the groups survive a
 * save through SavePlay, LoadPlay and StartSavedGroups. YBTaskDestroy builds groups by the kind of
 * thing targeted and scores units by the target's armour and hit points.
 */
#include "bot/YBTaskAttack.h"

#include <algorithm>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/PsychicPlanItem.h"

namespace {

// Both classes are recorded with YBTask as base, and each gets the Targets property of
// YBTargetTask.
LumoClassOf<YBTaskAttack> classOfYBTaskAttack(kVersion_1_6_0_6, "YBTaskAttack", "YBTask");
LumoFieldProperty<YBTargetTask, &YBTargetTask::LoadTargets, &YBTargetTask::SaveTargets> attackTargets(
    kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");
LumoClassOf<YBTaskDestroy> classOfYBTaskDestroy(kVersion_1_6_0_6, "YBTaskDestroy", "YBTask");
LumoFieldProperty<YBTargetTask, &YBTargetTask::LoadTargets, &YBTargetTask::SaveTargets> attackDestroyTargets(
    kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");

// The squared distance (cells) within which an answer's crew fights an
// attacker on: as far as the police's own self-defence goes.
constexpr int64_t kFightReach = 625;

// The squared distance within which a molotov of a weapon level reaches.
int64_t MolotovReach(int32_t weapon) {
  // The index is the weapon level; 0, 4, 25 and 64 are squared reaches of 0, 2, 5 and 8 cells.
  // Levels outside 0..3 give -1, and no squared distance can be at most -1, so nothing is in
  // reach.
  constexpr int64_t kReach[] = {0, 4, 25, 64};
  return weapon >= 0 && weapon <= 3 ? kReach[weapon] : -1;
}

YBCommandThingGroup* ThingGroupAt(const LumoObjects* state, int32_t index) {
  // Null when the state is null or the entry is not a thing group.
  return state != nullptr ? dynamic_cast<YBCommandThingGroup*>(state->At(index)) : nullptr;
}

const UnitInfo* UnitInfoOf(const YBUnit* unit) { return unit != nullptr ? unit->GetUnitInfo() : nullptr; }

// A step of a fight: a blow, a shot, a throw (a molotov too) or an arrest.
bool IsFightStep(const PsychicPlanItem* step) {
  if (step == nullptr) {
    return false;
  }
  switch (step->Action) {
    case OrderKind::kAttack:
    case OrderKind::kShoot:
    case OrderKind::kThrow:
    case OrderKind::kMolotov:
    case OrderKind::kSubThrow:
    case OrderKind::kArrest:
      return true;
    default:
      return false;
  }
}

// A step of the logic's own flight: the unit runs from a danger.
bool IsFlightStep(const PsychicPlanItem* step) {
  return step != nullptr && (step->Action == OrderKind::kFlee || step->Action == OrderKind::kRunAway ||
                             step->Action == OrderKind::kPanic);
}

// The kinds of group an attack makes, as a save names them.
enum tAttackGroupKind : int32_t { kGroupAttackUnit, kGroupGrenade, kGroupShoot, kGroupAttackVehicle };

// At most this many saved groups are taken back: three per target of a
// level's largest crews, and a vehicle's three for each.
constexpr size_t kMostSavedGroups = 4096;

int32_t GroupKindOf(const LumoObject* group) {
  // Maps a group to its saved kind by dynamic type; anything else gives -1, which SavePlay leaves
  // out.
  if (dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr) {
    return kGroupAttackUnit;
  }
  if (dynamic_cast<const YBCommandGrenadeThingGroup*>(group) != nullptr) {
    return kGroupGrenade;
  }
  if (dynamic_cast<const YBCommandShootThingGroup*>(group) != nullptr) {
    return kGroupShoot;
  }
  if (dynamic_cast<const YBCommandAttackVehicleGroup*>(group) != nullptr) {
    return kGroupAttackVehicle;
  }
  return -1;
}

// -1 when the task has no bot.
int32_t PlayerOf(const YBTask* task) { return task->Bot != nullptr ? static_cast<int32_t>(task->Bot->ID) : -1; }

}  // namespace

bool YBTaskAttack::IsFinished() {
  // A task that has not started has no state and is never finished.
  if (State == nullptr) {
    return false;
  }
  // Without any group, or with every attacked unit out of the fight,
  // nothing is left to fight: groups against vehicles do not hold the task.
  for (int32_t index = 0; index < State->count; ++index) {
    if (auto* group = dynamic_cast<YBCommandAttackUnitGroup*>(State->At(index)); group != nullptr) {
      if (StillFights(group->Target)) {
        return false;
      }
    }
  }
  return true;
}

void YBTaskAttack::RenewOrders() {
  if (State == nullptr) {
    return;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    auto* group = dynamic_cast<YBCommandGroup*>(State->At(index));
    if (group == nullptr) {
      continue;
    }
    // A copy: leaving changes the members.
    const std::vector<YBUnit*> members = group->Members;
    for (YBUnit* member : members) {
      // Members that no longer hold the group's order but can still act are taken out;
      // out-of-action members stay.
      if (!group->Holds(member) && !YBCommandGroup::IsOutOfAction(member)) {
        group->RemoveMember(member);
      }
    }
  }
}

bool YBTaskAttack::StillFights(const YBThing* target) const {
  // A null target, or one without info or hit points, is out of the fight; the negated comparison
  // also treats a NaN Hp as out.
  if (target == nullptr || target->Info == nullptr || !(target->Info->Hp > 0.0f)) {
    return false;
  }
  // A unit in custody is out of every gang's reach; an officer bringing
  // someone in is not.
  if (IsInCustody(target->Info)) {
    return false;
  }
  // An answer to an attack is over once the attackers lie knocked out: the
  // crew goes back to what it was doing instead of beating them to death.
  return !IsAnswer() || !IsKnockedDown(target);
}

bool YBTaskAttack::HasTargetInReach() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (State == nullptr || Assignment == nullptr || controller == nullptr) {
    return false;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandAttackUnitGroup*>(State->At(index));
    const auto* target = group != nullptr ? dynamic_cast<const YBUnit*>(group->Target) : nullptr;
    // Only unit targets that still fight and are not inside something count.
    if (target == nullptr || !StillFights(target) || YBCommandGroup::IsContained(target)) {
      continue;
    }
    for (int32_t id : Assignment->Values) {
      const YBUnit* unit = controller->GetUnit(id);
      // An assigned unit counts only when it is alive, standing, free and outside, and closer than
      // kFightReach (squared 625, so under 25 cells).
      if (unit != nullptr && unit->Info != nullptr && !unit->IsGone() && unit->Info->Hp > 0.0f &&
          !IsKnockedDown(unit) && !IsInCustody(unit->Info) && !YBCommandGroup::IsContained(unit) &&
          SquaredDistance(unit, target) < kFightReach) {
        return true;
      }
    }
  }
  return false;
}

bool YBTaskAttack::FightsOn(const PsychicPlanItem* step) const {
  if (!IsFightStep(step)) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // The victim is looked up only for a blow; for other fight steps it stays null.
  const YBThing* victim =
      step->Action == OrderKind::kAttack && controller != nullptr ? controller->GetThing(step->Param1) : nullptr;
  // A blow against a victim still standing always counts.
  if (!IsKnockedDown(victim)) {
    return true;
  }
  // A blow at a downed victim counts only when that victim is the target of one of the task's
  // attack groups.
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandAttackUnitGroup*>(State->At(index));
    if (group != nullptr && group->Target == victim) {
      return true;
    }
  }
  return false;
}

bool YBTaskAttack::IsFoughtOn() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (State == nullptr || Assignment == nullptr || controller == nullptr) {
    return false;
  }
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    // First case: an able assigned unit whose current move or planned order is a fight step that
    // FightsOn accepts.
    if (unit != nullptr && unit->Info != nullptr && !unit->IsGone() && !IsKnockedDown(unit) &&
        !IsInCustody(unit->Info) && (FightsOn(GetCurrMove(id)) || FightsOn(unit->GetPlannedOrder()))) {
      return true;
    }
  }
  const int32_t player = PlayerOf(this);
  for (int32_t index = 0; index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandAttackUnitGroup*>(State->At(index));
    const auto* target = group != nullptr ? dynamic_cast<const YBUnit*>(group->Target) : nullptr;
    if (target == nullptr || !StillFights(target)) {
      continue;
    }
    // Second case: a target that still fights, whose current move or plan strikes a thing owned by
    // this bot's player.
    const PsychicPlanItem* steps[] = {GetCurrMove(target->GetID()), target->GetPlannedOrder()};
    for (const PsychicPlanItem* step : steps) {
      const YBThing* victim = IsFightStep(step) ? controller->GetThing(step->Param1) : nullptr;
      if (victim != nullptr && victim->Info != nullptr && victim->Info->Owner == player) {
        return true;
      }
    }
  }
  return false;
}

bool YBTaskAttack::IsOpen(const YBCommandThingGroup* group) const {
  if (group == nullptr || group->Target == nullptr || group->Target->IsGone()) {
    return false;
  }
  // A group whose target is gone is closed. For an answer, a unit target must also still fight,
  // while groups against targets that are not units stay open as long as the target exists.
  return !IsAnswer() || dynamic_cast<const YBUnit*>(group->Target) == nullptr || StillFights(group->Target);
}

void YBTaskAttack::LeaveFinishedTargets() {
  // Only an answer lets go of targets; the loop condition tests IsAnswer before it reads State.
  for (int32_t index = 0; IsAnswer() && index < State->count; ++index) {
    YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
    if (group == nullptr || IsOpen(group)) {
      continue;
    }
    // A copy: leaving changes the members. A running task gives the units
    // it lets go of their next order itself; the bot stops one left
    // hitting the downed unit.
    const std::vector<YBUnit*> members = group->Members;
    for (YBUnit* member : members) {
      // The member is dropped from heldOrder_ as well, so a later join starts with no record of a
      // held order.
      ForgetHeldOrder(member->GetID());
      group->RemoveMember(member);
    }
  }
}

bool YBTaskAttack::IsStranded(const YBUnit* unit) {
  // Only a unit that could act (alive, in the open, free, standing and not out of action) can be
  // stranded.
  if (unit == nullptr || unit->Info == nullptr || unit->IsGone() || !(unit->Info->Hp > 0.0f) ||
      YBCommandGroup::IsOutOfAction(unit) || IsKnockedDown(unit) || IsInCustody(unit->Info) ||
      YBCommandGroup::IsContained(unit)) {
    return false;
  }
  const PsychicPlanItem* step = GetCurrMove(unit->GetID());
  const PsychicPlanItem* planned = unit->GetPlannedOrder();
  // Stranded means that neither the current move nor the plan is a fight or a flight.
  return !IsFightStep(step) && !IsFightStep(planned) && !IsFlightStep(step) && !IsFlightStep(planned);
}

void YBTaskAttack::ForgetHeldOrder(int32_t id) {
  // heldOrder_ stays sorted and unique, so a binary search finds the ID; an absent ID leaves the
  // list unchanged.
  const auto found = std::lower_bound(heldOrder_.begin(), heldOrder_.end(), id);
  if (found != heldOrder_.end() && *found == id) {
    heldOrder_.erase(found);
  }
}

void YBTaskAttack::ReleaseStrandedMembers() {
  // Only an answer releases stranded members.
  if (!IsAnswer()) {
    return;
  }
  std::vector<YBUnit*> stranded;
  for (int32_t index = 0; index < State->count; ++index) {
    const YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
    if (group == nullptr || !IsOpen(group)) {
      continue;
    }
    for (YBUnit* member : group->Members) {
      const int32_t id = member->GetID();
      const auto found = std::lower_bound(heldOrder_.begin(), heldOrder_.end(), id);
      const bool heldBefore = found != heldOrder_.end() && *found == id;
      // A member holding the group's order is recorded once, inserted where it keeps heldOrder_
      // sorted.
      if (group->Holds(member)) {
        if (!heldBefore) {
          heldOrder_.insert(found, id);
        }
      } else if (heldBefore && IsStranded(member)) {
        stranded.push_back(member);
      }
    }
  }
  for (YBUnit* member : stranded) {
    ForgetHeldOrder(member->GetID());
    RemoveUnit(member);
  }
  // Units the task no longer has are forgotten.
  std::erase_if(heldOrder_, [&](int32_t id) { return Assignment == nullptr || !Assignment->Contains(id); });
}

bool YBTaskAttack::HasVehicleGroup(const YBVehicle* vehicle) const {
  for (int32_t index = 0; index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandAttackVehicleGroup*>(State->At(index));
    if (group != nullptr && group->Target == vehicle) {
      return true;
    }
  }
  return false;
}

void YBTaskAttack::AddVehicleGroups(YBVehicle* vehicle) {
  // Three groups per vehicle; HasVehicleGroup treats a vehicle as covered by the first of them
  // alone.
  AddToState(new YBCommandAttackVehicleGroup(Bot, this, vehicle));
  AddToState(new YBCommandGrenadeThingGroup(Bot, this, vehicle));
  AddToState(new YBCommandShootThingGroup(Bot, this, vehicle));
}

void YBTaskAttack::SavePlay(YBPlayFields& fields) const {
  YBTargetTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  // After the base section come ShootPause, the group count, a kind and a target ID per group,
  // then the count and IDs of heldOrder_.
  fields.Put(ShootPause);
  std::vector<std::pair<int32_t, int32_t>> groups;
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
    const int32_t kind = GroupKindOf(group);
    // Groups of an unknown kind or without a target are not written.
    if (kind >= 0 && group->Target != nullptr) {
      groups.emplace_back(kind, group->Target->GetID());
    }
  }
  fields.Put(static_cast<int32_t>(groups.size()));
  for (const auto& [kind, target] : groups) {
    fields.Put(kind);
    fields.Put(target);
  }
  fields.Put(static_cast<int32_t>(heldOrder_.size()));
  for (int32_t id : heldOrder_) {
    fields.Put(id);
  }
}

void YBTaskAttack::LoadPlay(YBPlayFields& fields) {
  YBTargetTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  // A negative saved pause is read as 0.
  savedShootPause_ = std::max(fields.Take(0), 0);
  savedGroups_.clear();
  heldOrder_.clear();
  const char* reader = "YBTaskAttack::LoadPlay()";
  // The group count is bounded by kMostSavedGroups; on a failed count, neither groups nor held
  // members are read.
  const int32_t count = fields.TakeCount(reader, {"groups", 2, static_cast<int32_t>(kMostSavedGroups)});
  if (count < 0) {
    return;
  }
  for (int32_t index = 0; index < count; ++index) {
    const int32_t kind = fields.Take(-1);
    const int32_t target = fields.Take(-1);
    savedGroups_.emplace_back(kind, target);
  }
  const int32_t held = fields.TakeCount(reader, {"members"});
  // A failed count here keeps the groups read above but no held members.
  if (held < 0) {
    return;
  }
  for (int32_t index = 0; index < held; ++index) {
    heldOrder_.push_back(fields.Take(-1));
  }
  // A damaged save's list is put back in order, as the task keeps it.
  std::sort(heldOrder_.begin(), heldOrder_.end());
  heldOrder_.erase(std::unique(heldOrder_.begin(), heldOrder_.end()), heldOrder_.end());
}

bool YBTaskAttack::StartSavedGroups() {
  if (savedGroups_.empty()) {
    return false;
  }
  // Moved out and cleared, so the saved groups are built once; a later Start builds afresh from
  // Targets.
  const std::vector<std::pair<int32_t, int32_t>> groups = std::move(savedGroups_);
  savedGroups_.clear();
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (const auto& [kind, id] : groups) {
    YBThing* target = controller != nullptr ? controller->GetThing(id) : nullptr;
    auto* unit = dynamic_cast<YBUnit*>(target);
    auto* vehicle = dynamic_cast<YBVehicle*>(target);
    // A damaged save's group of an unknown kind, or of a target of the
    // wrong sort, is left out.
    if (kind == kGroupAttackUnit && unit != nullptr) {
      AddToState(new YBCommandAttackUnitGroup(Bot, this, unit));
    } else if (kind == kGroupGrenade && target != nullptr) {
      AddToState(new YBCommandGrenadeThingGroup(Bot, this, target));
    } else if (kind == kGroupShoot && target != nullptr) {
      AddToState(new YBCommandShootThingGroup(Bot, this, target));
    } else if (kind == kGroupAttackVehicle && vehicle != nullptr) {
      AddToState(new YBCommandAttackVehicleGroup(Bot, this, vehicle));
    } else {
      DebugPrint("(BOT) YBTaskAttack::Start() left out a saved group of kind %d for thing %d\n", kind, id);
    }
  }
  // The saved shoot pause applies only when the saved groups were used.
  ShootPause = savedShootPause_;
  savedShootPause_ = 0;
  return true;
}

bool YBTaskAttack::Start() {
  // A failed start drops any saved groups, so a later start does not use them.
  if (!YBTargetTask::Start() || Targets == nullptr) {
    savedGroups_.clear();
    return false;
  }
  // With saved groups, the heldOrder_ from the load is kept; otherwise it is cleared for a fresh
  // start.
  if (StartSavedGroups()) {
    return true;
  }
  heldOrder_.clear();
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (int32_t id : Targets->Values) {
    if (controller == nullptr) {
      // Without a controller no groups are made, yet the start still succeeds.
      break;
    }
    // A vehicle target gets only the vehicle groups.
    if (YBVehicle* vehicle = controller->GetVehicle(id); vehicle != nullptr) {
      AddVehicleGroups(vehicle);
      continue;
    }
    YBUnit* unit = controller->GetUnit(id);
    if (unit == nullptr) {
      continue;
    }
    AddToState(new YBCommandAttackUnitGroup(Bot, this, unit));
    AddToState(new YBCommandGrenadeThingGroup(Bot, this, unit));
    AddToState(new YBCommandShootThingGroup(Bot, this, unit));
    // For a target inside something, the first vehicle of its sector that holds it also gets
    // vehicle groups, unless the task already has them.
    if (!YBCommandGroup::IsContained(unit)) {
      continue;
    }
    if (const YBSector* sector = controller->GetSector(unit); sector != nullptr) {
      for (YBVehicle* vehicle : sector->Vehicles) {
        if (vehicle->Contains(unit) && !HasVehicleGroup(vehicle)) {
          AddVehicleGroups(vehicle);
          break;
        }
      }
    }
  }
  ShootPause = 0;
  return true;
}

float YBTaskAttack::MolotovScore(const YBUnit* unit, const YBThing* target) const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const UnitInfo* info = UnitInfoOf(unit);
  // The reach follows the thrower's weapon level; an unknown level reaches nothing.
  const int64_t reach = MolotovReach(info->Weapon);
  const int32_t player = PlayerOf(this);
  float score = 0.0f;
  if (Assignment != nullptr) {
    for (int32_t id : Assignment->Values) {
      const YBUnit* own = controller->GetUnit(id);
      if (own == nullptr) {
        continue;
      }
      const int64_t distance = SquaredDistance(own, target);
      if (distance <= reach) {
        score -= GetTargetWorth(own, player) * -2.0f / static_cast<float>(distance + 1);
      }
    }
  }
  // Each target unit within reach of the spot adds its worth divided by its squared distance plus
  // one; a worth of 4 at squared distance 3 adds 1.
  if (Targets != nullptr) {
    for (int32_t id : Targets->Values) {
      const YBUnit* enemy = controller->GetUnit(id);
      if (enemy == nullptr) {
        continue;
      }
      const int64_t distance = SquaredDistance(enemy, target);
      if (distance <= reach) {
        score += GetTargetWorth(enemy, player) / static_cast<float>(distance + 1);
      }
    }
  }
  return score;
}

float YBTaskAttack::RawScore(const YBUnit* unit, const YBCommandThingGroup* group) const {
  const YBThing* target = group->Target;
  const UnitInfo* info = UnitInfoOf(unit);
  const float worth = GetTargetWorth(target, PlayerOf(this));
  if (dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr) {
    // A plain attack group scores the target's worth itself.
    return worth;
  }
  if (dynamic_cast<const YBCommandGrenadeThingGroup*>(group) != nullptr) {
    // The grenade group needs Gfx 12 with ammo left; any other unit gets kLowestScore, which
    // Compute's strict comparison never picks.
    if (info == nullptr || info->Gfx != 12 || info->Ammo <= 0) {
      return kLowestScore;
    }
    return MolotovScore(unit, target);
  }
  if (dynamic_cast<const YBCommandShootThingGroup*>(group) != nullptr) {
    // The shoot group is closed while ShootPause runs and needs Gfx 10 with ammo; 3 rounds on a
    // target of worth 2 score 6 before sharing.
    if (ShootPause != 0 || info == nullptr || info->Gfx != 10 || info->Ammo < 1) {
      return kLowestScore;
    }
    return static_cast<float>(info->Ammo) * worth;
  }
  if (const auto* vehicle = dynamic_cast<const YBVehicle*>(target);
      vehicle != nullptr && dynamic_cast<const YBCommandAttackVehicleGroup*>(group) != nullptr) {
    // A vehicle scores its worth times the number of things inside, so an empty vehicle scores 0.
    return static_cast<float>(vehicle->GetContainedCount()) * worth;
  }
  return worth;
}

bool YBTaskAttack::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskAttack::Compute()\n", [&] {
    // Counted down on every call, even when the base compute fails.
    if (ShootPause > 0) {
      --ShootPause;
    }
    if (!YBTargetTask::Compute()) {
      return false;
    }
    // Walked from the last group down, so a removal does not shift the groups still to visit.
    for (int32_t index = State->count - 1; index >= 0; --index) {
      YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
      if (group != nullptr && (group->Target == nullptr || group->Target->IsGone())) {
        // Its members join another group, sent its order anew.
        for (const YBUnit* member : group->Members) {
          ForgetHeldOrder(member->GetID());
        }
        RemoveFromState(group);
      }
    }
    // Gone groups go first, then finished targets, then stranded members, so the hand-out below
    // sees only open groups and the units still held.
    LeaveFinishedTargets();
    ReleaseStrandedMembers();
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Assignment == nullptr) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      if (unit == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandThingGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
        if (!IsOpen(group)) {
          continue;
        }
        // The raw score is shared among the members plus the newcomer; a group worth 6 with two
        // members offers 2.
        const float score = RawScore(unit, group) / static_cast<float>(group->GetMemberCount() + 1);
        if (score > bestScore) {
          best = group;
          bestScore = score;
        }
      }
      if (best != nullptr) {
        best->AddMember(unit, true);
        if (dynamic_cast<YBCommandShootThingGroup*>(best) != nullptr) {
          // A unit joining a shoot group closes every shoot group for kShootPause calls.
          ShootPause = kShootPause;
        }
      }
    }
    return true;
  });
}

void YBTaskAttack::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  // Attack messages are swallowed; all others go to the base.
  if (message != kMessageAttacked) {
    YBTargetTask::SpeechMsg(unit, message, parameter);
  }
}

void YBTaskAttack::GetCode(uint8_t code[3]) const {
  code[0] = 0x20;
  code[1] = 0x20;
  code[2] = 0xB0;
}

bool YBTaskDestroy::Start() {
  // Unlike the attack, a destroy start keeps no saved groups.
  if (!YBTargetTask::Start() || Targets == nullptr) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (int32_t id : Targets->Values) {
    YBThing* thing = controller != nullptr ? controller->GetThing(id) : nullptr;
    if (thing == nullptr) {
      continue;
    }
    // Each kind of thing gets its own groups; a plain object gets a destroy group plus a grenade
    // group.
    if (auto* unit = dynamic_cast<YBUnit*>(thing); unit != nullptr) {
      AddToState(new YBCommandAttackUnitGroup(Bot, this, unit));
    } else if (auto* building = dynamic_cast<YBBuilding*>(thing); building != nullptr) {
      AddToState(new YBCommandLootBuildingGroup(Bot, this, building));
      AddToState(new YBCommandGrenadeThingGroup(Bot, this, building));
    } else if (auto* vehicle = dynamic_cast<YBVehicle*>(thing); vehicle != nullptr) {
      AddToState(new YBCommandAttackVehicleGroup(Bot, this, vehicle));
    } else {
      AddToState(new YBCommandDestroyObjectGroup(Bot, this, thing));
      AddToState(new YBCommandGrenadeThingGroup(Bot, this, thing));
    }
  }
  return true;
}

bool YBTaskDestroy::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskDestroy::Compute()\n", [&] {
    if (!YBTargetTask::Compute()) {
      return false;
    }
    for (int32_t index = 0; index < State->count; ++index) {
      YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
      // A group whose target is null, has no info or has run out of hit points is released and
      // destroyed.
      if (group != nullptr && (group->Target == nullptr || group->Target->Info == nullptr ||
                               !(group->Target->Info->Hp > 0.0f))) {
        group->ReleaseMembers();
        // The slot stays, empty.
        (*State)[index] = nullptr;
        // The group is destroyed only after its slot is cleared, so the state no longer points at
        // it.
        DestroyObject(group);
      }
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Assignment == nullptr) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      const UnitInfo* info = UnitInfoOf(unit);
      // Only idle units with unit info are handed out.
      if (info == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandThingGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        YBCommandThingGroup* group = ThingGroupAt(State.get(), index);
        if (group == nullptr) {
          continue;
        }
        const float share = static_cast<float>(group->GetMemberCount() + 1);
        float score;
        if (dynamic_cast<YBCommandGrenadeThingGroup*>(group) != nullptr) {
          if (info->Gfx != 12 || info->Ammo < 1) {
            continue;
          }
          // Grenade groups need Gfx 12 with ammo and offer a flat 5, shared by the members.
          score = 5.0f / share;
        } else {
          const ThingInfo* target = group->Target->Info;
          // The remaining groups have a live target with Hp above 0, so the division is defined;
          // armour 0.5 and Hp 20 give 0.025, and armour of 1 or more gives 0.
          score = (target->Armor >= 1.0f ? 0.0f : (1.0f - target->Armor) / target->Hp) / share;
        }
        if (score > bestScore) {
          best = group;
          bestScore = score;
        }
      }
      if (best != nullptr) {
        best->AddMember(unit, true);
      }
    }
    return true;
  });
}

void YBTaskDestroy::GetCode(uint8_t code[3]) const {
  code[0] = 0x40;
  code[1] = 0x40;
  code[2] = 0xFF;
}
