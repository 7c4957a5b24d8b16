/*
 * Moves the crew to a sector in vehicles, shuttling back and forth while there are more riders
 * than seats. Start makes one YBDriveVehicle record per listed vehicle that has a driver from the
 * crew, seats riders and queues the rest as waiting. Each Compute steps every record: Step asks
 * Holds whether the current order is still running, NextState picks what comes next, and GiveOrder
 * replaces the task's single group with the order for the new state. A record ends when its
 * vehicle or driver is gone or its states run out, and the task is done once no record is left.
 * Saves keep the records, so a load resumes them.
 */
#include "bot/YBTaskDrive.h"

#include <string>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLSectors.h"

namespace {

LumoClassOf<YBTaskDrive> classOfYBTaskDrive(kVersion_1_6_0_6, "YBTaskDrive", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskDrive, Sector, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskDrive, Vehicles, PropertyPointer, "tPointer");

// The states of a drive record.
enum DriveState : int32_t {
  // A record goes driver in, riders in, to the target, riders out and back to the start, then
  // takes riders in again. When nobody is left waiting, it goes to the stop sector instead and the
  // driver gets out.
  kNew = 0,
  kDriverIn = 1,
  kPassengersIn = 2,
  kToTarget = 3,
  kPassengersOut = 4,
  kToStart = 5,
  kToStop = 6,
  kDriverOut = 7,
};
// Lies outside the state range; NextState answers it to end a record, and a load treats it as a
// bad state.
constexpr int32_t kDone = -1;

YBMasterMind* DriveController() { return YBMasterMind::GetCurrent(); }

// A unit record that is still in the game; null otherwise.
YBUnit* LivingUnit(int32_t id) {
  const YBMasterMind* controller = DriveController();
  YBUnit* unit = controller != nullptr && id != 0 ? controller->GetUnit(id) : nullptr;
  return unit != nullptr && !unit->IsGone() ? unit : nullptr;
}

// Gives -1 when the thing or its sector is unknown, which matches no real sector in the Holds
// checks.
int32_t SectorOf(const YBThing* record) {
  const YBMasterMind* controller = DriveController();
  const YBSector* sector = controller != nullptr && record != nullptr ? controller->GetSector(record) : nullptr;
  return sector != nullptr ? sector->GetID() : -1;
}

// Gives 0 without container data, so Board seats nobody in such a vehicle.
int32_t Capacity(const YBVehicle* vehicle) {
  const ContainerInfo* info = vehicle != nullptr ? vehicle->GetContainerInfo() : nullptr;
  return info != nullptr ? info->GetMaxItems() : 0;
}

// The identifier of whoever sits at the wheel, or 0 when the vehicle has no driver or no vehicle
// data.
int32_t DriverOf(const YBVehicle* vehicle) {
  const auto* info = vehicle != nullptr && vehicle->Info != nullptr ? vehicle->Info->AsVehicleInfo() : nullptr;
  return info != nullptr ? info->DriverID : 0;
}

bool IsInside(const YBVehicle* vehicle, int32_t unitId) {
  if (vehicle == nullptr || unitId == 0) {
    return false;
  }
  for (int32_t index = 0; index < vehicle->GetContainedCount(); ++index) {
    if (vehicle->GetContainedID(index) == unitId) {
      return true;
    }
  }
  return false;
}

// A crew unit qualifies as a driver only when its Gfx type is one of the task's two driver types.
bool IsDriverType(const YBUnit* unit) {
  const int32_t type = unit != nullptr && unit->Info != nullptr ? unit->Info->Gfx : 0;
  return type == YBTaskDrive::kDriverTypeA || type == YBTaskDrive::kDriverTypeB;
}

// Gives 0 without a controller, which makes the drive's time limit zero.
int32_t Distance(int32_t a, int32_t b) {
  const YBMasterMind* controller = DriveController();
  return controller != nullptr ? controller->GetSectorDistance(a, b) : 0;
}

}  // namespace

LUMO_GENERIC_FIELD(YBTaskDrive, Sector)

