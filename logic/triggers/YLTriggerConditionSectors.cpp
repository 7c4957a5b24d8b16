/*
 * Five level-script trigger conditions test where units are. The first holds when every listed
 * unit is inside one container building. The second holds when every listed live unit is in one
 * sector. The third holds when at least Count units of a team are spread across a sector list. The
 * fourth holds when a team's YLUnitHardCore units in one sector match a player value. The fifth
 * holds when enough units in listed sectors are in a fight move facing an opponent. Each class
 * follows the same protocol: ListProperties and SetProperty walk the base condition's lines first
 * and then their own, in the same order. Evaluate answers the condition against CLogic, and the
 * stream hooks save and restore the fields registered at the top.
 */
#include "logic/triggers/YLTriggerConditionSectors.h"

#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/RecordFields.h"
#include "logic/core/ThingInfo.h"
#include "logic/triggers/ConditionSupport.h"
#include "logic/triggers/tStrings.h"
#include "logic/world/MoveInfo.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLThing.h"
#include "logic/world/YLUnit.h"
#include "logic/world/YLUnitSupporter.h"

using namespace trigger_conditions;

namespace {

// Each condition class is registered by name with YLTriggerCondition as its parent. Its integer
// properties are streamed through the LUMO_GENERIC_FIELD lines below, and each pointer-typed one
// (id lists, sector lists, Bools) through a LoadX/SaveX pair written in this file.
LumoClassOf<YLTriggerConditionInBuilding> classOfInBuilding(kVersion_1_6_0_6, "YLTriggerConditionInBuilding",
                                                            "YLTriggerCondition");
LOGIC_FIELD_PROPERTY(YLTriggerConditionInBuilding, BuildingID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionInBuilding, Units, PropertyPointer, "tPointer");

LumoClassOf<YLTriggerConditionInSector> classOfInSector(kVersion_1_6_0_6, "YLTriggerConditionInSector",
                                                        "YLTriggerCondition");
LOGIC_FIELD_PROPERTY(YLTriggerConditionInSector, Sector, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionInSector, Units, PropertyPointer, "tPointer");

LumoClassOf<YLTriggerConditionTeamInSector> classOfTeamInSector(kVersion_1_6_0_6, "YLTriggerConditionTeamInSector",
                                                                "YLTriggerCondition");
LOGIC_FIELD_PROPERTY(YLTriggerConditionTeamInSector, Sector, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerConditionTeamInSector, Team, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionTeamInSector, Count, PropertyInteger, "tInteger");

LumoClassOf<YLTriggerConditionWholeTeamInSector> classOfWholeTeamInSector(kVersion_1_6_0_6,
                                                                          "YLTriggerConditionWholeTeamInSector",
                                                                          "YLTriggerCondition");
LOGIC_FIELD_PROPERTY(YLTriggerConditionWholeTeamInSector, Sector, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionWholeTeamInSector, Team, PropertyInteger, "tInteger");

LumoClassOf<YLTriggerConditionFighting> classOfFighting(kVersion_1_6_0_6, "YLTriggerConditionFighting",
                                                        "YLTriggerCondition");
LOGIC_FIELD_PROPERTY(YLTriggerConditionFighting, Sector, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerConditionFighting, Fightsize, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionFighting, Perceive, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerConditionFighting, Bools, PropertyPointer, "tPointer");

// Marker written ahead of the three flag bytes of the fighting condition; LoadBools looks for it
// before reading them.
constexpr const char* kBoolsTag = "xtra:";
// Owner number the sector conditions treat as police: such units never count as fighters, and as
// opponents they count only when Police is set.
constexpr int32_t kSectorsPoliceOwner = 3;

// The unit id list's lines and setter, behind `fixed` own lines.
int32_t SetUnitList(tIdList& list, int32_t position, int32_t fixed, const char* text) {
  return SetIdListProperty(list, position, fixed, text);
}

}  // namespace

// ---- In building ----

const char* YLTriggerConditionInBuilding::GetClassName() const { return "YLTriggerConditionInBuilding"; }

void YLTriggerConditionInBuilding::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerCondition::ListProperties(labels, values);
  AddLine(labels, values, "  building", BuildingID);
  AddListLines(labels, values, "  unit ids", "   %d", Units);
}

