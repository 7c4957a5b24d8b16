// The drive task through the logic: the bot's orders are applied with the
// logic's order entry before every logic step, as a single-player game does.
#include <gtest/gtest.h>

#include <string>

#include "bot/YBSector.h"
#include "bot/YBTaskDrive.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/UnitInfo.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

class DriveInLogicTest : public PoliceTest {
 protected:
  void Frame() {
    bot->RunTasks();
    DeliverAndStep();
  }
};

// A riot squad officer drives the police bus, a constable rides along.
TEST_F(DriveInLogicTest, ACrewBoardsTheBusIsDrivenToTheTargetAndGetsOut) {
  ThingInfo* bus = Make("Vehicle020-mebus", 9, 8);
  ThingInfo* officer = Make("UnitRiotsquad", 4, 4, kPolice);
  ThingInfo* rider = Make("UnitPolice", 5, 4, kPolice);
  ASSERT_NE(bus, nullptr);
  ASSERT_NE(officer, nullptr);
  ASSERT_NE(rider, nullptr);
  YBVehicle* vehicle = controller->GetVehicle(bus->Tid);
  ASSERT_EQ(controller->GetSectorID(vehicle), 0);
  const std::string text =
      "Drive " + std::to_string(officer->Tid) + "," + std::to_string(rider->Tid) + " 7 " + std::to_string(bus->Tid);
  YBTask* task = YBTask::CreateFromText(text.c_str());
  ASSERT_NE(task, nullptr);
  bot->AddTask(task);
  auto* drive = static_cast<YBTaskDrive*>(task);
  auto inside = [&](const ThingInfo* unit) { return vehicle->Contains(controller->GetThing(unit->Tid)); };
  bool riderBoarded = false;
  bool arrivedWithRider = false;
  int32_t frame = 0;
  for (; frame < 3000 && !(frame > 0 && drive->IsFinished()); ++frame) {
    Frame();
    riderBoarded = riderBoarded || inside(rider);
    arrivedWithRider = arrivedWithRider || (inside(rider) && controller->GetSectorID(vehicle) == 7);
  }
  EXPECT_TRUE(riderBoarded);
  EXPECT_TRUE(arrivedWithRider);
  EXPECT_TRUE(drive->IsFinished()) << "still driving after " << frame << " frames";
  EXPECT_FALSE(inside(rider));
  EXPECT_EQ(controller->GetSectorID(controller->GetThing(rider->Tid)), 7);
  EXPECT_EQ(rider->Status & kStatusContained, 0u);
}

}  // namespace
}  // namespace bot_testing
