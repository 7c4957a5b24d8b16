// The controller's search and realisation on the small logic level: the
// bots run the realised tasks and the logic applies their orders, as in a
// single-player game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskAttack.h"
#include "bot/YBTaskLoot.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskPolice.h"
#include "bot/YBTaskWait.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnit.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"
#include "runtime/Input.h"
#include "tests/bot/BotLevelFixture.h"
#include "tests/bot/OrderRecorder.h"

namespace bot_testing {
namespace {

// An objective that sends its player's crews to listed sectors: it proposes
// Move, Guard and Loot for each and scores crews in (or bound for) them and
// the money made.
class SectorObjective : public YBObjective {
 public:
  int32_t GetKind() const override { return 7; }
  LumoList* CreatePropositions(YBSituation* situation) override {
    LumoList* list = YBObjective::CreatePropositions(situation);
    for (int32_t sector : Sectors) {
      Propose(list, new YBPropositionMove(sector), 0.5f);
      Propose(list, new YBPropositionGuard(sector), 0.3f);
      Propose(list, new YBPropositionLoot(sector), 0.8f);
    }
    return list;
  }
  float Evaluate(YBSituation* situation) override {
    float score = 0.0f;
    for (int32_t index = 0; index < situation->GetCrewCount(); ++index) {
      const YBCrew* crew = situation->GetCrew(index);
      if (crew->Player != GetPlayer()) {
        continue;
      }
      if (Wants(crew->Sector)) {
        score += 1.0f;
      } else if (Wants(crew->FinalDestination)) {
        score += 0.5f;
      }
    }
    return score + static_cast<float>(situation->GetMoney(GetPlayer())) * 0.001f;
  }
  bool Wants(int32_t sector) const { return std::find(Sectors.begin(), Sectors.end(), sector) != Sectors.end(); }
  static void Propose(LumoList* list, YBProposition* proposition, float priority) {
    list->Append(proposition);
    proposition->SetPriority(priority);
  }
  std::vector<int32_t> Sectors;
};

class ControllerSearchTest : public BotLevelTest {
 protected:
  void SetUp() override {
    BotLevelTest::SetUp();
    for (int32_t player = 0; player < 4; ++player) {
      recorders[player].Attach(Bot(player));
    }
  }
  // A unit of a crew busy elsewhere when the crew's task was made comes
  // free; the test's realisation follows that many search calls (one
  // straight away for none).
  void FreedUnitJoinsAtTheNextRealisation(int32_t searchCalls);
  SectorObjective* AddObjective(int32_t player, std::vector<int32_t> sectors) {
    auto* objective = new SectorObjective;
    objective->SetID((1u << 16) | static_cast<uint32_t>(player));
    objective->Priority = 1.0f;
    objective->DependencyMask = 0xFF;
    objective->Sectors = std::move(sectors);
    controller->GetObjectives()->Append(objective);
    return objective;
  }
  // One game frame: the controller, every bot's tasks, the orders they
  // sent applied by the logic, then the logic's step.
  void Frame() {
    ASSERT_TRUE(controller->Compute());
    for (int32_t player = 0; player < 4; ++player) {
      Bot(player)->RunTasks();
    }
    for (OrderRecorder& recorder : recorders) {
      for (const SentOrder& order : recorder.sent) {
        COrderPackage package;
        package.Create(order.kind, order.bytes.data(), static_cast<int32_t>(order.bytes.size()));
        EXPECT_TRUE(AcceptOrder(&package)) << order;
      }
      recorder.sent.clear();
    }
    ASSERT_TRUE(LogicCompute());
  }
  template <typename Kind>
  Kind* FindTask(int32_t player) const {
    for (int32_t index = 0; index < Bot(player)->GetTaskCount(); ++index) {
      if (auto* task = dynamic_cast<Kind*>(Bot(player)->GetTask(index)); task != nullptr) {
        return task;
      }
    }
    return nullptr;
  }
  int32_t SectorOf(const ThingInfo* info) const { return controller->GetSectorID(Unit(info)); }
  // The answer of our unit's crew to the attacker, run once: our unit is in
  // one of its groups. Null when there is none.
  YBTaskAttack* AnswerTo(const UnitInfo* ours, const UnitInfo* attacker) {
    controller->Compute();
    controller->Realize();
    YBCrewAssignment* assignment = Unit(ours)->Assignment;
    if (assignment == nullptr || assignment->Task == nullptr) {
      ADD_FAILURE() << "our unit's crew has no task";
      return nullptr;
    }
    assignment->Task->SpeechMsg(Unit(ours), YBTask::kMessageAttacked, attacker->Tid);
    Bot(ours->Owner)->RunTasks();
    // The logic carries out the answer's order: our unit hits back.
    Strikes(ours, attacker);
    return dynamic_cast<YBTaskAttack*>(Unit(ours)->GetTask());
  }
  // The unit's present step becomes a blow at the target (null: none).
  static void Strikes(const UnitInfo* hitter, const UnitInfo* target) {
    auto* unit = static_cast<YLUnit*>(DebugGetThing(hitter->Tid));
    ASSERT_NE(unit, nullptr);
    unit->CurrentMove.reset(target != nullptr ? new PsychicPlanAttack(target->Tid, 0, 0.7f, false) : nullptr);
  }
  // A case of a table is over: its units drop their steps and plans and
  // die, so that the next case's units are on their own.
  void EndCase(std::initializer_list<UnitInfo*> units) {
    for (UnitInfo* unit : units) {
      if (auto* logicUnit = static_cast<YLUnit*>(DebugGetThing(unit->Tid)); logicUnit != nullptr) {
        logicUnit->CurrentMove.reset();
        logicUnit->ClearPlan();
      }
      unit->Hp = 0.0f;
    }
    controller->Compute();
    controller->Realize();
  }
  // Freed by its task, the unit is in no task; at the next realisation it
  // joins its assignment's next task.
  void ExpectJoinsItsAssignmentsNextTask(const UnitInfo* unit) {
    EXPECT_EQ(Unit(unit)->GetTask(), nullptr);
    controller->Realize();
    ASSERT_NE(Unit(unit)->Assignment, nullptr);
    YBTask* next = Unit(unit)->Assignment->Task;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->Assignment, nullptr);
    EXPECT_TRUE(next->Assignment->Contains(unit->Tid));
  }

