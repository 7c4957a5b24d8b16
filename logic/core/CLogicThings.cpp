// The thing table's bookkeeping and the factories that make the things of a
// level: units, buildings, vehicles, the cup and the obstacles.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/DebugFormat.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/CPlayer.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"
#include "logic/world/Police.h"
#include "logic/world/YLTBaricade.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLTBusDriver.h"
#include "logic/world/YLTCar.h"
#include "logic/world/YLTCup.h"
#include "logic/world/YLTLoods.h"
#include "logic/world/YLTLvl11Fence.h"
#include "logic/world/YLTMEBus.h"
#include "logic/world/YLTPub.h"
#include "logic/world/YLTPushable.h"
#include "logic/world/YLTShop.h"
#include "logic/world/YLTTrain.h"
#include "logic/world/YLUnitBiker.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitShopOwner.h"
#include "logic/world/YLUnitSupporter.h"

namespace {

// Keeps the thing table (free ids, storing a thing under its id, lookups by place) and builds a
// level's things from keywords. CreateThing sorts a keyword by its prefix and hands it to the
// unit, building, vehicle, cup or obstacle factory. Each factory holds its new object in an owning
// pointer, fills in its record, picks a free id, and gives up ownership only once AddThing has
// taken the thing into the table. AddThing puts each thing that is not inside a container on the
// map and tells the owner's player. A train or bus and its driver take two ids, the driver's being
// the next free one after the vehicle's, and RelinkThings later rebuilds the cup id and the
// vehicle–driver links from the records.
template <typename T>
using Owned = std::unique_ptr<T, tObjectDestroyer>;

// Only the prefix's own length is compared, so "Pub" also matches "Public01"; each check that
// lists both tests the longer word first.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
// Whole-string equality, for keywords that must match exactly.
bool Equals(const char* text, const char* other) { return std::strcmp(text, other) == 0; }

// The unit kinds a keyword "Unit..." names, in unit-type order from 1.
constexpr const char* kUnitKeywords[] = {"Rat",   "Raver",  "Supporter", "Suit",  "Police", "Riot",
                                         "Biker", "Skin",   "Rozav",     "Leader", "Chick", "Yobbozer"};
// A leader made from a "UnitLeader" keyword gets this name; CreateUnitAt keeps a leader's type, so
// the name does not become a string-library type.
constexpr const char* kCreatedLeaderName = "bla";
// The name of a leader made without one.
constexpr const char* kPlaceholderName = "Joe Average";

// The keywords the building factory knows, with the kind each building
// gets; the first match wins.
struct BuildingKeyword {
  const char* prefix;
  int32_t kind;
};
// Order matters because the first prefix wins: "Public" comes before "Pub", so "Public01" gives
// kPublic and not kPub. A "Shack" keyword matches no entry and counts as kOther.
constexpr BuildingKeyword kBuildingKeywords[] = {
    {"Public", YLTBuilding::kPublic},  {"Shop", YLTBuilding::kOther},       {"Home", YLTBuilding::kHome},
    {"Pub", YLTBuilding::kPub},        {"Weapon", YLTBuilding::kWeaponShop}, {"Dope", YLTBuilding::kDopeHouse},
    {"Girls", YLTBuilding::kGirls},    {"PDept", YLTBuilding::kPoliceDept},  {"Hotel", YLTBuilding::kHotel},
    {"Bank", YLTBuilding::kBank},
};

// The buses and their types; the truck is known by its first ten letters.
struct BusKeyword {
  const char* name;
  size_t length;
  int32_t type;
};
// The length is how many leading characters must agree. For the first two it is the whole name, so
// any keyword that begins with it matches. For the truck it is 10, just "Vehicle026", so any
// keyword with that start is a truck.
constexpr BusKeyword kBusKeywords[] = {{"Vehicle021-spelersbus", 21, YLTCar::kTypePlayersBus},
                                       {"Vehicle038-bus2", 15, YLTCar::kTypeBus2},
                                       {"Vehicle026-truck", 10, YLTCar::kTypeTruck}};
// Every bus matched in kBusKeywords gets this capacity, whatever its type.
constexpr int32_t kBusCapacity = 40;

struct VehicleKeyword {
  const char* name;
  int32_t type;
  int32_t capacity;
};
// These names are matched exactly; a vehicle keyword that is neither here nor a bus becomes a
// plain car of capacity kOtherVehicleCapacity.
constexpr VehicleKeyword kVehicleKeywords[] = {{"Vehicle022-Manta", YLTCar::kTypeManta, 5},
                                               {"Vehicle023-Tram", YLTCar::kTypeTram, 40},
                                               {"Vehicle020-mebus", YLTCar::kTypeRiotBus, YLTMEBus::kCapacity},
                                               {"Vehicle025-golf", YLTCar::kTypeGolf, 13}};
constexpr int32_t kOtherVehicleCapacity = 1;

constexpr const char* kTrainKeyword = "TransTrain";
constexpr const char* kRiotBusKeyword = "Vehicle020-mebus";
constexpr const char* kConducterType = "TrainConducter";
constexpr const char* kBusDriverType = "BusDriver";

// The building type an obstacle whose keyword starts with "Brick" gets in its record.
constexpr int32_t kBrickType = 14;

bool MatchesBus(const char* keyword, const BusKeyword& bus) { return std::strncmp(keyword, bus.name, bus.length) == 0; }

// The driver's mode code for the bus's orientation; 0 leaves the mode as
// constructed.
int32_t BusDriverCode(uint8_t orientation, bool truck) {
  // Only orientations 1, 3 and 5 give a code: orientation 1 gives 6 and 3 gives 7 for every bus,
  // while 5 gives 8 only for the truck. So a bus facing 5 keeps the mode its driver was
  // constructed with.
  switch (orientation) {
    case 1:
      return 6;
    case 3:
      return 7;
    case 5:
      return truck ? 8 : 0;
    default:
      return 0;
  }
}

// The class of a unit type: the unit types by number, any other type by its
// name.
YLUnit* MakeUnit(const CLogic& logic, int32_t type) {
  // Types 1 to 12 follow kUnitKeywords' order, so "UnitRat" (index 0) gives type 1.
  switch (type) {
    case 1:
      return new YLUnitRat;
    case 2:
      return new YLUnitRaver;
    case 3:
      return new YLUnitSupporter;
    case 4:
      return new YLUnitSuit;
    case 5:
      return new Police;
    case 6:
      return new MEUnit;
    case 7:
      return new YLUnitBiker;
    case 8:
      // The skins are hard-core fans that pubs recruit: a player selects them.
      return new YLUnitHardCore;
    case 9:
      return new YLUnitRozav;
    case UnitType::kLeader:
      return new YLUnitLeader;
    case 11:
      return new YLUnitChick;
    case 12:
      return new YLUnitYobb;
    default:
      break;
  }
  // Any other type is a string-library index, whose text chooses the class. A name starting
  // "Owner" makes a shop owner, one starting "InnocentDriver" makes an innocent driver, and
  // anything else makes a plain YLUnit.
  const char* name = logic.GetString(type);
  if (name != nullptr && StartsWith(name, "Owner")) {
    return new YLUnitShopOwner;
  }
  if (name != nullptr && StartsWith(name, "InnocentDriver")) {
    return new YLUnitInnocentDriver;
  }
  return new YLUnit;
}

// Tested in a set order so that "Public" is seen before "Pub". A "Shop" keyword falls through to a
// plain YLTBuilding.
YLThing* MakeBuilding(const char* keyword) {
  if (StartsWith(keyword, "Public")) {
    return new YLTBuilding;
  }
  if (StartsWith(keyword, "Shack")) {
    return new YLTLoods;
  }
  if (StartsWith(keyword, "Pub")) {
    return new YLTPub;
  }
  if (StartsWith(keyword, "Weapon")) {
    return new YLTWeaponShop;
  }
  if (StartsWith(keyword, "Dope")) {
    return new YLTDopeHouse;
  }
  if (StartsWith(keyword, "Girls")) {
    return new YLTSexShop;
  }
  if (StartsWith(keyword, "Hotel")) {
    return new YLTSuitHangout;
  }
  if (StartsWith(keyword, "Bank")) {
    return new YLTBank;
  }
  // Only the exact keyword makes a police department; "PDept2" becomes a plain YLTBuilding.
  if (Equals(keyword, "PDept")) {
    return new YLTPoliceDept;
  }
  return new YLTBuilding;
}

// The building kind a keyword gives; a keyword that only begins with
// "PDept" makes no police department and counts as another building.
int32_t BuildingKind(const char* keyword) {
  // Without this check the table's "PDept" prefix would give "PDept2" kPoliceDept, on a building
  // that MakeBuilding made as a plain YLTBuilding.
  if (StartsWith(keyword, "PDept") && !Equals(keyword, "PDept")) {
    return YLTBuilding::kOther;
  }
  for (const BuildingKeyword& entry : kBuildingKeywords) {
    if (StartsWith(keyword, entry.prefix)) {
      return entry.kind;
    }
  }
  return YLTBuilding::kOther;
}

YLThing* MakeObstacle(const char* keyword, uint8_t& orientation) {
  if (StartsWith(keyword, "Push")) {
    const size_t length = std::strlen(keyword);
    // The keyword has at least the four letters of "Push", so this index is in range.
    const char last = keyword[length - 1];
    if (last >= '0' && last <= '9') {
      // This overrides the caller's orientation through the reference: "Push3" sets 3, and
      // CreateThing then passes that orientation to SetUpRecord.
      orientation = static_cast<uint8_t>(last - '0');
    }
    return new YLTBaricade;
  }
  if (StartsWith(keyword, "Move")) {
    return new YLTPushableThing;
  }
  if (Equals(keyword, "Obst763_flowerfield") || Equals(keyword, "Obst776-flowerfield") ||
      Equals(keyword, "Obst777-flowerfield")) {
    return new YLTBloemBollen;
  }
  if (StartsWith(keyword, "Obst773") || StartsWith(keyword, "Obst774") || StartsWith(keyword, "Obst775")) {
    return new YLTLvl11Fence;
  }
  return new YLThing;
}

// A new record at the place, of the type and owner.
void SetUpRecord(YLThing& thing, int32_t x, int32_t y, int32_t z, uint8_t orientation, int32_t type, int32_t owner) {
  // The record is created first, before the setters fill it from the arguments.
  thing.CreateInfo(0);
  thing.SetX(x);
  thing.SetY(y);
  thing.SetZ(z);
  thing.SetOrientation(orientation);
  thing.SetType(type);
  thing.SetOwner(owner);
}

// Gives the thing its id; a leader's group is named after it.
void Stamp(YLThing& thing, int32_t id) {
  // The record's Tid is what AddThing reads as the id, so it has to be set before the thing is
  // added.
  thing.Info->Tid = id;
  thing.ID = static_cast<uint32_t>(id);
  if (auto* leader = dynamic_cast<LeaderInfo*>(thing.Info.get())) {
    // A leader's group carries the leader's own id.
    leader->Leader = id;
  }
}

}  // namespace

