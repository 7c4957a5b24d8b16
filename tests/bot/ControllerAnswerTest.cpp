// A crew's answer to an attack on one of its units: the attack the crew's
// task hands its units to, when it ends, and whom its units strike.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "bot/YBCommandThingGroup.h"
#include "tests/bot/ControllerSearchFixture.h"

namespace bot_testing {
namespace {

TEST_F(ControllerSearchTest, AFinishedAttackThatNoAssignmentHoldsGoesAndFreesItsUnits) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* theirs = MakeUnit(1, 2, 8, 8);
  controller->Compute();
  controller->Realize();
  YBCrewAssignment* assignment = Unit(ours)->Assignment;
  ASSERT_NE(assignment, nullptr);
  YBTask* plain = assignment->Task;
  ASSERT_NE(plain, nullptr);
  // Attacked, the crew's task hands its units to an attack that the
  // assignment does not hold.
  plain->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, theirs->Tid);
  YBBot* bot = Bot(1);
  auto* attack = FindTask<YBTaskAttack>(1);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(assignment->Task, nullptr);
  bot->RunTasks();
  ASSERT_EQ(Unit(ours)->GetTask(), attack);
  // Still fighting, it stays.
  Strikes(ours, theirs);
  controller->Realize();
  EXPECT_TRUE(Runs(bot, attack));
  // The attacker is down: the attack is finished and goes, and at the
  // next realisation the unit joins its assignment's next task.
  theirs->Hp = 0.0f;
  ASSERT_TRUE(attack->IsFinished());
  controller->Realize();
  EXPECT_FALSE(Runs(bot, attack));
  ExpectJoinsItsAssignmentsNextTask(ours);
}

// The attack a crew starts when it is attacked answers for the crew's
// assignment, which does not hold it: it ends once its attackers can fight
// no more, or once that assignment goes, and then its unit is free for the
// assignment's next task.
TEST_F(ControllerSearchTest, AnAnswerToAnAttackEndsWhenItsAttackersAreOutOrItsAssignmentGoes) {
  struct Case {
    const char* what;
    std::function<void(UnitInfo* attacker)> happen;
    bool assignmentGoes;
    int32_t x;
    int32_t y;
  };
  const Case cases[] = {
      {"the attacker lies knocked out", [](UnitInfo* attacker) { attacker->MoveNumber = kMoveLying; }, false, 6, 6},
      {"the attacker is arrested", [](UnitInfo* attacker) { attacker->Status |= kStatusArrested; }, false, 30, 6},
      {"the attacked crew's assignment goes", [](UnitInfo*) {}, true, 6, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitInfo* ours = MakeUnit(1, 1, c.x, c.y);
    UnitInfo* theirs = MakeUnit(1, 2, c.x + 2, c.y + 2);
    controller->Compute();
    controller->Realize();
    YBCrewAssignment* assignment = Unit(ours)->Assignment;
    ASSERT_NE(assignment, nullptr);
    ASSERT_NE(assignment->Task, nullptr);
    assignment->Task->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, theirs->Tid);
    YBBot* bot = Bot(1);
    bot->RunTasks();
    auto* attack = dynamic_cast<YBTaskAttack*>(Unit(ours)->GetTask());
    ASSERT_NE(attack, nullptr);
    c.happen(theirs);
    if (c.assignmentGoes) {
      assignment->RemoveUnit(Unit(ours));
      controller->RemoveAssignment(assignment);
    }
    controller->Realize();
    EXPECT_FALSE(Runs(bot, attack));
    ExpectJoinsItsAssignmentsNextTask(ours);
    EndCase({ours, theirs});
  }
}