// The base consumes its own lines and returns the index relative to this class's lines, so 0 is
// the building id and 1 onward belongs to the unit list; the result is passed on shifted past
// those lines.
int32_t YLTriggerConditionInBuilding::SetProperty(int32_t index, const char* text) {
  const int32_t remaining = YLTriggerCondition::SetProperty(index, text);
  if (remaining == 0) {
    BuildingID = ParseInt(text);
  }
  return SetUnitList(Units, remaining, 1, text);
}

void YLTriggerConditionInBuilding::GetRecordString(char* buffer, size_t size) {
  WriteRecord(buffer, size, "in building");
}

// Fails at once when the id does not name a container thing; with an empty unit list it then
// holds.
bool YLTriggerConditionInBuilding::Evaluate(CLogic* logic) {
  YLThing* building = FindThing(logic, BuildingID);
  if (dynamic_cast<YLTContainerThing*>(building) == nullptr) {
    return false;
  }
  // Ids whose thing no longer exists are removed from Units for good and the index is not
  // advanced, so the next id slides into this slot. The first unit found outside the building ends
  // the test as false and leaves later ids unpruned.
  for (int32_t index = 0; index < Units.count;) {
    YLThing* unit = FindThing(logic, Units[index]);
    if (unit == nullptr) {
      Units.DeleteAt(index);
      continue;
    }
    // Compares the unit's container with the building pointer itself, so a unit inside any other
    // container fails.
    if (unit->GetContainer() != building) {
      return false;
    }
    ++index;
  }
  return true;
}

LUMO_GENERIC_FIELD(YLTriggerConditionInBuilding, BuildingID)

bool YLTriggerConditionInBuilding::LoadUnits(LumoStream* stream, const LumoProperty*) {
  return ReadIdList(stream, Units);
}

bool YLTriggerConditionInBuilding::SaveUnits(LumoStream* stream, const LumoProperty*) {
  return WriteIdList(stream, Units);
}

// ---- In sector ----

const char* YLTriggerConditionInSector::GetClassName() const { return "YLTriggerConditionInSector"; }

void YLTriggerConditionInSector::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerCondition::ListProperties(labels, values);
  AddLine(labels, values, "  sector", Sector);
  AddListLines(labels, values, "  unit ids", "   %d", Units);
}

int32_t YLTriggerConditionInSector::SetProperty(int32_t index, const char* text) {
  const int32_t remaining = YLTriggerCondition::SetProperty(index, text);
  if (remaining == 0) {
    Sector = ParseInt(text);
  }
  return SetUnitList(Units, remaining, 1, text);
}

void YLTriggerConditionInSector::GetRecordString(char* buffer, size_t size) { WriteRecord(buffer, size, "in sector"); }

bool YLTriggerConditionInSector::Evaluate(CLogic* logic) {
  // Missing and dead units are deleted from Units permanently, and only live units must stand in
  // Sector. A list whose units have all died is therefore emptied, and the condition then holds.
  for (int32_t index = 0; index < Units.count;) {
    YLThing* unit = FindThing(logic, Units[index]);
    if (unit == nullptr || !IsAlive(*unit)) {
      Units.DeleteAt(index);
      continue;
    }
    if (SectorOf(logic, *unit) != Sector) {
      return false;
    }
    ++index;
  }
  return true;
}

LUMO_GENERIC_FIELD(YLTriggerConditionInSector, Sector)

bool YLTriggerConditionInSector::LoadUnits(LumoStream* stream, const LumoProperty*) {
  return ReadIdList(stream, Units);
}

bool YLTriggerConditionInSector::SaveUnits(LumoStream* stream, const LumoProperty*) {
  return WriteIdList(stream, Units);
}

// ---- Team in sector ----

const char* YLTriggerConditionTeamInSector::GetClassName() const { return "YLTriggerConditionTeamInSector"; }

void YLTriggerConditionTeamInSector::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerCondition::ListProperties(labels, values);
  AddLine(labels, values, "  team", Team);
  AddListLines(labels, values, "  sector#", "   %d", Sector);
}

int32_t YLTriggerConditionTeamInSector::SetProperty(int32_t index, const char* text) {
  const int32_t remaining = YLTriggerCondition::SetProperty(index, text);
  if (remaining == 0) {
    Team = ParseInt(text);
  }
  return SetIdListProperty(Sector, remaining, 1, text);
}

void YLTriggerConditionTeamInSector::GetRecordString(char* buffer, size_t size) {
  WriteRecord(buffer, size, "team in sector");
}