// ---- The thing table ----

int32_t CLogic::FindFreeThingID() const {
  // Returns the lowest empty slot from 1 upward; slot 0 is never given out.
  const int32_t length = Things != nullptr ? Things->count : 0;
  for (int32_t id = 1; id < length; ++id) {
    if ((*Things)[id] == nullptr) {
      return id;
    }
  }
  // With no gap the next id is the table's length: a full table of count 5 gives 5, and an empty
  // one gives 1. When that would reach kMaxThings the result is 0, which callers treat as no id.
  const int32_t next = length < 1 ? 1 : length;
  return next < kMaxThings ? next : 0;
}

bool CLogic::AddThing(YLThing* thing) {
  if (thing == nullptr || thing->Info == nullptr) {
    DebugPrint("CLogic::AddThing: no thing or no record to add\n");
    return false;
  }
  // The id comes from the record, so the caller must stamp the thing first.
  const int32_t id = thing->Info->Tid;
  if (id < 1 || id >= kMaxThings) {
    DebugPrint("CLogic::AddThing: refused id %d, outside 1-%d\n", id, kMaxThings - 1);
    return false;
  }
  if (Things == nullptr) {
    Things.reset(new LumoObjects(true));
  }
  if (id < Things->count && (*Things)[id] != nullptr) {
    DebugPrint("CLogic::AddThing: refused id %d, its slot is taken\n", id);
    return false;
  }
  // The table grows to id + 1 entries; a growth that fails refuses the thing.
  if (Things->count <= id && !Things->SetCount(id + 1)) {
    DebugPrint("CLogic::AddThing: the thing table cannot grow to %d\n", id + 1);
    return false;
  }
  (*Things)[id] = thing;
  // During a frame step this gives the table a new stamp, so lookups made under the old one are
  // not trusted.
  ThingTableChanged();
  thing->ID = static_cast<uint32_t>(id);
  ++ThingCount;
  // A thing counts as inside when it either has a container or carries the in-container flag, and
  // such a thing is not placed on the map.
  const bool inside = thing->GetContainer() != nullptr || (thing->Info->Status & StatusInContainer) != 0;
  if (Map != nullptr && !inside) {
    Map->PlaceThing(thing);
  }
  // The owner is told only when its player exists; the factories call EnsurePlayer beforehand for
  // this reason.
  if (CPlayer* player = GetPlayer(thing->GetOwner())) {
    player->OnThingOwned(true, thing);
  }
  return true;
}