YBTaskDrive::YBTaskDrive(int32_t sector, const YBIdentifierList* vehicles) : Sector(sector) {
  if (vehicles != nullptr) {
    Vehicles = vehicles->Clone();
  }
}

void YBTaskDrive::OnFree() {
  Drives.reset();
  Vehicles.reset();
  YBTask::OnFree();
}

bool YBTaskDrive::LoadVehicles(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Vehicles, "YBTaskDrive::LoadVehicles");
}

bool YBTaskDrive::SaveVehicles(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Vehicles.get());
}

void YBTaskDrive::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
  names.emplace_back("Vehicles");
  values.emplace_back(Vehicles != nullptr ? Vehicles->ToText() : "");
}

int32_t YBTaskDrive::SetProperty(int32_t index, const char* text) {
  switch (index) {
    case 1:
      SetSector(ReadNumber(text));
      break;
    case 2:
      Vehicles = YBIdentifierList::FromText(text);
      break;
    default:
      return YBTask::SetProperty(index, text);
  }
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

void YBTaskDrive::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 0xC0, 0x60, 0x60); }

YBDriveVehicle* YBTaskDrive::GetDrive(int32_t index) const {
  return Drives != nullptr ? dynamic_cast<YBDriveVehicle*>(Drives->At(index)) : nullptr;
}

bool YBTaskDrive::IsFinished() { return GetDriveCount() == 0; }

// Forgets every record and the vehicle of the newest order before the base stop, so IsFinished
// reports done from then on.
bool YBTaskDrive::Stop() {
  Drives.reset();
  orderedVehicle_ = 0;
  return YBTask::Stop();
}

namespace {

// Bounds on what a save may hold: a drive has a record per listed vehicle
// and a list per record of the crew's units.
constexpr int32_t kMostSavedDrives = 256;
constexpr int32_t kMostSavedRiders = 4096;

// A list is saved as its count followed by its identifiers; a null list is saved as count 0.
void PutDriveList(YBPlayFields& fields, const std::unique_ptr<YBIdentifierList>& list) {
  fields.Put(list != nullptr ? list->Count() : 0);
  for (int32_t index = 0; list != nullptr && index < list->Count(); ++index) {
    fields.Put(list->Values[static_cast<size_t>(index)]);
  }
}

// A count outside 0..kMostSavedRiders comes back as -1 and fails the whole load. Identifiers are
// added to the end of what the list already holds.
bool TakeDriveList(YBPlayFields& fields, std::vector<int32_t>& list) {
  const int32_t count =
      fields.TakeCount("YBTaskDrive::LoadPlay()", {.items = "units", .most = kMostSavedRiders, .fallback = -1});
  if (count < 0) {
    return false;
  }
  for (int32_t index = 0; index < count; ++index) {
    list.push_back(fields.Take(0));
  }
  return true;
}

// An empty saved list becomes null, the same as a list the record never made.
std::unique_ptr<YBIdentifierList> MakeDriveList(const std::vector<int32_t>& values) {
  return values.empty() ? nullptr : std::make_unique<YBIdentifierList>(values);
}

}  // namespace

// Per record, the fields are written in the order that LoadDrive reads them. TargetSector and
// StopSector are not saved; StartSaved works them out again from Sector.
void YBTaskDrive::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(orderedVehicle_);
  fields.Put(GetDriveCount());
  for (int32_t index = 0; index < GetDriveCount(); ++index) {
    const YBDriveVehicle* drive = GetDrive(index);
    fields.Put(drive->GetVehicleID());
    fields.Put(drive->DriverID);
    fields.Put(drive->StateNumber);
    fields.Put(drive->StartSector);
    fields.Put(drive->WaitCounter);
    PutDriveList(fields, drive->Passengers);
    PutDriveList(fields, drive->Waiting);
  }
}

