// The drive task and its proposition on the small logic level. The logic's
// side (units getting in and out, the vehicle moving) is played by hand on
// the records, so each state of a drive record can be walked through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskDrive.h"
#include "logic/core/ContainerInfo.h"
#include "navigation/YLSectors.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

// The bot's player, and the unit types the tests use as drivers (7 and 6) and as riders (3).
constexpr int32_t kPlayer = 1;
constexpr int32_t kBiker = 7;
constexpr int32_t kRiotSquad = 6;
constexpr int32_t kSupporter = 3;
// The status bit that GetIn sets and GetOut clears on a unit's record when it boards or leaves a
// car.
constexpr uint32_t kDriveTaskContainedBit = 0x2000;

// Fixture that works player 1's bot directly and records the orders it sends. The logic's
// reactions are played by editing records between Compute calls.
class DriveTaskTest : public BotLevelTest {
 protected:
  // The recorder is attached once the base setup has built the bot, so every order sent from then
  // on lands in recorder.sent.
  void SetUp() override {
    BotLevelTest::SetUp();
    bot = Bot(kPlayer);
    recorder.Attach(bot);
  }

  // Gives null when MakeUnit makes nothing, so a failed unit shows up as a null member, not as a
  // crash here.
  YBUnit* Member(int32_t type, int32_t x = 4, int32_t y = 4, int32_t owner = kPlayer) {
    UnitInfo* info = MakeUnit(type, owner, x, y);
    return info != nullptr ? Unit(info) : nullptr;
  }
  // A car of nobody's in sector 0 with room for the given number.
  YBVehicle* Car(int32_t capacity, int32_t x = 8, int32_t y = 8) {
    ThingInfo* info = Make("Vehicle022-Manta", x, y);
    if (info == nullptr) {
      return nullptr;
    }
    YBVehicle* vehicle = controller->GetVehicle(info->Tid);
    // The container's item limit is the car's room, and the driver takes one place of it, as the
    // dealing tests below expect.
    vehicle->GetContainerInfo()->SetMaxItems(capacity);
    return vehicle;
  }
  static VehicleInfo* InfoOf(YBVehicle* vehicle) { return static_cast<VehicleInfo*>(vehicle->Info); }
  // Joins identifiers with commas, the form in which the task reads its crew and vehicle
  // properties.
  static std::string Ids(const std::vector<YBThing*>& things) {
    std::string text;
    for (const YBThing* thing : things) {
      text += (text.empty() ? "" : ",") + std::to_string(thing->GetID());
    }
    return text;
  }
  // The task is registered with the bot before its properties are set: 0 is the crew, 1 the target
  // sector and 2 the vehicles. Start is left to the caller.
  YBTaskDrive* Drive(const std::vector<YBThing*>& crew, const std::vector<YBThing*>& vehicles, int32_t sector) {
    auto* task = new YBTaskDrive;
    bot->AddTask(task);
    task->SetProperty(0, Ids(crew).c_str());
    task->SetProperty(1, std::to_string(sector).c_str());
    task->SetProperty(2, Ids(vehicles).c_str());
    return task;
  }

  // What the logic does when a unit gets in or out.
  static void GetIn(YBUnit* unit, YBVehicle* vehicle, bool driver = false) {
    // The driver flag also records the unit as the car's DriverID, which the task reads to see a
    // driver at the wheel.
    unit->Info->Status |= kDriveTaskContainedBit;
    vehicle->GetContainerInfo()->AddContainedID(unit->GetID());
    if (driver) {
      InfoOf(vehicle)->DriverID = unit->GetID();
    }
  }
  static void GetOut(YBUnit* unit, YBVehicle* vehicle) {
    unit->Info->Status &= ~kDriveTaskContainedBit;
    vehicle->GetContainerInfo()->RemoveContainedID(unit->GetID());
    // DriverID is cleared only when this unit was the driver, so a passenger getting out leaves
    // the driver in place.
    if (InfoOf(vehicle)->DriverID == unit->GetID()) {
      InfoOf(vehicle)->DriverID = 0;
    }
  }
  static void MoveTo(YBThing* thing, int32_t sector) {
    // Puts the thing at the centre of the sector, so the bot reads it as standing there.
    const auto [x, y] = CentreOf(sector);
    thing->Info->X = x;
    thing->Info->Y = y;
  }
  // A missing list reads as empty, so records without passengers or waiters compare equal to an
  // empty vector.
  static std::vector<int32_t> Values(const std::unique_ptr<YBIdentifierList>& list) {
    return list != nullptr ? list->Values : std::vector<int32_t>{};
  }
  static std::vector<int32_t> IdList(const std::vector<YBUnit*>& units) {
    std::vector<int32_t> ids;
    for (const YBUnit* unit : units) {
      ids.push_back(unit->GetID());
    }
    return ids;
  }
  // The class name of the task's one group and its members.
  static std::string GroupOf(const YBTaskDrive* task) {
    const YBCommandGroup* group = task->GetFirstGroup();
    return group != nullptr ? group->GetClassName() : "";
  }
  static std::vector<int32_t> MembersOf(const YBTaskDrive* task) {
    std::vector<int32_t> ids;
    if (const YBCommandGroup* group = task->GetFirstGroup(); group != nullptr) {
      for (const YBUnit* member : group->Members) {
        ids.push_back(member->GetID());
      }
    }
    return ids;
  }

