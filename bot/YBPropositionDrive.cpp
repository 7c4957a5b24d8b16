/*
 * A proposition that drives a crew to a sector, registered as a kind of YBProposition. Its key
 * mixes the sector number into the kind's key, and CreateNew carries both the sector and the
 * vehicle list so that copies keep them. GetTask makes a drive task once, either with the given
 * vehicles or with those standing in the sector at that moment. Apply refuses a crew that is
 * already in the sector. It places a crew already heading there straight into the target;
 * otherwise it predicts a trip along a found route of more than kShortestDrive steps.
 */
#include "bot/YBPropositionDrive.h"

#include <vector>

#include "base/LumoClass.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskDrive.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBPropositionDrive> classOfYBPropositionDrive(kVersion_1_6_0_6, "YBPropositionDrive", "YBProposition");

}  // namespace

// The list is cloned into the proposition's own unique_ptr; a null list leaves Vehicles null,
// which GetTask reads as "the vehicles standing in the sector".
YBPropositionDrive::YBPropositionDrive(int32_t sector, const YBIdentifierList* vehicles) : SectorNumber(sector) {
  if (vehicles != nullptr) {
    Vehicles = vehicles->Clone();
  }
}

uint32_t YBPropositionDrive::GetKey() { return YBProposition::GetKey() ^ YBTaskForm::Word(SectorNumber); }

// Overridden because the registry path of the base gives the default sector of -1 and no vehicles,
// and Copy copies only base fields.
YBProposition* YBPropositionDrive::CreateNew() const { return new YBPropositionDrive(SectorNumber, Vehicles.get()); }

std::string YBPropositionDrive::GetDescription() const { return YBTaskForm::Format("Drive %d", SectorNumber); }

// Without a controller the answer is an empty list. Each thing that is a vehicle is kept when the
// sector it stands in has this ID; the list follows the order of the controller's Things.
std::unique_ptr<YBIdentifierList> YBPropositionDrive::VehiclesIn(int32_t sector) {
  auto list = std::make_unique<YBIdentifierList>();
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr) {
    return list;
  }
  for (const YBThing* record : controller->Things) {
    const auto* vehicle = dynamic_cast<const YBVehicle*>(record);
    const YBSector* here = vehicle != nullptr ? controller->GetSector(vehicle) : nullptr;
    if (here != nullptr && here->GetID() == sector) {
      list->Append(vehicle->GetID());
    }
  }
  return list;
}

YBTask* YBPropositionDrive::GetTask() {
  if (PeekTask() == nullptr) {
    if (Vehicles != nullptr) {
      SetTask(new YBTaskDrive(SectorNumber, Vehicles.get()));
    } else {
      // This list lives only for the duration of this call; SetTask makes this proposition the
      // task's owner.
      const std::unique_ptr<YBIdentifierList> standing = VehiclesIn(SectorNumber);
      SetTask(new YBTaskDrive(SectorNumber, standing.get()));
    }
  }
  return PeekTask();
}

YBSituation* YBPropositionDrive::Apply(YBSituation* situation, YBCrew* crew) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBSector* target = controller != nullptr ? controller->GetSector(SectorNumber) : nullptr;
  // Refused when there is no controller, the target is not a known sector, or the crew already
  // stands in it.
  if (situation == nullptr || crew == nullptr || target == nullptr || crew->Sector == SectorNumber) {
    return nullptr;
  }
  // A crew already heading to the target is put directly in the target sector, with that sector
  // still its destination and no route left.
  if (crew->Destination == SectorNumber) {
    YBSituation* child = YBProposition::Apply(situation, crew);
    YBCrew* moved = child->GetMovedCrew();
    moved->SetSector(SectorNumber);
    moved->Destination = static_cast<int16_t>(SectorNumber);
    moved->ClearRoute();
    return child;
  }
  // The crew is placed in its former destination, which must be a sector.
  if (controller->GetSector(crew->Destination) == nullptr) {
    return nullptr;
  }
  auto route = controller->FindRoute(crew->X, crew->Y, target, false);
  if (route == nullptr) {
    return nullptr;
  }
  // The route begins with the sector the crew stands in; the trip's steps
  // are those after it (the borders crossed, then the goal). A trip of one
  // or two steps, to a neighbour, is walked.
  int32_t first = 0;
  // The route's first entry is dropped only when it is the sector at the crew's coordinates. For
  // example, with the crew in A, the route [A, B, C, T] leaves 3 steps, which is more than 2, so
  // the trip is driven. The route [A, B, T] leaves 2 steps, so the trip is walked and Apply
  // answers null.
  if (route->count > 0 && (*route)[0] == controller->GetSectorAt(crew->X, crew->Y)) {
    first = 1;
  }
  if (route->count - first <= kShortestDrive) {
    return nullptr;
  }
  const int32_t former = crew->Destination;
  std::vector<YBSector*> steps;
  for (int32_t index = first; index < route->count; ++index) {
    auto* step = static_cast<YBSector*>((*route)[index]);
    // Only a leading run of steps equal to the former destination is skipped, because the moved
    // crew is placed there; the same sector met later stays in the route.
    if (steps.empty() && step->GetID() == former) {
      continue;
    }
    steps.push_back(step);
  }
  // Every step was the former destination, so there is nothing left to drive.
  if (steps.empty()) {
    return nullptr;
  }
  // The moved crew stands in its former destination, heads for the first remaining step, keeps the
  // target as FinalDestination, and takes the remaining steps as its route.
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->SetSector(former);
  moved->Destination = static_cast<int16_t>(steps.front()->GetID());
  moved->FinalDestination = static_cast<int16_t>(SectorNumber);
  moved->SetRoute(std::move(steps));
  return child;
}
