#pragma once

#include <cstdint>
#include <functional>
#include <span>

class ThingInfo;
class YGThingResource;

// Questions about a thing that its record (and its look) answer alone. The
// records belong to the logic library: leader, building and vehicle fields
// are reached through its virtual queries and a static cast.

// The text of a thing without a look.
extern const char kNoResourceName[];

// The vehicle kind: bits 24-27 of the status.
int32_t VehicleKind(const ThingInfo& info);
// The weapon shack's building type: the logic keeps the shack a plain
// container of type 0, so its record's class tells it.
constexpr int32_t kShackBuildingType = 15;
// The building type with 0, 10, 11 and 14 (things that are no proper
// buildings) reported as 0, and a shack's as kShackBuildingType.
int32_t ReportedBuildingType(const ThingInfo& info);
// Building type 10 or 11.
bool IsSpecialBuildingType(const ThingInfo& info);
// Gfx 1, 2, 7, 8, 9, 10 and 12: the unit types that join a gang.
bool IsGangType(int32_t gfx);
// The look's name, or kNoResourceName.
const char* ResourceShortName(const YGThingResource* resource);
// A leader's name; a pub's name for building type 3; else the look's name.
// A null leader or pub name gives the look's name as well.
const char* ThingDisplayName(ThingInfo& info, const YGThingResource* resource);
// What a building's record says of its state where no order of a looter
// can be carried out any more: "WRECKED" for one brought down (looted, or
// kicked in), "UNDER REPAIR" while it is mended; null for any other thing.
const char* BuildingConditionWord(const ThingInfo& info);
// What a hotel's record says while it holds money: the gang's loot is never
// aimed at a hotel, only a suit's, so "ONLY SUITS LOOT"; null for any other
// thing, and for a hotel with nothing to take.
const char* HotelLootWord(const ThingInfo& info);
// What a piece of street furniture (a lamp, a crate: no unit or vehicle, a
// record of building type 0) says once it shows its broken move (lastMoveId 1): "BROKEN",
// for it takes no more blows nor bricks; null for any other thing.
const char* StreetThingConditionWord(const ThingInfo& info, int32_t lastMoveId);
// The group of a unit's leader: climbs from unit to leader through the
// records that recordOf gives for Leader ids (null for none). 0 for a thing
// that is no unit, a missing or non-unit link, and a chain that comes back
// to a unit it passed (which would otherwise climb for ever).
int32_t LeaderGroupID(ThingInfo& info, const std::function<ThingInfo*(int32_t)>& recordOf);
// True as soon as one name does not begin with "Qarv" (case-sensitive);
// false when all do or there are none.
bool HasNonQarvName(std::span<const char* const> names);