  YBBot* bot = nullptr;
  OrderRecorder recorder;
};

// ---- Start ----

TEST_F(DriveTaskTest, OnlyTypesSixAndSevenTakeTheWheelOfAFreeCar) {
  for (int32_t type = 1; type <= 9; ++type) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    YBUnit* candidate = Member(type);
    YBUnit* rider = Member(kSupporter);
    YBVehicle* car = Car(4);
    YBTaskDrive* task = Drive({rider, candidate}, {car}, 7);
    // Types 1 to 9 are tried in turn with a rider of type 3 and a free car for four; only 6 and 7
    // make Start succeed.
    const bool drives = type == kBiker || type == kRiotSquad;
    EXPECT_EQ(task->Start(), drives);
    if (drives) {
      ASSERT_EQ(task->GetDriveCount(), 1);
      const YBDriveVehicle* drive = task->GetDrive(0);
      EXPECT_EQ(drive->GetVehicleID(), car->GetID());
      EXPECT_EQ(drive->DriverID, candidate->GetID());
      // The driver is taken out of the crew although listed second, which leaves the rider as the
      // only passenger. The record begins in state 0, from sector 0 to sector 7.
      EXPECT_EQ(Values(drive->Passengers), IdList({rider}));
      EXPECT_EQ(drive->StateNumber, 0);
      EXPECT_EQ(drive->StartSector, 0);
      EXPECT_EQ(drive->TargetSector, 7);
    } else {
      EXPECT_EQ(task->Drives, nullptr);
      EXPECT_FALSE(task->IsStarted());
    }
    // Each round's task is removed so the next type starts with no drive running; the units and
    // cars made before stay on the level.
    bot->RemoveTask(task);
  }
}

TEST_F(DriveTaskTest, ACarIsUsedOnlyWithADriverOfTheCrew) {
  struct Case {
    const char* name;
    bool driverInCrew;   // the car's driver is one of the crew
    bool driverOutside;  // the car's driver is another crew's
    int32_t owner;
    bool used;
  };
  // A free car (owner 0) is taken with a biker from the crew. An owned car is taken only when its
  // driver is one of the crew, here the rider already at the wheel.
  const Case cases[] = {
      {"free car, biker in the crew", false, false, 0, true},
      {"another crew's driver", false, true, 2, false},
      {"our own driver at the wheel", true, false, kPlayer, true},
      {"owned car without driver", false, false, 2, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    YBUnit* biker = Member(kBiker);
    YBUnit* rider = Member(kSupporter);
    YBUnit* stranger = Member(kBiker, 9, 9, 2);
    YBVehicle* car = Car(4);
    car->Info->Owner = test.owner;
    std::vector<YBThing*> crew{rider};
    if (test.driverInCrew) {
      GetIn(rider, car, true);
    } else if (test.driverOutside) {
      GetIn(stranger, car, true);
    } else {
      crew.push_back(biker);
    }
    YBTaskDrive* task = Drive(crew, {car}, 7);
    EXPECT_EQ(task->Start(), test.used);
    if (test.used) {
      const YBDriveVehicle* drive = task->GetDrive(0);
      EXPECT_EQ(drive->DriverID, test.driverInCrew ? rider->GetID() : biker->GetID());
      // The driver is carried as the driver, never as a passenger too.
      EXPECT_FALSE(Values(drive->Passengers) == IdList({drive->DriverID == rider->GetID() ? rider : biker}));
    }
    bot->RemoveTask(task);
  }
}

TEST_F(DriveTaskTest, AVehicleListedTwiceGetsOneRecord) {
  YBUnit* first = Member(kBiker);
  YBUnit* second = Member(kBiker);
  YBVehicle* car = Car(4);
  // The car listed twice gives one record: the first biker drives and the second rides along.
  YBTaskDrive* task = Drive({first, second}, {car, car}, 7);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->GetDriveCount(), 1);
  EXPECT_EQ(task->GetDrive(0)->DriverID, first->GetID());
  EXPECT_EQ(Values(task->GetDrive(0)->Passengers), IdList({second}));
}

