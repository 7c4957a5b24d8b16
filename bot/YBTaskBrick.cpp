/*
 * Runs a brick-throwing attack on a list of target units. Start makes one brick group per target
 * the controller knows, and the state's slots keep that order for the task's life. Each Compute
 * first frees the throwers of targets that are unconscious or inside a building and destroys
 * groups whose target has no hit points left. It then sends each groupless unit of the assignment
 * to the group with the highest GetScore. Targets is loaded and saved as an identifier list; Pile
 * is only a stored property.
 */
#include "bot/YBTaskBrick.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/UnitInfo.h"

namespace {

LumoClassOf<YBTaskBrick> classOfYBTaskBrick(kVersion_1_6_0_6, "YBTaskBrick", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskBrick, Targets, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskBrick, Pile, PropertyInteger, "tInteger");

// Gives null for a slot that Compute emptied, since a dynamic_cast of null is null, and for any
// object that is not a brick group; callers skip both.
YBCommandBrickUnitGroup* BrickGroupAt(const LumoObjects& state, int32_t index) {
  return dynamic_cast<YBCommandBrickUnitGroup*>(state[index]);
}

// The target's unit record; null when the group has none.
const UnitInfo* TargetOf(const YBCommandBrickUnitGroup* group) {
  const auto* target = group != nullptr ? dynamic_cast<const YBUnit*>(group->Target) : nullptr;
  return target != nullptr ? target->GetUnitInfo() : nullptr;
}

bool IsInside(const UnitInfo& info) { return (info.Status & kStatusContained) != 0; }

}  // namespace

LUMO_GENERIC_FIELD(YBTaskBrick, Pile)

bool YBTaskBrick::LoadTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Targets, "YBTaskBrick::LoadTargets");
}

bool YBTaskBrick::SaveTargets(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Targets.get());
}

void YBTaskBrick::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendList(names, values, "Targets", Targets.get());
  YBTaskForm::AppendNumber(names, values, "Pile", Pile);
}

int32_t YBTaskBrick::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    Targets = YBTaskForm::ReadList(text);
    // Dropping the started state throws away the groups made for the old list; the Finish call
    // below then stops the task.
    State.reset();
  } else if (index == 2) {
    SetPile(ReadNumber(text));
  } else {
    return YBTask::SetProperty(index, text);
  }
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

bool YBTaskBrick::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (Targets == nullptr || controller == nullptr) {
    Stop();
    return false;
  }
  // Identifiers the controller does not know are skipped, so a start may make no group at all;
  // IsFinished then answers true at once.
  for (int32_t id : Targets->Values) {
    if (YBUnit* target = controller->GetUnit(id); target != nullptr) {
      AddToState(new YBCommandBrickUnitGroup(Bot, this, target));
    }
  }
  return true;
}

float YBTaskBrick::GetScore(const YBCommandBrickUnitGroup* group) {
  const UnitInfo* target = TargetOf(group);
  // Written as !(Cons > 0) so that a NaN consciousness also counts as down.
  if (target == nullptr || !(target->Cons > 0.0f) || IsInside(*target)) {
    return kLowestScore;
  }
  // Example: armour 0.2 and consciousness 0.5 with one thrower give (0.8 / 0.5) / 2 = 0.8; a
  // second thrower lowers it to 1.6 / 3, about 0.53, so idle units spread over the targets.
  return ((1.0f - target->Armor) / target->Cons) / static_cast<float>(group->GetMemberCount() + 1);
}

bool YBTaskBrick::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskBrick::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    for (int32_t index = 0; index < State->count; ++index) {
      YBCommandBrickUnitGroup* group = BrickGroupAt(*State, index);
      const UnitInfo* target = TargetOf(group);
      if (target == nullptr) {
        continue;
      }
      if (target->Cons > 0.0f) {
        // A target inside a building cannot be hit: its throwers wait idle.
        if (IsInside(*target)) {
          group->ReleaseMembers();
        }
        continue;
      }
      // An unconscious target needs no more bricks, so its throwers go free; the group itself
      // stays while the target still has hit points.
      group->ReleaseMembers();
      if (!(target->Hp > 0.0f)) {
        // The position stays, empty, so the others keep their places.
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
      // Only units without a group are placed. Scores are taken again for each unit, so a group
      // that just gained a member scores lower for the next one.
      if (unit == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandBrickUnitGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        YBCommandBrickUnitGroup* group = BrickGroupAt(*State, index);
        const UnitInfo* target = TargetOf(group);
        if (target == nullptr || !(target->Cons > 0.0f) || IsInside(*target)) {
          continue;
        }
        const float score = GetScore(group);
        if (score > bestScore) {
          best = group;
          bestScore = score;
        }
      }
      // When no target is both conscious and outside a building, the unit stays idle.
      if (best != nullptr) {
        best->AddMember(unit, true);
      }
    }
    return true;
  });
}

bool YBTaskBrick::IsFinished() {
  // A task that was never started has no state and counts as done; emptied slots count as down.
  if (State == nullptr) {
    return true;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    const UnitInfo* target = TargetOf(BrickGroupAt(*State, index));
    if (target != nullptr && target->Cons > 0.0f) {
      return false;
    }
  }
  return true;
}

void YBTaskBrick::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 32, 176); }
