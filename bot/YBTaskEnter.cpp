/*
 * Sends the task's units into target buildings or vehicles. Start makes one enter group for each
 * target that the controller knows as a building or a vehicle. Each Compute run first destroys the
 * groups whose target has fallen, then gives each known unit without a group to the standing group
 * with the highest score. IsFinished looks only at buildings, so if every target is a vehicle the
 * task stays unfinished while any assigned unit is known. Setting Targets destroys the started
 * state and restarts the task.
 */
#include "bot/YBTaskEnter.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace {

// Registers the class with YBTask as its base, and Targets as a pointer property.
LumoClassOf<YBTaskEnter> classOfYBTaskEnter(kVersion_1_6_0_6, "YBTaskEnter", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskEnter, Targets, PropertyPointer, "tPointer");

// Gives null both for a position that Compute emptied and for an entry that is not a thing group.
YBCommandThingGroup* GroupAt(const LumoObjects& state, int32_t index) {
  return dynamic_cast<YBCommandThingGroup*>(state[index]);
}

// A missing thing or missing info counts as fallen, so Compute drops that target's group.
bool IsStanding(const YBThing* target) {
  return target != nullptr && target->Info != nullptr && target->Info->Hp > 0.0f;
}

}  // namespace

bool YBTaskEnter::LoadTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Targets, "YBTaskEnter::LoadTargets");
}

bool YBTaskEnter::SaveTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Targets.get());
}

void YBTaskEnter::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendList(names, values, "Targets", Targets.get());
}

// Index 1 is the only own property, and other indexes go to the base. Resetting State before
// Finish lets the restart build fresh groups from the new list.
int32_t YBTaskEnter::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  Targets = YBTaskForm::ReadList(text);
  State.reset();
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskEnter::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (Targets == nullptr || controller == nullptr) {
    Stop();
    return false;
  }
  // A target known as both a building and a vehicle gets only a building group, and an unknown
  // identifier gets none. So State can hold fewer groups than Targets has entries.
  for (int32_t id : Targets->Values) {
    if (YBBuilding* building = controller->GetBuilding(id); building != nullptr) {
      AddToState(new YBCommandEnterBuildingGroup(Bot, this, building));
    } else if (YBVehicle* vehicle = controller->GetVehicle(id); vehicle != nullptr) {
      AddToState(new YBCommandEnterVehicleGroup(Bot, this, vehicle));
    }
  }
  return true;
}

bool YBTaskEnter::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskEnter::Compute()\n", [&] {
    // When the base returns false, the step ends before any group is touched.
    if (!YBTask::Compute()) {
      return false;
    }
    for (int32_t index = 0; index < State->count; ++index) {
      YBCommandThingGroup* group = GroupAt(*State, index);
      if (group != nullptr && !IsStanding(group->Target)) {
        // The members are released before the group is destroyed. The slot is set to null first,
        // so the loops below see null through GroupAt and never reach a freed group.
        group->ReleaseMembers();
        // The position stays, empty.
        (*State)[index] = nullptr;
        DestroyObject(group);
      }
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Assignment == nullptr) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      // Units that are already in a group keep it; only units without a group are placed.
      if (unit == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandThingGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        YBCommandThingGroup* group = GroupAt(*State, index);
        if (group == nullptr || !IsStanding(group->Target)) {
          continue;
        }
        // The differences are taken in 64 bits so that their squares cannot overflow. For example,
        // a target 300 away with two members scores 90000 / 3 = 30000, which beats a target 100
        // away with no members at 10000 / 1 = 10000.
        const int64_t dx = static_cast<int64_t>(group->GetX()) - unit->GetX();
        const int64_t dy = static_cast<int64_t>(group->GetY()) - unit->GetY();
        // The farthest target first, eased by those already going there.
        const float score = static_cast<float>(dx * dx + dy * dy) / static_cast<float>(group->GetMemberCount() + 1);
        if (score > bestScore) {
          best = group;
          bestScore = score;
        }
      }
      // When no group stands, the unit stays without a group until a later run.
      if (best != nullptr) {
        best->AddMember(unit, true);
      }
    }
    return true;
  });
}

bool YBTaskEnter::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Assignment == nullptr) {
    return true;
  }
  // Unknown units are skipped. A single known unit that is outside every target building leaves
  // the task unfinished.
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    if (unit == nullptr) {
      continue;
    }
    bool inside = false;
    // Vehicle targets give no building, so they never count as inside.
    for (size_t index = 0; !inside && Targets != nullptr && index < Targets->Values.size(); ++index) {
      const YBBuilding* building = controller->GetBuilding(Targets->Values[index]);
      inside = building != nullptr && building->Contains(unit);
    }
    if (!inside) {
      return false;
    }
  }
  return true;
}

void YBTaskEnter::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 64, 64, 255); }