TEST_F(DriveTaskTest, StartNeedsASectorAndAVehicleList) {
  YBUnit* biker = Member(kBiker);
  YBVehicle* car = Car(4);
  // A sector of -1 refuses to start. A task with no vehicle property refuses too and is finished
  // at once.
  YBTaskDrive* noSector = Drive({biker}, {car}, -1);
  EXPECT_FALSE(noSector->Start());
  auto* noList = new YBTaskDrive;
  bot->AddTask(noList);
  noList->SetProperty(0, std::to_string(biker->GetID()).c_str());
  noList->SetProperty(1, "7");
  EXPECT_FALSE(noList->Start());
  EXPECT_TRUE(noList->IsFinished());
}

TEST_F(DriveTaskTest, UnitsThatDoNotFitAreDealtToTheCarsInTurn) {
  YBUnit* first = Member(kBiker);
  YBUnit* second = Member(kRiotSquad);
  std::vector<YBUnit*> riders;
  for (int32_t index = 0; index < 6; ++index) {
    riders.push_back(Member(kSupporter));
  }
  YBVehicle* small = Car(3);
  YBVehicle* large = Car(4, 10, 8);
  // Cars are dealt in list order. The small car takes the biker and the first two riders, the
  // large car the riot squad officer and the next three. The sixth rider is left over and waits on
  // the first car.
  YBTaskDrive* task = Drive({riders[0], first, riders[1], second, riders[2], riders[3], riders[4], riders[5]},
                            {small, large}, 7);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->GetDriveCount(), 2);
  // Room for 3: the driver and two passengers; room for 4: three.
  EXPECT_EQ(Values(task->GetDrive(0)->Passengers), IdList({riders[0], riders[1]}));
  EXPECT_EQ(Values(task->GetDrive(1)->Passengers), IdList({riders[2], riders[3], riders[4]}));
  EXPECT_EQ(Values(task->GetDrive(0)->Waiting), IdList({riders[5]}));
  EXPECT_EQ(task->GetDrive(1)->Waiting, nullptr);
}

// ---- The round ----