// Status bit 10 on an officer says it is bringing someone in, not that it
// is in custody: an answer to its attack goes on.
TEST_F(ControllerSearchTest, AnAnswerToAnOfficersAttackGoesOnWhileTheOfficerBringsSomeoneIn) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* officer = MakeUnit(5, 3, 8, 8);
  controller->Compute();
  controller->Realize();
  YBCrewAssignment* assignment = Unit(ours)->Assignment;
  ASSERT_NE(assignment, nullptr);
  ASSERT_NE(assignment->Task, nullptr);
  assignment->Task->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, officer->Tid);
  YBBot* bot = Bot(1);
  bot->RunTasks();
  auto* attack = dynamic_cast<YBTaskAttack*>(Unit(ours)->GetTask());
  ASSERT_NE(attack, nullptr);
  Strikes(ours, officer);
  officer->Status |= kStatusArrested;
  EXPECT_FALSE(attack->IsFinished());
  controller->Realize();
  EXPECT_TRUE(Runs(bot, attack));
  EXPECT_EQ(Unit(ours)->GetTask(), attack);
}

// An answer ends, and its unit goes back to its crew's next task, once no
// attacker that still fights stands within the crew's reach: one standing
// across the map would otherwise hold the crew in the answer for good.
TEST_F(ControllerSearchTest, AnAnswerEndsOnceNoAttackerStillFightsWithinReach) {
  enum Where { Near, FarOff, LyingNear };
  struct Case {
    const char* what;
    Where first;
    Where second;
    bool goesOn;
  };
  const Case cases[] = {
      {"both attackers stand near", Near, Near, true},
      {"one lies knocked out, the other stands near", LyingNear, Near, true},
      {"both walked off beyond reach", FarOff, FarOff, false},
      {"one lies knocked out, the other stands far off", LyingNear, FarOff, false},
  };
  int32_t sector = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case in a corner sector of its own; far off is the opposite
    // corner.
    const auto [x, y] = CentreOf(std::array<int32_t, 4>{0, 2, 5, 7}[static_cast<size_t>(sector++)]);
    UnitInfo* ours = MakeUnit(1, 1, x, y);
    UnitInfo* first = MakeUnit(1, 2, x + 2, y + 2);
    UnitInfo* second = MakeUnit(1, 2, x + 3, y + 2);
    YBTaskAttack* attack = AnswerTo(ours, first);
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(Unit(first)->Assignment, Unit(second)->Assignment);
    YBBot* bot = Bot(1);
    int32_t offset = 0;
    for (const auto& [attacker, where] : {std::pair{first, c.first}, std::pair{second, c.second}}) {
      if (where == LyingNear) {
        attacker->MoveNumber = kMoveLying;
      } else if (where == FarOff) {
        attacker->X = (x < kMapSize / 2 ? kMapSize - 3 : 2) + offset++;
        attacker->Y = y < kMapSize / 2 ? kMapSize - 3 : 2;
      }
    }
    ASSERT_FALSE(attack->IsFinished());
    controller->Realize();
    EXPECT_EQ(Runs(bot, attack), c.goesOn);
    if (c.goesOn) {
      bot->RunTasks();
      EXPECT_EQ(Unit(ours)->GetTask(), attack);
      bot->RemoveTask(attack);
    } else {
      ExpectJoinsItsAssignmentsNextTask(ours);
    }
    EndCase({ours, first, second});
  }
}