// In each TakeWithin, the first value is the one the checks below reject, so a state, start sector
// or counter out of range fails the record. A start sector of -1 is allowed because SectorOf gives
// it for an unknown place.
bool YBTaskDrive::LoadDrive(YBPlayFields& fields, SavedDrive& drive) {
  const char* reader = "YBTaskDrive::LoadPlay()";
  const YBMasterMind* controller = DriveController();
  const int32_t lastSector = controller != nullptr ? controller->GetSectorCount() - 1 : -1;
  drive.vehicle = fields.Take(0);
  drive.driver = fields.Take(0);
  drive.state = fields.TakeWithin(kDone, kNew, kDriverOut, reader);
  drive.startSector = fields.TakeWithin(kDone - 1, -1, lastSector, reader);
  drive.waitCounter = fields.TakeWithin(-1, 0, YBDriveVehicle::kNoLimit, reader);
  return drive.state != kDone && drive.startSector >= -1 && drive.waitCounter >= 0 &&
         TakeDriveList(fields, drive.passengers) && TakeDriveList(fields, drive.waiting);
}

// Any failure leaves saved_ empty, so the next start builds its records afresh instead of using
// half a save.
void YBTaskDrive::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  saved_.reset();
  // An older save, or a task saved before it started, starts afresh.
  if (fields.Remaining() == 0 || !WasStarted()) {
    return;
  }
  SavedPlay saved;
  saved.ordered = fields.Take(0);
  const int32_t count =
      fields.TakeCount("YBTaskDrive::LoadPlay()", {.items = "drives", .most = kMostSavedDrives, .fallback = -1});
  if (count < 0) {
    return;
  }
  saved.drives.resize(static_cast<size_t>(count));
  for (SavedDrive& drive : saved.drives) {
    if (!LoadDrive(fields, drive)) {
      return;
    }
  }
  saved_ = std::move(saved);
}

// Saved vehicles that are gone, or that are listed twice, are logged and left out. Every other
// record takes back its saved state and lists unchanged.
void YBTaskDrive::StartSaved(const SavedPlay& saved) {
  YBMasterMind* controller = DriveController();
  const int32_t stop = FindStopSector(Sector);
  for (const SavedDrive& record : saved.drives) {
    YBVehicle* vehicle = controller->GetVehicle(record.vehicle);
    if (vehicle == nullptr || Drives->FindByID(static_cast<uint32_t>(record.vehicle)) != nullptr) {
      DebugPrint("(BOT) YBTaskDrive::Start() left out a saved drive of vehicle %d\n", record.vehicle);
      continue;
    }
    auto* drive = new YBDriveVehicle;
    drive->SetID(static_cast<uint32_t>(record.vehicle));
    drive->DriverID = record.driver;
    drive->StateNumber = record.state;
    drive->StartSector = record.startSector;
    drive->TargetSector = Sector;
    drive->StopSector = stop;
    drive->Passengers = MakeDriveList(record.passengers);
    drive->Waiting = MakeDriveList(record.waiting);
    Drives->Append(drive);
    // The group of the newest order, made again for its members to come
    // back to; its orders are those the units carry out already.
    if (record.vehicle == saved.ordered && LivingUnit(record.driver) != nullptr) {
      // GiveOrder sets its own wait counter, so the saved one is put back after it.
      GiveOrder(drive, vehicle);
    }
    // The saved count, not the full one of a state just taken.
    drive->WaitCounter = record.waitCounter;
  }
}

// Among the sectors across passable borders of the target sector, picks the one whose centre is
// nearest the target's centre. The first such neighbour is always taken, and only a strictly
// nearer one replaces it. Without a known target sector or a passable neighbour, the target itself
// is the stop.
int32_t YBTaskDrive::FindStopSector(int32_t target) {
  const YBMasterMind* controller = DriveController();
  const YBSector* goal = controller != nullptr ? controller->GetSector(target) : nullptr;
  if (goal == nullptr || goal->Sector == nullptr) {
    return target;
  }
  int32_t best = target;
  int64_t bestDistance = 0;
  const YLSector* here = goal->Sector;
  for (int32_t index = 0; index < here->GetBorderCount(); ++index) {
    const YLSectorBorder* border = here->GetBorder(index);
    const YLSector* beyond = border != nullptr && border->IsPassable() ? border->OtherSide(here) : nullptr;
    const YBSector* next = beyond != nullptr ? controller->GetSector(static_cast<int32_t>(beyond->ID)) : nullptr;
    if (next == nullptr) {
      continue;
    }
    const int64_t dx = int64_t{next->X} - goal->X;
    const int64_t dy = int64_t{next->Y} - goal->Y;
    const int64_t distance = dx * dx + dy * dy;
    if (best == target || distance < bestDistance) {
      best = next->GetID();
      bestDistance = distance;
    }
  }
  return best;
}

