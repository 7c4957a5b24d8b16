#include "bot/YBSectorPropositions.h"

#include <algorithm>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskLoot.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBPropositionWait> classOfYBPropositionWait(kVersion_1_6_0_6, "YBPropositionWait", "YBProposition");
LumoClassOf<YBPropositionGuard> classOfYBPropositionGuard(kVersion_1_6_0_6, "YBPropositionGuard", "YBProposition");
LumoClassOf<YBPropositionLoot> classOfYBPropositionLoot(kVersion_1_6_0_6, "YBPropositionLoot", "YBProposition");
LumoClassOf<YBPropositionMove> classOfYBPropositionMove(kVersion_1_6_0_6, "YBPropositionMove", "YBProposition");


YBSector* SectorPropositionsSectorRecord(int32_t sector) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr ? controller->GetSector(sector) : nullptr;
}

}  // namespace

YBTask* YBPropositionWait::GetTask() {
  if (PeekTask() == nullptr) {
    if (YBTask* task = YBTask::CreateOfKind(kKind); task != nullptr) {
      SetTask(task);
    }
  }
  return PeekTask();
}

YBProposition* YBSectorProposition::CreateNew() const {
  YBProposition* made = YBProposition::CreateNew();
  if (auto* same = dynamic_cast<YBSectorProposition*>(made); same != nullptr) {
    same->SectorNumber = SectorNumber;
  }
  return made;
}

YBTask* YBSectorProposition::GetTask() {
  if (PeekTask() == nullptr) {
    if (YBTask* task = YBTask::CreateOfKind(GetKind()); task != nullptr) {
      SetTaskProperties(task);
      SetTask(task);
    }
  }
  return PeekTask();
}

void YBSectorProposition::SetTaskProperties(YBTask* task) const {
  task->SetProperty(1, std::to_string(SectorNumber).c_str());
}

std::string YBSectorProposition::Describe(const char* name) const {
  return std::string(name) + " " + std::to_string(SectorNumber);
}

void YBPropositionGuard::SetTaskProperties(YBTask* task) const {
  const YBSector* sector = SectorPropositionsSectorRecord(SectorNumber);
  task->SetProperty(1, std::to_string(sector != nullptr ? sector->X : 0).c_str());
  task->SetProperty(2, std::to_string(sector != nullptr ? sector->Y : 0).c_str());
}

bool YBPropositionGuard::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  return situation != nullptr && crew != nullptr && crew->Sector == SectorNumber &&
         SectorPropositionsSectorRecord(SectorNumber) != nullptr;
}

YBSituation* YBPropositionGuard::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->SetSector(SectorNumber);
  moved->Destination = static_cast<int16_t>(SectorNumber);
  child->RecomputeThreat();
  return child;
}

bool YBPropositionLoot::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  // A sector without money to loot is found by Apply.
  const YBSector* sector = SectorPropositionsSectorRecord(SectorNumber);
  if (situation == nullptr || crew == nullptr || sector == nullptr) {
    return false;
  }
  if (crew->Sector == SectorNumber || IsAtWork(*crew) || StandsInside(*crew)) {
    return true;
  }
  // Looters work at the doors: a crew standing where a door of the
  // sector's buildings lies has them in reach, and would otherwise be sent
  // into the sector only to walk back out to the doors.
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  for (const YBBuilding* building : sector->Buildings) {
    const YBSector* door = building->IsLootable() && building->GetMoney() > 0 ? controller->GetSector(building) : nullptr;
    if (door != nullptr && door->GetID() == crew->Sector) {
      return true;
    }
  }
  return false;
}

bool YBPropositionLoot::IsAtWork(const YBCrew& crew) const {
  // A crew's sector is the one whose centre lies nearest to its units: a
  // crew at a yard's doors, or with looters inside, can seem to stand in a
  // street or a far corner from one realisation to the next. A crew that
  // is looting the sector has it in reach however its centre falls, so a
  // move back to the yard does not replace a loot still under way.
  YBTask* task = PeekTask();
  const auto* loot = dynamic_cast<const YBTaskLoot*>(task);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBCrewAssignment* assignment =
      loot != nullptr && controller != nullptr ? controller->FindAssignment(static_cast<int32_t>(crew.ID)) : nullptr;
  return assignment != nullptr && assignment->Task == task && loot->Sector == SectorNumber && !task->IsFinished();
}

