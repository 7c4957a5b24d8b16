/*
 * Trigger actions that create units. The plain spawn puts a list of unit types into one building
 * drawn from candidate ids. The fixed-id spawn creates them in a drawn building or at a map place,
 * and can also arm them, command them and report them to an objective. Each class has one Lines
 * method that both lists its editor properties and applies an edited one: ListProperties runs it
 * over the label and value lists, SetProperty over the index the base action leaves and the new
 * text, and Remainder answers what is left.
 */
#include "logic/triggers/YLTriggerActionSpawn.h"

#include <cstdio>

#include "base/DebugFormat.h"
#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitTypes.h"
#include "logic/triggers/ActionPropertyLines.h"
#include "logic/triggers/SpawnActionSupport.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLUnit.h"

namespace {

LumoClassOf<YLTriggerActionSpawn> classOfYLTriggerActionSpawn(kVersion_1_6_0_6, "YLTriggerActionSpawn",
                                                              "YLTriggerAction");
LOGIC_FIELD_PROPERTY(YLTriggerActionSpawn, BuildingIDs, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerActionSpawn, Team, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionSpawn, Units, PropertyPointer, "tPointer");

LumoClassOf<YLTriggerActionFixedIDSpawn> classOfYLTriggerActionFixedIDSpawn(kVersion_1_6_0_6,
                                                                            "YLTriggerActionFixedIDSpawn",
                                                                            "YLTriggerAction");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, InBuilding, PropertyBool, "tBool");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, Places, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, Units, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, Team, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, ObjectiveID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, Command, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTriggerActionFixedIDSpawn, WeaponLvl, PropertyPointer, "tPointer");

constexpr const char* kBuildingIDsTag = "ids:";
constexpr const char* kCommandTag = "comm:";
constexpr const char* kWeaponTag = "wpn:";

// Copies the fixed label into the buffer, cut to size; a null buffer or a size of 0 writes
// nothing.
void SpawnWriteRecord(char* buffer, size_t size, const char* text) {
  if (buffer != nullptr && size > 0) {
    std::snprintf(buffer, size, "%s", text);
  }
}

// The place 0, 0 of a fixed-id spawn outside buildings.
void ResetPlace(tIdList& places) {
  places.Clear();
  // Lines and Execute read entries 0 and 1 of this list as x and y.
  places.SetCount(2);
}

}  // namespace

// ---- Spawn ----

const char* YLTriggerActionSpawn::GetClassName() const { return "YLTriggerActionSpawn"; }

void YLTriggerActionSpawn::Lines(ActionPropertyLines& lines) {
  // These lines run in this order both for listing and for setting, so the editor positions follow
  // it.
  lines.IdList("  #buildings", "   ID%d", BuildingIDs);
  lines.Int("  team", Team);
  lines.IdList("  unit types", "   %d", Units);
}

void YLTriggerActionSpawn::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerAction::ListProperties(labels, values);
  ActionPropertyLines lines(labels, values);
  Lines(lines);
}

int32_t YLTriggerActionSpawn::SetProperty(int32_t index, const char* text) {
  // The base action takes its own positions first; its answer is the index left for these lines.
  ActionPropertyLines lines(YLTriggerAction::SetProperty(index, text), text);
  Lines(lines);
  return lines.Remainder();
}

void YLTriggerActionSpawn::GetRecordString(char* buffer, size_t size) { SpawnWriteRecord(buffer, size, "spawn"); }

void YLTriggerActionSpawn::Execute(CLogic* logic, YLCustomTrigger*) {
  // With no candidate buildings, nothing is spawned.
  if (logic == nullptr || BuildingIDs.count == 0) {
    return;
  }
  // One building is drawn for the whole list; if none qualifies for Team, no unit is made.
  YLTContainerThing* building = ChooseEligibleBuilding(*logic, BuildingIDs, Team);
  if (building == nullptr) {
    return;
  }
  for (int32_t index = 0; index < Units.count; ++index) {
    // Leaders go through SpawnLeaderInBuilding and every other type through CreateUnit, all into
    // the same building.
    if (Units[index] == UnitType::kLeader) {
      logic->SpawnLeaderInBuilding(nullptr, Team, building);
    } else {
      logic->CreateUnit(Units[index], Team, building);
    }
  }
}

bool YLTriggerActionSpawn::LoadBuildingIDs(LumoStream* stream, const LumoProperty*) {
  // With the "ids:" marker the whole list follows; without it, the stream holds one integer, which
  // is loaded as a one-item list.
  if (ReadMarker(stream, kBuildingIDsTag)) {
    return ReadIdList(stream, BuildingIDs);
  }
  int32_t id = 0;
  // A failed read or a failed resize fails the load.
  if (!stream->ReadInteger(id) || !BuildingIDs.SetCount(1)) {
    return false;
  }
  BuildingIDs[0] = id;
  return true;
}

bool YLTriggerActionSpawn::SaveBuildingIDs(LumoStream* stream, const LumoProperty*) {
  // Saves always write the marked form.
  return WriteMarker(stream, kBuildingIDsTag) && WriteIdList(stream, BuildingIDs);
}

bool YLTriggerActionSpawn::LoadUnits(LumoStream* stream, const LumoProperty*) { return ReadIdList(stream, Units); }
bool YLTriggerActionSpawn::SaveUnits(LumoStream* stream, const LumoProperty*) { return WriteIdList(stream, Units); }

LUMO_GENERIC_FIELD(YLTriggerActionSpawn, Team)

// ---- Fixed-id spawn ----

YLTriggerActionFixedIDSpawn::YLTriggerActionFixedIDSpawn() { ResetPlace(Places); }