// Moves units from the front of the pool while the riders plus one stay below capacity, which
// keeps a seat for the driver. Example: capacity 4 seats riders at counts 0, 1 and 2, ending with
// 3 riders.
void YBTaskDrive::Board(YBDriveVehicle* drive, const YBVehicle* vehicle, YBIdentifierList& pool) {
  const int32_t capacity = Capacity(vehicle);
  if (drive->Passengers == nullptr) {
    drive->Passengers = std::make_unique<YBIdentifierList>();
  }
  while (!pool.IsEmpty() && drive->Passengers->Count() + 1 < capacity) {
    drive->Passengers->Append(pool.Values.front());
    pool.Values.erase(pool.Values.begin());
  }
}

// The saved records are taken before the base start, so only one start can use them.
bool YBTaskDrive::Start() {
  const std::optional<SavedPlay> saved = std::exchange(saved_, std::nullopt);
  Drives.reset();
  if (!YBTask::Start()) {
    return false;
  }
  YBMasterMind* controller = DriveController();
  if (Sector == -1 || Vehicles == nullptr || controller == nullptr) {
    Stop();
    return false;
  }
  Drives.reset(new LumoList);
  if (saved.has_value()) {
    StartSaved(*saved);
    return true;
  }
  // The pool starts as the whole assignment; drivers are taken out of it, and the rest are seated
  // or queued.
  YBIdentifierList pool(Assignment->Values);
  const int32_t stop = FindStopSector(Sector);
  for (int32_t vehicleId : Vehicles->Values) {
    YBVehicle* vehicle = controller->GetVehicle(vehicleId);
    // A vehicle listed twice makes one record.
    if (vehicle == nullptr || vehicle->Info == nullptr || Drives->FindByID(static_cast<uint32_t>(vehicleId)) != nullptr) {
      continue;
    }
    // A driver already at the wheel is kept only if he belongs to the crew. An empty vehicle with
    // no owner takes the first driver-type unit of the pool; any other vehicle is skipped.
    int32_t driver = DriverOf(vehicle);
    if (driver == 0 && vehicle->Info->Owner == 0) {
      for (int32_t id : pool.Values) {
        if (IsDriverType(controller->GetUnit(id))) {
          driver = id;
          break;
        }
      }
    } else if (driver != 0 && !Assignment->Contains(driver)) {
      // Another crew's driver: the vehicle is not ours to use.
      driver = 0;
    }
    if (driver == 0) {
      continue;
    }
    // The driver drives; he is no passenger as well.
    pool.RemoveAll(driver);
    auto* drive = new YBDriveVehicle;
    drive->SetID(static_cast<uint32_t>(vehicleId));
    drive->DriverID = driver;
    drive->StateNumber = kNew;
    drive->WaitCounter = 0;
    drive->StartSector = SectorOf(vehicle);
    drive->TargetSector = Sector;
    drive->StopSector = stop;
    Drives->Append(drive);
  }
  // Without one usable vehicle the task stops and reports failure.
  if (Drives->Count == 0) {
    Stop();
    return false;
  }
  // Vehicles fill in list order, so earlier vehicles get the first units of the pool.
  for (int32_t index = 0; index < Drives->Count; ++index) {
    YBDriveVehicle* drive = GetDrive(index);
    Board(drive, controller->GetVehicle(drive->GetVehicleID()), pool);
  }
  // Whoever finds no seat is queued round-robin. Example: two records and three units left give
  // the first and third units to the first record and the second unit to the other.
  for (int32_t turn = 0; !pool.IsEmpty(); turn = (turn + 1) % Drives->Count) {
    YBDriveVehicle* drive = GetDrive(turn);
    if (drive->Waiting == nullptr) {
      drive->Waiting = std::make_unique<YBIdentifierList>();
    }
    drive->Waiting->Append(pool.Values.front());
    pool.Values.erase(pool.Values.begin());
  }
  return true;
}