TEST_F(DriveTaskTest, ACarForFourCarriesThreeAndFetchesTheRestOnALaterTrip) {
  YBUnit* biker = Member(kBiker);
  std::vector<YBUnit*> riders;
  for (int32_t index = 0; index < 5; ++index) {
    riders.push_back(Member(kSupporter));
  }
  YBVehicle* car = Car(4);
  YBTaskDrive* task = Drive({biker, riders[0], riders[1], riders[2], riders[3], riders[4]}, {car}, 7);
  ASSERT_TRUE(task->Start());
  YBDriveVehicle* drive = task->GetDrive(0);
  EXPECT_EQ(Values(drive->Passengers), IdList({riders[0], riders[1], riders[2]}));
  EXPECT_EQ(Values(drive->Waiting), IdList({riders[3], riders[4]}));
  // The stop sector is chosen at Start; the car's last leg, once nobody waits, is expected to head
  // there.
  const int32_t stop = drive->StopSector;
  // A driving state's counter is twenty frames per sector of distance; the leg to the stop follows
  // the same rule.
  const int32_t trip = controller->GetSectorDistance(0, 7) * 20;
  std::vector<int32_t> states;
  // Runs one Compute and records the state each time it changes while the record exists, so the
  // list at the end holds one entry per state visited.
  auto step = [&] {
    ASSERT_TRUE(task->Compute());
    if (task->GetDriveCount() == 1 && (states.empty() || states.back() != drive->StateNumber)) {
      states.push_back(drive->StateNumber);
    }
  };

  step();  // 0 -> 1: the driver is sent in, and waited for
  EXPECT_EQ(GroupOf(task), "YBCommandEnterVehicleGroup");
  EXPECT_EQ(MembersOf(task), IdList({biker}));
  // Entering the driver has no time limit: kNoLimit, counted down one per Compute, as a later test
  // shows.
  EXPECT_EQ(drive->WaitCounter, YBDriveVehicle::kNoLimit);
  step();
  EXPECT_EQ(drive->StateNumber, 1);
  GetIn(biker, car, true);
  step();  // 1 -> 2
  EXPECT_EQ(GroupOf(task), "YBCommandEnterVehicleGroup");
  EXPECT_EQ(MembersOf(task), IdList({riders[0], riders[1], riders[2]}));
  // Boarding waits (passengers + 10) * 10 frames: 130 for three here, and 120 for the two on the
  // second trip.
  EXPECT_EQ(drive->WaitCounter, (3 + 10) * 10);
  for (int32_t index = 0; index < 3; ++index) {
    GetIn(riders[static_cast<size_t>(index)], car);
  }
  step();  // 2 -> 3
  EXPECT_EQ(GroupOf(task), "YBCommandDrivetoSectorGroup");
  EXPECT_EQ(MembersOf(task), IdList({biker}));
  EXPECT_EQ(drive->WaitCounter, trip);
  MoveTo(car, 7);
  step();  // 3 -> 4
  EXPECT_EQ(GroupOf(task), "YBCommandExitVehicleGroup");
  EXPECT_EQ(MembersOf(task), IdList({riders[0], riders[1], riders[2]}));
  // Getting out waits a fixed 150 frames for passengers; the driver at the stop gets 50 below.
  EXPECT_EQ(drive->WaitCounter, 150);
  for (int32_t index = 0; index < 3; ++index) {
    GetOut(riders[static_cast<size_t>(index)], car);
  }
  step();  // 4 -> 5: the two that waited are next
  EXPECT_EQ(Values(drive->Passengers), IdList({riders[3], riders[4]}));
  EXPECT_EQ(drive->Waiting, nullptr);
  EXPECT_EQ(GroupOf(task), "YBCommandDrivetoSectorGroup");
  EXPECT_EQ(drive->WaitCounter, trip);
  // The car is moved back to sector 0 by hand, so state 5 sees it home and turns to loading again.
  MoveTo(car, 0);
  step();  // 5 -> 2
  EXPECT_EQ(MembersOf(task), IdList({riders[3], riders[4]}));
  EXPECT_EQ(drive->WaitCounter, (2 + 10) * 10);
  GetIn(riders[3], car);
  GetIn(riders[4], car);
  step();  // 2 -> 3
  MoveTo(car, 7);
  step();  // 3 -> 4
  GetOut(riders[3], car);
  GetOut(riders[4], car);
  step();  // 4 -> 6: nobody waits any more
  EXPECT_EQ(GroupOf(task), "YBCommandDrivetoSectorGroup");
  EXPECT_EQ(drive->WaitCounter, controller->GetSectorDistance(stop, 7) * 20);
  MoveTo(car, stop);
  step();  // 6 -> 7
  EXPECT_EQ(GroupOf(task), "YBCommandExitVehicleGroup");
  EXPECT_EQ(MembersOf(task), IdList({biker}));
  EXPECT_EQ(drive->WaitCounter, 50);
  GetOut(biker, car);
  // The driver being out does not finish the task yet; the next Compute sees it and drops the
  // record.
  EXPECT_FALSE(task->IsFinished());
  step();  // 7 -> done
  EXPECT_EQ(task->GetDriveCount(), 0);
  EXPECT_TRUE(task->IsFinished());
  // One extra 2-3-4 round carries the waiters, then 6 heads for the stop and 7 lets the driver
  // out.
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 4, 5, 2, 3, 4, 6, 7}));
}

