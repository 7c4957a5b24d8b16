#include "bot/YBTaskLoot.h"

#include <string>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskLoot> classOfYBTaskLoot(kVersion_1_6_0_6, "YBTaskLoot", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskLoot, Sector, PropertyInteger, "tInteger");

int32_t MoneyOf(const YBCommandLootBuildingGroup* group) {
  const auto* building = dynamic_cast<const YBBuilding*>(group->Target);
  return building != nullptr ? building->GetMoney() : 0;
}

bool IsLootable(const YBCommandLootBuildingGroup* group) {
  const auto* building = dynamic_cast<const YBBuilding*>(group->Target);
  return building != nullptr && building->IsLootable();
}

}  // namespace

LUMO_GENERIC_FIELD(YBTaskLoot, Sector)

void YBTaskLoot::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
}

int32_t YBTaskLoot::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  SetSector(ReadNumber(text));
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskLoot::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* sector = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  if (sector != nullptr) {
    for (YBBuilding* building : sector->Buildings) {
      // A bank's group would hold its looters for good.
      if (building->IsLootable()) {
        AddToState(new YBCommandLootBuildingGroup(Bot, this, building));
      }
    }
  }
  if (State->count == 0) {
    // Nothing to loot: the task stays not started.
    Stop();
    return false;
  }
  return true;
}

YBCommandLootBuildingGroup* YBTaskLoot::GroupAt(int32_t index) const {
  return State != nullptr ? dynamic_cast<YBCommandLootBuildingGroup*>(State->At(index)) : nullptr;
}

bool YBTaskLoot::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskLoot::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    for (int32_t index = State->count - 1; index >= 0; --index) {
      YBCommandLootBuildingGroup* group = GroupAt(index);
      if (group != nullptr && (MoneyOf(group) == 0 || !IsLootable(group))) {
        group->Cancel();
        group->ReleaseMembers();
        RemoveFromState(group);
      } else if (group != nullptr) {
        group->BreakIn();
      }
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Assignment == nullptr) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      if (unit == nullptr || unit->Group != nullptr) {
        continue;
      }
      YBCommandLootBuildingGroup* best = nullptr;
      float bestScore = kLowestScore;
      for (int32_t index = 0; index < State->count; ++index) {
        YBCommandLootBuildingGroup* group = GroupAt(index);
        if (group == nullptr) {
          continue;
        }
        const float score = group->GetMemberCount() < kGroupRoom ? static_cast<float>(MoneyOf(group)) : 0.0f;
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

void YBTaskLoot::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  YBCrewAssignment* crew = unit != nullptr ? unit->Assignment : nullptr;
  const bool working = crew != nullptr && crew->Task == this;
  YBTask::SpeechMsg(unit, message, parameter);
  if (working && crew->Task != this) {
    crew->BrokenOffLoot = static_cast<int16_t>(Sector);
  }
}

bool YBTaskLoot::IsFinished() {
  if (State == nullptr) {
    return true;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    if (GroupAt(index) != nullptr) {
      return false;
    }
  }
  return true;
}

void YBTaskLoot::GetCode(uint8_t code[3]) const {
  code[0] = 0x20;
  code[1] = 0xB0;
  code[2] = 0xFF;
}