YLThing* CLogic::GetThingAt(int32_t x, int32_t y) const {
  if (Map == nullptr) {
    return nullptr;
  }
  // The map answers 0 for a cell that names no thing.
  const int32_t id = Map->GetThingIDAt(x, y);
  return id != 0 ? GetThing(id) : nullptr;
}

YLThing* CLogic::FindThingAtPosition(int32_t x, int32_t y) const {
  // Scans from the highest id down and reads the records' coordinates rather than the map. So
  // among things sharing a place the highest id wins, and things that are not on the map can be
  // found too.
  for (int32_t id = Things != nullptr ? Things->count - 1 : -1; id >= 0; --id) {
    YLThing* thing = GetThing(id);
    if (thing != nullptr && thing->Info != nullptr && thing->Info->X == x && thing->Info->Y == y) {
      return thing;
    }
  }
  return nullptr;
}

void CLogic::RelinkThings() {
  // Cleared first so that the lowest-id cup left in the table is the one recorded.
  CupID = 0;
  for (int32_t id = 1; Things != nullptr && id < Things->count; ++id) {
    if (CupID == 0 && dynamic_cast<YLTCup*>(GetThing(id)) != nullptr) {
      CupID = id;
    }
    auto* vehicle = CarOf(GetThing(id));
    const auto* record = vehicle != nullptr ? dynamic_cast<const VehicleInfo*>(vehicle->Info.get()) : nullptr;
    if (record == nullptr || record->DriverID == 0) {
      continue;
    }
    // A vehicle that names itself as its driver is treated like one that names no driver at all.
    YLThing* driver = record->DriverID != id ? GetThing(record->DriverID) : nullptr;
    YLTDriver* part = driver != nullptr ? driver->AsDriver() : nullptr;
    if (part == nullptr) {
      DebugPrint("CLogic::RelinkThings: vehicle %d names driver %d, which cannot drive\n", id, record->DriverID);
      // A link that cannot be made is dropped, so the vehicle goes on with no driver instead of
      // pointing at a thing that cannot drive.
      vehicle->SetDriver(nullptr);
      continue;
    }
    part->SetVehicle(vehicle);
  }
}