// An answer within reach of its attacker ends once it is fought out: none
// of its units works on a blow (a waypoint on the way to one counts by the
// order at the top of its plan) and the attacker strikes none of its
// player's units. Its crew would otherwise stand in it, with the attacker
// in sight, for as long as the attacker lives.
TEST_F(ControllerSearchTest, AnAnswerWithinReachEndsOnceNeitherSideStrikes) {
  enum Blow {
    OursStrikes,
    OursWalksUpToStrike,
    OursBeatsOneLyingDown,
    AttackerStrikesOurs,
    AttackerStrikesAnother,
    NobodyStrikes
  };
  struct Case {
    const char* what;
    Blow blow;
    bool goesOn;
  };
  const Case cases[] = {
      {"our unit strikes", OursStrikes, true},
      {"our unit walks up to strike", OursWalksUpToStrike, true},
      {"our unit beats another player's unit lying knocked out", OursBeatsOneLyingDown, false},
      {"the attacker strikes our unit", AttackerStrikesOurs, true},
      {"the attacker strikes another player's unit", AttackerStrikesAnother, false},
      {"nobody strikes", NobodyStrikes, false},
  };
  int32_t sector = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [x, y] = CentreOf(std::array<int32_t, 6>{0, 2, 5, 7, 4, 3}[static_cast<size_t>(sector++)]);
    UnitInfo* ours = MakeUnit(1, 1, x, y);
    UnitInfo* theirs = MakeUnit(1, 2, x + 2, y + 2);
    UnitInfo* other = MakeUnit(1, 4, x + 2, y - 2);
    YBTaskAttack* attack = AnswerTo(ours, theirs);
    ASSERT_NE(attack, nullptr);
    Strikes(ours, nullptr);
    if (c.blow == OursStrikes) {
      Strikes(ours, theirs);
    } else if (c.blow == OursWalksUpToStrike) {
      auto* unit = static_cast<YLUnit*>(DebugGetThing(ours->Tid));
      ASSERT_NE(unit, nullptr);
      unit->Plan.AddChild(new PsychicPlanAttack(theirs->Tid, 0, 0.7f, false));
      unit->CurrentMove.reset(new PsychicPlanGoto(x + 1, y + 1, 0.7f, false));
    } else if (c.blow == OursBeatsOneLyingDown) {
      other->MoveNumber = kMoveLying;
      Strikes(ours, other);
    } else if (c.blow == AttackerStrikesOurs) {
      Strikes(theirs, ours);
    } else if (c.blow == AttackerStrikesAnother) {
      Strikes(theirs, other);
    }
    YBBot* bot = Bot(1);
    ASSERT_TRUE(attack->HasTargetInReach());
    controller->Realize();
    EXPECT_EQ(Runs(bot, attack), c.goesOn);
    if (c.goesOn) {
      bot->RemoveTask(attack);
    } else {
      ExpectJoinsItsAssignmentsNextTask(ours);
    }
    EndCase({ours, theirs, other});
  }
}

// An answer's unit leaves an attacker that lies knocked out for one that
// still stands, instead of beating the downed one.
TEST_F(ControllerSearchTest, AnAnswersUnitLeavesAnAttackerLyingDownForOneStillStanding) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* first = MakeUnit(1, 2, 8, 8);
  UnitInfo* second = MakeUnit(1, 2, 9, 8);
  ASSERT_NE(AnswerTo(ours, first), nullptr);
  const auto* group = dynamic_cast<const YBCommandThingGroup*>(Unit(ours)->Group);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->Target, nullptr);
  ThingInfo* downed = group->Target->Info;
  ThingInfo* standing = downed == first ? second : first;
  downed->MoveNumber = kMoveLying;
  Bot(1)->RunTasks();
  group = dynamic_cast<const YBCommandThingGroup*>(Unit(ours)->Group);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->Target, nullptr);
  EXPECT_EQ(group->Target->Info, standing);
}

// An answer's unit that its own temper turned from its group's attacker,
// still standing, to one lying knocked out is given its group's order
// again: no renewal reaches an answer's units, and it would kick the downed
// one for as long as it lies there.
TEST_F(ControllerSearchTest, AnAnswersUnitKickingOneDownGoesBackToItsGroupsTarget) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* first = MakeUnit(1, 2, 8, 8);
  UnitInfo* second = MakeUnit(1, 2, 9, 8);
  ASSERT_NE(AnswerTo(ours, first), nullptr);
  YBCommandGroup* group = Unit(ours)->Group;
  const auto* attack = dynamic_cast<const YBCommandThingGroup*>(group);
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(attack->Target, nullptr);
  ThingInfo* downed = attack->Target->Info == first ? second : first;
  downed->MoveNumber = kMoveLying;
  Strikes(ours, downed->AsUnitInfo());
  recorders[1].sent.clear();
  Bot(1)->RunTasks();
  EXPECT_EQ(Unit(ours)->Group, group);
  EXPECT_NE(std::find(recorders[1].sent.begin(), recorders[1].sent.end(), Peek(group->Package)),
            recorders[1].sent.end());
  // Back on its group's target, it is sent nothing more.
  Strikes(ours, attack->Target->Info->AsUnitInfo());
  recorders[1].sent.clear();
  Bot(1)->RunTasks();
  EXPECT_EQ(std::find(recorders[1].sent.begin(), recorders[1].sent.end(), Peek(group->Package)),
            recorders[1].sent.end());
}

