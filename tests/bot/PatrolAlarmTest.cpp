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
#include "logic/core/CLogic.h"
#include "logic/core/LogicLifecycle.h"
#include "tests/bot/BotLevelFixture.h"

namespace bot_testing {
namespace {

constexpr int32_t kPatrolAlarmPolice = 3;
constexpr int32_t kLooters = 2;
constexpr int32_t kAlarmedOfficer = 5;
constexpr int32_t kThug = 1;
// Where the logic puts a unit that went into a container.
constexpr int32_t kOffMap = -6;
// The controller realises its search every this many calls.
constexpr int32_t kRealiseEvery = 16;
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
  // Calls of the game's frame: the controller, the police's bot, the logic.
  void RunCalls(int32_t calls) {
    for (int32_t call = 0; call < calls; ++call) {
      controller->Compute();
      Bot(kPatrolAlarmPolice)->RunTasks();
      ASSERT_TRUE(LogicCompute());
    }
  }
  void SendsTheGuardToTheAlarm(bool looterInside) {
    YBObjectivePatrol* patrol = AddPatrol("0,7");
    UnitInfo* officer = MakeUnit(kAlarmedOfficer, kPatrolAlarmPolice, 6, 6);
    ThingInfo* home = BreakingHome(27, 27, 7);
    UnitInfo* looter = MakeUnit(kThug, kLooters, 30, 30);
    // The first call starts the search; the logic's step breaks the home.
    RunCalls(1);
    ASSERT_EQ(patrol->CheckList, std::vector<int32_t>{home->Tid});
    if (looterInside) {
      // In the broken building, as a looter goes once it is open, and off
      // the map as the logic's enter move leaves it: its crew stands in no
      // sector near the building.
      ASSERT_TRUE(TheLogic()->PlaceInside(looter, home));
      looter->X = looter->Y = kOffMap;
    }
    // The first realisation follows a search begun before the alarm; the
    // next sends the officer off.
    RunCalls(kRealiseEvery * 2);
    YBTask* task = Unit(officer)->GetTask();
    const auto* check = dynamic_cast<const YBTaskCheck*>(task);
    ASSERT_NE(check, nullptr) << (task != nullptr ? task->GetText() : "no task");
    EXPECT_EQ(check->Target, home->Tid);
    // The looter is gone: the officer goes on to the building.
    if (looterInside) {
      ASSERT_TRUE(LeaveThing(looter, 30, 30, 0, 0));
    }
    looter->Hp = 0.0f;
    RunCalls(kRealiseEvery * 2);
    EXPECT_EQ(Unit(officer)->GetTask(), check);
  }
  // A check of the thing by the officer's crew, given to the police's bot.
  YBTaskCheck* CheckWith(UnitInfo* officer, ThingInfo* thing) {
    auto* check = new YBTaskCheck;
    check->Target = thing->Tid;
    check->Assign(Unit(officer)->Assignment);
    Bot(kPatrolAlarmPolice)->AddTask(check);
    return check;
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
  // A patrol that heard a home broken into (sector 0) and an officer three
  // cells off, the controller's first call made and the frame played.
  struct HeardBreakIn {
    YBObjectivePatrol* patrol;
    ThingInfo* home;
    UnitInfo* officer;
  };
  HeardBreakIn HearBreakIn() {
    HeardBreakIn heard{AddPatrol("0"), BreakingHome(3, 3, 0), nullptr};
    heard.officer = MakeUnit(4, kPatrolAlarmPolice, 6, 6);
    controller->Compute();
    EXPECT_TRUE(LogicCompute());
    return heard;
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
  const auto [patrol, home, officer] = HearBreakIn();
  ASSERT_EQ(patrol->CheckList, std::vector<int32_t>{home->Tid});
  YBTaskCheck* check = CheckWith(officer, home);
  // Not yet with the officer: the check goes on.
  EXPECT_FALSE(check->IsFinished());
  EXPECT_FALSE(check->IsLookedAt());
  EXPECT_EQ(patrol->CheckList.size(), 1u);
  Bot(kPatrolAlarmPolice)->RunTasks();
  ASSERT_EQ(Unit(officer)->GetTask(), check);
  EXPECT_TRUE(check->IsFinished());
  EXPECT_TRUE(check->IsLookedAt());
  // The controller's next call takes the thing off the list.
  RunCalls(1);
  EXPECT_TRUE(patrol->CheckList.empty());
}

// Asking a check whether it is finished, as a watcher does between the
// game's frames, leaves the patrols' lists as they were: cleared by the
// asking, a list would hold the thing in the game and not under the
// watcher, and the two searches would propose otherwise from then on.
TEST_F(PatrolAlarmTest, AskingWhetherACheckIsFinishedLeavesThePatrolsListsAlone) {
  const auto [patrol, home, officer] = HearBreakIn();
  YBTaskCheck* check = CheckWith(officer, home);
  Bot(kPatrolAlarmPolice)->RunTasks();
  ASSERT_TRUE(check->IsFinished());
  EXPECT_EQ(patrol->CheckList, std::vector<int32_t>{home->Tid});
  EXPECT_TRUE(YBObjectivePatrol::IsLatestAlarm(controller, kPatrolAlarmPolice, home->Tid));
}

// Officers guarding the first sector of their beat while a break-in goes
// on in another: at the first realisation whose search knew of the alarm
// they are sent to check it, whether the looter stands in the sector or is inside the broken
// building, and they keep on their way to it once the looter is gone. The
// patrol scores the same wherever its officers stand, so a line that guards
// a round longer and answers later would otherwise be chosen round after
// round.
TEST_F(PatrolAlarmTest, AnAlarmElsewhereSendsTheGuardingOfficersToCheckIt) {
  SendsTheGuardToTheAlarm(false);
}

TEST_F(PatrolAlarmTest, AnAlarmWithTheLooterInsideSendsTheGuardingOfficersToCheckIt) {
  SendsTheGuardToTheAlarm(true);
}

}  // namespace
}  // namespace bot_testing
