// The controller's search and realisation on the small logic level: when
// it searches and realises, what becomes of a replaced tree, and which line
// a crew at work follows. The bots run the realised tasks and the logic
// applies their orders, as in a single-player game.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bot/YBTaskLoot.h"
#include "bot/YBTaskMove.h"
#include "logic/core/BuildingInfo.h"
#include "tests/bot/ControllerSearchFixture.h"

namespace bot_testing {
namespace {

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

}  // namespace
}  // namespace bot_testing