// A drive loaded at any point of its rounds goes on as the saved one: the
// same states, the same groups and the same orders at every step that
// follows, where a drive started afresh would begin its round again from
// wherever the car stands, with the riders already carried on board.
TEST_F(DriveTaskTest, ADriveStartedAgainFromItsPlayStateGoesOnAsTheSavedOne) {
  // Everything visible after one Compute: the record's state, the first group's class and size,
  // and the kinds of order sent in that step. The defaulted equality compares them all.
  struct Step {
    int32_t state;  // -1 once the record is done
    std::string group;
    size_t members;
    std::vector<int16_t> sent;
    bool operator==(const Step&) const = default;
  };
  // The whole trip of a car for four and a crew of six, saved and loaded
  // after the given step (0 for never); answers each step's outcome.
  const auto play = [&](size_t loadAfter) {
    YBUnit* biker = Member(kBiker);
    std::vector<YBUnit*> riders;
    for (int32_t index = 0; index < 5; ++index) {
      riders.push_back(Member(kSupporter));
    }
    YBVehicle* car = Car(4);
    YBTask* task = Drive({biker, riders[0], riders[1], riders[2], riders[3], riders[4]}, {car}, 7);
    EXPECT_TRUE(task->Start());
    const int32_t stop = dynamic_cast<YBTaskDrive*>(task)->GetDrive(0)->StopSector;
    const auto getIn = [&](size_t first, size_t last) {
      for (size_t index = first; index <= last; ++index) {
        GetIn(riders[index], car);
      }
    };
    const auto getOut = [&](size_t first, size_t last) {
      for (size_t index = first; index <= last; ++index) {
        GetOut(riders[index], car);
      }
    };
    // What the logic does before each step.
    const std::vector<std::function<void()>> script = {
        [] {},
        [&] { GetIn(biker, car, true); },
        [&] { getIn(0, 2); },
        [&] { MoveTo(car, 7); },
        [&] { getOut(0, 2); },
        [&] { MoveTo(car, 0); },
        [&] { getIn(3, 4); },
        [&] { MoveTo(car, 7); },
        [&] { getOut(3, 4); },
        [&] { MoveTo(car, stop); },
        [&] { GetOut(biker, car); },
    };
    std::vector<Step> steps;
    // Orders sent while the task started are cleared, so step 1 records only its own.
    recorder.sent.clear();
    for (size_t index = 0; index < script.size(); ++index) {
      script[index]();
      EXPECT_TRUE(task->Compute());
      const auto* drive = dynamic_cast<YBTaskDrive*>(task);
      const YBCommandGroup* group = task->GetFirstGroup();
      Step step{drive->GetDriveCount() > 0 ? drive->GetDrive(0)->StateNumber : -1,
                group != nullptr ? group->GetClassName() : "", group != nullptr ? group->Members.size() : 0, {}};
      for (const SentOrder& order : recorder.sent) {
        step.sent.push_back(order.kind);
      }
      recorder.sent.clear();
      steps.push_back(step);
      // After step loadAfter the task is swapped for the one ContinueInFreshTask returns, and
      // later steps Compute on that one. A null result ends the run with a failure.
      if (index + 1 == loadAfter) {
        task = ContinueInFreshTask(bot, task);
        if (task == nullptr) {
          ADD_FAILURE() << "not started again";
          break;
        }
      }
    }
    if (task != nullptr) {
      // The task made again from its text is kept by its creator.
      const bool kept = task->IsKept();
      bot->RemoveTask(task);
      if (kept) {
        DestroyObject(task);
      }
    }
    return steps;
  };
  const std::vector<Step> unsaved = play(0);
  // Eleven steps, with the record gone after the last, just as the script ends with the driver
  // getting out.
  ASSERT_EQ(unsaved.size(), 11u);
  ASSERT_EQ(unsaved.back().state, -1);
  // Waiting for the driver, heading for the target, and on the way back
  // for those who waited.
  for (size_t loadAfter : {1u, 3u, 5u}) {
    SCOPED_TRACE(loadAfter);
    const std::vector<Step> loaded = play(loadAfter);
    ASSERT_EQ(loaded.size(), unsaved.size());
    // Steps up to the load are the same by construction, so only those from loadAfter on are
    // compared.
    for (size_t index = loadAfter; index < unsaved.size(); ++index) {
      EXPECT_EQ(loaded[index], unsaved[index]) << "step " << index + 1;
    }
  }
}

