// A building that breaks raises an alarm, and the police's patrol
// objectives whose sectors hold it propose checking it until officers
// have stood at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/YBCrewAssignment.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBTaskCheck.h"
#include "logic/core/LogicLifecycle.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

constexpr int32_t kPatrolAlarmPolice = 3;
// Below the breaking point a building breaks at the logic's next step.
constexpr float kBrokenHp = 0.3f;

class PatrolAlarmTest : public BotLevelTest {
 protected:
  YBObjectivePatrol* AddPatrol(const char* sectors) {
    auto* patrol = new YBObjectivePatrol;
    patrol->SetProperty(0, std::to_string(controller->GetObjectives()->Count + 1).c_str());
    patrol->SetProperty(1, std::to_string(kPatrolAlarmPolice).c_str());
    patrol->SetProperty(2, "50");
    patrol->SetProperty(4, sectors);
    controller->GetObjectives()->Append(patrol);
    return patrol;
  }
  // A home about to break, in the sector of the given id.
  ThingInfo* BreakingHome(int32_t x, int32_t y, int32_t sector) {
    ThingInfo* home = Make("Home01-House", x, y);
    EXPECT_EQ(controller->GetSectorID(controller->GetThing(home->Tid)), sector);
    home->Hp = kBrokenHp;
    return home;
  }
  // The things the objective proposes to check, in order.
  std::vector<int32_t> ProposedChecks(YBObjectivePatrol* patrol) {
    std::vector<int32_t> things;
    LumoList* list = patrol->CreatePropositions(controller->GetRoot());
    list->VisitItems([&](LumoNode* item) {
      if (auto* check = dynamic_cast<YBPropositionCheck*>(item); check != nullptr) {
        EXPECT_FLOAT_EQ(check->Priority, 0.8f);
        things.push_back(check->Thing);
      }
      return false;
    });
    DestroyObject(list);
    return things;
  }
};

TEST_F(PatrolAlarmTest, ABrokenBuildingIsCheckedByThePatrolsOfItsSectorOnly) {
  YBObjectivePatrol* northWest = AddPatrol("0,1");
  YBObjectivePatrol* southEast = AddPatrol("7");
  YBObjectivePatrol* unlisted = AddPatrol("2");
  ThingInfo* first = BreakingHome(3, 3, 0);
  ThingInfo* second = BreakingHome(27, 27, 7);
  ThingInfo* elsewhere = BreakingHome(3, 27, 5);
  controller->Compute();
  ASSERT_TRUE(LogicCompute());
  EXPECT_EQ(northWest->CheckList, std::vector<int32_t>{first->Tid});
  EXPECT_EQ(southEast->CheckList, std::vector<int32_t>{second->Tid});
  EXPECT_TRUE(unlisted->CheckList.empty());
  // A second alarm about the same thing lists it once.
  knowledge->EventSpeech(kPatrolAlarmPolice, first->Tid, YBObjectivePatrol::kAlarmMessage, 0);
  EXPECT_EQ(ProposedChecks(northWest), std::vector<int32_t>{first->Tid});
  // Other speech, and alarms about things the controller does not know,
  // list nothing.
  knowledge->EventSpeech(kPatrolAlarmPolice, elsewhere->Tid, YBObjectivePatrol::kAlarmMessage + 1, 0);
  knowledge->EventSpeech(kPatrolAlarmPolice, 9999, YBObjectivePatrol::kAlarmMessage, 0);
  EXPECT_EQ(northWest->CheckList.size(), 1u);
  EXPECT_TRUE(unlisted->CheckList.empty());
}

TEST_F(PatrolAlarmTest, TheListKeepsTheNewestAlarms) {
  YBObjectivePatrol* patrol = AddPatrol("0");
  std::vector<int32_t> homes;
  for (int32_t index = 0; index < static_cast<int32_t>(YBObjectivePatrol::kMaxChecks) + 2; ++index) {
    homes.push_back(Make("Home01-House", 1 + index % 5, 2 + 4 * (index / 5))->Tid);
    knowledge->EventSpeech(kPatrolAlarmPolice, homes.back(), YBObjectivePatrol::kAlarmMessage, 0);
  }
  EXPECT_EQ(patrol->CheckList, std::vector<int32_t>(homes.begin() + 2, homes.end()));
}

TEST_F(PatrolAlarmTest, OfficersStandingAtTheThingEndItsCheck) {
  YBObjectivePatrol* patrol = AddPatrol("0");
  ThingInfo* home = BreakingHome(3, 3, 0);
  UnitInfo* officer = MakeUnit(4, kPatrolAlarmPolice, 6, 6);
  controller->Compute();
  ASSERT_TRUE(LogicCompute());
  ASSERT_EQ(patrol->CheckList, std::vector<int32_t>{home->Tid});
  auto* check = new YBTaskCheck;
  check->Target = home->Tid;
  check->Assign(Unit(officer)->Assignment);
  Bot(kPatrolAlarmPolice)->AddTask(check);
  // Not yet with the officer: the check goes on.
  EXPECT_FALSE(check->IsFinished());
  EXPECT_EQ(patrol->CheckList.size(), 1u);
  Bot(kPatrolAlarmPolice)->RunTasks();
  ASSERT_EQ(Unit(officer)->GetTask(), check);
  EXPECT_TRUE(check->IsFinished());
  EXPECT_TRUE(patrol->CheckList.empty());
}

}  // namespace
}  // namespace bot_testing
