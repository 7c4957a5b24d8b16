// The controller's crews as it realises its plan: which units form a crew
// and for which player, and which task each unit of a crew is given.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskPolice.h"
#include "bot/YBTaskWait.h"
#include "tests/bot/ControllerSearchFixture.h"

namespace bot_testing {

// A crew's unit busy in another task when its crew's task was made (an
// officer bringing someone in) is left out of that task; once free, it joins
// the task at the next realisation, instead of standing without work until
// the plan next changes the crew's task: both when the plan carries the
// task on and when the realisation leaves the crew alone (its line moves no
// crew, as when no search has run since the last one).
void ControllerSearchTest::FreedUnitJoinsAtTheNextRealisation(int32_t searchCalls) {
  UnitInfo* first = MakeUnit(5, 3, 6, 6);
  UnitInfo* second = MakeUnit(5, 3, 7, 6);
  AddObjective(3, {SectorOf(first)});
  controller->Compute();
  YBBot* bot = Bot(3);
  auto* busy = new YBTaskWait;
  busy->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{second->Tid});
  bot->AddTask(busy);
  bot->RunTasks();
  ASSERT_EQ(Unit(second)->GetTask(), busy);
  controller->Realize();
  YBCrewAssignment* assignment = Unit(first)->Assignment;
  ASSERT_NE(assignment, nullptr);
  ASSERT_TRUE(assignment->HasUnit(Unit(second)));
  YBTask* task = assignment->Task;
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->Assignment, nullptr);
  ASSERT_FALSE(task->Assignment->Contains(second->Tid));

  bot->RemoveTask(busy);
  ASSERT_EQ(Unit(second)->GetTask(), nullptr);
  if (searchCalls > 0) {
    for (int32_t call = 0; call < searchCalls; ++call) {
      ASSERT_TRUE(controller->Compute());
    }
  } else {
    controller->Realize();
  }
  ASSERT_EQ(assignment->Task, task);
  EXPECT_TRUE(task->Assignment->Contains(second->Tid));
  bot->RunTasks();
  EXPECT_EQ(Unit(second)->GetTask(), task) << task->GetText();
}

namespace {

TEST_F(ControllerSearchTest, StrayUnitsOfTwoOwnersInOneSectorGetTwoAssignmentsOfTheirOwners) {
  UnitInfo* ours = MakeUnit(1, 1, 4, 4);
  UnitInfo* theirs = MakeUnit(1, 2, 6, 6);
  for (const UnitInfo* info : {ours, theirs}) {
    YBCrewAssignment* assignment = Unit(info)->Assignment;
    ASSERT_NE(assignment, nullptr);
    assignment->RemoveUnit(Unit(info));
    controller->RemoveAssignment(assignment);
  }
  ASSERT_EQ(controller->GetAssignmentCount(), 0);
  controller->Compute();
  controller->Realize();
  ASSERT_EQ(controller->GetAssignmentCount(), 2);
  EXPECT_NE(Unit(ours)->Assignment, Unit(theirs)->Assignment);
  EXPECT_EQ(Unit(ours)->Assignment->GetPlayer(), 1);
  EXPECT_EQ(Unit(theirs)->Assignment->GetPlayer(), 2);
  EXPECT_EQ(Unit(ours)->Assignment->DestinationSector, Unit(ours)->Assignment->Sector);
}

TEST_F(ControllerSearchTest, AMergeTakesTheLaterTaskOutOfItsBot) {
  UnitInfo* first = MakeUnit(1, 1, 4, 4);
  UnitInfo* second = MakeUnit(1, 1, 6, 6);
  YBIdentifierList list({second->Tid});
  YBCrewAssignment* later = controller->AddAssigment(&list, nullptr);
  YBCrewAssignment* earlier = Unit(first)->Assignment;
  ASSERT_NE(later, earlier);
  controller->Compute();
  YBBot* bot = Bot(1);
  for (YBCrewAssignment* assignment : {earlier, later}) {
    auto* task = new YBTask;
    task->Assign(assignment);
    bot->AddTask(task);
  }
  ASSERT_EQ(bot->GetTaskCount(), 2);
  controller->Realize();
  ASSERT_EQ(controller->GetAssignmentCount(), 1);
  EXPECT_EQ(Unit(second)->Assignment, earlier);
  ASSERT_EQ(bot->GetTaskCount(), 1);
  EXPECT_EQ(earlier->Task, bot->GetTask(0));
  EXPECT_EQ(earlier->Task->Assignment->Count(), 2);
  bot->RunTasks();
}

TEST_F(ControllerSearchTest, IdleTasksGoAndKeptOnesStay) {
  MakeUnit(1, 1, 4, 4);
  controller->Compute();
  YBBot* bot = Bot(1);
  auto* idle = bot->AddTask(new YBTask);
  auto* kept = bot->AddTask(new YBTask);
  kept->Flags |= YBTask::kKeptFlag;
  controller->Realize();
  bool idleThere = false;
  bool keptThere = false;
  for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
    idleThere = idleThere || bot->GetTask(index) == idle;
    keptThere = keptThere || bot->GetTask(index) == kept;
  }
  EXPECT_FALSE(idleThere);
  EXPECT_TRUE(keptThere);
  // The crew assignment's own plain task is no idle one.
  ASSERT_EQ(controller->GetAssignmentCount(), 1);
  EXPECT_NE(controller->GetAssignment(0)->Task, nullptr);
  bot->RunTasks();
}