bool YBTaskDrive::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskDrive::Compute()\n", [&] {
    if (!YBTask::Compute() || Drives == nullptr) {
      return false;
    }
    // The index moves on only past records that stay; a record whose Step fails is removed and
    // destroyed.
    for (int32_t index = 0; Drives != nullptr && index < Drives->Count;) {
      YBDriveVehicle* drive = GetDrive(index);
      if (Step(drive)) {
        ++index;
        continue;
      }
      Drives->Remove(drive);
      DestroyObject(drive);
    }
    return true;
  });
}

// Answers true while the current order is still under way: someone still has to get in or out, or
// the vehicle is not yet in the sector it is driving to. Riders who died are not waited for when
// boarding.
bool YBTaskDrive::Holds(const YBDriveVehicle* drive, const YBVehicle* vehicle) const {
  switch (drive->StateNumber) {
    case kDriverIn:
      return !IsInside(vehicle, drive->DriverID);
    case kPassengersIn:
      if (drive->Passengers != nullptr) {
        for (int32_t id : drive->Passengers->Values) {
          if (LivingUnit(id) != nullptr && !IsInside(vehicle, id)) {
            return true;
          }
        }
      }
      return false;
    case kToTarget:
      return SectorOf(vehicle) != drive->TargetSector;
    case kPassengersOut:
      if (drive->Passengers != nullptr) {
        for (int32_t id : drive->Passengers->Values) {
          if (IsInside(vehicle, id)) {
            return true;
          }
        }
      }
      return false;
    case kToStart:
      return SectorOf(vehicle) != drive->StartSector;
    case kToStop:
      return SectorOf(vehicle) != drive->StopSector;
    case kDriverOut:
      return IsInside(vehicle, drive->DriverID);
    default:
      return false;
  }
}

// Answers false to end the record, and Compute then destroys it.
bool YBTaskDrive::Step(YBDriveVehicle* drive) {
  YBMasterMind* controller = DriveController();
  YBVehicle* vehicle = controller != nullptr ? controller->GetVehicle(drive->GetVehicleID()) : nullptr;
  // A wrecked vehicle or a dead driver ends the round: nobody would ever
  // get in or drive, and the crew would be held for good.
  if (vehicle == nullptr || vehicle->IsGone() || LivingUnit(drive->DriverID) == nullptr) {
    return false;
  }
  // While the counter runs, a state still under way holds the record. The state moves on as soon
  // as Holds is false or the counter reaches 0; a counter of 0, as on a new record, moves it at
  // once.
  if (drive->WaitCounter >= 1) {
    --drive->WaitCounter;
    if (Holds(drive, vehicle)) {
      return true;
    }
  }
  const int32_t next = NextState(drive, vehicle);
  if (next == kDone) {
    return false;
  }
  drive->StateNumber = next;
  GiveOrder(drive, vehicle);
  return true;
}

