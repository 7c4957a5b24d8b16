/*
 * Holds the logic's per-thing record: position, facing, status, health, armour, owner, graphics
 * type, the current move by its number and an optional ground map of wall points. The registered
 * properties fix the order in which the fields go into and come out of a stream, and the move and
 * the ground map have load and save methods of their own. CreateThingInfo picks the record class
 * from a kind keyword's prefix, and one debug source, set for all records at once, supplies the
 * names the debug text shows.
 */
#include "logic/core/ThingInfo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/DebugFormat.h"
#include "base/LumoStream.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitInfo.h"

namespace {

// Registration order is the stream order.
LumoClassOf<ThingInfo> classOfThingInfo(kVersion_1_6_0_6, "ThingInfo", "LumoObject");
LOGIC_FIELD_PROPERTY(ThingInfo, X, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Y, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Z, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Status, PropertyInteger, "tCardinal");
LOGIC_FIELD_PROPERTY(ThingInfo, Ori, PropertySignedByte, "tByte");
LOGIC_FIELD_PROPERTY(ThingInfo, Hp, PropertySingle, "tSingle");
LOGIC_FIELD_PROPERTY(ThingInfo, Armor, PropertySingle, "tSingle");
LOGIC_FIELD_PROPERTY(ThingInfo, Tid, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Owner, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Gfx, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, Time, PropertySignedByte, "tSignedByte");
LOGIC_FIELD_PROPERTY(ThingInfo, BuildingType, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(ThingInfo, References, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(ThingInfo, GroundMap, PropertyObject, "tUnknown");

// Shared by every record; while it is null, DebugPrint shows no names.
const ThingInfoDebugSource* debugSource = nullptr;

// A prefix test, so "UnitLeader7" matches "Unit" as well as "UnitLeader"; that is why the table's
// order matters.
bool ThingInfoStartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

template <typename Record>
ThingInfo* MakeRecord(int32_t x, int32_t y, int32_t z, uint8_t ori, int32_t owner) {
  return new Record(x, y, z, ori, owner);
}

using RecordFactory = ThingInfo* (*)(int32_t, int32_t, int32_t, uint8_t, int32_t);

// The record class of each keyword prefix, tested in this order. "Unit"
// comes after "UnitLeader" so that the longer prefix wins.
struct KindPrefix {
  const char* prefix;
  RecordFactory make;
};
constexpr KindPrefix kKindPrefixes[] = {
    {"UnitLeader", MakeRecord<LeaderInfo>},    {"Unit", MakeRecord<UnitInfo>},
    {"Shop", MakeRecord<BuildingInfo>},        {"Home", MakeRecord<BuildingInfo>},
    {"Pub", MakeRecord<PubInfo>},              {"Weapon", MakeRecord<BuildingInfo>},
    {"Dope", MakeRecord<BuildingInfo>},        {"Girls", MakeRecord<BuildingInfo>},
    {"SuitHangout", MakeRecord<BuildingInfo>}, {"Vehicle", MakeRecord<VehicleInfo>},
    {"Shack", MakeRecord<ShackInfo>},
};

}  // namespace

// ---- Life ----

ThingInfo::ThingInfo() = default;

// Fields not named here keep the class's defaults.
ThingInfo::ThingInfo(int32_t x, int32_t y, int32_t z, uint8_t ori, int32_t owner)
    : X(x), Y(y), Z(z), Ori(ori), Owner(owner) {}

const char* ThingInfo::GetClassName() const { return "ThingInfo"; }

// The ground map and the move are dropped before the base class frees the object.
void ThingInfo::DoFree() {
  Ground.reset();
  SetMove(nullptr, 0);
  LumoObject::DoFree();
}

void ThingInfo::SetMove(const MoveInfo* move, int32_t number) {
  Move = move;
  MoveNumber = number;
}

// ---- Type tests ----

bool ThingInfo::IsUnit() const { return false; }
// The base record answers false or null to every type test.
UnitInfo* ThingInfo::AsUnitInfo() { return nullptr; }
const UnitInfo* ThingInfo::AsUnitInfo() const { return nullptr; }
const LeaderInfo* ThingInfo::AsLeaderInfo() const { return nullptr; }
const BuildingInfo* ThingInfo::AsBuildingInfo() const { return nullptr; }
const PubInfo* ThingInfo::AsPubInfo() const { return nullptr; }
const ShackInfo* ThingInfo::AsShackInfo() const { return nullptr; }
const VehicleInfo* ThingInfo::AsVehicleInfo() const { return nullptr; }
bool ThingInfo::IsLeader() const { return false; }
bool ThingInfo::IsContainer() const { return false; }
bool ThingInfo::IsVehicle() const { return false; }
bool ThingInfo::IsBuilding() const { return false; }
bool ThingInfo::IsShop() const { return false; }
bool ThingInfo::IsVehicleContainer() const { return false; }

// ---- Footprint ----

void ThingInfo::AddWall(int32_t x, int32_t y, bool remove) {
  // Wall points are kept relative to the thing: a thing at (10,4) given a wall at (12,5) stores
  // (2,1) under its current facing.
  const int32_t relativeX = x - X;
  const int32_t relativeY = y - Y;
  const int32_t facing = GetFacing();
  if (remove) {
    // Removing a point from a thing without a ground map does nothing.
    if (Ground != nullptr) {
      Ground->RemovePoint(facing, relativeX, relativeY);
    }
    return;
  }
  // The first wall creates the map and seeds it with the thing's own cell (0,0) before adding the
  // wall itself.
  if (Ground == nullptr) {
    Ground.reset(new GroundMap);
    Ground->AddPoint(facing, 0, 0);
  }
  // A point already present is not added a second time.
  if (!Ground->HasPoint(facing, relativeX, relativeY)) {
    Ground->AddPoint(facing, relativeX, relativeY);
  }
}

// ---- Debug text ----

void ThingInfo::SetDebugSource(const ThingInfoDebugSource* source) { debugSource = source; }
const ThingInfoDebugSource* ThingInfo::GetDebugSource() { return debugSource; }

void ThingInfo::AppendFormat(tString& text, const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts a longer text to the buffer, so one call appends at most kFormatBufferSize - 1
  // characters.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  text += buffer;
}

void ThingInfo::DebugPrint(tString& text) const {
  const char* typeName = "";
  const char* moveName = "";
  int32_t moveLength = 0;
  // Without a debug source the names stay empty and the move length 0; the numeric fields are
  // printed either way.
  if (debugSource != nullptr) {
    debugSource->AppendThingText(*this, text);
    typeName = DebugText(debugSource->GetTypeName(Gfx));
    moveName = DebugText(debugSource->GetMoveName(*this));
    moveLength = debugSource->GetMoveLength(*this);
  }
  // Status prints as eight hex digits, and Hp and Armor with three decimals.
  AppendFormat(text, "thing%d, %s(%d) hp=%.3f, (%d,%d,%d,%d) 0x%08x\naction=%s %d/%d, type=%d armor=%.3f\n", Tid,
               typeName, Gfx, Hp, X, Y, Z, Ori, Status, moveName, Time, moveLength, BuildingType, Armor);
}

// ---- Fields in their stream forms ----

LUMO_GENERIC_FIELD(ThingInfo, X)
LUMO_GENERIC_FIELD(ThingInfo, Y)
LUMO_GENERIC_FIELD(ThingInfo, Z)
LUMO_GENERIC_FIELD(ThingInfo, Status)
LUMO_GENERIC_FIELD(ThingInfo, Ori)
LUMO_GENERIC_FIELD(ThingInfo, Hp)
LUMO_GENERIC_FIELD(ThingInfo, Armor)
LUMO_GENERIC_FIELD(ThingInfo, Tid)
LUMO_GENERIC_FIELD(ThingInfo, Owner)
LUMO_GENERIC_FIELD(ThingInfo, Gfx)
LUMO_GENERIC_FIELD(ThingInfo, Time)
LUMO_GENERIC_FIELD(ThingInfo, BuildingType)

// The current move travels as its number; the thing turns the number back
// into its move once it is initialised after loading.
bool ThingInfo::LoadReferences(LumoStream* stream, const LumoProperty*) {
  int32_t number = 0;
  if (!stream->ReadInteger(number)) {
    return false;
  }
  // The move pointer is cleared, since only the number is stored.
  SetMove(nullptr, number);
  return true;
}

// Only the number is written, the counterpart of LoadReferences.
bool ThingInfo::SaveReferences(LumoStream* stream, const LumoProperty*) { return stream->WriteInteger(MoveNumber); }

bool ThingInfo::LoadGroundMap(LumoStream* stream, const LumoProperty*) {
  LumoObject* loaded = nullptr;
  if (!stream->ReadObject(loaded)) {
    ::DebugPrint("ThingInfo: cannot read the ground map of thing %d\n", Tid);
    return false;
  }
  auto* map = dynamic_cast<GroundMap*>(loaded);
  // A null object is a valid stored ground map and leaves the thing without one; an object of
  // another class is destroyed and the load fails.
  if (loaded != nullptr && map == nullptr) {
    ::DebugPrint("ThingInfo: thing %d holds a %s where its ground map belongs\n", Tid, loaded->GetClassName());
    DestroyObject(loaded);
    return false;
  }
  // The loaded map replaces any the record held.
  Ground.reset(map);
  return true;
}

bool ThingInfo::SaveGroundMap(LumoStream* stream, const LumoProperty*) { return stream->WriteObject(Ground.get()); }

// ---- Exports ----

ThingInfo* CreateThingInfo(int32_t x, int32_t y, int32_t z, uint8_t ori, int32_t owner, const char* kind) {
  // A null kind, or one that matches no prefix, gives a plain ThingInfo.
  if (kind != nullptr) {
    for (const KindPrefix& entry : kKindPrefixes) {
      if (ThingInfoStartsWith(kind, entry.prefix)) {
        return entry.make(x, y, z, ori, owner);
      }
    }
  }
  return new ThingInfo(x, y, z, ori, owner);
}

// Records are released through DestroyObject, the same path that disposes of an object
// LoadGroundMap refuses.
void DestroyThingInfo(ThingInfo* info) { DestroyObject(info); }
