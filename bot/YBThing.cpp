/*
 * Reads positions, identifiers and states out of the logic's thing records for the computer
 * player. When a record is missing, each reader answers a neutral value: 0, null or gone.
 * Container and building readers cast the record only after checking its kind, and buildings place
 * themselves at their entrance. Two free tests tell whether a thing is knocked down and whether a
 * unit is in custody.
 */
#include "bot/YBThing.h"

#include "bot/YBCommandGroup.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"
#include "logic/world/PsychicPlanItem.h"

int32_t YBThing::GetX() const { return Info != nullptr ? Info->X : 0; }
int32_t YBThing::GetY() const { return Info != nullptr ? Info->Y : 0; }
bool YBThing::IsGone() const { return Info == nullptr || Info->Hp <= 0.0f; }
int32_t YBThing::GetID() const { return Info != nullptr ? Info->Tid : 0; }

ContainerInfo* YBContainer::GetContainerInfo() const {
  return Info != nullptr && Info->IsContainer() ? static_cast<ContainerInfo*>(Info) : nullptr;
}

int32_t YBContainer::GetContainedCount() const {
  const ContainerInfo* container = GetContainerInfo();
  return container != nullptr ? container->GetContainedCount() : 0;
}

int32_t YBContainer::GetContainedID(int32_t index) const {
  if (index < 0 || index >= GetContainedCount()) {
    return 0;
  }
  // The index is within a count above 0, and the count is above 0 only when the container record
  // exists, so this dereference needs no null check.
  return GetContainerInfo()->GetContainedID(index);
}

bool YBContainer::Contains(const YBThing* record) const {
  if (record == nullptr) {
    return false;
  }
  const int32_t id = record->GetID();
  const int32_t count = GetContainedCount();
  for (int32_t index = 0; index < count; ++index) {
    if (GetContainedID(index) == id) {
      return true;
    }
  }
  return false;
}

int32_t YBBuilding::GetX() const {
  const ContainerInfo* container = GetContainerInfo();
  // A container at (100, 40) with exit offset (3, -2) gives the entrance (103, 38). Without a
  // container record, the plain position is used.
  return container != nullptr ? container->X + container->ExitX : YBThing::GetX();
}

int32_t YBBuilding::GetY() const {
  const ContainerInfo* container = GetContainerInfo();
  return container != nullptr ? container->Y + container->ExitY : YBThing::GetY();
}

bool YBBuilding::IsGone() const { return Info == nullptr || Info->MoveNumber == kMoveTrashed; }

bool YBUnit::IsGone() const {
  // The base test answers gone when Info is null, so the status is read only from an existing
  // record.
  return YBThing::IsGone() || (Info->Status & kStatusNoLongerCounts) != 0;
}

void YBUnit::GetColour(sRGB& colour) const {
  colour.Red = 255;
  colour.Green = 0;
  colour.Blue = 255;
}

UnitInfo* YBUnit::GetUnitInfo() const { return Info != nullptr ? Info->AsUnitInfo() : nullptr; }

YBTask* YBUnit::GetTask() const { return Group != nullptr ? Group->Task : nullptr; }

const PsychicPlanItem* YBUnit::GetPlannedOrder() const {
  // The step found here is climbed until its parent is the plan's root. For a chain waypoint,
  // walk, attack, root, the loop stops at attack. A step without a parent is the root itself and
  // gives null.
  const PsychicPlanItem* step = DebugGetPlan(DebugGetThing(GetID()));
  if (step == nullptr || step->parent == nullptr) {
    return nullptr;
  }
  while (step->parent->parent != nullptr) {
    step = step->parent;
  }
  return step;
}

int32_t YBBuilding::GetMoney() const {
  return Info != nullptr && Info->IsBuilding() ? static_cast<const BuildingInfo*>(Info)->Money : 0;
}

bool YBBuilding::IsLootable() const {
  return Info != nullptr && Info->BuildingType != kBankBuildingType && !IsGone() && Info->MoveNumber != kMoveRepair &&
         (Info->Status & kStatusWrecked) == 0;
}

bool IsKnockedDown(const YBThing* thing) {
  return thing != nullptr && thing->Info != nullptr &&
         (thing->Info->MoveNumber == kMoveFalling || thing->Info->MoveNumber == kMoveLying);
}

bool IsInCustody(const ThingInfo* info) {
  return info != nullptr && (info->Status & kStatusArrested) != 0 && info->Gfx != UnitType::kPolice &&
         info->Gfx != UnitType::kRiot;
}
