/*
 * Runs a vehicle thing that units can ride in. When it is added to the map it matches its graphic
 * name to a vehicle type, stores that type in status bits and builds a per-facing body footprint
 * in a fresh GroundMap; it also sets capacity, armor and entrance. Enter and Leave keep a driver
 * link: the first unit with a driver part that gets in becomes the driver and the vehicle takes
 * its owner, and when the driver leaves the next such unit inside takes over. Propagate carries
 * out drive moves 15 to 20 from a table shared by every car, moves riders and driver along, then
 * runs container, push and driver steps. Loading reapplies the type's capacity before reading the
 * push state.
 */
#include "logic/world/YLTCar.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/CPlayer.h"
#include "logic/world/YLUnit.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/GroundMap.h"
#include "logic/world/MoveInfoKinds.h"

namespace {

// Registers YLTCar under its class name with YLTContainerThing as the parent class.
LumoClassOf<YLTCar> classOfYLTCar(kVersion_1_6_0_6, "YLTCar", "YLTContainerThing");

struct CarCell {
  int32_t dx;
  int32_t dy;
};

// The car body of facings 0-3; facings 4-7 are these turned half round.
constexpr CarCell kCarBody[4][7] = {
    {{0, -1}, {0, -2}, {0, -3}, {1, 0}, {1, -1}, {1, -2}, {1, -3}},
    {{1, 1}, {1, 0}, {1, -1}, {2, -2}, {2, -1}, {2, 0}, {3, -1}},
    {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}},
    {{-1, 1}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 3}, {2, 2}},
};

// The long buses' diagonal body, as columns dx with their first and last dy.
struct Column {
  int32_t dx;
  int32_t firstDy;
  int32_t lastDy;
};
// Each column covers firstDy through lastDy, so {-3, 1, 5} gives the five cells (-3,1) to (-3,5);
// the nine columns give 33 cells in all.
constexpr Column kLongBusBody[] = {{1, 1, 1},   {0, 0, 2},   {-1, -1, 3}, {-2, 0, 4}, {-3, 1, 5},
                                   {-4, 2, 6},  {-5, 3, 7},  {-6, 4, 6},  {-7, 5, 5}};

// BuildBody adds these cells to facing 5 only; the truck's other facings get no points from it.
constexpr CarCell kTruckBody[] = {{1, -1}, {0, 0},  {0, -1}, {0, -2}, {-1, 1},  {-1, 0}, {-1, -1},
                               {-2, 2}, {-2, 1}, {-2, 0}, {-3, 3}, {-3, 2}, {-3, 1}, {-4, 2}};

// The vehicles by name: their type and what the type gives them. A
// capacity of 0 keeps the one the vehicle has.
struct NamedVehicle {
  const char* name;
  int32_t type;
};
constexpr NamedVehicle kNamedVehicles[] = {
    {"Vehicle022-Manta", YLTCar::kTypeManta},        {"Vehicle020-mebus", YLTCar::kTypeRiotBus},
    {"TransTrain", YLTCar::kTypeTrain},               {"Vehicle023-Tram", YLTCar::kTypeTram},
    {"Vehicle021-spelersbus", YLTCar::kTypePlayersBus}, {"Vehicle025-golf", YLTCar::kTypeGolf},
    {"Vehicle038-bus2", YLTCar::kTypeBus2},
};
struct TypeCapacity {
  int32_t type;
  int32_t capacity;
};
// Types not listed here (car, players' bus, second bus, truck) get no SetMaxItems call and keep
// whatever capacity their record already has.
constexpr TypeCapacity kTypeCapacities[] = {{YLTCar::kTypeManta, 7},
                                            {YLTCar::kTypeRiotBus, 13},
                                            {YLTCar::kTypeTrain, 150},
                                            {YLTCar::kTypeTram, 150},
                                            {YLTCar::kTypeGolf, 5}};
// The players' bus is entered two cells south of its position.
constexpr int32_t kPlayersBusExitY = 2;
// What a vehicle weighs in a fight.
constexpr float kVehicleDamage = 10.0f;
// Matches the first code in GetVehicleMove's table; move numbers below it are left to the
// container's own moves.
constexpr int32_t kFirstVehicleMove = 15;

// Used only for the truck in SetVehicleType, after the type bits are written: the status is masked
// and these bits are set.
constexpr uint32_t kTruckMask = 0xF5FFFFFFu;
constexpr uint32_t kBusBits = 0x5000000u;
constexpr float kRiotBusArmor = 0.6f;