  // The child in which the crew makes the move on the sector for the
  // objective, scored and backed up into its parent.
  YBSituation* ApplyScored(YBSituation* from, YBCrew* mover, YBSectorProposition* proposition, int32_t sector,
                           YBObjective* objective) {
    proposition->SectorNumber = sector;
    proposition->SetPriority(0.5f);
    proposition->Objective = objective;
    YBSituation* child = proposition->Apply(from, mover);
    EXPECT_NE(child, nullptr);
    child->Score(controller->GetObjectives());
    from->BackUp(child);
    return child;
  }

  OrderRecorder recorders[4];
};

TEST_F(ControllerSearchTest, TheFirstCallStartsAndEverySixteenthRealises) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  MakeUnit(2, 2, 30, 30);
  std::vector<int32_t> realised;
  for (int32_t call = 1; call <= 65; ++call) {
    YBSituation* before = controller->GetRoot();
    Frame();
    if (call == 1) {
      EXPECT_EQ(before, nullptr);
      ASSERT_NE(controller->GetRoot(), nullptr);
    } else if (controller->GetRoot() != before) {
      realised.push_back(call);
    }
  }
  EXPECT_EQ(realised, (std::vector<int32_t>{17, 33, 49, 65}));
  EXPECT_EQ(controller->GetViewedSituation(), controller->GetRoot());
}

int64_t SituationsAlive() { return YBSituation::GetMadeCount() - YBSituation::GetFreedCount(); }

int64_t TreeSize(const YBSituation* situation) {
  int64_t size = 1;
  for (int32_t index = 0; index < situation->GetChildCount(); ++index) {
    size += TreeSize(situation->GetChild(index));
  }
  return size;
}