TEST_F(DriveTaskTest, EveryStateButTheDriversEntryEndsOnItsCounter) {
  YBUnit* biker = Member(kBiker);
  YBUnit* rider = Member(kSupporter);
  YBUnit* late = Member(kSupporter);
  YBUnit* third = Member(kSupporter);
  YBVehicle* car = Car(3);
  YBTaskDrive* task = Drive({biker, rider, late, third}, {car}, 7);
  ASSERT_TRUE(task->Start());
  YBDriveVehicle* drive = task->GetDrive(0);
  // The first Compute sends the driver in and enters state 1.
  ASSERT_TRUE(task->Compute());
  // A living driver who never gets in is waited for.
  for (int32_t frame = 0; frame < 5000; ++frame) {
    ASSERT_TRUE(task->Compute());
  }
  EXPECT_EQ(drive->StateNumber, 1);
  // kNoLimit counts down by one per Compute, so 5000 frames leave kNoLimit - 5000 and the state
  // unchanged.
  EXPECT_EQ(drive->WaitCounter, YBDriveVehicle::kNoLimit - 5000);
  GetIn(biker, car, true);
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(drive->StateNumber, 2);

  // The state stays for exactly its counter while its condition holds,
  // then moves on; answers the next state (-1 once the record is done).
  auto runOut = [&](int32_t state) {
    EXPECT_EQ(drive->StateNumber, state);
    const int32_t counter = drive->WaitCounter;
    EXPECT_GT(counter, 0);
    for (int32_t run = 0; run < counter; ++run) {
      EXPECT_TRUE(task->Compute());
      if (drive->StateNumber != state) {
        ADD_FAILURE() << "left state " << state << " after " << run + 1 << " of " << counter;
        return drive->StateNumber;
      }
    }
    EXPECT_TRUE(task->Compute());
    // A record dropped on the extra Compute reads as -1, the answer expected for state 7.
    return task->GetDriveCount() == 0 ? -1 : drive->StateNumber;
  };
  // 2: one passenger never gets in; he waits for the next trip.
  GetIn(rider, car);
  EXPECT_EQ(runOut(2), 3);
  EXPECT_EQ(Values(drive->Passengers), IdList({rider}));
  // With room for the driver and two, only the rider boards. The one who never got in is put
  // behind the one already waiting, so the order becomes third, late.
  EXPECT_EQ(Values(drive->Waiting), IdList({third, late}));
  // 3: the car never reaches the target.
  EXPECT_EQ(runOut(3), 4);
  // 4: the passenger never gets out.
  EXPECT_EQ(runOut(4), 5);
  // The rider never gets out, yet when the counter runs out the waiters become the passengers for
  // the next trip.
  EXPECT_EQ(Values(drive->Passengers), IdList({third, late}));
  // 5: the car is somewhere else and never gets back.
  MoveTo(car, 7);
  EXPECT_EQ(runOut(5), 2);
  // 2 again: everybody is in at once.
  GetOut(rider, car);
  // With the rider out, the driver and the two waiters fill the car for three, and everyone in at
  // once ends state 2 on the first Compute.
  GetIn(third, car);
  GetIn(late, car);
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(drive->StateNumber, 3);
  // The car stands in sector 0, away from the target, so state 3 again ends only on its counter.
  // Nobody is left waiting, so state 4 goes on to 6 and then 7.
  MoveTo(car, 0);
  EXPECT_EQ(runOut(3), 4);
  EXPECT_EQ(runOut(4), 6);
  EXPECT_EQ(runOut(6), 7);
  EXPECT_EQ(runOut(7), -1);
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(DriveTaskTest, ADriverKilledOnHisWayToTheCarEndsTheRecord) {
  YBUnit* biker = Member(kBiker);
  YBUnit* rider = Member(kSupporter);
  YBVehicle* car = Car(4);
  YBTaskDrive* task = Drive({biker, rider}, {car}, 7);
  ASSERT_TRUE(task->Start());
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->GetDrive(0)->StateNumber, 1);
  // The driver's Hp drops to 0 while state 1 waits for him. That ends the record and, as it is the
  // only one, the task.
  biker->Info->Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->GetDriveCount(), 0);
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(DriveTaskTest, AWreckedCarEndsTheRecord) {
  YBUnit* biker = Member(kBiker);
  YBVehicle* car = Car(4);
  YBTaskDrive* task = Drive({biker}, {car}, 7);
  ASSERT_TRUE(task->Start());
  ASSERT_TRUE(task->Compute());
  GetIn(biker, car, true);
  ASSERT_TRUE(task->Compute());
  // With no passengers, the Compute that sees the driver in goes past loading straight to state 3.
  ASSERT_EQ(task->GetDrive(0)->StateNumber, 3);
  car->Info->Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(task->IsFinished());
}

TEST_F(DriveTaskTest, TheStopSectorIsTheNearestNeighbourAcrossAnOpenBorder) {
  YLSectors* map = controller->SectorMap;
  YLSectorBorder* toEast = map->GetSector(7)->FindBorderToID(4);
  YLSectorBorder* toSouth = map->GetSector(7)->FindBorderToID(6);
  ASSERT_NE(toEast, nullptr);
  ASSERT_NE(toSouth, nullptr);
  struct Case {
    bool eastOpen;
    bool southOpen;
    std::vector<int32_t> stops;
  };
  // Sectors 4 and 6 lie equally near sector 7: either may be taken then.
  const Case cases[] = {
      {true, true, {4, 6}}, {false, true, {6}}, {true, false, {4}}, {false, false, {7}}};
  for (const Case& test : cases) {
    // SetPassable closes borders, so the stop can only be a neighbour across an open border; with
    // both closed the target itself is used.
    toEast->SetPassable(test.eastOpen);
    toSouth->SetPassable(test.southOpen);
    const int32_t stop = YBTaskDrive::FindStopSector(7);
    EXPECT_NE(std::find(test.stops.begin(), test.stops.end(), stop), test.stops.end()) << stop;
  }
  // The borders are opened again so the call that follows runs on the open map.
  toEast->SetPassable(true);
  toSouth->SetPassable(true);
  // No such sector: the target itself.
  EXPECT_EQ(YBTaskDrive::FindStopSector(255), 255);
}