// Rewrites the record's lists as the riders change. A driver who is not really at the wheel after
// getting in ends the record.
int32_t YBTaskDrive::NextState(YBDriveVehicle* drive, const YBVehicle* vehicle) {
  const bool hasPassengers = drive->Passengers != nullptr && !drive->Passengers->IsEmpty();
  switch (drive->StateNumber) {
    case kNew:
      return kDriverIn;
    case kDriverIn:
      drive->DriverID = DriverOf(vehicle);
      if (drive->DriverID == 0 || LivingUnit(drive->DriverID) == nullptr) {
        return kDone;
      }
      return hasPassengers ? kPassengersIn : kToTarget;
    // Riders who failed to board but are alive go back to the waiting list. The rider list is then
    // rebuilt from whoever actually sits in the vehicle, apart from the driver.
    case kPassengersIn: {
      if (drive->Passengers != nullptr) {
        for (int32_t id : drive->Passengers->Values) {
          if (!IsInside(vehicle, id) && LivingUnit(id) != nullptr) {
            if (drive->Waiting == nullptr) {
              drive->Waiting = std::make_unique<YBIdentifierList>();
            }
            drive->Waiting->Append(id);
          }
        }
      }
      drive->Passengers = std::make_unique<YBIdentifierList>();
      for (int32_t index = 0; index < vehicle->GetContainedCount(); ++index) {
        const int32_t id = vehicle->GetContainedID(index);
        if (id != drive->DriverID) {
          drive->Passengers->Append(id);
        }
      }
      return kToTarget;
    }
    case kToTarget:
      return hasPassengers ? kPassengersOut : kToStop;
    // With nobody waiting, the drive ends at the stop sector. Otherwise the next load is seated
    // from the waiting list, and the list is dropped once it is empty.
    case kPassengersOut:
      if (drive->Waiting == nullptr) {
        return kToStop;
      }
      drive->Passengers = std::make_unique<YBIdentifierList>();
      Board(drive, vehicle, *drive->Waiting);
      if (drive->Waiting->IsEmpty()) {
        drive->Waiting.reset();
      }
      return kToStart;
    case kToStart:
      return kPassengersIn;
    case kToStop:
      return kDriverOut;
    default:
      return kDone;
  }
}

// Makes the group for the record's new state, sets how long Step waits on it, and notes the
// vehicle as the newest order.
void YBTaskDrive::GiveOrder(YBDriveVehicle* drive, YBVehicle* vehicle) {
  YBMasterMind* controller = DriveController();
  YBUnit* driver = LivingUnit(drive->DriverID);
  YBCommandGroup* group = nullptr;
  switch (drive->StateNumber) {
    case kDriverIn:
      group = new YBCommandEnterVehicleGroup(Bot, this, vehicle);
      group->AddMember(driver, true);
      drive->WaitCounter = YBDriveVehicle::kNoLimit;
      break;
    case kPassengersIn:
    case kPassengersOut:
      if (drive->StateNumber == kPassengersIn) {
        group = new YBCommandEnterVehicleGroup(Bot, this, vehicle);
      } else {
        group = new YBCommandExitVehicleGroup(Bot, this, vehicle);
      }
      if (drive->Passengers != nullptr) {
        for (int32_t id : drive->Passengers->Values) {
          if (YBUnit* unit = controller->GetUnit(id); unit != nullptr) {
            group->AddMember(unit);
          }
        }
      }
      group->Issue();
      // Example: three riders boarding get (3 + 10) * 10 = 130 steps; getting out always gets 150.
      drive->WaitCounter =
          drive->StateNumber == kPassengersIn ? (group->GetMemberCount() + 10) * 10 : 150;
      break;
    case kToTarget:
    case kToStart:
    case kToStop: {
      const int32_t goal = drive->StateNumber == kToTarget  ? drive->TargetSector
                           : drive->StateNumber == kToStart ? drive->StartSector
                                                            : drive->StopSector;
      group = new YBCommandDrivetoSectorGroup(Bot, this, controller->GetSector(goal));
      group->AddMember(driver, true);
      // Twenty steps per sector of distance: a start three sectors from the target gives 60 steps,
      // both out and back. The final leg is timed by the stop sector's distance from the target.
      drive->WaitCounter = drive->StateNumber == kToStop ? Distance(drive->StopSector, drive->TargetSector) * 20
                                                         : Distance(drive->StartSector, drive->TargetSector) * 20;
      break;
    }
    case kDriverOut:
      group = new YBCommandExitVehicleGroup(Bot, this, vehicle);
      group->AddMember(driver, true);
      drive->WaitCounter = 50;
      break;
    default:
      return;
  }
  // The task holds one group at a time: the newest order.
  State.reset(new LumoObjects(true));
  AddToState(group);
  orderedVehicle_ = drive->GetVehicleID();
}

// An attack stops the whole task, which drops every record, before the message is passed on.
void YBTaskDrive::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  if (message == kMessageAttacked) {
    Stop();
  }
  YBTask::SpeechMsg(unit, message, parameter);
}
