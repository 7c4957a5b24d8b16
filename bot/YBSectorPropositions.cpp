#include "bot/YBSectorPropositions.h"

#include <algorithm>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBPropositionWait> classOfYBPropositionWait(kVersion_1_6_0_6, "YBPropositionWait", "YBProposition");
LumoClassOf<YBPropositionGuard> classOfYBPropositionGuard(kVersion_1_6_0_6, "YBPropositionGuard", "YBProposition");
LumoClassOf<YBPropositionLoot> classOfYBPropositionLoot(kVersion_1_6_0_6, "YBPropositionLoot", "YBProposition");
LumoClassOf<YBPropositionMove> classOfYBPropositionMove(kVersion_1_6_0_6, "YBPropositionMove", "YBProposition");

// Room for the steps of most routes, so that a route is one allocation.
constexpr size_t kRouteRoom = 16;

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

YBSituation* YBPropositionGuard::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr || crew->Sector != SectorNumber || SectorPropositionsSectorRecord(SectorNumber) == nullptr) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->SetSector(SectorNumber);
  moved->Destination = static_cast<int16_t>(SectorNumber);
  child->RecomputeThreat();
  return child;
}

YBSituation* YBPropositionLoot::Apply(YBSituation* situation, YBCrew* crew) {
  const YBSector* sector = SectorPropositionsSectorRecord(SectorNumber);
  if (situation == nullptr || crew == nullptr || sector == nullptr || crew->Sector != SectorNumber) {
    return nullptr;
  }
  int64_t money = 0;
  for (const YBBuilding* building : sector->Buildings) {
    money += building->IsLootable() ? building->GetMoney() : 0;
  }
  if (money < 1) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  const int32_t player = crew->Player;
  child->SetPlayerMoney(player, static_cast<int32_t>(std::min<int64_t>(child->GetMoney(player) + money, INT32_MAX)));
  child->RecomputeThreat();
  return child;
}

YBSituation* YBPropositionMove::Apply(YBSituation* situation, YBCrew* crew) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBSector* target = SectorPropositionsSectorRecord(SectorNumber);
  if (situation == nullptr || crew == nullptr || controller == nullptr || target == nullptr ||
      crew->Sector == SectorNumber) {
    return nullptr;
  }
  if (crew->Destination == SectorNumber) {
    YBSituation* child = YBProposition::Apply(situation, crew);
    YBCrew* moved = child->GetMovedCrew();
    moved->SetSector(SectorNumber);
    moved->Destination = static_cast<int16_t>(SectorNumber);
    moved->SetRoute(nullptr);
    return child;
  }
  // A crew is placed in its former destination, which must be a sector.
  if (SectorPropositionsSectorRecord(crew->Destination) == nullptr) {
    return nullptr;
  }
  // The search tries thousands of moves a frame: the route is found
  // straight into the list the moved crew keeps.
  auto steps = std::make_unique<std::vector<YBSector*>>();
  steps->reserve(kRouteRoom);
  bool found = controller->AppendRoute(crew->X, crew->Y, target, false, *steps);
  if (!found) {
    if (const YBSector* here = SectorPropositionsSectorRecord(crew->Sector); here != nullptr) {
      found = controller->AppendRoute(here->X, here->Y, target, false, *steps);
    }
  }
  if (!found) {
    return nullptr;
  }
  // The route begins with the sector the path starts in; the crew's next
  // step is the first sector that is not where it is placed.
  const int32_t former = crew->Destination;
  const auto next = std::find_if(steps->begin(), steps->end(),
                                 [former](const YBSector* step) { return step->GetID() != former; });
  steps->erase(steps->begin(), next);
  if (steps->empty()) {
    return nullptr;
  }
  const float stamina = crew->Stamina;
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->Stamina = stamina;
  moved->SetSector(former);
  moved->Destination = static_cast<int16_t>(steps->front()->GetID());
  moved->FinalDestination = static_cast<int16_t>(SectorNumber);
  moved->SetRoute(std::move(steps));
  return child;
}