TEST_F(ControllerSearchTest, AReplacedTreeLetsGoOfItsTasksAtOnceAndIsFreedBeforeTheNextRealisation) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  MakeUnit(2, 2, 30, 30);
  const int64_t before = SituationsAlive();
  for (int32_t call = 1; call <= 16; ++call) {
    Frame();
  }
  // Every proposition the tree's moves follow owns a task of its own that
  // joined no bot; copies outside the tree refer to them.
  YBSituation* root = controller->GetRoot();
  ASSERT_NE(root, nullptr);
  std::vector<std::unique_ptr<YBProposition, tObjectDestroyer>> outside;
  const std::function<void(YBSituation*)> give = [&](YBSituation* situation) {
    YBCrew* moved = situation->GetMovedCrew();
    if (YBProposition* owner = moved != nullptr ? moved->GetProposition() : nullptr;
        owner != nullptr && owner->PeekTask() == nullptr) {
      owner->SetTask(new YBTask);
      outside.emplace_back(owner->Copy());
      ASSERT_NE(outside.back(), nullptr);
      ASSERT_EQ(outside.back()->PeekTask(), owner->PeekTask());
    }
    for (int32_t index = 0; index < situation->GetChildCount(); ++index) {
      give(situation->GetChild(index));
    }
  };
  give(root);
  ASSERT_GT(outside.size(), 1u);

  // The realising call: the old tree's task is gone with it at once, though
  // its situations are freed over the calls that follow.
  // Only tasks the realisation gave to a bot stay.
  Frame();
  ASSERT_NE(controller->GetRoot(), root);
  size_t gone = 0;
  for (const auto& copy : outside) {
    if (copy->PeekTask() == nullptr) {
      ++gone;
    } else {
      EXPECT_TRUE(copy->PeekTask()->HasJoinedBot());
    }
  }
  EXPECT_GT(gone, 0u);
  for (int32_t call = 18; call <= 32; ++call) {
    Frame();
  }
  EXPECT_EQ(SituationsAlive() - before, TreeSize(controller->GetRoot()));
  controller->ResetSearch();
  EXPECT_EQ(SituationsAlive(), before);
}

TEST_F(ControllerSearchTest, StartingAgainWithATreeBuildsAFreshOneThatSearchesAndRealises) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  MakeUnit(2, 2, 30, 30);
  for (int32_t call = 1; call <= 20; ++call) {
    Frame();
  }
  YBSituation* old = controller->GetRoot();
  ASSERT_NE(old, nullptr);
  controller->Start();
  YBSituation* root = controller->GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(controller->GetViewedSituation(), root);
  EXPECT_EQ(root->GetChildCount(), 0);
  for (int32_t call = 21; call <= 40; ++call) {
    Frame();
  }
  EXPECT_NE(controller->GetRoot(), nullptr);
}

TEST_F(ControllerSearchTest, ASituationInAnotherPlayersOpenListIsDroppedWithALogLine) {
  MakeUnit(1, 1, 10, 6);
  controller->Start();
  YBSituation* root = controller->GetRoot();
  ASSERT_EQ(root->GetPlayer(), 0);
  controller->CallCounter = 1;  // a call that searches without realising
  controller->OpenLists[0].clear();
  controller->OpenLists[2].push_back(root);
  controller->Compute();
  EXPECT_TRUE(controller->OpenLists[2].empty());
  EXPECT_EQ(root->GetChildCount(), 0);
  EXPECT_NE(Log().find("Situation in openlist of player 0x2 which is not his move\n"), std::string::npos);
}

TEST_F(ControllerSearchTest, AnEmptyOpenListDoesNoSearch) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  Frame();
  YBSituation* root = controller->GetRoot();
  ASSERT_NE(root, nullptr);
  for (auto& list : controller->OpenLists) {
    list.clear();
  }
  const int64_t made = YBSituation::GetMadeCount();
  const int32_t children = root->GetChildCount();
  Frame();
  EXPECT_EQ(YBSituation::GetMadeCount(), made);
  EXPECT_EQ(root->GetChildCount(), children);
}