// An answer's unit that its own mind turned from its group's order to a
// flight (from the officers, one of whom brings someone in and so still
// fights) is let go once the flight is over: no renewal reaches an
// answer's units, and it would stand in the answer for as long as the
// officer is at it. Free, it joins its crew's next task.
TEST_F(ControllerSearchTest, AnAnswersUnitStandingAfterAFlightIsLetGoToItsCrew) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* officer = MakeUnit(5, 3, 8, 8);
  YBTaskAttack* attack = AnswerTo(ours, officer);
  ASSERT_NE(attack, nullptr);
  officer->Status |= kStatusArrested;
  YBBot* bot = Bot(1);
  bot->RunTasks();
  ASSERT_EQ(Unit(ours)->GetTask(), attack);
  // While it flees it stays.
  auto* logicUnit = static_cast<YLUnit*>(DebugGetThing(ours->Tid));
  ASSERT_NE(logicUnit, nullptr);
  logicUnit->CurrentMove.reset(new PsychicPlanFlee(2, 0, 0.8f, true));
  bot->RunTasks();
  EXPECT_EQ(Unit(ours)->GetTask(), attack);
  // The flight is over: it stands with no order of the answer's.
  Strikes(ours, nullptr);
  recorders[1].sent.clear();
  bot->RunTasks();
  EXPECT_FALSE(attack->IsFinished());
  EXPECT_FALSE(attack->Assignment->Contains(ours->Tid));
  EXPECT_TRUE(recorders[1].sent.empty());
  ExpectJoinsItsAssignmentsNextTask(ours);
}

// A unit just sent its group's order stands until the logic takes it up:
// it is not one turned from it, and stays in the answer.
TEST_F(ControllerSearchTest, AnAnswersUnitWaitingForItsFirstOrderStays) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* theirs = MakeUnit(1, 2, 8, 8);
  YBTaskAttack* attack = AnswerTo(ours, theirs);
  ASSERT_NE(attack, nullptr);
  Strikes(ours, nullptr);
  for (int32_t call = 0; call < 4; ++call) {
    Bot(1)->RunTasks();
    EXPECT_EQ(Unit(ours)->GetTask(), attack) << call;
  }
}

// What the answer saw of its units goes with a save: a unit that fled from
// its group's order before the save is let go once it stands after the
// load, as it would have been without one.
TEST_F(ControllerSearchTest, ALoadedAnswerLetsGoOfAUnitThatFledBeforeTheSave) {
  UnitInfo* ours = MakeUnit(1, 1, 6, 6);
  UnitInfo* theirs = MakeUnit(1, 2, 8, 8);
  YBTaskAttack* attack = AnswerTo(ours, theirs);
  ASSERT_NE(attack, nullptr);
  YBBot* bot = Bot(1);
  bot->RunTasks();
  auto* logicUnit = static_cast<YLUnit*>(DebugGetThing(ours->Tid));
  ASSERT_NE(logicUnit, nullptr);
  logicUnit->CurrentMove.reset(new PsychicPlanFlee(2, 0, 0.8f, true));
  bot->RunTasks();
  ASSERT_TRUE(StartAgainFromItsPlayState(attack));
  bot->RunTasks();
  ASSERT_EQ(Unit(ours)->GetTask(), attack);
  Strikes(ours, nullptr);
  bot->RunTasks();
  EXPECT_FALSE(attack->Assignment->Contains(ours->Tid));
}

}  // namespace
}  // namespace bot_testing
