#include "bot/YBTaskSelfdefence.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "navigation/YLKnowledgeMap.h"

namespace {

LumoClassOf<YBTaskSelfdefence> classOfYBTaskSelfdefence(kVersion_1_6_0_6, "YBTaskSelfdefence", "YBTask");
LumoFieldProperty<YBTargetTask, &YBTargetTask::LoadTargets, &YBTargetTask::SaveTargets> defenceTargets(
    kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");

constexpr int32_t kPoliceOfficer = 5;
constexpr int32_t kRiotSquad = 6;
// A riot squad this far (squared) from the attackers throws best.
constexpr int64_t kGasDistance = 225;
// Units closer (squared) than this run; within the other they fight.
constexpr int64_t kFleeDistance = 10;
constexpr int64_t kFightDistance = 625;
constexpr int32_t kFleeCells = 5;

bool SelfdefenceIsArrested(const YBThing* thing) { return thing->Info != nullptr && (thing->Info->Status & kStatusArrested) != 0; }
// An attacker knocked out or already led away fights no more.
bool OutOfFight(const YBThing* thing) { return IsKnockedDown(thing) || SelfdefenceIsArrested(thing); }
bool IsOfficer(const YBUnit* unit) {
  return unit->Info != nullptr && (unit->Info->Gfx == kPoliceOfficer || unit->Info->Gfx == kRiotSquad);
}
// Status bit 10 on an officer: it leads someone away.
bool LeadsSomeoneAway(const YBUnit* unit) {
  return unit != nullptr && unit->Info != nullptr && (unit->Info->Status & kStatusArrested) != 0;
}

// An officer's gun fires only while it has rounds: one without them
// tackles the attackers with its fists, as any unit does, instead of
// standing in a shooting group whose order ends at once.
bool CarriesRounds(const YBUnit* unit) {
  const UnitInfo* info = unit->GetUnitInfo();
  return info != nullptr && info->Ammo > 0;
}

int32_t Sign(int32_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// The kinds of the groups a self-defence's play state keeps.
enum tDefenceGroupKind : int32_t { kDefenceShoot, kDefenceAttack, kDefenceFlee, kDefenceGas, kDefenceArrest };
// A play state's count of groups past this is a damaged save's.
constexpr int32_t kMostSavedDefenceGroups = 4096;

// The group as a save keeps it; false for an object of no kind kept.
bool SaveDefenceGroup(const LumoObject* object, YBTaskSelfdefence::SavedGroup& saved) {
  const auto idOf = [](const YBThing* thing) { return thing != nullptr ? thing->GetID() : -1; };
  if (const auto* arrest = dynamic_cast<const YBCommandArrestUnitGroup*>(object); arrest != nullptr) {
    saved = {kDefenceArrest, idOf(arrest->Target), idOf(arrest->Prison)};
  } else if (const auto* attack = dynamic_cast<const YBCommandAttackUnitGroup*>(object); attack != nullptr) {
    saved = {kDefenceAttack, idOf(attack->Target), 0};
  } else if (const auto* shoot = dynamic_cast<const YBCommandShootThingGroup*>(object); shoot != nullptr) {
    saved = {kDefenceShoot, idOf(shoot->Target), 0};
  } else if (const auto* flee = dynamic_cast<const YBCommandFleeGroup*>(object); flee != nullptr) {
    saved = {kDefenceFlee, flee->FleeX, flee->FleeY};
  } else if (const auto* gas = dynamic_cast<const YBCommandGasGroup*>(object); gas != nullptr) {
    saved = {kDefenceGas, gas->GasX, gas->GasY};
  } else {
    return false;
  }
  return true;
}

int64_t SquaredDistanceTo(const YBThing* thing, int32_t x, int32_t y) {
  const int64_t dx = static_cast<int64_t>(thing->GetX()) - x;
  const int64_t dy = static_cast<int64_t>(thing->GetY()) - y;
  return dx * dx + dy * dy;
}

}  // namespace

bool YBTaskSelfdefence::IsFinished() {
  if (BringsSomeoneIn()) {
    return false;
  }
  // A unit keeping clear of the attackers, or at one of them, by the choice
  // it holds gets no new order, yet the fight goes on: ended then, the task
  // would leave it to its crew's work, and the next blow would start a
  // self-defence that chose afresh at once.
  return IsQuiet() && !HoldsAStance();
}

bool YBTaskSelfdefence::HoldsAStance() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Targets == nullptr) {
    return false;
  }
  const bool fightGoesOn = std::any_of(Targets->Values.begin(), Targets->Values.end(), [&](int32_t id) {
    const YBUnit* attacker = controller->GetUnit(id);
    return attacker != nullptr && !OutOfFight(attacker) && !YBCommandGroup::IsContained(attacker);
  });
  // One knocked down holds nothing: the task would wait for him as long as
  // he lies there.
  return fightGoesOn && Assignment != nullptr &&
         std::any_of(Assignment->Values.begin(), Assignment->Values.end(), [&](int32_t id) {
           const YBUnit* unit = controller->GetUnit(id);
           return unit != nullptr && HoldsItsStance(unit) && !IsKnockedDown(unit) &&
                  !YBCommandGroup::IsOutOfAction(unit);
         });
}