TEST_F(ControllerSearchTest, RealisedTasksMoveTheUnitsAndLootABuilding) {
  ThingInfo* pub = Make("Pub01-Bulldog", 21, 10);
  ASSERT_NE(pub, nullptr);
  auto* building = static_cast<BuildingInfo*>(pub);
  building->Money = 500;
  ASSERT_EQ(controller->GetSectorID(controller->GetBuilding(pub->Tid)), 1);
  AddObjective(1, {1});
  ThingInfo* first = Make("UnitRat", 10, 5, 1);
  ThingInfo* second = Make("UnitRat", 10, 7, 1);
  ASSERT_EQ(SectorOf(first), 0);
  for (int32_t frame = 0; frame < 17; ++frame) {
    Frame();
  }
  YBTaskMove* move = FindTask<YBTaskMove>(1);
  ASSERT_NE(move, nullptr) << Log();
  EXPECT_EQ(move->Sector, 1);
  EXPECT_TRUE(move->IsStarted());
  EXPECT_EQ(move->Assignment->ToText(), std::to_string(first->Tid) + "-" + std::to_string(second->Tid));
  for (int32_t frame = 0; frame < 400 && (SectorOf(first) != 1 || SectorOf(second) != 1); ++frame) {
    Frame();
  }
  EXPECT_EQ(SectorOf(first), 1) << first->X << "," << first->Y << Log();
  EXPECT_EQ(SectorOf(second), 1);
  // In the sector the loot proposition wins: its task sends the rats into
  // the pub, which they loot from inside.
  YBBuilding* record = controller->GetBuilding(pub->Tid);
  const auto inside = [&] { return controller->GetContainerOf(Unit(first)) == record; };
  for (int32_t frame = 0; frame < 800 && !inside(); ++frame) {
    Frame();
  }
  EXPECT_NE(FindTask<YBTaskLoot>(1), nullptr);
  EXPECT_TRUE(inside()) << first->X << "," << first->Y;
}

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

// Whether the bot runs the task.
bool Runs(const YBBot* bot, const YBTask* task) {
  for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
    if (bot->GetTask(index) == task) {
      return true;
    }
  }
  return false;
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

TEST_F(ControllerSearchTest, TheWalkStopsAtASituationWithChildrenButNoBestChild) {
  MakeUnit(1, 0, 4, 4);
  controller->Start();
  YBSituation* root = controller->GetRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetPlayer(), 0);
  // An expansion cut short: a child, but no best child chosen.
  root->MakeChild();
  ASSERT_EQ(root->GetBestChild(), nullptr);
  EXPECT_TRUE(controller->Realize());
  ASSERT_NE(controller->GetRoot(), nullptr);
  EXPECT_EQ(controller->GetRoot()->Ply, 0);
}

// A crew in sector 1 at work, and a tree whose best line sends it on to
// sector 2: a move there scores no better one ply deep, but the search
// looked one ply further down that line (the crew arriving), so its line
// backs up the better score.
struct CrewWork {
  const char* name;
  std::vector<int32_t> wanted;
  int32_t kind;    // of the task under way and of the proposition going on
  int32_t sector;  // where it works
  // Whether going on scores as well one ply deep; a loot goes on anyway.
  bool asWell;
};
const CrewWork kCrewWorks[] = {
    // On its way to sector 0, which is worth as much as sector 2.
    {"Heading", {0, 2}, YBPropositionMove::kKind, 0, true},
    // Looting sector 1's pub, which one ply deep scores below a move on.
    {"Loot", {2}, YBPropositionLoot::kKind, 1, false},
};

void PrintTo(const CrewWork& work, std::ostream* out) { *out << work.name; }

class CrewWorkTest : public ControllerSearchTest, public ::testing::WithParamInterface<CrewWork> {};

