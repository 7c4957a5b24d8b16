#pragma once

#include <cstdint>

#include "base/LumoObject.h"
#include "runtime/Graphics.h"

class ContainerInfo;
class PsychicPlanItem;
class ThingInfo;
class UnitInfo;
class YBCommandGroup;
class YBCrewAssignment;
class YBSector;
class YBTask;

// The controller's knowledge record of one thing the logic made: the
// computer player reads the logic's record and never changes it. Records
// are never saved; the controller makes them again at every thing event.
//
// Info points at the logic's record, which the logic owns. The logic's
// DestroyThing export frees a record without any event, so a record of a
// thing destroyed that way would point at freed memory: the level must not
// destroy things through that export while computer players run.
class YBThing : public LumoObject {
 public:
  explicit YBThing(ThingInfo* info = nullptr) : Info(info) {}

  const char* GetClassName() const override { return "YBThing"; }

  virtual int32_t GetX() const;
  virtual int32_t GetY() const;
  // Hit points at 0 or below.
  virtual bool IsGone() const;

  // The thing's identifier (its Tid), 0 without a record.
  int32_t GetID() const;

  ThingInfo* Info = nullptr;
};

// A building or vehicle: a thing others can be inside.
class YBContainer : public YBThing {
 public:
  using YBThing::YBThing;
  const char* GetClassName() const override { return "YBContainer"; }

  // The logic's container record; null when the thing is none.
  ContainerInfo* GetContainerInfo() const;
  int32_t GetContainedCount() const;
  // The identifier of the n-th thing inside; 0 outside the range.
  int32_t GetContainedID(int32_t index) const;
  bool Contains(const YBThing* record) const;
};

class YBBuilding : public YBContainer {
 public:
  using YBContainer::YBContainer;
  const char* GetClassName() const override { return "YBBuilding"; }

  // The entrance: the position plus the exit offset.
  int32_t GetX() const override;
  int32_t GetY() const override;
  // A building is gone when its move is the trashed one (2).
  bool IsGone() const override;
  // The money that can be looted there; 0 when the thing is no building.
  int32_t GetMoney() const;
  // Whether looters can take its money: not from a bank, which is burgled
  // instead (its money goes to nobody), nor from a trashed building, which
  // lets nobody in, until it is mended whole again: while it is repaired
  // (and keeps the wreck's mark) the logic ends a loot of it at once.
  bool IsLootable() const;
};

class YBVehicle : public YBContainer {
 public:
  using YBContainer::YBContainer;
  const char* GetClassName() const override { return "YBVehicle"; }

  // The sector it stands in, kept by the sector's AddVehicle and
  // RemoveVehicle; null when none.
  YBSector* Sector = nullptr;
};

class YBUnit : public YBThing {
 public:
  using YBThing::YBThing;
  const char* GetClassName() const override { return "YBUnit"; }

  // Hit points at 0 or below, or the status bit that takes a unit out of
  // every list (bit 21).
  bool IsGone() const override;
  // The debug colour of a unit: magenta.
  virtual void GetColour(sRGB& colour) const;

  // The logic's unit record; null when the thing is none.
  UnitInfo* GetUnitInfo() const;
  // The task of the command group the unit is in, null when none.
  YBTask* GetTask() const;
  // The order the unit works on: the step at the top of its plan. Its
  // current step is only that plan's leaf (a waypoint of a long walk, the
  // walk up to the unit it is to hit), or none between two leaves. Null
  // for an empty plan.
  const PsychicPlanItem* GetPlannedOrder() const;

  YBCommandGroup* Group = nullptr;
  YBCrewAssignment* Assignment = nullptr;
  // The group whose order the unit was last given and still holds: set
  // when its group sends it the order, cleared when it leaves that group
  // or the group's order changes. Null for none.
  YBCommandGroup* OrderedBy = nullptr;
  // The unit's thing identifier, kept when it is given an order: a group
  // freed after the logic stopped lets go of units whose logic records are
  // gone.
  int32_t OrderedID = 0;
  // The unit's last choice in a self-defence between running off and
  // tackling the attackers, and the controller's call it took it up at (-1
  // before its first). Kept with the unit rather than by the task that made
  // it: the unit holds it whichever self-defence orders it next.
  struct StanceTaken {
    bool Flees = false;
    int32_t Since = -1;
  };
  StanceTaken Stance;
};

// Status bits of a thing's record that the computer player tests.
inline constexpr uint32_t kStatusCriminal = 1u << 8;
inline constexpr uint32_t kStatusArrested = 1u << 10;
inline constexpr uint32_t kStatusContained = 1u << 13;
inline constexpr uint32_t kStatusNoLongerCounts = 1u << 21;
// A building brought down by heavy damage, until its repair is done.
inline constexpr uint32_t kStatusWrecked = 1u << 29;
// A unit record's move value while the unit lies on the ground, and a
// building record's once the building is trashed.
inline constexpr int32_t kMoveLying = 18;
// A unit record's move value while the unit falls to the ground.
inline constexpr int32_t kMoveFalling = 15;
inline constexpr int32_t kMoveTrashed = 2;
// A building record's move value while a trashed building is repaired.
inline constexpr int32_t kMoveRepair = 3;
// The building type of a bank.
inline constexpr int32_t kBankBuildingType = 12;
// Unit types (a unit's Gfx) from this one on are no units of a crew.
inline constexpr int32_t kFirstNonCrewType = 15;

// Whether a unit is in custody: status bit 10 on any unit but an officer
// (types 5 and 6), on whom the same bit says it is busy bringing someone
// in.
bool IsInCustody(const ThingInfo* info);

// Whether a unit is down, knocked out: falling or lying (its move is one of
// those). A falling unit counts: it falls because it was knocked out, the
// logic has cleared its plan and drops any order it is given, and it lies
// until it has come round. Null, or a thing without a record, is not down.
bool IsKnockedDown(const YBThing* thing);