bool YBTaskSelfdefence::IsQuiet() const {
  const int64_t attackers = Targets != nullptr ? Targets->Count() : 0;
  return QuietCounter > 5 * attackers;
}

bool YBTaskSelfdefence::BringsSomeoneIn() const {
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const auto* arrest = dynamic_cast<const YBCommandArrestUnitGroup*>(State->At(index));
    if (arrest == nullptr || arrest->Target == nullptr || arrest->Target->IsGone()) {
      continue;
    }
    // An officer knocked down on the way brings nobody in: the task would
    // wait for it as long as it lies there, holding its partner standing
    // by in the task.
    for (const YBUnit* member : arrest->Members) {
      if (member != nullptr && !member->IsGone() && !YBCommandGroup::IsOutOfAction(member) &&
          !IsKnockedDown(member)) {
        return true;
      }
    }
  }
  return false;
}

void YBTaskSelfdefence::ReleaseWhileBringingIn() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (!IsQuiet() || controller == nullptr || Assignment == nullptr) {
    return;
  }
  const std::vector<int32_t> members = Assignment->Values;
  if (!AnyLeadsSomeoneAway()) {
    return;
  }
  for (int32_t id : members) {
    if (YBUnit* unit = controller->GetUnit(id); unit != nullptr && !LeadsSomeoneAway(unit)) {
      RemoveUnit(unit);
    }
  }
}

bool YBTaskSelfdefence::AnyLeadsSomeoneAway() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Assignment == nullptr) {
    return false;
  }
  return std::any_of(Assignment->Values.begin(), Assignment->Values.end(),
                     [&](int32_t id) { return LeadsSomeoneAway(controller->GetUnit(id)); });
}

bool YBTaskSelfdefence::IsArresting(const YBUnit* unit) const {
  return unit->Group != nullptr && unit->Group->Task == this &&
         dynamic_cast<const YBCommandArrestUnitGroup*>(unit->Group) != nullptr;
}

void YBTaskSelfdefence::ArrestOrRelease(YBCommandThingGroup* group) {
  auto* target = dynamic_cast<YBUnit*>(group->Target);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBThing* prison = controller != nullptr ? controller->GetPoliceBase() : nullptr;
  std::vector<YBUnit*> officers;
  for (YBUnit* member : group->Members) {
    if (member != nullptr && IsOfficer(member)) {
      officers.push_back(member);
    }
  }
  group->ReleaseMembers();
  if (target == nullptr || prison == nullptr || officers.empty() || !IsKnockedDown(target) || SelfdefenceIsArrested(target)) {
    return;
  }
  // The crew brings one prisoner in at a time: while one of its officers
  // leads someone away, the others let a knocked-out attacker lie and stay
  // where the beat's alarms can call them. The station may lie across the
  // map, and two officers walking prisoners there leave the beat empty for
  // hundreds of frames.
  if (AnyLeadsSomeoneAway()) {
    return;
  }
  YBCommandArrestUnitGroup* arrest = nullptr;
  for (int32_t index = 0; index < State->count && arrest == nullptr; ++index) {
    auto* each = dynamic_cast<YBCommandArrestUnitGroup*>(State->At(index));
    arrest = each != nullptr && each->Target == target ? each : nullptr;
  }
  if (arrest == nullptr) {
    arrest = new YBCommandArrestUnitGroup(Bot, this, target, prison);
    AddToState(arrest);
  }
  for (YBUnit* officer : officers) {
    arrest->AddMember(officer, true);
  }
}

