/*
 * Keeps the unit records of one crew and the sectors it stands in and heads for. AddUnit,
 * RemoveUnit, SetUnits and DoDeactivate keep each listed unit's Assignment pointer in step with
 * the list. The crew and task are held by reference. Update is the per-pass walk: it drops gone
 * and arrested units, sets Sector from the units' average place through ReckonSector, lets strays
 * go, and sets DestinationSector from the average aim of their current moves. Places and sectors
 * come from the current YBMasterMind; without one, Update keeps no sectors and drops no strays.
 */
#include "bot/YBCrewAssignment.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/PsychicPlanItem.h"

namespace {

LumoClassOf<YBCrewAssignment> classOfYBCrewAssignment(kVersion_1_6_0_6, "YBCrewAssignment", "LumoObjects");

// How Update reads a move's target: Point from the plan item's two parameters, Thing from the
// place of the thing named by the first parameter, Here from the running sums of the units'
// places, and None adds nothing.
enum class MoveAim { None, Point, Thing, Here };

// The police's player, whose officers the arrest bit marks as busy.
constexpr int32_t kCrewPolicePlayer = 3;

// What a unit's current move aims at, by the move's kind.
MoveAim AimOf(int32_t kind) {
  switch (kind) {
    case 5: case 22: case 27: case 50: case 54:
      return MoveAim::Point;
    case 18: case 26:
      return MoveAim::Here;
    case 28: case 48: case 49: case 52: case 53: case 55: case 56:
      return MoveAim::Thing;
    default:
      break;
  }
  // The ranges skip 18 and 22, which the switch already sends to Here and Point; every other kind,
  // negatives included, gives None.
  if ((kind >= 7 && kind <= 17) || (kind >= 19 && kind <= 21) || (kind >= 23 && kind <= 25)) {
    return MoveAim::Thing;
  }
  return MoveAim::None;
}

}  // namespace

// Only pointers that still name this assignment are cleared. A listed unit that TakeUnits or
// YBMasterMind::AddUnit moved elsewhere keeps its new assignment.
void YBCrewAssignment::DoDeactivate() {
  for (int32_t index = 0; index < count; ++index) {
    YBUnit* unit = GetUnit(index);
    if (unit != nullptr && unit->Assignment == this) {
      unit->Assignment = nullptr;
    }
  }
  LumoObjects::DoDeactivate();
}

// SetCrew(nullptr) destroys a crew that no situation holds, so freeing the assignment frees the
// crew it made. The objective is only forgotten.
void YBCrewAssignment::OnFree() {
  Clear();
  SetTask(nullptr);
  SetCrew(nullptr);
  Objective = nullptr;
}

// Clearing the fields keeps a later SetCrew or SetTask from dropping a reference to an object that
// is already gone.
void YBCrewAssignment::DoAbortReferenceTo(LumoObject* other) {
  if (other == Crew) {
    Crew = nullptr;
  }
  if (other == Task) {
    Task = nullptr;
  }
  LumoObjects::DoAbortReferenceTo(other);
}

void YBCrewAssignment::SetCrew(YBCrew* crew) {
  if (crew == Crew) {
    return;
  }
  // Crew is switched before the old crew may be destroyed, so Crew never names a freed crew.
  YBCrew* old = Crew;
  Crew = crew;
  if (old != nullptr) {
    RemoveReference(old);
    if (old->Situation == nullptr) {
      DestroyObject(old);
    }
  }
  AddReference(crew);
}

void YBCrewAssignment::SetTask(YBTask* task) {
  if (task == Task) {
    return;
  }
  RemoveReference(Task);
  Task = task;
  AddReference(task);
}

int32_t YBCrewAssignment::GetPlayer() const { return Crew != nullptr ? Crew->Player : 0; }
int32_t YBCrewAssignment::GetCrewID() const { return Crew != nullptr ? static_cast<int32_t>(Crew->ID) : -1; }

// IndexOf takes a non-const pointer; the list is only searched.
bool YBCrewAssignment::HasUnit(const YBUnit* unit) const {
  return IndexOf(const_cast<YBUnit*>(unit)) >= 0;
}

// Neither checks for duplicates nor takes the unit out of its previous assignment.
// YBMasterMind::AddUnit and AddAssigment remove it there first.
void YBCrewAssignment::AddUnit(YBUnit* unit) {
  if (unit == nullptr) {
    return;
  }
  Append(unit);
  unit->Assignment = this;
}

void YBCrewAssignment::Drop(YBUnit* unit) {
  // Walks backwards so that DeleteAt shifts only entries already checked, and every duplicate
  // goes.
  for (int32_t index = count - 1; index >= 0; --index) {
    if (GetUnit(index) == unit) {
      DeleteAt(index);
    }
  }
}

void YBCrewAssignment::RemoveUnit(YBUnit* unit) {
  // A unit whose pointer names another assignment stays listed here. That happens to the units of
  // an assignment after TakeUnits.
  if (unit == nullptr || unit->Assignment != this) {
    return;
  }
  Drop(unit);
  unit->Assignment = nullptr;
}

void YBCrewAssignment::TakeUnits(YBCrewAssignment* other) {
  if (other == nullptr || other == this) {
    return;
  }
  // The other assignment keeps its entries, but each unit's Assignment now names this one.
  for (int32_t index = 0; index < other->count; ++index) {
    AddUnit(other->GetUnit(index));
  }
}