// Only units are counted: the sectors list cars too.
bool YLTriggerConditionTeamInSector::Evaluate(CLogic* logic) {
  // Units are counted across all listed sectors together, so with Count 3, two matching units in
  // the first sector and one in the second satisfy it. An unknown sector reached before the count
  // is met makes the whole test false.
  int32_t counted = 0;
  tIdList ids;
  for (int32_t index = 0; index < Sector.count; ++index) {
    if (!IsKnownSector(logic, Sector[index])) {
      return false;
    }
    CollectSectorUnits(logic, Sector[index], ids);
    for (int32_t at = 0; at < ids.count; ++at) {
      const auto* unit = UnitOf(FindThing(logic, ids[at]));
      // The increment happens only for matching units, so with Count 0 or less the first unit of
      // Team found returns true, while no such unit at all still returns false.
      if (unit != nullptr && unit->GetOwner() == Team && ++counted >= Count) {
        return true;
      }
    }
  }
  return false;
}

bool YLTriggerConditionTeamInSector::LoadSector(LumoStream* stream, const LumoProperty*) {
  return LoadSectorList(stream, Sector);
}

bool YLTriggerConditionTeamInSector::SaveSector(LumoStream* stream, const LumoProperty*) {
  return SaveSectorList(stream, Sector);
}

LUMO_GENERIC_FIELD(YLTriggerConditionTeamInSector, Team)
LUMO_GENERIC_FIELD(YLTriggerConditionTeamInSector, Count)

// ---- Whole team in sector ----

const char* YLTriggerConditionWholeTeamInSector::GetClassName() const {
  return "YLTriggerConditionWholeTeamInSector";
}

void YLTriggerConditionWholeTeamInSector::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerCondition::ListProperties(labels, values);
  AddLine(labels, values, "  team", Team);
  AddLine(labels, values, "  sector", Sector);
}

// Team is the first own line and Sector the second; the result is the index shifted by these two,
// e.g. remaining 1 sets Sector and returns -1.
int32_t YLTriggerConditionWholeTeamInSector::SetProperty(int32_t index, const char* text) {
  const int32_t remaining = YLTriggerCondition::SetProperty(index, text);
  if (remaining == 0) {
    Team = ParseInt(text);
  } else if (remaining == 1) {
    Sector = ParseInt(text);
  }
  return remaining - 2;
}

void YLTriggerConditionWholeTeamInSector::GetRecordString(char* buffer, size_t size) {
  WriteRecord(buffer, size, "whole team in sector");
}

bool YLTriggerConditionWholeTeamInSector::Evaluate(CLogic* logic) {
  const CPlayer* player = logic != nullptr ? logic->GetPlayer(Team) : nullptr;
  if (player == nullptr || !IsKnownSector(logic, Sector)) {
    return false;
  }
  tIdList ids;
  CollectSectorUnits(logic, Sector, ids);
  int32_t fans = 0;
  for (int32_t at = 0; at < ids.count; ++at) {
    // Only things of type YLUnitHardCore owned by Team are counted; other unit kinds of that team
    // standing in the sector are ignored.
    const auto* fan = dynamic_cast<const YLUnitHardCore*>(FindThing(logic, ids[at]));
    fans += fan != nullptr && fan->GetOwner() == Team ? 1 : 0;
  }
  // Holds only when the count equals the player's ParamSelectable value exactly; fewer or more
  // both fail.
  return fans == player->GetParam(ParamSelectable);
}

LUMO_GENERIC_FIELD(YLTriggerConditionWholeTeamInSector, Sector)
LUMO_GENERIC_FIELD(YLTriggerConditionWholeTeamInSector, Team)

// ---- Fighting ----

const char* YLTriggerConditionFighting::GetClassName() const { return "YLTriggerConditionFighting"; }

void YLTriggerConditionFighting::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerCondition::ListProperties(labels, values);
  AddLine(labels, values, "  fightsize", Fightsize);
  AddListLines(labels, values, "  #sector", "   %d", Sector);
  AddLine(labels, values, "  police", Police ? 1 : 0);
  AddLine(labels, values, "  innocents", Innocents ? 1 : 0);
}

