/*
 * Hides the crew in the homes of the listed sectors. Start makes an enter group for each home-type
 * building, then rebuilds the burgle groups that a load handed over in savedBurgled_. Each Compute
 * makes two passes over the assignment: rats first, whose burgles may end or begin, then every
 * unit without a group, which joins the enter group that ChooseHome scores best. Burgle and enter
 * groups share the started state. SavePlay records the burgle targets, and LoadPlay keeps them
 * until the next Start takes them.
 */
#include "bot/YBTaskHide.h"

#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace {

LumoClassOf<YBTaskHide> classOfYBTaskHide(kVersion_1_6_0_6, "YBTaskHide", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskHide, Sectors, PropertyPointer, "tPointer");

// This is null for a null group or for a target that is not a building.
const YBBuilding* BuildingOf(const YBCommandThingGroup* group) {
  return group != nullptr ? dynamic_cast<const YBBuilding*>(group->Target) : nullptr;
}

}  // namespace

bool YBTaskHide::LoadSectors(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Sectors, "YBTaskHide::LoadSectors");
}

bool YBTaskHide::SaveSectors(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Sectors.get());
}

void YBTaskHide::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendList(names, values, "Sectors", Sectors.get());
}

int32_t YBTaskHide::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  Sectors = YBTaskForm::ReadList(text);
  // Stop, not restart: the existing groups were made for the old sector list.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

namespace {

// A save holds a burgle group per rat of the crew at most.
constexpr int32_t kMostSavedBurglars = 4096;

}  // namespace

void YBTaskHide::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  std::vector<int32_t> burgled;
  // A task that has not started has no state and saves a count of 0.
  for (int32_t index = 0; State != nullptr && index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandBurgleGroup*>((*State)[index]);
    if (group != nullptr && group->Target != nullptr) {
      burgled.push_back(group->Target->GetID());
    }
  }
  fields.Put(static_cast<int32_t>(burgled.size()));
  for (int32_t id : burgled) {
    fields.Put(id);
  }
}

void YBTaskHide::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedBurgled_.clear();
  const int32_t count = fields.TakeCount("YBTaskHide::LoadPlay()", {.items = "burgled homes", .most = kMostSavedBurglars});
  // On a bad count nothing is taken, so the next start rebuilds no burgle groups.
  if (count < 0) {
    return;
  }
  for (int32_t index = 0; index < count; ++index) {
    savedBurgled_.push_back(fields.Take(0));
  }
}

bool YBTaskHide::Start() {
  // The list is emptied before the base Start, so saved burgles are used once even when the start
  // fails.
  const std::vector<int32_t> burgled = std::exchange(savedBurgled_, {});
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (Sectors == nullptr || controller == nullptr) {
    Stop();
    return false;
  }
  for (int32_t id : Sectors->Values) {
    const YBSector* sector = controller->GetSector(id);
    // Sector IDs the controller does not know contribute no homes.
    for (int32_t index = 0; sector != nullptr && index < sector->GetBuildingCount(); ++index) {
      YBBuilding* building = sector->GetBuilding(index);
      if (building->Info->BuildingType == kHomeType) {
        AddToState(new YBCommandEnterBuildingGroup(Bot, this, building));
      }
    }
  }
  // After the enter groups, as the rats' groups came; they come back for
  // the saved rats.
  for (int32_t id : burgled) {
    if (YBBuilding* building = controller->GetBuilding(id); building != nullptr) {
      AddToState(new YBCommandBurgleGroup(Bot, this, building));
    } else {
      // A saved target that no longer resolves to a building is logged and skipped; the other
      // saved groups are still rebuilt.
      DebugPrint("(BOT) YBTaskHide::Start() left out a saved burgle group for thing %d, not a building\n", id);
    }
  }
  return true;
}

YBCommandEnterBuildingGroup* YBTaskHide::FindEnterGroup(const YBBuilding* building) const {
  for (int32_t index = 0; index < State->count; ++index) {
    auto* group = dynamic_cast<YBCommandEnterBuildingGroup*>((*State)[index]);
    if (group != nullptr && group->Target == building) {
      return group;
    }
  }
  return nullptr;
}