TEST_F(ControllerSearchTest, TheTaskOfARemovedAssignmentGivesUpItsUnitsForTheNextTask) {
  UnitInfo* info = MakeUnit(1, 1, 6, 6);
  YBUnit* unit = Unit(info);
  controller->Compute();
  YBCrewAssignment* assignment = unit->Assignment;
  ASSERT_NE(assignment, nullptr);
  // A move into the sector the unit stands in: it gathers the unit into its
  // group and is finished at once.
  auto* move = new YBTaskMove;
  move->Sector = SectorOf(info);
  move->Assign(assignment);
  YBBot* bot = Bot(1);
  bot->AddTask(move);
  bot->RunTasks();
  ASSERT_EQ(unit->GetTask(), move);
  // The unit strays and its emptied assignment goes.
  assignment->RemoveUnit(unit);
  controller->RemoveAssignment(assignment);
  controller->Realize();
  EXPECT_FALSE(Runs(bot, move));
  ASSERT_NE(unit->Assignment, nullptr);
  YBTask* next = unit->Assignment->Task;
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->Assignment, nullptr);
  EXPECT_TRUE(next->Assignment->Contains(info->Tid));
}

// A unit alone in its crew whose sector's centre is not the one nearest to
// it: its crew is placed in the nearer sector, far from the unit's own, yet
// the unit keeps its crew and is given a task.
TEST_F(ControllerSearchTest, ALoneUnitAwayFromItsSectorsCentreKeepsItsCrewAndGetsATask) {
  UnitInfo* info = MakeUnit(1, 1, 6, 6);
  controller->Compute();
  // Sector 0's centre moves to the far corner: sector 1's is then nearest
  // to the unit, and lies far from sector 0.
  controller->GetSector(0)->X = 34;
  controller->GetSector(0)->Y = 34;
  // The distance table holds its lower triangle by rows: the pair (1, 0)
  // is its second entry.
  controller->Distances[1] = 40;
  controller->Realize();
  controller->Realize();
  const YBCrewAssignment* assignment = Unit(info)->Assignment;
  ASSERT_NE(assignment, nullptr);
  EXPECT_TRUE(assignment->HasUnit(Unit(info)));
  ASSERT_NE(assignment->Task, nullptr);
  ASSERT_NE(assignment->Task->Assignment, nullptr);
  EXPECT_TRUE(assignment->Task->Assignment->Contains(info->Tid));
}

// Status bit 10 marks a unit in custody, which leaves its crew, and an
// officer busy with an arrest, which stays in its own.
TEST_F(ControllerSearchTest, AnOfficerBusyWithAnArrestStaysInItsCrewAndAnArrestedUnitLeaves) {
  struct Case {
    int32_t type;
    int32_t player;
    bool stays;
  };
  for (const Case& c : {Case{5, 3, true}, Case{1, 2, false}}) {
    SCOPED_TRACE(c.player);
    UnitInfo* info = MakeUnit(c.type, c.player, 6, 6);
    controller->Compute();
    controller->Realize();
    YBCrewAssignment* assignment = Unit(info)->Assignment;
    ASSERT_NE(assignment, nullptr);
    info->Status |= kStatusArrested;
    assignment->Update();
    EXPECT_EQ(assignment->HasUnit(Unit(info)), c.stays);
    EXPECT_EQ(Unit(info)->Assignment == assignment, c.stays);
  }
}

TEST_F(ControllerSearchTest, AUnitComeFreeJoinsItsCrewsTaskThatThePlanCarriesOn) {
  // The next realisation, after a round of search.
  FreedUnitJoinsAtTheNextRealisation(16);
}

TEST_F(ControllerSearchTest, AUnitComeFreeJoinsItsCrewsTaskAtARealisationThatMovesNoCrew) {
  FreedUnitJoinsAtTheNextRealisation(0);
}

TEST_F(ControllerSearchTest, AnObjectiveGivenUnitsTakesThemFromAScriptsTask) {
  UnitInfo* info = MakeUnit(5, 3, 6, 6);
  controller->Compute();
  // A script's guard holds the officer, and no crew assignment holds it.
  YBTask* guard = YBTask::CreateFromText(("Guard " + std::to_string(info->Tid) + " 6 6").c_str());
  ASSERT_NE(guard, nullptr);
  YBBot* bot = Bot(3);
  bot->AddTask(guard);
  bot->RunTasks();
  ASSERT_EQ(Unit(info)->GetTask(), guard);
  // The level then gives the officer to an objective: its crew's next
  // task, not the script's guard, has it.
  SectorObjective* objective = AddObjective(3, {SectorOf(info)});
  const YBIdentifierList units(std::vector<int32_t>{info->Tid});
  objective->SetAssignment(&units);
  EXPECT_EQ(Unit(info)->GetTask(), nullptr);
  EXPECT_FALSE(guard->Assignment != nullptr && guard->Assignment->Contains(info->Tid));
  controller->Realize();
  ASSERT_NE(Unit(info)->Assignment, nullptr);
  YBTask* next = Unit(info)->Assignment->Task;
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->Assignment, nullptr);
  EXPECT_TRUE(next->Assignment->Contains(info->Tid));
}