// Cars, the Manta, the riot bus and the golf cart get 7 cells for each facing 0-3, and each cell
// is copied into facing + 4 with both offsets negated: facing 0's (1, -1) becomes facing 4's (-1,
// 1). The long buses put every column cell into facings 1 and 5 unchanged and into facing 3 with
// dx negated, while facings 0, 2, 4, 6 and 7 get only the cell (1, 1).
void BuildBody(GroundMap& ground, int32_t type) {
  switch (type) {
    case YLTCar::kTypeCar:
    case YLTCar::kTypeManta:
    case YLTCar::kTypeRiotBus:
    case YLTCar::kTypeGolf:
      for (int32_t facing = 0; facing < 4; ++facing) {
        for (const CarCell& cell : kCarBody[facing]) {
          ground.AddPoint(facing, cell.dx, cell.dy);
          ground.AddPoint(facing + 4, -cell.dx, -cell.dy);
        }
      }
      break;
    case YLTCar::kTypePlayersBus:
    case YLTCar::kTypeBus2:
      for (const Column& column : kLongBusBody) {
        for (int32_t dy = column.firstDy; dy <= column.lastDy; ++dy) {
          ground.AddPoint(5, column.dx, dy);
          ground.AddPoint(1, column.dx, dy);
          ground.AddPoint(3, -column.dx, dy);
        }
      }
      for (const int32_t facing : {0, 2, 4, 6, 7}) {
        ground.AddPoint(facing, 1, 1);
      }
      break;
    case YLTCar::kTypeTruck:
      for (const CarCell& cell : kTruckBody) {
        ground.AddPoint(5, cell.dx, cell.dy);
      }
      break;
    default:
      break;  // the train and the tram have no body of their type
  }
}

}  // namespace

YLTCar::YLTCar() = default;

// When the name matches no entry, or there is no logic or record, the type already held in the
// status bits stays. Capacity is applied either way, and the call always answers true.
bool YLTCar::OnAddToMap(CMap*) {
  const CLogic* logic = GetLogic();
  const char* name = logic != nullptr && Info != nullptr ? logic->GetString(Info->Gfx) : nullptr;
  for (const NamedVehicle& entry : kNamedVehicles) {
    if (name != nullptr && std::strcmp(name, entry.name) == 0) {
      SetVehicleType(entry.type);
      break;
    }
  }
  ApplyTypeCapacity();
  return true;
}

// Called both when the vehicle is added to the map and after it is loaded, so a loaded vehicle
// gets its type's capacity and the riot bus armor again without saving them separately.
void YLTCar::ApplyTypeCapacity() {
  if (Info == nullptr) {
    return;
  }
  const int32_t type = GetVehicleType();
  for (const TypeCapacity& entry : kTypeCapacities) {
    if (entry.type == type) {
      SetMaxItems(entry.capacity);
    }
  }
  if (type == kTypeRiotBus) {
    Info->Armor = kRiotBusArmor;
  }
  // The truck's bits read as the players' bus too, but it keeps its own
  // entrance: only the players' bus is entered behind.
  ContainerInfo* container = GetContainerInfo();
  const CLogic* logic = GetLogic();
  const char* name = logic != nullptr ? logic->GetString(Info->Gfx) : nullptr;
  if (container != nullptr && type == kTypePlayersBus && name != nullptr &&
      std::strcmp(name, "Vehicle021-spelersbus") == 0) {
    container->ExitX = 0;
    container->ExitY = kPlayersBusExitY;
  }
}

// Answers true where the container base answers false.
bool YLTCar::PlaceKindD() const { return true; }

// Once the base confirms there is room, entry is refused only while all of these hold: the vehicle
// is not in move 1, it has a driver, its doors are closed, and the unit is neither that driver nor
// arrested.
bool YLTCar::CanEnter(YLUnit* unit) const {
  if (unit == nullptr || Info == nullptr || !YLTContainerThing::CanEnter(unit)) {
    return false;
  }
  const YLTDriver* driver = GetDriver();
  return Info->MoveNumber == 1 || driver == nullptr || (Info->Status & kStatusDoorsClosed) == 0 ||
         driver == unit->AsDriver() || (unit->Info != nullptr && (unit->Info->Status & kStatusArrested) != 0);
}

// The driver link is made before the base adds the unit. SetVehicle calls back into SetDriver,
// which records the driver's id, and the vehicle takes the new driver's owner.
void YLTCar::Enter(YLUnit* unit) {
  if (unit == nullptr) {
    return;
  }
  YLTDriver* part = unit->AsDriver();
  if (GetDriver() == nullptr && part != nullptr) {
    part->SetVehicle(this);
    TakeOwner(unit->GetOwner());
  }
  YLTContainerThing::Enter(unit);
}

