#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/LumoList.h"
#include "base/LumoNode.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBTask.h"

class YBUnit;
class YBVehicle;

// One vehicle of a drive task: its driver, the units it carries on this
// trip and those that wait for a later one, and where it is in its round:
//   0 new, 1 the driver gets in, 2 the passengers get in, 3 drive to the
//   target, 4 the passengers get out, 5 drive back to the start for the
//   units that waited, 6 drive to the stop sector, 7 the driver gets out.
// The node identifier is the vehicle's thing identifier.
class YBDriveVehicle : public LumoNode {
 public:
  // The driver's entry is waited for without limit.
  static constexpr int32_t kNoLimit = 2147483647;

  const char* GetClassName() const override { return "YBDriveVehicle"; }

  int32_t GetVehicleID() const { return static_cast<int32_t>(ID); }

  // The driver by thing identifier, looked up each time: a driver who dies
  // loses his record, and the drive record must not keep a stale one.
  int32_t DriverID = 0;
  std::unique_ptr<YBIdentifierList> Passengers;  // made on demand
  std::unique_ptr<YBIdentifierList> Waiting;     // made on demand
  int32_t StateNumber = 0;
  int32_t StartSector = -1;
  int32_t TargetSector = -1;
  int32_t StopSector = -1;
  // Runs left before the state is left whatever its condition.
  int32_t WaitCounter = 0;
};

// Carries a crew to a target sector in vehicles: each usable vehicle of the
// list gets a drive record that runs its round on its own.
class YBTaskDrive : public YBTask {
 public:
  static constexpr int32_t kKind = 3;
  // Unit types (Gfx) that can take the wheel of a driverless vehicle.
  static constexpr int32_t kDriverTypeA = 7;
  static constexpr int32_t kDriverTypeB = 6;

  YBTaskDrive() = default;
  // A drive to the sector in copies of the listed vehicles.
  YBTaskDrive(int32_t sector, const YBIdentifierList* vehicles);

  const char* GetClassName() const override { return "YBTaskDrive"; }
  // Frees the drive records and the vehicle list.
  void OnFree() override;
  // Done when no drive record is left.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // The base pairs, "Sector" in decimal and "Vehicles" as a list text ("" for
  // none).
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 the sector, 2 the vehicle list; either stops the task.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Makes the drive records and shares the crew out among them; false
  // without a sector, a vehicle list or a usable vehicle.
  bool Start() override;
  // Deletes the drive records.
  bool Stop() override;
  // Runs every drive record one step.
  bool Compute() override;
  // An attack stops the task before the plain task's answer.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the vehicle whose order the started state holds,
  // then each drive record (vehicle, driver, state, start sector, wait
  // counter, passengers, waiting), so a loaded drive goes on from where its
  // vehicles are in their rounds.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadVehicles(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveVehicles(LumoStream* stream, const LumoProperty* property);

  int32_t GetDriveCount() const { return Drives != nullptr ? Drives->Count : 0; }
  // Null outside 0..count - 1.
  YBDriveVehicle* GetDrive(int32_t index) const;
  // The sector next to the target across a passable border whose point
  // lies nearest the target's; the target itself when there is none.
  static int32_t FindStopSector(int32_t target);

  int32_t Sector = -1;
  std::unique_ptr<YBIdentifierList> Vehicles;
  std::unique_ptr<LumoList, tObjectDestroyer> Drives;

 private:
  // One step of a record; false when the record is done.
  bool Step(YBDriveVehicle* drive);
  // The record's next state; -1 when the record is done.
  int32_t NextState(YBDriveVehicle* drive, const YBVehicle* vehicle);
  // Whether the state's condition still holds.
  bool Holds(const YBDriveVehicle* drive, const YBVehicle* vehicle) const;
  // The group and wait counter of the state the record just took.
  void GiveOrder(YBDriveVehicle* drive, YBVehicle* vehicle);
  // Moves units from the pool into the passengers while the passengers
  // plus the driver stay below the vehicle's capacity.
  static void Board(YBDriveVehicle* drive, const YBVehicle* vehicle, YBIdentifierList& pool);

  struct SavedDrive {
    int32_t vehicle = 0;
    int32_t driver = 0;
    int32_t state = 0;
    int32_t startSector = -1;
    int32_t waitCounter = 0;
    std::vector<int32_t> passengers;
    std::vector<int32_t> waiting;
  };
  struct SavedPlay {
    int32_t ordered = 0;
    std::vector<SavedDrive> drives;
  };
  // Reads one saved record; false (logged) for a damaged one.
  static bool LoadDrive(YBPlayFields& fields, SavedDrive& drive);
  // Makes the saved records again, and the group of the one whose order
  // the started state held.
  void StartSaved(const SavedPlay& saved);

  // The vehicle of the record that gave the started state's group; 0 for
  // none.
  int32_t orderedVehicle_ = 0;
  // What a load gave for the next start; taken once.
  std::optional<SavedPlay> saved_;
};