// Null when no cup is recorded or when that slot no longer holds a cup.
YLTCup* CLogic::GetCup() const { return CupID != 0 ? dynamic_cast<YLTCup*>(GetThing(CupID)) : nullptr; }

// ---- Factories ----

namespace {

// Stores a new thing under the id: it runs its set-up for its type and is
// announced. The table takes it over; false (the caller keeping it) when
// the id is refused.
bool StoreNew(CLogic& logic, YLThing& thing, int32_t id) {
  // Stamped before adding, because AddThing takes the id from the record.
  Stamp(thing, id);
  if (!logic.AddThing(&thing)) {
    return false;
  }
  // The type set-up runs only once the thing is stored under its id.
  thing.InitFromType();
  return true;
}

void Announce(CLogic& logic, YLThing& thing) {
  // The thing is announced with its graphic number's text from the string library.
  logic.NotifyThing(thing.Info.get(), logic.GetString(thing.Info->Gfx));
}

// The next free id after the given one, for a second thing made together
// with the first.
int32_t FreeIdAfter(const CLogic& logic, int32_t id) {
  // The first thing is not stored yet when this id is chosen, so FindFreeThingID would return the
  // same id again. For example, with count 5, no gaps and first id 5, nothing is free in the table
  // and the result is 6.
  const int32_t length = logic.Things != nullptr ? logic.Things->count : 0;
  for (int32_t next = id + 1; next < length; ++next) {
    if ((*logic.Things)[next] == nullptr) {
      return next;
    }
  }
  const int32_t next = length > id + 1 ? length : id + 1;
  return next < CLogic::kMaxThings ? next : 0;
}

void EnsurePlayer(CLogic& logic, int32_t owner) {
  // Owner 0 stands for no player, so none is created for it.
  if (owner != 0 && logic.GetPlayer(owner) == nullptr) {
    logic.CreatePlayer(owner);
  }
}

}  // namespace

