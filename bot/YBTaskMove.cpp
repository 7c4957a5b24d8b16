/*
 * Sends the task's assigned units to a sector as one goto group. Start makes the group for the
 * sector's record, Compute gathers units into it, and IsFinished judges arrival by group
 * membership and by distance from the group's point. SavePlay writes the group's walks as a count
 * followed by a flat run of values. LoadPlay keeps those values in savedWalks_, and the next Start
 * hands them to the new group and empties the list, so a load must come before the start it feeds.
 */
#include "bot/YBTaskMove.h"

#include <string>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskMove> classOfYBTaskMove(kVersion_1_6_0_6, "YBTaskMove", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskMove, Sector, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskMove, Sector)

void YBTaskMove::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
}

int32_t YBTaskMove::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  SetSector(ReadNumber(text));
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskMove::Start() {
  if (!YBTask::Start()) {
    // Emptied on failure too, so walks from an earlier load never reach a later, unrelated start.
    savedWalks_.clear();
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBSector* sector = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  if (sector == nullptr) {
    savedWalks_.clear();
    Stop();
    return false;
  }
  auto* group = new YBCommandGotoSectorGroup(Bot, this, sector);
  // On a fresh start this hands the group an empty list.
  group->LoadWalks(savedWalks_);
  savedWalks_.clear();
  AddToState(group);
  return true;
}

void YBTaskMove::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  std::vector<int32_t> walks;
  if (const auto* group = dynamic_cast<const YBCommandGotoSectorGroup*>(GetFirstGroup()); group != nullptr) {
    group->SaveWalks(walks);
  }
  // The count is of walks, each taking kSavedWalkValues values; without a goto group it is 0.
  fields.Put(static_cast<int32_t>(walks.size() / YBCommandGotoSectorGroup::kSavedWalkValues));
  for (const int32_t value : walks) {
    fields.Put(value);
  }
}

void YBTaskMove::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedWalks_.clear();
  constexpr size_t kValues = YBCommandGotoSectorGroup::kSavedWalkValues;
  // A negative count means nothing usable was read, and savedWalks_ then stays empty.
  const int32_t count = fields.TakeCount("YBTaskMove::LoadPlay()", {"walks", kValues});
  if (count < 0) {
    return;
  }
  for (size_t index = 0; index < static_cast<size_t>(count) * kValues; ++index) {
    savedWalks_.push_back(fields.Take(0));
  }
}

bool YBTaskMove::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskMove::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

bool YBTaskMove::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // A task with no units to move, or no controller to ask, has nothing left to wait for.
  if (Assignment == nullptr || Assignment->IsEmpty() || controller == nullptr) {
    return true;
  }
  const YBCommandGroup* group = GetFirstGroup();
  // Reach grows with the crew: with 4 assigned units a unit counts as near at a squared distance
  // of at most 16, so one 3 cells across and 3 down (18) keeps the task going.
  const int64_t reach = Assignment->Count();
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    // Units the controller no longer knows are passed over rather than holding the task open.
    if (unit == nullptr) {
      continue;
    }
    if (group == nullptr || unit->Group != group) {
      return false;
    }
    if (controller->GetSectorID(unit) == Sector && CrewCountsIn(*unit)) {
      continue;
    }
    // Differences and squares are taken in 64 bits so far positions cannot overflow.
    const int64_t dx = int64_t{unit->GetX()} - group->GetX();
    const int64_t dy = int64_t{unit->GetY()} - group->GetY();
    if (dx * dx + dy * dy > reach * reach) {
      return false;
    }
  }
  return true;
}

bool YBTaskMove::CrewCountsIn(const YBUnit& unit) const {
  const YBCrewAssignment* crew = unit.Assignment;
  if (crew == nullptr || crew->Task != this) {
    return true;
  }
  const YBSector* sector = crew->ReckonSector();
  return sector != nullptr && sector->GetID() == Sector;
}

void YBTaskMove::GetCode(uint8_t code[3]) const {
  code[0] = 0xB0;
  code[1] = 0x50;
  code[2] = 0x50;
}
