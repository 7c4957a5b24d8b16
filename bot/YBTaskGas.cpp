/*
 * Throws gas at the mean position of the target units that are not knocked down, using one
 * kRiotSquad unit from the assignment. Compute makes at most one gas group for each start: while
 * State holds any entry it does nothing. Otherwise it averages the positions, records the point in
 * thrown_ and adds the first kRiotSquad unit it finds. SavePlay stores that point while a group
 * exists, and LoadPlay keeps it for the next Start, which makes the group again at the same point.
 * The task is done once every known target is knocked down.
 */
#include "bot/YBTaskGas.h"

#include <utility>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace {

LumoClassOf<YBTaskGas> classOfYBTaskGas(kVersion_1_6_0_6, "YBTaskGas", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGas, Targets, PropertyPointer, "tPointer");

}  // namespace

bool YBTaskGas::LoadTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Targets, "YBTaskGas::LoadTargets");
}

bool YBTaskGas::SaveTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Targets.get());
}

void YBTaskGas::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendList(names, values, "Targets", Targets.get());
}

int32_t YBTaskGas::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  Targets = YBTaskForm::ReadList(text);
  State.reset();
  // A new target list only stops the task; no group is made until the task is started again.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

void YBTaskGas::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  // The point is saved only while a group exists; otherwise a default GroupPoint is saved.
  SaveGroupPoint(fields, GetFirstGroup() != nullptr ? thrown_ : GroupPoint{});
}

void YBTaskGas::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  // Kept in saved_ until the next Start, which takes it once.
  saved_ = LoadGroupPoint(fields, "YBTaskGas::LoadPlay()");
}

bool YBTaskGas::Start() {
  // The saved point is taken before the base Start runs, so a failed start also discards it.
  const std::optional<GroupPoint> saved = std::exchange(saved_, std::nullopt);
  if (!YBTask::Start()) {
    return false;
  }
  if (Targets == nullptr) {
    Stop();
    return false;
  }
  // The gas thrown before the save is not thrown again; the group comes
  // back for its member.
  thrown_ = {};
  if (saved.has_value() && saved->Made) {
    thrown_ = *saved;
    AddToState(new YBCommandGasGroup(Bot, this, saved->X, saved->Y));
  }
  return true;
}

bool YBTaskGas::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskGas::Compute()\n", [&] {
    // Any entry in State, even a null one, means a group was already made, so this run makes
    // nothing.
    if (State != nullptr && State->count > 0) {
      return false;
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Targets == nullptr) {
      return false;
    }
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t count = 0;
    for (int32_t id : Targets->Values) {
      const YBUnit* target = controller->GetUnit(id);
      // Knocked-down and unknown targets are left out of the mean. For example, standing targets
      // at (100, 40) and (200, 80) give the point (150, 60).
      if (target != nullptr && !IsKnockedDown(target)) {
        sumX += target->GetX();
        sumY += target->GetY();
        ++count;
      }
    }
    // With no standing target no group is made, and this check keeps the mean from dividing by
    // zero.
    if (count == 0) {
      return false;
    }
    thrown_ = {true, static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count)};
    auto* group = new YBCommandGasGroup(Bot, this, thrown_.X, thrown_.Y);
    AddToState(group);
    if (Assignment != nullptr) {
      // Only the first kRiotSquad unit in the assignment joins. The group is still added, with no
      // members, when no such unit is known.
      for (int32_t id : Assignment->Values) {
        YBUnit* unit = controller->GetUnit(id);
        if (unit != nullptr && unit->Info != nullptr && unit->Info->Gfx == kRiotSquad) {
          group->AddMember(unit, true);
          break;
        }
      }
    }
    return true;
  });
}

bool YBTaskGas::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Targets == nullptr) {
    return true;
  }
  // Unknown targets count as gone; one known target still up keeps the task running.
  for (int32_t id : Targets->Values) {
    const YBUnit* target = controller->GetUnit(id);
    if (target != nullptr && !IsKnockedDown(target)) {
      return false;
    }
  }
  return true;
}

void YBTaskGas::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 32, 128); }
