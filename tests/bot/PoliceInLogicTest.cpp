// Police tasks through the logic: the bot's orders are applied with the
// logic's order entry before every logic step, as a single-player game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bot/YBCommandGroup.h"
#include "bot/YBSector.h"
#include "bot/YBTaskArrest.h"
#include "bot/YBTaskPatrol.h"
#include "logic/core/UnitInfo.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

class PoliceInLogicTest : public PoliceTest {
 protected:
  // One frame: the police bot's tasks, their orders applied, the logic's
  // step.
  void Frame() {
    bot->RunTasks();
    DeliverAndStep();
  }
};

TEST_F(PoliceInLogicTest, AnArrestGroupReachesAndArrestsALyingRioter) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  ThingInfo* first = Make("UnitPolice", 10, 4, kPolice);
  ThingInfo* second = Make("UnitPolice", 11, 4, kPolice);
  ThingInfo* rioter = Make("UnitSupporter", 4, 8, kRioters);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(rioter, nullptr);
  rioter->AsUnitInfo()->Cons = 0.0f;
  YBTask* task = YBTask::CreateFromText(
      ("Arrest " + IdsOf({Unit(first), Unit(second)}) + " " + std::to_string(rioter->Tid) + " 0").c_str());
  ASSERT_NE(task, nullptr);
  bot->AddTask(task);
  // Knocked out, the rioter falls and lies on the ground.
  bool lay = false;
  int32_t frame = 0;
  for (; frame < 200 && (rioter->Status & kStatusArrested) == 0; ++frame) {
    lay = lay || rioter->MoveNumber == kMoveLying;
    Frame();
  }
  EXPECT_TRUE(lay);
  EXPECT_NE(rioter->Status & kStatusArrested, 0u) << "not arrested within " << frame << " frames";
  // The unit that arrested it is one of the group's.
  EXPECT_EQ(static_cast<YBTaskArrest*>(task)->State->count, 1);
}

TEST_F(PoliceInLogicTest, APatrolWalksBetweenItsSectorsBuildings) {
  ThingInfo* west = Make("Pub01-Bulldog", 25, 25);
  ThingInfo* east = Make("Pub01-Bulldog", 32, 25);
  ASSERT_NE(west, nullptr);
  ASSERT_NE(east, nullptr);
  ThingInfo* officer = Make("UnitPolice", 30, 34, kPolice);
  ASSERT_NE(officer, nullptr);
  YBTask* task = YBTask::CreateFromText(("Patrol " + IdsOf({Unit(officer)}) + " 7").c_str());
  ASSERT_NE(task, nullptr);
  bot->AddTask(task);
  // The points the officer leaves, in order, and how close it came.
  std::vector<int32_t> left;
  const YBCommandGroup* current = nullptr;
  int32_t currentIndex = -1;
  for (int32_t frame = 0; frame < 3000 && left.size() < 4; ++frame) {
    Frame();
    const YBCommandGroup* group = Unit(officer)->Group;
    if (group == current) {
      continue;
    }
    if (current != nullptr) {
      left.push_back(currentIndex);
      const int32_t dx = officer->X - current->GetX();
      const int32_t dy = officer->Y - current->GetY();
      EXPECT_LT(dx * dx + dy * dy, 10) << "left point " << currentIndex << " at frame " << frame;
    }
    current = group;
    currentIndex = -1;
    for (int32_t index = 0; task->State != nullptr && index < task->State->count; ++index) {
      if (dynamic_cast<const YBCommandGroup*>((*task->State)[index]) == group) {
        currentIndex = index;
      }
    }
  }
  // The west pub's entrance, the east one's, the centre, and round again.
  EXPECT_EQ(left, (std::vector<int32_t>{0, 1, 2, 0}));
}

}  // namespace
}  // namespace bot_testing
