/*
 * Defines the stored building and pub records. The class registrations give each field's stream
 * type in stream order, and the Load and Save functions they name move the fields through a
 * LumoStream. BuildingInfo adds money and a suit count stored behind an optional marker, so
 * streams with and without it both load. PubInfo keeps six byte counters of recruits, reached
 * through one unit-type switch shared by the count, take and add methods, plus beer and an owned
 * name.
 */
#include "logic/core/BuildingInfo.h"

#include <cstring>

#include "base/LumoStream.h"
#include "logic/core/RecordFields.h"
#include "logic/core/UnitTypes.h"

namespace {

// Registration order is the stream order.
LumoClassOf<BuildingInfo> classOfBuildingInfo(kVersion_1_6_0_6, "BuildingInfo", "ContainerInfo");
LOGIC_FIELD_PROPERTY(BuildingInfo, Money, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(BuildingInfo, SuitChick, PropertyPointer, "tPointer");

LumoClassOf<PubInfo> classOfPubInfo(kVersion_1_6_0_6, "PubInfo", "BuildingInfo");
LOGIC_FIELD_PROPERTY(PubInfo, SupporterBeer, PropertyInteger, "tInteger");
// The recruit counters are uint8_t fields but are registered as tInteger; the byte-as-integer
// field macros at the end of the file provide their load and save.
LOGIC_FIELD_PROPERTY(PubInfo, HCRatjes, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, HCGabbers, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, HCYobbozers, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, HCBikers, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, HCSkins, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, HCBulches, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(PubInfo, Name, PropertyCharStr, "tCharStr");

constexpr float kBuildingArmor = 0.9f;

// The text "suit:" as the stream stores it: its length, then its bytes.
constexpr uint8_t kSuitMarker[] = {0, 0, 0, 5, 's', 'u', 'i', 't', ':'};

}  // namespace

// ---- BuildingInfo ----

BuildingInfo::BuildingInfo() {
  // Each constructor sets these defaults itself, since the positional one does not go through the
  // default one.
  BuildingType = kDefaultBuildingType;
  Armor = kBuildingArmor;
}

BuildingInfo::BuildingInfo(int32_t x, int32_t y, int32_t z, uint8_t ori, int32_t owner)
    : ContainerInfo(x, y, z, ori, owner) {
  BuildingType = kDefaultBuildingType;
  Armor = kBuildingArmor;
}

const char* BuildingInfo::GetClassName() const { return "BuildingInfo"; }
bool BuildingInfo::IsBuilding() const { return true; }
// Tests only the sells-to-units status bit; PubInfo overrides this to answer true whatever Status
// holds.
bool BuildingInfo::IsShop() const { return (Status & StatusSellsToUnits) != 0; }

void BuildingInfo::DebugPrint(tString& text) const {
  ContainerInfo::DebugPrint(text);
  AppendFormat(text, "building: money=%d\n", Money);
}

LUMO_GENERIC_FIELD(BuildingInfo, Money)

// The field stands behind the text "suit:" (a length-prefixed text). Older
// streams lack both: the reader peeks, finds something else (or nothing),
// stays where it was and keeps the field's value.
bool BuildingInfo::LoadSuitChick(LumoStream* stream, const LumoProperty*) {
  uint8_t marker[sizeof kSuitMarker] = {};
  if (!stream->Peek(marker, sizeof marker) || std::memcmp(marker, kSuitMarker, sizeof marker) != 0) {
    return true;
  }
  // The nine marker bytes already matched are consumed before the integer. The save below must
  // keep writing "suit:" through WriteCharStr in exactly the form kSuitMarker holds, or later
  // loads would skip the field and keep kDefaultSuitChick (5) on a fresh record.
  return stream->ReadBlock(marker, sizeof marker) && stream->ReadInteger(SuitChick);
}

bool BuildingInfo::SaveSuitChick(LumoStream* stream, const LumoProperty*) {
  return stream->WriteCharStr("suit:") && stream->WriteInteger(SuitChick);
}

// ---- PubInfo ----

// A pub sells to units and belongs to nobody when it is made.
PubInfo::PubInfo() {
  // Set even though PubInfo::IsShop ignores Status, so Status itself also marks the pub as
  // selling.
  Status |= StatusSellsToUnits;
  SetName("bla");
}

PubInfo::PubInfo(int32_t x, int32_t y, int32_t z, uint8_t ori, int32_t owner)
    : BuildingInfo(x, y, z, ori, owner) {
  Status |= StatusSellsToUnits;
  // Overrides the owner handed to the base, so the owner argument does not end up in Owner.
  Owner = 0;
  SetName("bla");
}

PubInfo::~PubInfo() { FreeCharStr(Name); }

const char* PubInfo::GetClassName() const { return "PubInfo"; }
bool PubInfo::IsShop() const { return true; }

void PubInfo::DoFree() {
  FreeCharStr(Name);
  BuildingInfo::DoFree();
}

void PubInfo::SetName(const char* name) { SetCharStr(Name, name); }

uint8_t* PubInfo::RecruitCounter(int32_t unitType) {
  // Delegates to the const overload so the unit-type switch exists once; the const_cast only gives
  // back the mutability this non-const call already has.
  return const_cast<uint8_t*>(static_cast<const PubInfo*>(this)->RecruitCounter(unitType));
}

// kRozav is counted in HCBulches. Any unlisted type, such as a chick or a suit, gets null, which
// every caller treats as a pub without recruits of that type.
const uint8_t* PubInfo::RecruitCounter(int32_t unitType) const {
  switch (unitType) {
    case UnitType::kRat:
      return &HCRatjes;
    case UnitType::kRaver:
      return &HCGabbers;
    case UnitType::kYobbozer:
      return &HCYobbozers;
    case UnitType::kBiker:
      return &HCBikers;
    case UnitType::kSkin:
      return &HCSkins;
    case UnitType::kRozav:
      return &HCBulches;
    default:
      return nullptr;
  }
}

unsigned char PubInfo::CountAvailableHC(int32_t unitType) const {
  const uint8_t* counter = RecruitCounter(unitType);
  // Example: with HCBikers at 3, CountAvailableHC(UnitType::kBiker) gives 3; a type without a
  // counter gives 0.
  return counter != nullptr ? *counter : 0;
}

bool PubInfo::TakeAvailableHC(int32_t unitType) {
  uint8_t* counter = RecruitCounter(unitType);
  // The zero check keeps the byte from wrapping from 0 to 255.
  if (counter == nullptr || *counter == 0) {
    return false;
  }
  --*counter;
  return true;
}

void PubInfo::AddAvailableHC(int32_t unitType) {
  uint8_t* counter = RecruitCounter(unitType);
  // At 10 a further add changes nothing, and a type without a counter is ignored without a signal
  // to the caller.
  if (counter != nullptr && *counter < kMaxRecruits) {
    ++*counter;
  }
}

// The counters are printed under their own labels: rats, ravers ("gabs"),
// yobbozers, then skins, bikers and bulches ("fats").
void PubInfo::DebugPrint(tString& text) const {
  BuildingInfo::DebugPrint(text);
  AppendFormat(text, "PUB %s\n: owner=%d beer=%d\n %d rats, %d gabs, %d yobbs\n %d skins, %d biks, %d fats",
               DebugText(Name), Owner, SupporterBeer, HCRatjes, HCGabbers, HCYobbozers, HCSkins, HCBikers,
               HCBulches);
}

LUMO_GENERIC_FIELD(PubInfo, SupporterBeer)
LUMO_GENERIC_FIELD(PubInfo, Name)

LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCRatjes)
LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCGabbers)
LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCYobbozers)
LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCBikers)
LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCSkins)
LOGIC_BYTE_AS_INTEGER_FIELD(PubInfo, HCBulches)