TEST_F(DriveTaskTest, AnAttackStopsTheTask) {
  YBUnit* biker = Member(kBiker);
  YBVehicle* car = Car(4);
  YBTaskDrive* task = Drive({biker}, {car}, 7);
  ASSERT_TRUE(task->Start());
  // An attack message to a crew member stops the task and drops every drive record.
  task->SpeechMsg(biker, YBTask::kMessageAttacked, 0);
  EXPECT_FALSE(task->IsStarted());
  EXPECT_EQ(task->GetDriveCount(), 0);
}

// ---- Properties and streams ----

TEST_F(DriveTaskTest, PropertiesTextAndStreamRoundTrip) {
  // The text gives crew 4-6, sector 7 and vehicles 10 and 12. The kind is 3, and GetText rebuilds
  // the text unchanged.
  auto* task = static_cast<YBTaskDrive*>(YBTask::CreateFromText("Drive 4-6 7 10,12"));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetKind(), 3);
  EXPECT_EQ(task->GetText(), "Drive 4-6 7 10,12");
  uint8_t code[3] = {};
  task->GetCode(code);
  EXPECT_EQ(std::vector<uint8_t>(code, code + 3), (std::vector<uint8_t>{0xC0, 0x60, 0x60}));
  // After saving and loading through bytes, the sector, the vehicle list and the text all survive.
  auto loaded = LoadBytes<YBTaskDrive>(SaveBytes(*task, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Sector, 7);
  EXPECT_EQ(Values(loaded->Vehicles), (std::vector<int32_t>{10, 12}));
  EXPECT_EQ(loaded->GetText(), "Drive 4-6 7 10,12");
  DestroyObject(task);

  YBTaskDrive fresh;
  // A fresh task has sector -1 and no vehicle list, and its properties read AI, -1 and empty.
  EXPECT_EQ(fresh.Sector, -1);
  YBTextList names;
  YBTextList values;
  fresh.GetProperties(names, values);
  EXPECT_EQ(names, (YBTextList{"Assignment", "Sector", "Vehicles"}));
  EXPECT_EQ(values, (YBTextList{"AI", "-1", ""}));
  auto reloaded = LoadBytes<YBTaskDrive>(SaveBytes(fresh, 0));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->Vehicles, nullptr);
  // There is no property 3, and setting it answers 0.
  EXPECT_EQ(fresh.SetProperty(3, "x"), 0);
  fresh.Free();
}

TEST_F(DriveTaskTest, SettingTheSectorOrTheVehiclesStopsTheTask) {
  YBUnit* biker = Member(kBiker);
  YBVehicle* car = Car(4);
  for (int32_t index : {1, 2}) {
    YBTaskDrive* task = Drive({biker}, {car}, 7);
    ASSERT_TRUE(task->Start());
    // Changing the sector (1) or the vehicles (2) of a started task answers -1, stops it and drops
    // its records.
    EXPECT_EQ(task->SetProperty(index, index == 1 ? "6" : std::to_string(car->GetID()).c_str()), -1);
    EXPECT_FALSE(task->IsStarted());
    EXPECT_EQ(task->GetDriveCount(), 0);
    bot->RemoveTask(task);
  }
}

// ---- The proposition ----

using SituationPointer = std::unique_ptr<YBSituation, tObjectDestroyer>;

// A crew of player 1 with ID 1, standing in and heading for the given sector, with health and
// damage set to 1.
YBCrew* CrewIn(int16_t sector) {
  auto* crew = new YBCrew;
  crew->ID = 1;
  crew->Player = kPlayer;
  crew->SetSector(sector);
  crew->Destination = crew->FinalDestination = sector;
  crew->Health = crew->Damage = 1.0f;
  return crew;
}

TEST_F(DriveTaskTest, ThePropositionsKeyDescriptionAndCopy) {
  const YBIdentifierList vehicles(std::vector<int32_t>{3, 4});
  YBPropositionDrive drive(6, &vehicles);
  EXPECT_EQ(drive.GetKind(), 3);
  // The key puts kind 3 above bit 16 and XORs in the sector: (3 << 16) ^ 6 = 196608 ^ 6 = 196614.
  EXPECT_EQ(drive.GetKey(), (3u << 16) ^ 6u);
  EXPECT_EQ(drive.GetDescription(), "Drive 6");
  // Copy gives a separate proposition with the same sector and vehicle values, destroyed through
  // tObjectDestroyer.
  std::unique_ptr<YBProposition, tObjectDestroyer> copy(drive.Copy());
  auto* same = dynamic_cast<YBPropositionDrive*>(copy.get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->SectorNumber, 6);
  EXPECT_EQ(Values(same->Vehicles), (std::vector<int32_t>{3, 4}));
  drive.Free();
}