int32_t YBTaskSelfdefence::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    State.reset();
    GasCommand = nullptr;
  }
  return YBTargetTask::SetProperty(index, text);
}

bool YBTaskSelfdefence::Start() {
  GasCommand = nullptr;
  if (!YBTargetTask::Start()) {
    return false;
  }
  if (Targets == nullptr) {
    Targets = std::make_unique<YBIdentifierList>();
  }
  QuietCounter = 0;
  if (StartSavedGroups()) {
    return true;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (int32_t id : Targets->Values) {
    if (YBUnit* attacker = controller != nullptr ? controller->GetUnit(id) : nullptr; attacker != nullptr) {
      AddToState(new YBCommandShootThingGroup(Bot, this, attacker));
      AddToState(new YBCommandAttackUnitGroup(Bot, this, attacker));
    }
  }
  return true;
}

bool YBTaskSelfdefence::StartSavedGroups() {
  if (!hasSavedGroups_) {
    return false;
  }
  const std::vector<SavedGroup> groups = std::move(savedGroups_);
  savedGroups_.clear();
  hasSavedGroups_ = false;
  for (size_t index = 0; index < groups.size(); ++index) {
    LumoObject* group = MakeSavedGroup(groups[index]);
    if (group == nullptr) {
      DebugPrint("(BOT) YBTaskSelfdefence::Start() left out a saved group of kind %d (%d, %d)\n", groups[index].Kind,
                 groups[index].First, groups[index].Second);
      continue;
    }
    AddToState(group);
    if (static_cast<int32_t>(index) == savedGasCommand_) {
      GasCommand = dynamic_cast<YBCommandGasGroup*>(group);
    }
  }
  QuietCounter = savedQuietCounter_;
  return true;
}

LumoObject* YBTaskSelfdefence::MakeSavedGroup(const SavedGroup& group) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBUnit* target = controller != nullptr ? controller->GetUnit(group.First) : nullptr;
  switch (group.Kind) {
    case kDefenceShoot:
      return target != nullptr ? new YBCommandShootThingGroup(Bot, this, target) : nullptr;
    case kDefenceAttack:
      return target != nullptr ? new YBCommandAttackUnitGroup(Bot, this, target) : nullptr;
    case kDefenceFlee:
      return new YBCommandFleeGroup(Bot, this, group.First, group.Second);
    case kDefenceGas:
      return new YBCommandGasGroup(Bot, this, group.First, group.Second);
    case kDefenceArrest: {
      YBThing* prison = controller != nullptr ? controller->GetThing(group.Second) : nullptr;
      return target != nullptr && prison != nullptr ? new YBCommandArrestUnitGroup(Bot, this, target, prison)
                                                    : nullptr;
    }
    default:
      return nullptr;
  }
}

void YBTaskSelfdefence::SpeechMsg(YBUnit*, int32_t message, int32_t parameter) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (message != kMessageAttacked || controller == nullptr) {
    return;
  }
  YBUnit* attacker = controller->GetUnit(parameter);
  if (attacker == nullptr) {
    return;
  }
  if (Targets == nullptr) {
    Targets = std::make_unique<YBIdentifierList>();
  }
  if (Targets->Contains(parameter)) {
    return;
  }
  Targets->Append(parameter);
  AddToState(new YBCommandShootThingGroup(Bot, this, attacker));
}

void YBTaskSelfdefence::CleanCommands() {
  for (int32_t index = 0; index < State->count;) {
    LumoObject* command = State->At(index);
    if (dynamic_cast<YBCommandFleeGroup*>(command) != nullptr) {
      RemoveFromState(command);
      continue;
    }
    auto* group = dynamic_cast<YBCommandThingGroup*>(command);
    if (group != nullptr && group->Target != nullptr) {
      // The officers who knocked an attacker out arrest it and bring it
      // in, as a cordon arrests an enemy lying on its line; anyone else
      // lets it lie.
      if (dynamic_cast<YBUnit*>(group->Target) != nullptr && OutOfFight(group->Target) &&
          dynamic_cast<YBCommandArrestUnitGroup*>(group) == nullptr) {
        ArrestOrRelease(group);
      }
      if (group->Target->Info == nullptr || !(group->Target->Info->Hp > 0.0f)) {
        if (Targets != nullptr) {
          Targets->RemoveAll(group->GetTargetID());
        }
        RemoveFromState(group);
        continue;
      }
    }
    ++index;
  }
}