// Players hear of the change only when the logic's registry maps this record's id to this very
// object. The old owner is told of the loss before SetOwner and the new owner of the gain after
// it, so each sees the owner it expects.
void YLTCar::TakeOwner(int32_t owner) {
  const int32_t old = GetOwner();
  if (old == owner) {
    return;
  }
  CLogic* logic = GetLogic();
  const bool counted = logic != nullptr && Info != nullptr && logic->GetThing(Info->Tid) == this;
  if (CPlayer* player = counted ? logic->GetPlayer(old) : nullptr) {
    player->OnThingOwned(false, this);
  }
  SetOwner(owner);
  if (CPlayer* player = counted ? logic->GetPlayer(owner) : nullptr) {
    player->OnThingOwned(true, this);
  }
}

void YLTCar::Leave(YLUnit* unit) {
  // Worked out before the base removes the unit, so the driver check still sees the unit's place
  // in the vehicle.
  const bool wasDriver = unit != nullptr && GetDriver() != nullptr && GetDriver() == unit->AsDriver();
  YLTContainerThing::Leave(unit);
  if (!wasDriver) {
    return;
  }
  // SetVehicle(nullptr) also clears this vehicle's driver. The doors are then opened, so CanEnter
  // lets anyone in while the seat is empty.
  unit->AsDriver()->SetVehicle(nullptr);
  if (Info != nullptr) {
    Info->Status &= ~kStatusDoorsClosed;
  }
  // The first remaining unit with a driver part takes the wheel. Unlike Enter, this does not
  // change the vehicle's owner.
  for (int32_t index = 0; index < GetContainedCount(); ++index) {
    YLUnit* next = GetContainedThing(index);
    if (YLTDriver* part = next != nullptr ? next->AsDriver() : nullptr) {
      part->SetVehicle(this);
      break;
    }
  }
}

float YLTCar::GetDamage() const { return kVehicleDamage; }

void YLTCar::GetDebugText(tString& text) const {
  const YLTDriver* driver = GetDriver();
  char line[64];
  if (driver != nullptr) {
    // The 64-byte buffer is enough for both formats; snprintf would cut a longer line rather than
    // overrun it.
    std::snprintf(line, sizeof line, "car - driven by %d (%d)\n", driver->GetDriverTid(), GetContainedCount());
  } else {
    std::snprintf(line, sizeof line, "car - not driven (%d)\n", GetContainedCount());
  }
  text = line;
}

bool YLTCar::Push(YLThing* pusher) {
  // An occupied vehicle cannot be pushed by a unit; pushers that are not units still go to the
  // base push.
  if (GetContainedCount() > 0 && UnitOf(pusher) != nullptr) {
    return false;
  }
  return YLTPushable::Push(pusher);
}

bool YLTCar::Propagate() {
  // Only vehicle moves (15 and up) are driven here. The step is worked out from the position and
  // facing before Perform runs.
  if (Info != nullptr && Info->MoveNumber >= kFirstVehicleMove && GetMoveInfo(Info->MoveNumber) != nullptr) {
    MoveInfo* move = GetMoveInfo(Info->MoveNumber);
    const MoveStep step = move->MakeStep(Info->X, Info->Y, Info->GetFacing());
    if (GetTime() >= move->GetMoveTime(Info->Gfx, Info->Ori) && move->Perform(this, GetLogic())) {
      SetX(step.x);
      SetY(step.y);
      // Keeps the orientation's upper bits and replaces its low three with the new facing: Ori 26
      // (24 + 2) with step facing 3 becomes 27.
      SetOrientation(static_cast<uint8_t>((Info->Ori & ~7) | step.facing));
      CarryAlong();
      // Restarts the same move, so a vehicle goes on stepping each time the move time comes round
      // again.
      StartMove(move);
      ReportAction();
    }
  }
  // If the base reports the thing gone, no push tick or driver decision follows.
  if (!YLTContainerThing::Propagate()) {
    return false;
  }
  TickPush();
  if (YLTDriver* driver = GetDriver()) {
    driver->Decide(1);
  }
  return true;
}

// Everyone inside and the driver stand where the vehicle stands.
void YLTCar::CarryAlong() {
  // Info is not checked here: the caller's move branch has already required it.
  for (int32_t index = 0; index < GetContainedCount(); ++index) {
    if (YLUnit* unit = GetContainedThing(index)) {
      unit->SetX(Info->X);
      unit->SetY(Info->Y);
      unit->SetOrientation(Info->Ori);
    }
  }
  if (YLThing* driver = GetDriver() != nullptr ? GetDriver()->GetDriverThing() : nullptr) {
    driver->SetX(Info->X);
    driver->SetY(Info->Y);
    driver->SetOrientation(Info->Ori);
  }
}

