#include "bot/YBTaskPatrol.h"

#include <algorithm>
#include <utility>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskPatrol> classOfYBTaskPatrol(kVersion_1_6_0_6, "YBTaskPatrol", "YBTaskPolice");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskPatrol, Sector, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskPatrol, Sector)

void YBTaskPatrol::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
}

int32_t YBTaskPatrol::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTaskPolice::SetProperty(index, text);
  }
  SetSector(ReadNumber(text));
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

YBSector* YBTaskPatrol::GetSectorRecord() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr ? controller->GetSector(Sector) : nullptr;
}

void YBTaskPatrol::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(NextPoint);
}

void YBTaskPatrol::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  // A point past the groups made (a damaged save) is taken as the first
  // by the next computation.
  savedNextPoint_ = fields.Take(-1);
}

bool YBTaskPatrol::Start() {
  const int32_t savedNextPoint = std::exchange(savedNextPoint_, -1);
  if (!YBTask::Start()) {
    return false;
  }
  NextPoint = std::max(savedNextPoint, 0);
  const YBSector* sector = GetSectorRecord();
  if (sector == nullptr) {
    DebugPrint("(BOT) YBTaskPatrol::Start() found no sector %d\n", Sector);
    Stop();
    return false;
  }
  for (const YBBuilding* building : sector->Buildings) {
    AddToState(new YBCommandPatrolGroup(Bot, this, building->GetX(), building->GetY()));
  }
  AddToState(new YBCommandPatrolGroup(Bot, this, sector->X, sector->Y));
  return State->count > 0;
}

bool YBTaskPatrol::HasPointAwayFrom(const YBUnit& unit) const {
  for (int32_t index = 0; index < State->count; ++index) {
    const auto* group = dynamic_cast<const YBCommandGroup*>((*State)[index]);
    if (group != nullptr && !group->HasArrived(unit)) {
      return true;
    }
  }
  return false;
}

bool YBTaskPatrol::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskPatrol::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    if (controller == nullptr || Assignment == nullptr || State == nullptr || State->count == 0) {
      return true;
    }
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      if (unit == nullptr) {
        continue;
      }
      // Arrived, a unit goes on to another point. Where there is none (a
      // sector with no buildings has only its centre) it stays in its
      // group and keeps watch there: taken out, it would stand orderless
      // for as long as the patrol lasts.
      if (YBCommandGroup* group = unit->Group;
          group != nullptr && group->HasArrived(*unit) && HasPointAwayFrom(*unit)) {
        group->RemoveMember(unit);
      }
      if (unit->Group == nullptr) {
        // The next point the unit does not already stand at: an officer
        // is not sent to the cell it stands on, to be taken off again the
        // next run.
        for (int32_t tried = 0; tried < State->count && unit->Group == nullptr; ++tried) {
          if (NextPoint < 0 || NextPoint >= State->count) {
            NextPoint = 0;
          }
          auto* group = dynamic_cast<YBCommandGroup*>((*State)[NextPoint]);
          if (++NextPoint >= State->count) {
            NextPoint = 0;
          }
          if (group != nullptr && !group->HasArrived(*unit)) {
            group->AddMember(unit, true);
          }
        }
      }
    }
    return true;
  });
}

bool YBTaskPatrol::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* sector = GetSectorRecord();
  if (sector == nullptr) {
    return true;
  }
  const YBSituation* root = controller->GetRoot();
  if (root == nullptr || Bot == nullptr) {
    // Nothing known about the others yet: the patrol goes on.
    return false;
  }
  return root->GetOthersThreat(sector->GetID(), static_cast<int32_t>(Bot->ID)) == 0.0f;
}

void YBTaskPatrol::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 32, 32); }