ThingInfo* CLogic::CreateThing(const char* keyword, int32_t x, int32_t y, int32_t z, uint8_t orientation,
                               int32_t owner) {
  if (keyword == nullptr) {
    return nullptr;
  }
  YLThing* made = nullptr;
  if (StartsWith(keyword, "Unit")) {
    int32_t type = 0;
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(kUnitKeywords)) && type == 0; ++index) {
      // The four letters of "Unit" are skipped, and the first kind the rest starts with sets the
      // type: "UnitSkin01" matches "Skin" at index 7 and gives type 8.
      if (StartsWith(keyword + 4, kUnitKeywords[index])) {
        type = index + 1;
      }
    }
    if (type == UnitType::kLeader) {
      made = CreateUnitAt(x, y, z, 0, UnitType::kLeader, owner, kCreatedLeaderName, orientation);
    } else {
      // An unknown unit keyword becomes its own string-library type. The name is null, so
      // CreateUnitAt keeps that type.
      made = CreateUnitAt(x, y, z, 0, type != 0 ? type : AddString(keyword), owner, nullptr, orientation);
    }
  } else if (StartsWith(keyword, "Innocent") || StartsWith(keyword, "Owner")) {
    // Here the type is the keyword's string, which MakeUnit reads by name to pick the shop owner
    // or innocent driver class.
    made = CreateUnitAt(x, y, z, 0, AddString(keyword), owner, nullptr, orientation);
  } else if (StartsWith(keyword, "Public") || StartsWith(keyword, "Shack") ||
             std::any_of(std::begin(kBuildingKeywords), std::end(kBuildingKeywords),
                         [&](const BuildingKeyword& entry) { return StartsWith(keyword, entry.prefix); })) {
    made = CreateBuilding(x, y, z, orientation, owner, AddString(keyword), keyword);
  } else if (StartsWith(keyword, "Trans") || StartsWith(keyword, "Vehicle")) {
    made = CreateVehicle(x, y, z, orientation, owner, keyword);
  } else if (StartsWith(keyword, "Cup")) {
    const int32_t type = AddString(keyword);
    Owned<YLTCup> cup(new YLTCup(x, y));
    const int32_t id = FindFreeThingID();
    if (id != 0) {
      // Stamped only when an id was found, because AddThing would refuse id 0 anyway.
      Stamp(*cup, id);
    }
    if (id == 0 || !AddThing(cup.get())) {
      DebugPrint("CLogic::CreateThing: no free id for %s\n", keyword);
      // A cup that could not be stored leaves no cup recorded, so GetCup returns null.
      CupID = 0;
      return nullptr;
    }
    YLTCup* placed = cup.release();
    // Unlike the other factories, the cup gets its type only after it has been stored, and then
    // runs its type set-up.
    placed->SetType(type);
    placed->InitFromType();
    CupID = id;
    Announce(*this, *placed);
    made = placed;
  } else {
    const int32_t type = AddString(keyword);
    // MakeObstacle may change the orientation before the record is set up with it.
    Owned<YLThing> thing(MakeObstacle(keyword, orientation));
    SetUpRecord(*thing, x, y, z, orientation, type, owner);
    if (StartsWith(keyword, "Scene")) {
      thing->Info->Status |= StatusScenery;
    }
    if (StartsWith(keyword, "Brick")) {
      thing->Info->BuildingType = kBrickType;
    }
    // The ground map is built before storing, so it exists by the time AddThing places the thing.
    thing->BuildGroundMap();
    const int32_t id = FindFreeThingID();
    if (id == 0 || !StoreNew(*this, *thing, id)) {
      DebugPrint("CLogic::CreateThing: no free id for %s\n", keyword);
      return nullptr;
    }
    made = thing.release();
    Announce(*this, *made);
  }
  return made != nullptr ? made->Info.get() : nullptr;
}

