/*
 * Loots the buildings of one sector. Start makes a loot group per lootable building of sector
 * Sector, or instead rebuilds the groups a load saved, each from a building ID and a Breaking
 * flag. Each Compute drops groups whose building has no money left or can no longer be looted and
 * tells the rest to BreakIn. It then puts every groupless unit into the group that scores best.
 * The task is finished once no loot group remains in the state.
 */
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

// A target that is not a building counts as 0 money, so Compute drops its group.
int32_t MoneyOf(const YBCommandLootBuildingGroup* group) {
  const auto* building = dynamic_cast<const YBBuilding*>(group->Target);
  return building != nullptr ? building->GetMoney() : 0;
}

bool IsLootable(const YBCommandLootBuildingGroup* group) {
  const auto* building = dynamic_cast<const YBBuilding*>(group->Target);
  return building != nullptr && building->IsLootable();
}

// At most this many saved groups are taken back: a sector's buildings.
constexpr size_t kMostSavedGroups = 4096;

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
  // Restarting rebuilds the groups from the new sector's buildings.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

void YBTaskLoot::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  std::vector<const YBCommandLootBuildingGroup*> groups;
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    // GroupAt gives null for state entries that are not loot groups, so they are not saved.
    if (const YBCommandLootBuildingGroup* group = GroupAt(index); group != nullptr && group->Target != nullptr) {
      groups.push_back(group);
    }
  }
  fields.Put(static_cast<int32_t>(groups.size()));
  for (const YBCommandLootBuildingGroup* group : groups) {
    fields.Put(group->Target->GetID());
    // The flag is saved so a loaded group resumes breaking in without starting over.
    fields.Put(group->Breaking ? 1 : 0);
  }
}

void YBTaskLoot::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedGroups_.clear();
  const int32_t count =
      fields.TakeCount("YBTaskLoot::LoadPlay()", {"groups", 2, static_cast<int32_t>(kMostSavedGroups)});
  if (count < 0) {
    return;
  }
  for (int32_t index = 0; index < count; ++index) {
    const int32_t building = fields.Take(-1);
    const bool breaking = fields.Take(0) != 0;
    savedGroups_.emplace_back(building, breaking);
  }
}

bool YBTaskLoot::StartSavedGroups() {
  if (savedGroups_.empty()) {
    return false;
  }
  // Moved out and cleared before use, so the saved groups can be used only once.
  const std::vector<std::pair<int32_t, bool>> groups = std::move(savedGroups_);
  savedGroups_.clear();
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (const auto& [id, breaking] : groups) {
    auto* building = controller != nullptr ? dynamic_cast<YBBuilding*>(controller->GetThing(id)) : nullptr;
    if (building == nullptr) {
      DebugPrint("(BOT) YBTaskLoot::Start() left out a saved group for thing %d, not a building\n", id);
      continue;
    }
    auto* group = new YBCommandLootBuildingGroup(Bot, this, building);
    group->SetBreaking(breaking);
    AddToState(group);
  }
  return true;
}

bool YBTaskLoot::Start() {
  if (!YBTask::Start()) {
    // A failed base start drops the saved groups, so a later start does not rebuild them.
    savedGroups_.clear();
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* sector = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  // Saved groups replace the sector scan; clearing sector keeps the same buildings from getting a
  // second group.
  if (StartSavedGroups()) {
    sector = nullptr;
  }
  if (sector != nullptr) {
    for (YBBuilding* building : sector->Buildings) {
      // A bank's group would hold its looters for good.
      if (building->IsLootable()) {
        AddToState(new YBCommandLootBuildingGroup(Bot, this, building));
      }
    }
  }
  // This covers, for example, a sector with no lootable buildings and no saved groups, or saved
  // IDs that no longer resolve to buildings.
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
    // The walk goes backwards because RemoveFromState shifts the entries after the removed one.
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
        // A group with room scores its building's money, for example 500, and a full group scores
        // 0, so any group with room and money beats a full one.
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
  // The check is made before the base handler, because that handler may move the crew to another
  // task.
  const bool working = crew != nullptr && crew->Task == this;
  YBTask::SpeechMsg(unit, message, parameter);
  // The crew was taken off this loot by the speech, so its crew records the sector it broke off
  // from, narrowed to 16 bits.
  if (working && crew->Task != this) {
    crew->BrokenOffLoot = static_cast<int16_t>(Sector);
  }
}

bool YBTaskLoot::IsFinished() {
  if (State == nullptr) {
    return true;
  }
  // Any loot group left keeps the task running; a task with no state counts as finished.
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
