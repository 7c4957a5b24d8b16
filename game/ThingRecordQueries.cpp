#include "game/ThingRecordQueries.h"

#include <cstring>
#include <set>

#include "game/YGThingResource.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/UnitInfo.h"

const char kNoResourceName[] = "No Resource, no name";

int32_t VehicleKind(const ThingInfo& info) {
  return static_cast<int32_t>((info.Status >> kStatusVehicleTypeShift) & 15u);
}

int32_t ReportedBuildingType(const ThingInfo& info) {
  switch (info.BuildingType) {
    case 0:
      return info.AsShackInfo() != nullptr ? kShackBuildingType : 0;
    case 10:
    case 11:
    case 14:
      return 0;
    default:
      return info.BuildingType;
  }
}

bool IsSpecialBuildingType(const ThingInfo& info) { return info.BuildingType == 10 || info.BuildingType == 11; }

bool IsGangType(int32_t gfx) {
  switch (gfx) {
    case 1:
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
      return true;
    default:
      return false;
  }
}

const char* ResourceShortName(const YGThingResource* resource) {
  if (resource == nullptr || resource->Name == nullptr) {
    return kNoResourceName;
  }
  return resource->Name;
}

const char* ThingDisplayName(ThingInfo& info, const YGThingResource* resource) {
  if (info.IsLeader()) {
    const auto& leader = static_cast<const LeaderInfo&>(info);
    if (leader.LeaderName != nullptr) {
      return leader.LeaderName;
    }
  } else if (info.BuildingType == 3 && std::strcmp(info.GetClassName(), "PubInfo") == 0) {
    // Only a pub's record holds a name; any other record of type 3 is named
    // by its look instead of being read as a pub.
    const auto& pub = static_cast<const PubInfo&>(info);
    if (pub.Name != nullptr) {
      return pub.Name;
    }
  }
  return ResourceShortName(resource);
}

const char* BuildingConditionWord(const ThingInfo& info) {
  // The wreck's mark stays while the building is mended (its fourth state).
  constexpr int32_t kStateRepair = 3;
  if (!info.IsBuilding() || (info.Status & StatusWrecked) == 0) {
    return nullptr;
  }
  return info.MoveNumber == kStateRepair ? "UNDER REPAIR" : "WRECKED";
}

const char* HotelLootWord(const ThingInfo& info) {
  constexpr int32_t kHotelType = 7;
  if (!info.IsBuilding() || info.BuildingType != kHotelType || static_cast<const BuildingInfo&>(info).Money < 1) {
    return nullptr;
  }
  return "ONLY SUITS LOOT";
}

const char* StreetThingConditionWord(const ThingInfo& info, int32_t lastMoveId) {
  constexpr int32_t kBrokenMove = 1;
  if (info.IsUnit() || info.IsVehicle() || ReportedBuildingType(info) != 0 ||
      IsSpecialBuildingType(info) || lastMoveId != kBrokenMove) {
    return nullptr;
  }
  return "BROKEN";
}

int32_t LeaderGroupID(ThingInfo& info, const std::function<ThingInfo*(int32_t)>& recordOf) {
  if (!info.IsUnit()) {
    return 0;
  }
  ThingInfo* current = &info;
  // The units passed, so a chain of Leader ids that returns to one of them
  // ends instead of climbing for ever (only membership is asked).
  std::set<const ThingInfo*> passed;
  while (!current->IsLeader()) {
    if (!passed.insert(current).second) {
      return 0;
    }
    UnitInfo* unit = current->AsUnitInfo();
    ThingInfo* next = recordOf ? recordOf(unit->Leader) : nullptr;
    if (next == nullptr || !next->IsUnit()) {
      return 0;
    }
    current = next;
  }
  return static_cast<const LeaderInfo*>(current)->GroupID;
}

bool HasNonQarvName(std::span<const char* const> names) {
  for (const char* name : names) {
    if (std::strncmp(name != nullptr ? name : kNoResourceName, "Qarv", 4) != 0) {
      return true;
    }
  }
  return false;
}
