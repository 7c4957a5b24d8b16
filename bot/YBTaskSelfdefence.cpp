#include "bot/YBTaskSelfdefence.h"

#include <cstdlib>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"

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

bool SelfdefenceIsLying(const YBThing* thing) { return thing->Info != nullptr && thing->Info->MoveNumber == kMoveLying; }

int32_t Sign(int32_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

int64_t SquaredDistanceTo(const YBThing* thing, int32_t x, int32_t y) {
  const int64_t dx = static_cast<int64_t>(thing->GetX()) - x;
  const int64_t dy = static_cast<int64_t>(thing->GetY()) - y;
  return dx * dx + dy * dy;
}

}  // namespace

bool YBTaskSelfdefence::IsFinished() {
  const int64_t attackers = Targets != nullptr ? Targets->Count() : 0;
  return QuietCounter > 5 * attackers;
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
  if (!YBTask::Start()) {
    return false;
  }
  if (Targets == nullptr) {
    Targets = std::make_unique<YBIdentifierList>();
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (int32_t id : Targets->Values) {
    if (YBUnit* attacker = controller != nullptr ? controller->GetUnit(id) : nullptr; attacker != nullptr) {
      AddToState(new YBCommandShootThingGroup(Bot, this, attacker));
      AddToState(new YBCommandAttackUnitGroup(Bot, this, attacker));
    }
  }
  QuietCounter = 0;
  return true;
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
      if (dynamic_cast<YBUnit*>(group->Target) != nullptr && SelfdefenceIsLying(group->Target)) {
        group->ReleaseMembers();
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

void YBTaskSelfdefence::Place(YBUnit* unit, int32_t x, int32_t y) {
  const int32_t dx = x - unit->GetX();
  const int32_t dy = y - unit->GetY();
  const int64_t distance = SquaredDistanceTo(unit, x, y);
  const int32_t type = unit->Info->Gfx;
  if (distance < kFleeDistance && type != kRiotSquad) {
    const int32_t fx = unit->GetX() - (kFleeCells - std::abs(dx)) * Sign(dx);
    const int32_t fy = unit->GetY() - (kFleeCells - std::abs(dy)) * Sign(dy);
    auto* flee = new YBCommandFleeGroup(Bot, this, fx, fy);
    AddToState(flee);
    flee->AddMember(unit, true);
    QuietCounter = 0;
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
        shoot != nullptr && type == kPoliceOfficer && shoot->Target != nullptr && !SelfdefenceIsLying(shoot->Target)) {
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
    if (attack != nullptr && unit->Group == nullptr && attack->Target != nullptr && !SelfdefenceIsLying(attack->Target)) {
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
  if (best != nullptr) {
    if (unit->Group != best) {
      best->AddMember(unit, true);
    }
    QuietCounter = 0;
  }
}

bool YBTaskSelfdefence::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskSelfdefence::Compute()\n", [&] {
    if (!YBTask::Compute()) {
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
      if (attacker != nullptr && !SelfdefenceIsLying(attacker)) {
        sumX += attacker->GetX();
        sumY += attacker->GetY();
        ++counted;
      }
    }
    ++QuietCounter;
    if (counted == 0) {
      return true;
    }
    const auto x = static_cast<int32_t>(sumX / counted);
    const auto y = static_cast<int32_t>(sumY / counted);
    Gas(x, y);
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      if (unit != nullptr && (GasCommand == nullptr || unit->Group != GasCommand)) {
        Place(unit, x, y);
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