int32_t YLTriggerConditionFighting::SetProperty(int32_t index, const char* text) {
  const int32_t remaining = YLTriggerCondition::SetProperty(index, text);
  // Own lines: fightsize, the sector count, the sectors, police, innocents.
  const int32_t sectors = Sector.count;
  // Example with two sectors: remaining 0 is fightsize, 1 the sector count, 2 and 3 the sectors, 4
  // police and 5 innocents; any other index returns remaining - 6. The count is read before the
  // list is touched, so a new count changes positions only for later calls.
  if (remaining == 0) {
    Fightsize = ParseInt(text);
  } else if (remaining >= 1 && remaining <= 1 + sectors) {
    return SetIdListProperty(Sector, remaining - 1, 0, text) - 3;
  } else if (remaining == 2 + sectors) {
    Police = ParseBool(text);
  } else if (remaining == 3 + sectors) {
    Innocents = ParseBool(text);
  }
  return remaining - 4 - sectors;
}

void YLTriggerConditionFighting::GetRecordString(char* buffer, size_t size) {
  WriteRecord(buffer, size, "fighting...");
}

bool YLTriggerConditionFighting::Evaluate(CLogic* logic) {
  int32_t fighters = 0;
  tIdList ids;
  for (int32_t index = 0; index < Sector.count; ++index) {
    CollectSectorUnits(logic, Sector[index], ids);
    for (int32_t at = 0; at < ids.count; ++at) {
      const auto* unit = UnitOf(FindThing(logic, ids[at]));
      // Things without a UnitOf result and police-owned units are never taken as attackers here.
      if (unit == nullptr || unit->GetOwner() == kSectorsPoliceOwner) {
        continue;
      }
      const int32_t move = unit->Info->MoveNumber;
      bool fighting = false;
      // A unit counts as fighting only when its current move number equals one of kFightMoves.
      for (const int32_t fightMove : kFightMoves) {
        fighting = fighting || move == fightMove;
      }
      if (!fighting) {
        continue;
      }
      // Only the low three bits of the orientation select one of eight directions, e.g. Ori 10
      // uses entry 2. The opponent is whatever unit stands on the adjacent cell in that direction.
      const int32_t facing = unit->Info->Ori & 7;
      const auto* opponent = UnitOf(
          logic->GetThingAt(unit->Info->X + kDirectionX[facing], unit->Info->Y + kDirectionY[facing]));
      if (opponent == nullptr) {
        continue;
      }
      const int32_t own = unit->GetOwner();
      const int32_t other = opponent->GetOwner();
      bool counts = false;
      // Owner 0 is counted only with Innocents, and the same owner only with SameSide. Another
      // owner always counts, except police, who count only when Police is set. Each qualifying
      // attacker adds one, and reaching Fightsize ends the search as true.
      if (other == 0) {
        counts = Innocents;
      } else if (other != own) {
        counts = other != kSectorsPoliceOwner || Police;
      } else {
        counts = SameSide;
      }
      if (counts && ++fighters >= Fightsize) {
        return true;
      }
    }
  }
  return false;
}

bool YLTriggerConditionFighting::LoadSector(LumoStream* stream, const LumoProperty*) {
  return LoadSectorList(stream, Sector);
}

bool YLTriggerConditionFighting::SaveSector(LumoStream* stream, const LumoProperty*) {
  return SaveSectorList(stream, Sector);
}

LUMO_GENERIC_FIELD(YLTriggerConditionFighting, Fightsize)
LUMO_GENERIC_FIELD(YLTriggerConditionFighting, Perceive)

bool YLTriggerConditionFighting::LoadBools(LumoStream* stream, const LumoProperty*) {
  // A stream without the marker is accepted and leaves Police, SameSide and Innocents as they
  // were. With the marker, all three bytes must read, or the load fails before any flag changes.
  if (!ReadMarker(stream, kBoolsTag)) {
    return true;
  }
  uint8_t flags[3] = {};
  for (uint8_t& flag : flags) {
    if (!stream->ReadByte(flag)) {
      return false;
    }
  }
  Police = flags[0] != 0;
  SameSide = flags[1] != 0;
  Innocents = flags[2] != 0;
  return true;
}

bool YLTriggerConditionFighting::SaveBools(LumoStream* stream, const LumoProperty*) {
  // Byte order Police, SameSide, Innocents must match LoadBools; the && chain stops at the first
  // failed write.
  return WriteMarker(stream, kBoolsTag) && stream->WriteByte(Police ? 1 : 0) && stream->WriteByte(SameSide ? 1 : 0) &&
         stream->WriteByte(Innocents ? 1 : 0);
}