bool YBPropositionLoot::StandsInside(const YBCrew& crew) const {
  // A crew's sector is the one whose centre lies nearest to its units: a
  // crew that came in from the street and stands just inside a yard still
  // counts in the street, although its move there is over (its units stand
  // in the yard). It would be sent into the yard again, or on to the next
  // one, without ever looting this one. Only the crew as it stands is
  // placed by its units: one the search moved elsewhere stands where the
  // search put it.
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBCrewAssignment* assignment =
      controller != nullptr ? controller->FindAssignment(static_cast<int32_t>(crew.ID)) : nullptr;
  if (assignment == nullptr || assignment->count == 0 || crew.Sector != assignment->Sector ||
      crew.Destination != assignment->DestinationSector) {
    return false;
  }
  for (int32_t index = 0; index < assignment->count; ++index) {
    const auto [x, y] = controller->GetPlace(assignment->GetUnit(index));
    const YBSector* sector = controller->GetSectorAt(x, y);
    if (sector == nullptr || sector->GetID() != SectorNumber) {
      return false;
    }
  }
  return true;
}

YBSituation* YBPropositionLoot::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  const int64_t money = SectorPropositionsSectorRecord(SectorNumber)->GetLootableMoney();
  if (money < 1) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  const int32_t player = crew->Player;
  child->SetPlayerMoney(player, static_cast<int32_t>(std::min<int64_t>(child->GetMoney(player) + money, INT32_MAX)));
  child->RecomputeThreat();
  return child;
}

bool YBPropositionMove::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  // Whether a route is found is Apply's to say.
  if (situation == nullptr || crew == nullptr || YBMasterMind::GetCurrent() == nullptr ||
      SectorPropositionsSectorRecord(SectorNumber) == nullptr || crew->Sector == SectorNumber) {
    return false;
  }
  // Short of its destination the crew is placed there, which must be a
  // sector.
  return crew->Destination == SectorNumber || SectorPropositionsSectorRecord(crew->Destination) != nullptr;
}

YBSituation* YBPropositionMove::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBSector* target = SectorPropositionsSectorRecord(SectorNumber);
  if (crew->Destination == SectorNumber) {
    YBSituation* child = YBProposition::Apply(situation, crew);
    YBCrew* moved = child->GetMovedCrew();
    moved->SetSector(SectorNumber);
    moved->Destination = static_cast<int16_t>(SectorNumber);
    moved->ClearRoute();
    return child;
  }
  // The search tries thousands of moves a frame: the route is found into
  // a list this thread keeps, and the moved crew keeps its steps.
  thread_local std::vector<YBSector*> steps;
  steps.clear();
  bool found = controller->AppendRoute(crew->X, crew->Y, target, false, steps);
  if (!found) {
    if (const YBSector* here = SectorPropositionsSectorRecord(crew->Sector); here != nullptr) {
      found = controller->AppendRoute(here->X, here->Y, target, false, steps);
    }
  }
  if (!found) {
    return nullptr;
  }
  // The route begins with the sector the path starts in; the crew's next
  // step is the first sector that is not where it is placed.
  const int32_t former = crew->Destination;
  const auto next = std::find_if(steps.begin(), steps.end(),
                                 [former](const YBSector* step) { return step->GetID() != former; });
  if (next == steps.end()) {
    return nullptr;
  }
  YBCrewRoute route = YBCrewRoute::Of(next, steps.end());
  const float stamina = crew->Stamina;
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->Stamina = stamina;
  moved->SetSector(former);
  moved->Destination = static_cast<int16_t>(route.front());
  moved->FinalDestination = static_cast<int16_t>(SectorNumber);
  moved->SetRoute(std::move(route));
  return child;
}