// A unit knocked out leaves its crew, and a crew whose units are all down
// goes. Back on its feet, a unit its objective was given rejoins the crew
// that works for the objective (player 1's), or a new one for it (player
// 2's).
TEST_F(ControllerSearchTest, AUnitBackOnItsFeetRejoinsTheCrewOfItsObjective) {
  struct Case {
    int32_t player;
    bool crewLeft;
    UnitInfo* back = nullptr;
    UnitInfo* other = nullptr;
    SectorObjective* objective = nullptr;
  };
  std::vector<Case> cases = {{1, true}, {2, false}};
  for (Case& test : cases) {
    test.back = MakeUnit(1, test.player, 4 + test.player, 4);
    test.other = MakeUnit(1, test.player, 30, 26 + test.player);
    test.objective = AddObjective(test.player, {SectorOf(test.back)});
    const YBIdentifierList units(std::vector<int32_t>{test.back->Tid, test.other->Tid});
    test.objective->SetAssignment(&units);
  }
  controller->Compute();
  for (Case& test : cases) {
    YBCrewAssignment* crew = Unit(test.back)->Assignment;
    ASSERT_NE(crew, nullptr);
    ASSERT_EQ(crew->Objective, test.objective);
    crew->RemoveUnit(Unit(test.back));
    if (!test.crewLeft) {
      crew->RemoveUnit(Unit(test.other));
      controller->RemoveAssignment(crew);
    }
  }
  controller->Realize();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.player);
    ASSERT_NE(Unit(test.back)->Assignment, nullptr);
    EXPECT_EQ(Unit(test.back)->Assignment->Objective, test.objective);
    if (test.crewLeft) {
      EXPECT_EQ(Unit(test.back)->Assignment, Unit(test.other)->Assignment);
    }
  }
}

TEST_F(ControllerSearchTest, AnOfficerWithoutOrdersReportsAnOffence) {
  UnitInfo* officer = MakeUnit(5, 3, 6, 6);
  UnitInfo* rioter = MakeUnit(1, 2, 8, 8);
  controller->Compute();
  controller->Realize();
  // The police crew has its plain task, which puts the officer in no group.
  ASSERT_NE(Unit(officer)->Assignment, nullptr);
  ASSERT_NE(Unit(officer)->Assignment->Task, nullptr);
  ASSERT_EQ(Unit(officer)->GetTask(), nullptr);
  // The officer sees the rioter fight: the police learn of the offence.
  tasks->EventSpeech(3, officer->Tid, YBTaskPolice::kMessageMinorOffence, rioter->Tid);
  const YBCriminal* criminal = controller->GetCriminal(rioter->Tid);
  ASSERT_NE(criminal, nullptr);
  EXPECT_GT(criminal->Crime, 0.0f);
}

TEST_F(ControllerSearchTest, EveryPlayerZeroToThreeIsPlayedAndAUnitOfPlayerFourStaysOut) {
  std::vector<UnitInfo*> units;
  for (int32_t player = 0; player <= YBMasterMind::kPlayers; ++player) {
    units.push_back(MakeUnit(1, player, 6 + player, 6));
  }
  controller->Compute();
  controller->Realize();
  for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
    const YBUnit* unit = Unit(units[static_cast<size_t>(player)]);
    ASSERT_NE(unit->Assignment, nullptr) << player;
    EXPECT_EQ(unit->Assignment->GetPlayer(), player);
    ASSERT_NE(unit->Assignment->Task, nullptr) << player;
    EXPECT_EQ(unit->Assignment->Task->Bot, Bot(player));
    EXPECT_TRUE(Runs(Bot(player), unit->Assignment->Task)) << player;
  }
  EXPECT_EQ(Unit(units.back())->Assignment, nullptr);
}

TEST_F(ControllerSearchTest, RecreationNumbersTheCrewsByAssignmentAndSparesNonCrewTypes) {
  MakeUnit(1, 1, 4, 4);
  MakeUnit(1, 2, 30, 30);
  UnitInfo* other = MakeUnit(15, 1, 8, 8);
  controller->Compute();
  controller->Realize();
  EXPECT_EQ(Unit(other)->Assignment, nullptr);
  ASSERT_EQ(controller->GetAssignmentCount(), 2);
  for (int32_t index = 0; index < 2; ++index) {
    EXPECT_EQ(controller->GetAssignment(index)->GetCrewID(), index);
    EXPECT_EQ(controller->GetRoot()->GetCrew(index), controller->GetAssignment(index)->Crew);
  }
}

}  // namespace
}  // namespace bot_testing