void YBTaskSelfdefence::Gas(int32_t x, int32_t y) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  const int32_t frame = controller->GetCallCounter();
  if (static_cast<int64_t>(frame) - controller->LastGasFrame <= kGasInterval) {
    return;
  }
  if (GasCommand != nullptr) {
    // The first command of the collection is never taken for the last gas
    // command.
    for (int32_t index = 1; index < State->count; ++index) {
      if (State->At(index) == GasCommand) {
        RemoveFromState(GasCommand);
        break;
      }
    }
  }
  GasCommand = new YBCommandGasGroup(Bot, this, x, y);
  AddToState(GasCommand);
  YBUnit* thrower = nullptr;
  int64_t bestMiss = 0;
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    if (unit == nullptr || unit->Info->Gfx != kRiotSquad) {
      continue;
    }
    // The gas group keeps no position of its own; the point it was made
    // for is where the squad should stand 15 cells off.
    const int64_t miss = std::llabs(SquaredDistanceTo(unit, x, y) - kGasDistance);
    if (thrower == nullptr || miss < bestMiss) {
      thrower = unit;
      bestMiss = miss;
    }
  }
  if (thrower != nullptr) {
    GasCommand->AddMember(thrower, true);
    controller->LastGasFrame = frame;
  }
}

void YBTaskSelfdefence::Place(YBUnit* unit, int32_t x, int32_t y, bool outnumbered) {
  const int32_t dx = x - unit->GetX();
  const int32_t dy = y - unit->GetY();
  const int64_t distance = SquaredDistanceTo(unit, x, y);
  const int32_t type = unit->Info->Gfx;
  // Officers without rounds tackle the attackers with their fists. When
  // they are as many as the attackers still on their feet they stand their
  // ground: a flight from the one they have to reach would start the chase
  // again each time they closed in, and neither side would ever land a
  // blow. Outnumbered, they keep out of reach as everyone else does.
  const bool brawls = type == kPoliceOfficer && !CarriesRounds(unit) && !outnumbered;
  // A unit keeps its choice between running off and tackling for a while:
  // choosing anew at every update, by the distance alone, one outnumbered
  // ran off as soon as it came near, came back as soon as it was clear,
  // and neither fled nor fought for as long as the attackers stayed.
  if (distance < kFleeDistance && type != kRiotSquad && !brawls && MayChoose(unit, true)) {
    int32_t fx = unit->GetX() - (kFleeCells - std::abs(dx)) * Sign(dx);
    int32_t fy = unit->GetY() - (kFleeCells - std::abs(dy)) * Sign(dy);
    // A unit at the map's edge flees along it: a cell off the map is no
    // place to go, and the order to it would leave the unit standing under
    // the blows.
    if (const YLKnowledgeMap* map = YBMasterMind::GetCurrent()->GetMap(); map != nullptr) {
      fx = std::clamp(fx, 0, map->GetWidth() - 1);
      fy = std::clamp(fy, 0, map->GetHeight() - 1);
    }
    auto* flee = new YBCommandFleeGroup(Bot, this, fx, fy);
    AddToState(flee);
    // On the attackers' own centre the flight has no way to go: a goto to
    // the cell the unit stands on moves it nowhere, and went out again at
    // every update while it stood there under the blows.
    flee->AddMember(unit, fx != unit->GetX() || fy != unit->GetY());
    Choose(unit, true);
    QuietCounter = 0;
    return;
  }
  // Holding its flight, clear of the attackers for now, a unit that would
  // tackle them stays in a group of its flight with no new order: its
  // flight runs on, and, hit again, it speaks to this task. In no group it
  // counted as in no task, and the blow started a second self-defence over
  // it that pulled it the other way. An officer with rounds shoots from
  // where he stands.
  const bool shoots = type == kPoliceOfficer && CarriesRounds(unit);
  if (HoldsItsStance(unit) && unit->Stance.Flees && !shoots) {
    auto* flight = new YBCommandFleeGroup(Bot, this, unit->GetX(), unit->GetY());
    AddToState(flight);
    flight->AddMember(unit, false);
    return;
  }
  if (distance >= kFightDistance) {
    return;
  }
  YBCommandGroup* best = nullptr;
  float bestScore = kLowestScore;
  for (int32_t index = 0; index < State->count; ++index) {
    LumoObject* command = State->At(index);
    if (auto* shoot = dynamic_cast<YBCommandShootThingGroup*>(command);
        shoot != nullptr && type == kPoliceOfficer && CarriesRounds(unit) && shoot->Target != nullptr &&
        !OutOfFight(shoot->Target)) {
      float score = 10.0f / static_cast<float>(SquaredDistance(shoot->Target, unit) + 1);
      if (unit->Group != shoot) {
        score /= static_cast<float>(shoot->GetMemberCount() + 1);
      }
      if (score > bestScore) {
        best = shoot;
        bestScore = score;
      }
    }
    auto* attack = dynamic_cast<YBCommandAttackUnitGroup*>(command);
    if (attack != nullptr && unit->Group == nullptr && attack->Target != nullptr && !OutOfFight(attack->Target) &&
        MayChoose(unit, false)) {
      // An attacker still on its senses is the one to tackle.
      const auto* target = attack->Target->Info != nullptr ? attack->Target->Info->AsUnitInfo() : nullptr;
      const float conscious = target != nullptr ? target->Cons : 0.0f;
      const float score = 1.0f / static_cast<float>(SquaredDistance(attack->Target, unit) + 1) /
                          static_cast<float>(attack->GetMemberCount() + 1) * conscious;
      if (score > bestScore) {
        best = attack;
        bestScore = score;
      }
    }
  }
  // Only a new order keeps the task going: a unit left in the group it
  // already had is no reason to stay, and the task would otherwise never
  // end while the attackers stay near, holding its units from the tasks
  // their crew is given (an arrest among them).
  if (best != nullptr && unit->Group != best) {
    best->AddMember(unit, true);
    if (dynamic_cast<YBCommandAttackUnitGroup*>(best) != nullptr) {
      Choose(unit, false);
    }
    QuietCounter = 0;
  }
}