YLThing* CLogic::CreateBuilding(int32_t x, int32_t y, int32_t z, uint8_t orientation, int32_t owner, int32_t type,
                                const char* keyword) {
  if (keyword == nullptr) {
    return nullptr;
  }
  Owned<YLThing> building(MakeBuilding(keyword));
  SetUpRecord(*building, x, y, z, orientation, type, owner);
  if (auto* kind = dynamic_cast<YLTBuilding*>(building.get())) {
    // Only classes derived from YLTBuilding get a kind; other building classes keep their default.
    kind->SetBuildingType(BuildingKind(keyword));
  }
  building->BuildGroundMap();
  const int32_t id = FindFreeThingID();
  if (id == 0 || !StoreNew(*this, *building, id)) {
    DebugPrint("CLogic::CreateBuilding: no free id for %s\n", keyword);
    return nullptr;
  }
  YLThing* made = building.release();
  Announce(*this, *made);
  return made;
}

YLThing* CLogic::CreateVehicle(int32_t x, int32_t y, int32_t z, uint8_t orientation, int32_t owner,
                               const char* keyword) {
  if (keyword == nullptr) {
    return nullptr;
  }
  const int32_t type = AddString(keyword);
  // One id is chosen up front and serves every branch below.
  const int32_t id = FindFreeThingID();
  if (Equals(keyword, kTrainKeyword)) {
    // The train starts off the map at its own start, its conductor with it.
    Owned<YLTTrain> train(new YLTTrain);
    train->CreateInfo(0);
    train->SetType(type);
    train->SetOwner(owner);
    train->SetVehicleType(YLTCar::kTypeTrain);
    // The train takes its place from OnAddToMap, and the conductor then copies that place and
    // orientation.
    train->OnAddToMap(Map.get());
    Owned<YLTTrainConducter> conducter(new YLTTrainConducter);
    conducter->CreateInfo(0);
    conducter->SetX(train->Info->X);
    conducter->SetY(train->Info->Y);
    conducter->SetOrientation(train->Info->Ori);
    conducter->SetType(AddString(kConducterType));
    conducter->SetOwner(owner);
    const int32_t conducterId = id != 0 ? FreeIdAfter(*this, id) : 0;
    // Both ids are checked before anything is stored, so a failure leaves the table untouched and
    // the owning pointers free both objects.
    if (conducterId == 0 || !StoreNew(*this, *train, id)) {
      DebugPrint("CLogic::CreateVehicle: no free ids for %s\n", keyword);
      return nullptr;
    }
    YLTTrain* made = train.release();
    StoreNew(*this, *conducter, conducterId);
    YLTTrainConducter* driver = conducter.release();
    driver->SetVehicle(made);
    Announce(*this, *made);
    Announce(*this, *driver);
    return made;
  }

  // Only the riot bus keyword makes a YLTMEBus; every other vehicle is a YLTCar.
  Owned<YLTCar> car(Equals(keyword, kRiotBusKeyword) ? new YLTMEBus : new YLTCar);
  SetUpRecord(*car, x, y, z, orientation, type, owner);
  const BusKeyword* bus = nullptr;
  for (const BusKeyword& entry : kBusKeywords) {
    // The first matching bus is kept.
    if (bus == nullptr && MatchesBus(keyword, entry)) {
      bus = &entry;
    }
  }
  if (bus == nullptr) {
    int32_t vehicleType = YLTCar::kTypeCar;
    int32_t capacity = kOtherVehicleCapacity;
    for (const VehicleKeyword& entry : kVehicleKeywords) {
      if (Equals(keyword, entry.name)) {
        vehicleType = entry.type;
        capacity = entry.capacity;
      }
    }
    car->SetVehicleType(vehicleType);
    car->SetMaxItems(capacity);
    // On the map the vehicle table of the vehicles decides.
    car->OnAddToMap(Map.get());
    if (id == 0 || !StoreNew(*this, *car, id)) {
      DebugPrint("CLogic::CreateVehicle: no free id for %s\n", keyword);
      return nullptr;
    }
    YLTCar* made = car.release();
    Announce(*this, *made);
    return made;
  }

  car->SetVehicleType(bus->type);
  car->SetMaxItems(kBusCapacity);
  car->OnAddToMap(Map.get());
  Owned<YLTBusDriver> busDriver(new YLTBusDriver);
  SetUpRecord(*busDriver, x, y, z, orientation, AddString(kBusDriverType), owner);
  const int32_t code = BusDriverCode(orientation, bus->type == YLTCar::kTypeTruck);
  if (code != 0) {
    busDriver->SetMode(code);
  }
  // The driver's id is the next one free after the bus's, since the bus is not yet in the table.
  const int32_t driverId = id != 0 ? FreeIdAfter(*this, id) : 0;
  if (driverId == 0 || !StoreNew(*this, *car, id)) {
    DebugPrint("CLogic::CreateVehicle: no free ids for %s\n", keyword);
    return nullptr;
  }
  YLTCar* made = car.release();
  // The driver is stored after the bus, so AddThing places it on the map first and the lines below
  // take it off again.
  StoreNew(*this, *busDriver, driverId);
  YLTBusDriver* driver = busDriver.release();
  // The driver sits in its bus: it is placed, then taken off the map. Its
  // cell is one of the bus's, which taking it off cleared, so the bus is
  // placed again.
  if (Map != nullptr) {
    Map->RemoveThing(driver);
    Map->PlaceThing(made);
  }
  driver->SetVehicle(made);
  Announce(*this, *made);
  Announce(*this, *driver);
  return made;
}