TEST_P(CrewWorkTest, GoesOnWhenAnotherLineLeadsOnlyByLookingDeeper) {
  const CrewWork& c = GetParam();
  ThingInfo* pub = Make("Pub01-Bulldog", 21, 10);
  ASSERT_NE(pub, nullptr);
  static_cast<BuildingInfo*>(pub)->Money = 300;
  UnitInfo* rat = MakeUnit(1, 0, 18, 4);
  ASSERT_EQ(SectorOf(rat), 1);
  SectorObjective* objective = AddObjective(0, c.wanted);
  YBCrewAssignment* assignment = Unit(rat)->Assignment;
  ASSERT_NE(assignment, nullptr);
  YBTask* work = YBTask::CreateOfKind(c.kind);
  work->SetProperty(1, std::to_string(c.sector).c_str());
  work->Assign(assignment);
  Bot(0)->AddTask(work);
  ASSERT_TRUE(work->Start());
  ASSERT_FALSE(work->IsFinished());
  controller->Start();
  YBSituation* root = controller->GetRoot();
  YBCrew* crew = root->FindCrew(assignment->Crew->ID);
  ASSERT_NE(crew, nullptr);
  const auto apply = [&](YBSituation* from, YBCrew* mover, YBSectorProposition* proposition, int32_t sector) {
    return ApplyScored(from, mover, proposition, sector, objective);
  };
  YBSituation* goingOn = apply(root, crew, c.kind == YBPropositionMove::kKind
                                               ? static_cast<YBSectorProposition*>(new YBPropositionMove)
                                               : new YBPropositionLoot,
                                 c.sector);
  YBSituation* onward = apply(root, crew, new YBPropositionMove, 2);
  ASSERT_EQ(goingOn->GetScore(0) >= onward->GetScore(0), c.asWell);
  YBSituation* arrived = apply(onward, onward->GetMovedCrew(), new YBPropositionMove, 2);
  EXPECT_EQ(arrived->GetMovedCrew()->Sector, 2);
  ASSERT_EQ(root->GetBestChild(), onward);
  const uint32_t joined = work->JoinNumber;
  controller->Realize();
  ASSERT_NE(assignment->Task, nullptr);
  EXPECT_EQ(assignment->Task->JoinNumber, joined) << assignment->Task->GetText();
  EXPECT_EQ(assignment->Task->GetKind(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(WorkUnderWay, CrewWorkTest, ::testing::ValuesIn(kCrewWorks),
                         [](const ::testing::TestParamInfo<CrewWork>& info) { return std::string(info.param.name); });

// An answer to an attack took the crew off its loot of sector 1's pub and
// may have led it out of the sector; once the answer is over, the best line
// sends the crew on to sector 2, which its objective wants.
TEST_F(ControllerSearchTest, ACrewTakenOffItsLootByAnAnswerGoesBackToItFirst) {
  struct Case {
    const char* where;
    int32_t x;
    int32_t kind;  // of the task the crew goes back with
  };
  const Case cases[] = {
      {"still in the pub's sector", 18, YBPropositionLoot::kKind},
      {"led out of it", 6, YBPropositionMove::kKind},
  };
  ThingInfo* pub = Make("Pub01-Bulldog", 21, 10);
  ASSERT_NE(pub, nullptr);
  SectorObjective* objective = AddObjective(0, {2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    static_cast<BuildingInfo*>(pub)->Money = 300;
    UnitInfo* rat = MakeUnit(1, 0, c.x, 4);
    UnitInfo* attacker = MakeUnit(1, 2, c.x, 20);
    YBCrewAssignment* assignment = Unit(rat)->Assignment;
    ASSERT_NE(assignment, nullptr);
    auto* loot = new YBTaskLoot;
    loot->SetProperty(1, "1");
    loot->Assign(assignment);
    Bot(0)->AddTask(loot);
    ASSERT_TRUE(loot->Start());
    loot->SpeechMsg(Unit(rat), YBTask::kMessageAttacked, attacker->Tid);
    Bot(0)->RunTasks();
    ASSERT_NE(dynamic_cast<YBTaskAttack*>(Unit(rat)->GetTask()), nullptr);
    EXPECT_EQ(assignment->BrokenOffLoot, 1);
    // The answer is over at the next realisation.
    attacker->MoveNumber = kMoveLying;
    controller->Start();
    YBSituation* root = controller->GetRoot();
    YBCrew* crew = root->FindCrew(assignment->Crew->ID);
    ASSERT_NE(crew, nullptr);
    ApplyScored(root, crew,
                c.kind == YBPropositionLoot::kKind ? static_cast<YBSectorProposition*>(new YBPropositionLoot)
                                                   : new YBPropositionMove,
                1, objective);
    YBSituation* onward = ApplyScored(root, crew, new YBPropositionMove, 2, objective);
    ASSERT_EQ(root->GetBestChild(), onward);
    controller->Realize();
    ASSERT_NE(assignment->Task, nullptr);
    EXPECT_EQ(assignment->Task->GetText(), (c.kind == YBPropositionLoot::kKind ? "Loot " : "Move ") +
                                               std::to_string(rat->Tid) + " 1");
    // Back at the loot the answer broke off, the crew has nothing more to
    // go back to; on its way there it still has.
    EXPECT_EQ(assignment->BrokenOffLoot, c.kind == YBPropositionLoot::kKind ? -1 : 1);
    EndCase({rat, attacker});
  }
}

TEST_F(ControllerSearchTest, AMapEventEmptiesTheTreeAndTheNextComputeStartsAfresh) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  for (int32_t frame = 0; frame < 20; ++frame) {
    Frame();
  }
  ASSERT_NE(controller->GetRoot(), nullptr);
  ReplaceMap(kRows, kCell);
  EXPECT_EQ(controller->GetRoot(), nullptr);
  EXPECT_EQ(controller->GetViewedSituation(), nullptr);
  MakeUnit(1, 1, 10, 6);
  Frame();
  ASSERT_NE(controller->GetRoot(), nullptr);
  EXPECT_EQ(controller->GetCallCounter(), 1);
  EXPECT_EQ(controller->GetRoot()->GetCrewCount(), 1);
  for (int32_t frame = 0; frame < 20; ++frame) {
    Frame();
  }
}

// ---- Debug display ----

TEST_F(ControllerSearchTest, DebugKeysViewTheTreeAndSetTheLevel) {
  AddObjective(1, {1, 2});
  MakeUnit(1, 1, 10, 6);
  MakeUnit(1, 2, 30, 30);
  for (int32_t frame = 0; frame < 6; ++frame) {
    Frame();
  }
  // The first situation down the tree with a choice of children.
  YBSituation* root = controller->GetRoot();
  while (root != nullptr && root->GetChildCount() < 2) {
    root = root->GetChild(0);
  }
  ASSERT_NE(root, nullptr);
  controller->ViewedSituation = root;
  const auto key = [&](int32_t code, bool down = true) {
    tInputEvent event;
    event.Code = code;
    return controller->OnKey(&event, down);
  };
  struct Step {
    std::vector<int32_t> keys;
    bool down;
    std::function<YBSituation*()> viewed;
    int32_t level;
  };
  const Step steps[] = {
      {{'2', 187}, false, [&] { return root; }, 0},  // key-up events do nothing
      {{'2', 187}, true, [&] { return root->GetChild(1); }, 0},
      {{189}, true, [&] { return root; }, 0},
      {{'1', 187}, true, [&] { return root->GetChild(0); }, 0},
      {{189}, true, [&] { return root; }, 0},
      {{'9', '9', 187}, true, [&] { return root; }, 0},  // no child 98: nothing
      {{220}, true, [&] {
         YBSituation* step = root->GetBestLine(root->GetPlayer());
         while (step->GetParent() != root) {
           step = step->GetParent();
         }
         return step;
       }, 0},
      {{189, 221, 221}, true, [&] { return root; }, 2},
      {{219}, true, [&] { return root; }, 1},
  };
  for (const Step& step : steps) {
    for (int32_t code : step.keys) {
      key(code, step.down);
    }
    EXPECT_EQ(controller->GetViewedSituation(), step.viewed()) << step.keys.back();
    EXPECT_EQ(controller->GetDebugLevel(), step.level) << step.keys.back();
  }
  // 192 scores the child at the number again.
  YBSituation* child = root->GetChild(0);
  const float score = child->GetScore(1);
  child->SetPlayerMoney(1, 100000);
  key('0');
  EXPECT_TRUE(key(192));
  EXPECT_GT(child->GetScore(1), score);
  EXPECT_FALSE(key('A'));
}

TEST_F(ControllerSearchTest, TheDebugLineCountsSituationsCrewsAndTableMemory) {
  AddObjective(1, {1});
  MakeUnit(1, 1, 10, 6);
  Frame();
  const std::string line = controller->GetDebugLine();
  const int64_t made = YBSituation::GetMadeCount();
  const int64_t freed = YBSituation::GetFreedCount();
  EXPECT_EQ(line.rfind("Situations: " + std::to_string(made) + "-" + std::to_string(freed) + "=" +
                           std::to_string(made - freed) + " Crews: ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find(" Memory "), std::string::npos);
  const std::vector<std::string> lines = controller->GetRoot()->GetDebugLines(2);
  ASSERT_GT(lines.size(), static_cast<size_t>(controller->GetSectorCount()) + 3);
  EXPECT_EQ(lines[static_cast<size_t>(controller->GetSectorCount()) + 1].rfind("Key 0 Ply ", 0), 0u);
  EXPECT_EQ(lines[static_cast<size_t>(controller->GetSectorCount()) + 2], "Crews");
  // Without a picture nothing is drawn and nothing fails.
  controller->DebugDraw(nullptr, nullptr, 0, 0, 1.0f);
}

TEST_F(ControllerSearchTest, DebugDrawWritesTheControllersLineAndDrawsTheCrews) {
  tDisplaySettings settings;
  settings.Windowed = true;
  settings.BitsPerPixel = 16;
  ASSERT_TRUE(StartDisplay(settings));
  struct StopAtEnd {
    ~StopAtEnd() {
      StopDisplay();
      ResetGraphicMemory();
    }
  } stop;
  const sRGB black{0, 0, 0};
  const sRGB white{255, 255, 255};
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> picture(new LumoGraphicNode);
  picture->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(200, 120, black)));
  // A font whose only glyph is a white "S", 2 x 3 pixels.
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> glyph(new LumoGraphicNode);
  glyph->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(2, 3, white)));
  std::unique_ptr<LumoFontNode, tObjectDestroyer> font(new LumoFontNode);
  font->SetLineHeight(4);
  font->SetGlyph('S', glyph.get());
  MakeUnit(1, 1, 4, 4);
  Frame();
  YBCrew* crew = controller->GetRoot()->GetCrew(0);
  ASSERT_NE(crew, nullptr);
  ASSERT_EQ(crew->Sector, 0);
  crew->Destination = 0;
  crew->Health = 1.0f;
  crew->Consciousness = 0.0f;
  crew->Damage = 1.0f;
  controller->DebugDraw(picture.get(), font.get(), 3, 50, 2.0f);
  // "Situations: ..." begins with the glyph at (3, 50).
  EXPECT_EQ(picture->GetPixel(3, 50), ConvertRGB(white));
  EXPECT_EQ(picture->GetPixel(4, 52), ConvertRGB(white));
  EXPECT_EQ(picture->GetPixel(3, 49), ConvertRGB(black));
  // The crew stays in sector 0, centre (6, 6): a square of side 2r around
  // (12, 12) at scale 2, r = might x 2 + 1 = 3, in player 1's colour.
  const uint32_t pen = ConvertRGB(YBBot::kPlayerColours[1]);
  EXPECT_EQ(picture->GetPixel(9, 9), pen);
  EXPECT_EQ(picture->GetPixel(15, 9), pen);
  EXPECT_EQ(picture->GetPixel(9, 15), pen);
  EXPECT_EQ(picture->GetPixel(12, 12), ConvertRGB(black));
}

}  // namespace
}  // namespace bot_testing