// The choice is the unit's, not the task's: kept by each task, it was lost
// when the task ended, and the self-defence started by the next blow (the
// officer at an arrest of his crew's by then) chose afresh at once, a
// third switch within twice the hold.
bool YBTaskSelfdefence::HoldsItsStance(const YBUnit* unit) {
  const int32_t frame = YBMasterMind::GetCurrent()->GetCallCounter();
  const YBUnit::StanceTaken& stance = unit->Stance;
  // A call before the choice's is a game set up anew, which holds nothing.
  return stance.Since >= 0 && frame >= stance.Since && frame - stance.Since < kStanceHold;
}

bool YBTaskSelfdefence::MayChoose(const YBUnit* unit, bool flees) {
  return !HoldsItsStance(unit) || unit->Stance.Flees == flees;
}

void YBTaskSelfdefence::Choose(YBUnit* unit, bool flees) {
  const int32_t frame = YBMasterMind::GetCurrent()->GetCallCounter();
  YBUnit::StanceTaken& stance = unit->Stance;
  if (stance.Since < 0 || stance.Since > frame || stance.Flees != flees) {
    stance = {flees, frame};
  }
}

void YBTaskSelfdefence::PutStances(const YBMasterMind& controller, const std::vector<int32_t>& units,
                                   YBPlayFields& fields) {
  std::vector<const YBUnit*> chosen;
  for (int32_t id : units) {
    if (const YBUnit* unit = controller.GetUnit(id); unit != nullptr && unit->Stance.Since >= 0) {
      chosen.push_back(unit);
    }
  }
  fields.Put(static_cast<int32_t>(chosen.size()));
  for (const YBUnit* unit : chosen) {
    fields.Put(unit->GetID());
    fields.Put(unit->Stance.Flees ? 1 : 0);
    fields.Put(unit->Stance.Since);
  }
}

bool YBTaskSelfdefence::TakeStances(const YBMasterMind* controller, YBPlayFields& fields, const char* caller) {
  // Three values a stance: a count the values cannot hold, or a stance out
  // of its range, is a damaged save, whose stances are left out.
  const int32_t count = fields.TakeCount(caller, {"saved stances", 3});
  if (count < 0) {
    return false;
  }
  bool damaged = false;
  std::vector<std::pair<int32_t, YBUnit::StanceTaken>> stances;
  for (int32_t index = 0; index < count && !damaged; ++index) {
    const int32_t unit = fields.Take(-1);
    const int32_t flees = fields.Take(-1);
    const int32_t since = fields.Take(-1);
    damaged = unit < 0 || (flees != 0 && flees != 1) || since < 0;
    stances.push_back({unit, {flees == 1, since}});
  }
  if (damaged) {
    DebugPrint("(BOT) %s refused %d saved stances\n", caller, count);
    return false;
  }
  for (const auto& [id, stance] : stances) {
    if (YBUnit* unit = controller != nullptr ? controller->GetUnit(id) : nullptr; unit != nullptr) {
      unit->Stance = stance;
    }
  }
  return true;
}