// Must read in the same order DoSaveTo writes: base record, then push state. ApplyTypeCapacity
// sits between them because it reads no stream data.
bool YLTCar::DoLoadFrom(LumoStream* stream) {
  if (!YLTContainerThing::DoLoadFrom(stream)) {
    return false;
  }
  ApplyTypeCapacity();
  return LoadPushState(stream);
}

bool YLTCar::DoSaveTo(LumoStream* stream) { return YLTContainerThing::DoSaveTo(stream) && SavePushState(stream); }

const char* YLTCar::GetClassName() const { return "YLTCar"; }

YLThing* YLTCar::GetThing() { return this; }

int32_t YLTCar::GetDrivableTid() const { return GetTid(); }

// Only a VehicleInfo record keeps the driver id, which MakeInfo supplies; a missing driver is
// stored as 0.
void YLTCar::SetDriver(YLTDriver* driver) {
  YLTDrivable::SetDriver(driver);
  if (auto* info = dynamic_cast<VehicleInfo*>(Info.get())) {
    info->DriverID = driver != nullptr ? driver->GetDriverTid() : 0;
  }
}

ThingInfo* YLTCar::MakeInfo() const { return new VehicleInfo; }

void YLTCar::SetVehicleType(int32_t type) {
  if (Info == nullptr) {
    return;
  }
  // Shifts the type into its status field and cuts it to the field's mask, so bits of a type too
  // large for the field are dropped rather than spilling into other status flags.
  const uint32_t bits = (static_cast<uint32_t>(type) << kStatusVehicleTypeShift) & StatusVehicleTypeMask;
  Info->Status = (Info->Status & ~static_cast<uint32_t>(StatusVehicleTypeMask)) | bits;
  if (type == kTypeTruck) {
    Info->Status = (Info->Status & kTruckMask) | kBusBits;
  }
  // The body is rebuilt from nothing each call, so a vehicle whose type changes keeps no cells of
  // its old footprint.
  Info->Ground.reset(new GroundMap);
  BuildBody(*Info->Ground, type);
  if (type == kTypeRiotBus) {
    Info->Armor = kRiotBusArmor;
  }
}

int32_t YLTCar::GetVehicleType() const {
  if (Info == nullptr) {
    return 0;
  }
  // A vehicle with no record reads as type 0.
  return static_cast<int32_t>((Info->Status & StatusVehicleTypeMask) >> kStatusVehicleTypeShift);
}

// The six moves are function-local statics shared by every car. Codes 15 to 20 map to indexes 0 to
// 5, so 17 gives the counter-clockwise drive and 21 gives nullptr.
MoveInfo* YLTCar::GetVehicleMove(int32_t code) {
  static CarDriveInfo drive;
  static CarMoveCWInfo driveClockwise;
  static CarMoveCCWInfo driveCounterClockwise;
  static CarReverseInfo reverse;
  static CarReverseCWInfo reverseClockwise;
  static CarReverseCCWInfo reverseCounterClockwise;
  static MoveInfo* const moves[] = {&drive,   &driveClockwise,   &driveCounterClockwise,
                                    &reverse, &reverseClockwise, &reverseCounterClockwise};
  constexpr int32_t kFirst = 15;
  if (code < kFirst || code >= kFirst + static_cast<int32_t>(std::size(moves))) {
    return nullptr;
  }
  return moves[code - kFirst];
}

MoveInfo* YLTCar::GetMoveInfo(int32_t number) const {
  // The vehicle table takes precedence; other numbers fall back to the container's moves.
  if (MoveInfo* move = GetVehicleMove(number)) {
    return move;
  }
  return YLTContainerThing::GetMoveInfo(number);
}

// A vehicle already making that move goes on with it: a driver who keeps
// its course would otherwise hold the vehicle at the move's first frame.
int32_t YLTCar::StartVehicleMove(int32_t code) {
  // Answers 0 when there is no move or record; otherwise it answers the move's time.
  MoveInfo* move = GetMoveInfo(code);
  if (move == nullptr || Info == nullptr) {
    return 0;
  }
  if (code >= kFirstVehicleMove && Info->Move == move) {
    return move->GetMoveTime(Info->Gfx, Info->Ori);
  }
  return StartMove(move);
}

// Walks codes from 15 until the table runs out, setting defaults on all six shared moves, which
// therefore changes them for every car at once.
void YLTCar::InitMoveTable() {
  for (int32_t code = kFirstVehicleMove;; ++code) {
    MoveInfo* move = GetVehicleMove(code);
    if (move == nullptr) {
      break;
    }
    move->SetDefaults();
  }
}