const char* YLTriggerActionFixedIDSpawn::GetClassName() const { return "YLTriggerActionFixedIDSpawn"; }

// Places holds building ids while InBuilding is set and x, y otherwise; switching the flag in the
// editor empties the list or resets it to 0, 0, so old entries are not carried into the other
// meaning.
void YLTriggerActionFixedIDSpawn::Lines(ActionPropertyLines& lines) {
  const bool wasInBuilding = InBuilding;
  // Only an actual change of the flag touches Places; setting it to its current value keeps the
  // list.
  if (lines.Bool("  in building", InBuilding) && InBuilding != wasInBuilding) {
    if (InBuilding) {
      Places.Clear();
    } else {
      ResetPlace(Places);
    }
  }
  // The flag just read decides which lines follow, so the editor positions after it shift with the
  // mode.
  if (InBuilding) {
    lines.IdList("  build#", "   b[%d]", Places);
  } else {
    lines.ListEntry("  x", Places, 0);
    lines.ListEntry("  y", Places, 1);
  }
  lines.IdList("  unit#", "   type[%d]", Units);
  lines.Int("  team", Team);
  lines.Int("  objectveid", ObjectiveID);
  lines.Int("  weapongr", WeaponLvl);
  // The command's own lines come last.
  Command.Lines(lines);
}

void YLTriggerActionFixedIDSpawn::ListProperties(tStrings& labels, tStrings& values) {
  YLTriggerAction::ListProperties(labels, values);
  ActionPropertyLines lines(labels, values);
  Lines(lines);
}

int32_t YLTriggerActionFixedIDSpawn::SetProperty(int32_t index, const char* text) {
  ActionPropertyLines lines(YLTriggerAction::SetProperty(index, text), text);
  Lines(lines);
  return lines.Remainder();
}

void YLTriggerActionFixedIDSpawn::GetRecordString(char* buffer, size_t size) {
  SpawnWriteRecord(buffer, size, "spawn with fixed ids");
}

void YLTriggerActionFixedIDSpawn::Execute(CLogic* logic, YLCustomTrigger*) {
  if (logic == nullptr) {
    return;
  }
  YLTContainerThing* building = nullptr;
  // In a building, Places serves as the candidate ids; if none is eligible for Team, the action
  // ends.
  if (InBuilding) {
    building = ChooseEligibleBuilding(*logic, Places, Team);
    if (building == nullptr) {
      return;
    }
  } else if (Places.count < 2) {
    // A stored place may lack its y (or both): there is nowhere to put the
    // units, and reading past the list would be a fault.
    DebugPrint("YLTriggerActionFixedIDSpawn::Execute: the place has %d of its two coordinates\n", Places.count);
    return;
  }
  CreatedUnits created;
  for (int32_t index = 0; index < Units.count; ++index) {
    const int32_t type = Units[index];
    // Units outside buildings are created at the cell Places[0], Places[1].
    YLUnit* unit = building != nullptr ? logic->CreateUnit(type, Team, building)
                                       : logic->CreateUnitAt(Places[0], Places[1], 0, 0, type, Team, nullptr);
    // A type that cannot be created is skipped; the remaining types still spawn.
    if (unit == nullptr) {
      continue;
    }
    // A WeaponLvl of 0 leaves the unit as created; any other value is clamped to
    // 0..kMaxWeaponGrade, and yobbozers and leaders get 3 extra ammunition.
    if (WeaponLvl != 0) {
      GiveWeaponGrade(*unit, WeaponLvl);
      if (CarriesAmmunition(type)) {
        unit->AddAmmo(3);
      }
    }
    // Only units actually created are listed and given the command; the list goes to ObjectiveID
    // once all are made.
    created.Add(unit->GetTid());
    Command.GiveTo(*unit);
  }
  created.Send(*logic, ObjectiveID);
}

bool YLTriggerActionFixedIDSpawn::LoadPlaces(LumoStream* stream, const LumoProperty*) {
  return ReadIdList(stream, Places);
}
bool YLTriggerActionFixedIDSpawn::SavePlaces(LumoStream* stream, const LumoProperty*) {
  return WriteIdList(stream, Places);
}
bool YLTriggerActionFixedIDSpawn::LoadUnits(LumoStream* stream, const LumoProperty*) {
  return ReadIdList(stream, Units);
}
bool YLTriggerActionFixedIDSpawn::SaveUnits(LumoStream* stream, const LumoProperty*) {
  return WriteIdList(stream, Units);
}

bool YLTriggerActionFixedIDSpawn::LoadCommand(LumoStream* stream, const LumoProperty*) {
  // Without the "comm:" marker, the load succeeds and Command keeps what it held.
  return !ReadMarker(stream, kCommandTag) || Command.Load(stream);
}
bool YLTriggerActionFixedIDSpawn::SaveCommand(LumoStream* stream, const LumoProperty*) {
  return WriteMarker(stream, kCommandTag) && Command.Save(stream);
}

bool YLTriggerActionFixedIDSpawn::LoadWeaponLvl(LumoStream* stream, const LumoProperty*) {
  // An integer stored behind the "wpn:" marker.
  return LoadTaggedInteger(stream, kWeaponTag, WeaponLvl);
}
bool YLTriggerActionFixedIDSpawn::SaveWeaponLvl(LumoStream* stream, const LumoProperty*) {
  return SaveTaggedInteger(stream, kWeaponTag, WeaponLvl);
}

LUMO_GENERIC_FIELD(YLTriggerActionFixedIDSpawn, InBuilding)
LUMO_GENERIC_FIELD(YLTriggerActionFixedIDSpawn, Team)
LUMO_GENERIC_FIELD(YLTriggerActionFixedIDSpawn, ObjectiveID)