YLUnit* CLogic::CreateUnitAt(int32_t x, int32_t y, int32_t z, int32_t id, int32_t type, int32_t owner,
                             const char* name, uint8_t orientation) {
  // For any kind but the leader, a name replaces the type with that name's string-library index;
  // for a leader the name is its leader name.
  if (type != UnitType::kLeader && name != nullptr) {
    type = AddString(name);
  }
  // A caller-given id is used as it is; 0 asks for the lowest free one.
  if (id == 0) {
    id = FindFreeThingID();
  }
  if (id == 0) {
    DebugPrint("CLogic::CreateUnitAt: no free id for a unit of type %d\n", type);
    return nullptr;
  }
  Owned<YLUnit> unit(MakeUnit(*this, type));
  SetUpRecord(*unit, x, y, z, orientation, type, owner);
  if (auto* leader = dynamic_cast<YLUnitLeader*>(unit.get())) {
    leader->SetLeaderName(name != nullptr ? name : kPlaceholderName);
  }
  // The player must exist before StoreNew, so that AddThing can register the unit with its owner.
  EnsurePlayer(*this, owner);
  if (!StoreNew(*this, *unit, id)) {
    return nullptr;
  }
  YLUnit* made = unit.release();
  Announce(*this, *made);
  // The kinds that take up a place (a shop's door, a group) do it now.
  if (Map != nullptr && made->GetContainer() == nullptr) {
    made->OnAddToMap(Map.get());
  }
  return made;
}