TEST_F(DriveTaskTest, ThePropositionsTaskIsMadeOnceWithItsOwnCopyOfTheList) {
  YBIdentifierList vehicles(std::vector<int32_t>{3, 4});
  YBPropositionDrive drive(6, &vehicles);
  // The 5 appended after construction reaches neither the proposition's list nor the task, and the
  // task's list is yet another object.
  vehicles.Append(5);
  auto* task = dynamic_cast<YBTaskDrive*>(drive.GetTask());
  ASSERT_NE(task, nullptr);
  // A second GetTask answers the same task rather than making a new one.
  EXPECT_EQ(drive.GetTask(), task);
  EXPECT_EQ(task->Sector, 6);
  EXPECT_EQ(Values(task->Vehicles), (std::vector<int32_t>{3, 4}));
  EXPECT_NE(task->Vehicles.get(), drive.Vehicles.get());
  drive.Free();
}

TEST_F(DriveTaskTest, WithoutAListTheTaskTakesTheVehiclesStandingInTheSector) {
  YBVehicle* far = Car(4, 30, 30);    // sector 7
  YBVehicle* first = Car(4, 28, 29);  // sector 7
  YBVehicle* elsewhere = Car(4, 6, 6);
  YBVehicle* last = Car(4, 31, 32);  // sector 7
  ASSERT_NE(elsewhere, nullptr);
  // With no list, the task gathers the vehicles standing in sector 7 and leaves out the car at
  // (6,6).
  YBPropositionDrive drive(7, nullptr);
  auto* task = dynamic_cast<YBTaskDrive*>(drive.GetTask());
  ASSERT_NE(task, nullptr);
  // In identifier order, which is the order they were made in.
  EXPECT_EQ(Values(task->Vehicles), (std::vector<int32_t>{far->GetID(), first->GetID(), last->GetID()}));
  drive.Free();
}

TEST_F(DriveTaskTest, OnlyRoutesOfMoreThanTwoStepsAreDriven) {
  struct Case {
    int16_t from;
    int32_t to;
    bool child;
  };
  // On the ring of eight sectors: a neighbour is two steps away (the start
  // and the goal), the second sector along three.
  const Case cases[] = {{0, 1, false}, {0, 3, false}, {0, 2, true}, {0, 7, true}, {0, 0, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.from << " to " << test.to);
    SituationPointer root(new YBSituation);
    YBCrew* crew = CrewIn(test.from);
    root->AddCrew(crew);
    auto* drive = new YBPropositionDrive(test.to, nullptr);
    // When Apply gives no child, the test destroys the proposition itself.
    YBSituation* child = drive->Apply(root.get(), crew);
    EXPECT_EQ(child != nullptr, test.child);
    if (child == nullptr) {
      DestroyObject(drive);
      continue;
    }
    // The moved crew still stands in its start sector and aims finally at the target. It heads
    // first for the route's first step, which differs from the start.
    const YBCrew* moved = child->GetMovedCrew();
    EXPECT_EQ(moved->Sector, test.from);
    EXPECT_EQ(moved->FinalDestination, test.to);
    ASSERT_FALSE(moved->Route.empty());
    EXPECT_GE(moved->Route.size(), 2u);
    EXPECT_EQ(moved->Destination, moved->Route.front());
    EXPECT_NE(moved->Destination, test.from);
  }
}

TEST_F(DriveTaskTest, ACrewHeadingForTheSectorIsPlacedThere) {
  SituationPointer root(new YBSituation);
  YBCrew* crew = CrewIn(0);
  crew->Destination = 1;
  root->AddCrew(crew);
  auto* drive = new YBPropositionDrive(1, nullptr);
  // A crew already heading for the neighbouring target is placed there at once with no route,
  // although the same neighbour with no heading got no child above.
  YBSituation* child = drive->Apply(root.get(), crew);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetMovedCrew()->Sector, 1);
  EXPECT_EQ(child->GetMovedCrew()->Destination, 1);
  EXPECT_TRUE(child->GetMovedCrew()->Route.empty());
}

}  // namespace
}  // namespace bot_testing