void YBTaskSelfdefence::SavePlay(YBPlayFields& fields) const {
  YBTargetTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller != nullptr && Assignment != nullptr) {
    PutStances(*controller, Assignment->Values, fields);
  } else {
    fields.Put(0);
  }
  fields.Put(QuietCounter);
  std::vector<SavedGroup> groups;
  int32_t gasCommand = -1;
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    SavedGroup group;
    if (SaveDefenceGroup(State->At(index), group)) {
      gasCommand = State->At(index) == GasCommand ? static_cast<int32_t>(groups.size()) : gasCommand;
      groups.push_back(group);
    }
  }
  fields.Put(static_cast<int32_t>(groups.size()));
  for (const SavedGroup& group : groups) {
    fields.Put(group.Kind);
    fields.Put(group.First);
    fields.Put(group.Second);
  }
  fields.Put(gasCommand);
}

void YBTaskSelfdefence::LoadPlay(YBPlayFields& fields) {
  YBTargetTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedGroups_.clear();
  hasSavedGroups_ = false;
  if (!TakeStances(YBMasterMind::GetCurrent(), fields, "YBTaskSelfdefence::LoadPlay()") || fields.Remaining() == 0) {
    return;
  }
  const char* reader = "YBTaskSelfdefence::LoadPlay()";
  const int32_t quiet = fields.TakeWithin(-1, 0, INT32_MAX, reader);
  const int32_t count = fields.TakeCount(reader, {"groups", 3, kMostSavedDefenceGroups, 0, -1});
  if (quiet < 0 || count < 0) {
    return;
  }
  for (int32_t index = 0; index < count; ++index) {
    SavedGroup group;
    group.Kind = fields.Take(-1);
    group.First = fields.Take(-1);
    group.Second = fields.Take(-1);
    savedGroups_.push_back(group);
  }
  savedQuietCounter_ = quiet;
  savedGasCommand_ = fields.Take(-1);
  hasSavedGroups_ = true;
}

bool YBTaskSelfdefence::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskSelfdefence::Compute()\n", [&] {
    if (!YBTargetTask::Compute()) {
      return false;
    }
    CleanCommands();
    YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Targets == nullptr || Assignment == nullptr) {
      return true;
    }
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t counted = 0;
    for (int32_t id : Targets->Values) {
      const YBUnit* attacker = controller->GetUnit(id);
      // An attacker inside a building stands at no cell of the map (its
      // record reads off the map's corner): it neither draws the centre the
      // officers place themselves by nor counts against them.
      if (attacker != nullptr && !OutOfFight(attacker) && !YBCommandGroup::IsContained(attacker)) {
        sumX += attacker->GetX();
        sumY += attacker->GetY();
        ++counted;
      }
    }
    ++QuietCounter;
    ReleaseWhileBringingIn();
    if (counted == 0) {
      return true;
    }
    const auto x = static_cast<int32_t>(sumX / counted);
    const auto y = static_cast<int32_t>(sumY / counted);
    Gas(x, y);
    // The task's units still able to fight: on their feet, and not leading
    // someone away.
    int64_t standing = 0;
    for (int32_t id : Assignment->Values) {
      const YBUnit* unit = controller->GetUnit(id);
      standing += unit != nullptr && !IsKnockedDown(unit) && !LeadsSomeoneAway(unit) ? 1 : 0;
    }
    const bool outnumbered = standing < counted;
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      // An officer bringing someone in goes on with it.
      if (unit != nullptr && (GasCommand == nullptr || unit->Group != GasCommand) && !IsArresting(unit)) {
        Place(unit, x, y, outnumbered);
      }
    }
    return true;
  });
}

void YBTaskSelfdefence::GetCode(uint8_t code[3]) const {
  code[0] = ' ';
  code[1] = ' ';
  code[2] = 176;
}