void YBTaskHide::DropBurgleGroup(YBCommandBurgleGroup* group) {
  // Members are released before the group leaves the state, so no rat stays in a group that is
  // destroyed.
  group->ReleaseMembers();
  RemoveFromState(group);
}

void YBTaskHide::HandleRat(YBUnit* rat) {
  // A rat already burgling is only checked for an end this call; it takes no new home.
  if (auto* burgling = dynamic_cast<YBCommandBurgleGroup*>(rat->Group); burgling != nullptr) {
    const auto* building = dynamic_cast<const YBBuilding*>(burgling->Target);
    const YBCommandEnterBuildingGroup* home = FindEnterGroup(building);
    // Done once the rat is in and someone else is there too; given up once
    // nobody is heading for the home any more.
    if ((building != nullptr && building->GetContainedCount() >= 2 && building->Contains(rat)) ||
        (home != nullptr && home->GetMemberCount() == 0)) {
      DropBurgleGroup(burgling);
    }
    return;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    auto* group = dynamic_cast<YBCommandEnterBuildingGroup*>((*State)[index]);
    YBBuilding* building = group != nullptr ? dynamic_cast<YBBuilding*>(group->Target) : nullptr;
    // A target is a home that someone is heading for (at least one member) and that nobody is
    // inside yet; the first such group in state order is chosen.
    if (building == nullptr || group->GetMemberCount() < 1 || building->GetContainedCount() != 0) {
      continue;
    }
    // The rat leaves its current group, for example an enter group, before joining the burgle.
    if (rat->Group != nullptr) {
      rat->Group->RemoveMember(rat);
    }
    // Kept in the started state, so stopping or freeing the task ends it
    // with the task's other groups and no rat is left pointing at it.
    auto* burgle = new YBCommandBurgleGroup(Bot, this, building);
    AddToState(burgle);
    burgle->AddMember(rat, true);
    return;
  }
}

YBCommandEnterBuildingGroup* YBTaskHide::ChooseHome(const YBUnit* unit) const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const int32_t player = Bot != nullptr ? static_cast<int32_t>(Bot->ID) : 0;
  YBCommandEnterBuildingGroup* best = nullptr;
  float bestScore = kLowestScore;
  for (int32_t index = 0; index < State->count; ++index) {
    auto* group = dynamic_cast<YBCommandEnterBuildingGroup*>((*State)[index]);
    const YBBuilding* building = BuildingOf(group);
    if (building == nullptr) {
      continue;
    }
    float score = kLowestScore;
    // Only the first occupant's owner is looked at. An enemy-held home keeps kLowestScore and,
    // since only a strictly greater score wins, is not picked over it.
    const YBUnit* holder = building->GetContainedCount() > 0 ? controller->GetUnit(building->GetContainedID(0)) : nullptr;
    if (holder == nullptr || holder->Info->Owner == player) {
      const int64_t dx = static_cast<int64_t>(group->GetX()) - unit->GetX();
      const int64_t dy = static_cast<int64_t>(group->GetY()) - unit->GetY();
      // Closer and less crowded homes score higher. For example, distance 10 with 1 member gives
      // -100 * 2 = -200, which loses to distance 12 with no members at -144.
      score = -static_cast<float>((dx * dx + dy * dy) * (group->GetMemberCount() + 1));
    }
    if (score > bestScore) {
      best = group;
      bestScore = score;
    }
  }
  return best;
}

bool YBTaskHide::Compute() {
  if (!YBTask::Compute()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Assignment == nullptr) {
    return true;
  }
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    // Rats go first, so the groups they join or leave are settled before idle units are placed.
    if (unit != nullptr && unit->Info->Gfx == kRat) {
      HandleRat(unit);
    }
  }
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    // Units already in any group, enter or burgle, keep it; only groupless ones are placed.
    if (unit == nullptr || unit->Group != nullptr) {
      continue;
    }
    if (YBCommandEnterBuildingGroup* home = ChooseHome(unit); home != nullptr) {
      home->AddMember(unit, true);
    }
  }
  return true;
}

void YBTaskHide::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 176, 176); }