void YBCrewAssignment::SetUnits(const YBIdentifierList* list) {
  // Empties from the back and clears each back-pointer that still names this assignment. This is
  // the same rule as DoDeactivate.
  while (count > 0) {
    YBUnit* unit = GetUnit(count - 1);
    DeleteAt(count - 1);
    if (unit != nullptr && unit->Assignment == this) {
      unit->Assignment = nullptr;
    }
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (list != nullptr && controller != nullptr) {
    for (int32_t id : list->Values) {
      // Identifiers that name no unit give null, which AddUnit ignores.
      AddUnit(controller->GetUnit(id));
    }
  }
  if (Crew != nullptr) {
    // The crew is refreshed only after the whole list is in place.
    Crew->UpdateFrom(this);
  }
}

const YBSector* YBCrewAssignment::ReckonSector() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || count == 0) {
    return nullptr;
  }
  // The sums are 64-bit so that many large coordinates cannot overflow. The average truncates:
  // units at (10,4) and (13,5) give sums 23 and 9, and an average of (11,4).
  int64_t sumX = 0;
  int64_t sumY = 0;
  for (int32_t index = 0; index < count; ++index) {
    const auto [x, y] = controller->GetPlace(GetUnit(index));
    sumX += x;
    sumY += y;
  }
  return controller->GetSectorNearestCentre(static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count));
}

bool YBCrewAssignment::Update() {
  return BotGuard("(BOT) Unhandled exception in YBCrewAssignment::Update()\n", [&] {
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t destinationX = 0;
    int64_t destinationY = 0;
    int32_t counted = 0;
    int32_t destinations = 0;
    // index advances only for a kept unit, because RemoveUnit shifts the next unit into the
    // current slot.
    for (int32_t index = 0; index < count;) {
      YBUnit* unit = GetUnit(index);
      // The same status bit marks an officer busy with an arrest: it stays
      // in its crew, which it serves by bringing someone in.
      const bool arrested = (unit->Info->Status & kStatusArrested) != 0 && unit->Info->Owner != kCrewPolicePlayer;
      if (unit->IsGone() || arrested) {
        RemoveUnit(unit);
        continue;
      }
      ++index;
      // Without a controller the unit's own coordinates are used, and a contained unit is not
      // moved to its container's place.
      const auto [x, y] = controller != nullptr ? controller->GetPlace(unit) : std::pair{unit->GetX(), unit->GetY()};
      sumX += x;
      sumY += y;
      ++counted;
      const PsychicPlanItem* move = GetCurrMove(unit->GetID());
      if (move == nullptr) {
        continue;
      }
      switch (AimOf(move->Action)) {
        case MoveAim::Point:
          destinationX += move->Param1;
          destinationY += move->Param2;
          ++destinations;
          break;
        case MoveAim::Thing:
          if (const YBThing* target = controller != nullptr ? controller->GetThing(move->Param1) : nullptr) {
            destinationX += target->GetX();
            destinationY += target->GetY();
          } else {
            DebugPrint("YBCrewAssignment::Update found a plan of type %d with no Thing in Param1=%d\n", move->Action,
                       move->Param1);
          }
          break;
        case MoveAim::Here:
          destinationX += sumX;
          destinationY += sumY;
          break;
        case MoveAim::None:
          break;
      }
    }
    // With no units left, Sector keeps its last value.
    if (counted > 0 && controller != nullptr) {
      if (const YBSector* nearest = ReckonSector()) {
        Sector = static_cast<int16_t>(nearest->GetID());
      }
      // Only a crew that is free to split loses strays: one with no objective, whose task is
      // missing or allows splitting.
      if (Objective == nullptr && (Task == nullptr || Task->AllowsSplitting())) {
        // Integer division: 1 unit gives 50 - 35 = 15, 5 units give 50 - 7 = 43, and 36 or more
        // give the full 50. Larger crews tolerate more spread.
        const int32_t limit = kStrayDistance - kStrayShrink / counted;
        for (int32_t index = 0; index < count;) {
          YBUnit* unit = GetUnit(index);
          const auto [x, y] = controller->GetPlace(unit);
          const YBSector* sector = controller->GetSectorAt(x, y);
          // A lone unit does not stray from itself: the sector whose centre
          // lies nearest to it can be another than the one it stands in,
          // and dropped, it would be dropped again from every crew of its
          // own, left without a task for good.
          if (sector == nullptr || (counted > 1 && sector->GetID() != Sector &&
                                    controller->GetSectorDistance(sector->GetID(), Sector) > limit)) {
            RemoveUnit(unit);
            continue;
          }
          ++index;
        }
      }
    }
    // Without any move that gave a destination, the crew is taken to head where it stands.
    DestinationSector = Sector;
    if (destinations > 0 && controller != nullptr) {
      const YBSector* nearest = controller->GetSectorNearestCentre(static_cast<int32_t>(destinationX / destinations),
                                                                   static_cast<int32_t>(destinationY / destinations));
      if (nearest != nullptr) {
        DestinationSector = static_cast<int16_t>(nearest->GetID());
      }
    }
    return true;
  });
}