YLUnit* CLogic::CreateLeader(int32_t x, int32_t y, int32_t z, const char* name, int32_t owner) {
  // A null name becomes the placeholder name, so every leader has one.
  return CreateUnitAt(x, y, z, 0, UnitType::kLeader, owner, name != nullptr ? name : kPlaceholderName);
}

namespace {

// A unit made inside a container: it takes the container's entrance as its
// place, goes in before it is stored (so it is not placed on the map) and
// is announced with its entering.
YLUnit* CreateInside(CLogic& logic, int32_t type, int32_t owner, YLThing* where, const char* name) {
  auto* container = dynamic_cast<YLTContainerThing*>(where);
  if (container == nullptr || container->Info == nullptr) {
    DebugPrint("CLogic::CreateUnit: thing %d is no container for a unit of type %d\n",
               where != nullptr ? where->GetTid() : 0, type);
    return nullptr;
  }
  const int32_t id = logic.FindFreeThingID();
  if (id == 0) {
    DebugPrint("CLogic::CreateUnit: no free id for a unit of type %d\n", type);
    return nullptr;
  }
  Owned<YLUnit> unit(MakeUnit(logic, type));
  // The unit stands at the container's coordinates, with height and orientation 0.
  SetUpRecord(*unit, container->GetX(), container->GetY(), 0, 0, type, owner);
  if (auto* leader = dynamic_cast<YLUnitLeader*>(unit.get())) {
    leader->SetLeaderName(name != nullptr ? name : kPlaceholderName);
  }
  EnsurePlayer(logic, owner);
  Stamp(*unit, id);
  container->Enter(unit.get());
  if (!StoreNew(logic, *unit, id)) {
    // If the id is refused, the unit leaves the container again before the owning pointer destroys
    // it.
    container->Leave(unit.get());
    return nullptr;
  }
  YLUnit* made = unit.release();
  Announce(logic, *made);
  // The entering is announced with the new unit's id and the container's.
  logic.NotifyEnter(id, container->GetTid());
  return made;
}

}  // namespace

YLUnit* CLogic::CreateUnit(int32_t type, int32_t owner, YLThing* container) {
  // No name is passed, so a leader made this way is called kPlaceholderName.
  return CreateInside(*this, type, owner, container, nullptr);
}

YLUnit* CLogic::SpawnLeaderInBuilding(const char* name, int32_t owner, YLThing* container) {
  return CreateInside(*this, UnitType::kLeader, owner, container, name);
}
