// The police patrol, advance and cordon-border tasks and the patrol and
// cordon propositions on the small logic level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCordon.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBSector.h"
#include "bot/YBTaskAdvance.h"
#include "bot/YBTaskCordonBorder.h"
#include "bot/YBTaskPatrol.h"
#include "logic/core/BuildingInfo.h"
#include "navigation/YLKnowledgeMap.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

class PolicePatrolTaskTest : public PoliceTest {
 protected:
  static void MoveTo(YBUnit* unit, int32_t x, int32_t y) {
    unit->Info->X = x;
    unit->Info->Y = y;
  }
  // Puts each of the first `count` units on its cordon place on the
  // knowledge map, so the cordon counts that place as held.
  void HoldPlaces(const std::vector<YBUnit*>& units, size_t count) {
    YLKnowledgeMap* map = controller->GetMap();
    for (size_t index = 0; index < units.size(); ++index) {
      const auto* group = dynamic_cast<const YBCommandCordonGroup*>(units[index]->Group);
      if (group != nullptr) {
        map->SetCell(group->GetX(), group->GetY(), index < count ? static_cast<uint32_t>(units[index]->GetID()) : 0u);
      }
    }
  }
  static std::vector<float> PositionsOf(const YBCordon& cordon) {
    std::vector<float> positions;
    for (int32_t index = 0; index < cordon.count; ++index) {
      positions.push_back(cordon.GetPlace(index)->Position);
    }
    return positions;
  }
  std::vector<YBUnit*> Squad(int32_t count) {
    std::vector<YBUnit*> units;
    for (int32_t index = 0; index < count; ++index) {
      units.push_back(Police(2 + index, 33));
    }
    return units;
  }
  YBTaskPatrol* StartPatrol(const std::vector<YBUnit*>& squad, int32_t sector) {
    auto* task = AddTask<YBTaskPatrol>("Patrol " + IdsOf(squad) + " " + std::to_string(sector));
    EXPECT_TRUE(task->Start());
    return task;
  }
  YBCommandGroup* GroupAt(const YBTask* task, int32_t index) const {
    return dynamic_cast<YBCommandGroup*>((*task->State)[index]);
  }
};

// ---- Patrol ----

TEST_F(PolicePatrolTaskTest, APatrolSectorWithoutBuildingsHasOnePointAtItsCentre) {
  YBUnit* officer = Police(2, 20);
  YBTaskPatrol* task = StartPatrol({officer}, 3);
  ASSERT_EQ(task->State->count, 1);
  YBCommandGroup* centre = GroupAt(task, 0);
  EXPECT_EQ(centre->GetX(), controller->GetSector(3)->X);
  EXPECT_EQ(centre->GetY(), controller->GetSector(3)->Y);
  EXPECT_TRUE(task->Compute());
  EXPECT_EQ(officer->Group, centre);
  EXPECT_FALSE(recorder.sent.empty());
  // Arrived at the only point, the unit keeps watch there in the patrol's
  // group (the patrol is its task, not nothing): it is not sent to the
  // cell it stands on run after run.
  recorder.sent.clear();
  MoveTo(officer, centre->GetX() + 1, centre->GetY());
  for (int32_t run = 0; run < 3; ++run) {
    EXPECT_TRUE(task->Compute());
    EXPECT_EQ(officer->Group, centre);
    EXPECT_EQ(officer->GetTask(), task);
    EXPECT_TRUE(recorder.sent.empty());
  }
  // Nor when the search keeps the patrol and renews its orders.
  task->RenewOrders();
  EXPECT_TRUE(recorder.sent.empty());
  // Moved off (pushed, or after a fight), it is sent back when its kept
  // task renews its orders.
  MoveTo(officer, centre->GetX() + 5, centre->GetY());
  task->RenewOrders();
  EXPECT_EQ(officer->Group, centre);
  EXPECT_FALSE(recorder.sent.empty());
}

TEST_F(PolicePatrolTaskTest, AUnitAtItsPointTakesTheNextTurnOfTheSharedCounter) {
  ThingInfo* first = Make("Pub01-Bulldog", 26, 26);
  ThingInfo* second = Make("Pub01-Bulldog", 31, 26);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  YBUnit* walker = Police(25, 33);
  YBUnit* other = Police(26, 33);
  YBTaskPatrol* task = StartPatrol({walker, other}, 7);
  // A point per building, in order, then the centre.
  ASSERT_EQ(task->State->count, 3);
  EXPECT_EQ(GroupAt(task, 0)->GetX(), controller->GetBuilding(first->Tid)->GetX());
  EXPECT_EQ(GroupAt(task, 1)->GetX(), controller->GetBuilding(second->Tid)->GetX());
  EXPECT_EQ(GroupAt(task, 2)->GetX(), controller->GetSector(7)->X);
  EXPECT_TRUE(task->Compute());
  EXPECT_EQ(walker->Group, GroupAt(task, 0));
  EXPECT_EQ(other->Group, GroupAt(task, 1));
  struct Case {
    int32_t dx, dy;  // from the walker's point
    int32_t group;   // the group it is in afterwards
  };
  // Squared distance 10 is not there yet; 9 is, and the walker goes to the
  // counter's next point (the centre), not to its own next one.
  for (const Case& c : {Case{3, 1, 0}, Case{3, 0, 2}}) {
    const YBCommandGroup* point = walker->Group;
    MoveTo(walker, point->GetX() + c.dx, point->GetY() + c.dy);
    EXPECT_TRUE(task->Compute());
    EXPECT_EQ(walker->Group, GroupAt(task, c.group)) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(task->NextPoint, 0);
  EXPECT_EQ(other->Group, GroupAt(task, 1));
}

// Started again after a load, a patrol sends its next idle officer to the
// point the saved one would have, not back to the first.
TEST_F(PolicePatrolTaskTest, APatrolStartedAgainFromItsPlayStateKeepsItsNextPoint) {
  ASSERT_NE(Make("Pub01-Bulldog", 26, 26), nullptr);
  ASSERT_NE(Make("Pub01-Bulldog", 31, 26), nullptr);
  YBUnit* officer = Police(25, 33);
  YBTaskPatrol* task = StartPatrol({officer}, 7);
  ASSERT_EQ(task->State->count, 3);
  EXPECT_TRUE(task->Compute());
  ASSERT_EQ(task->NextPoint, 1);
  ASSERT_TRUE(StartAgainFromItsPlayState(task));
  EXPECT_EQ(task->NextPoint, 1);
  EXPECT_TRUE(task->Compute());
  EXPECT_EQ(officer->Group, GroupAt(task, 1));
  // The saved point is taken back once: a later start begins at the first.
  task->Stop();
  ASSERT_TRUE(task->Start());
  EXPECT_EQ(task->NextPoint, 0);
}

TEST_F(PolicePatrolTaskTest, APatrolEndsWhenNoOtherPlayerIsInItsSector) {
  YBUnit* officer = Police(26, 30);
  YBTaskPatrol* task = StartPatrol({officer}, 7);
  // Before any search nothing is known of the others.
  EXPECT_FALSE(task->IsFinished());
  struct Case {
    int32_t player;
    int16_t sector;  // of the other crew
    bool finished;
  };
  for (const Case& c : {Case{kRioters, 7, false}, Case{kRioters, 6, true}, Case{kPolice, 7, true}}) {
    SituationPointer root = Root({Crew(1, kPolice, 7, 7), Crew(2, c.player, c.sector, c.sector)});
    controller->Root = root.get();
    EXPECT_EQ(task->IsFinished(), c.finished) << c.player << " in " << c.sector;
    controller->Root = nullptr;
  }
}

TEST_F(PolicePatrolTaskTest, APatrolOfAMissingSectorDoesNotStartAndIsFinished) {
  YBUnit* officer = Police(26, 30);
  auto* task = AddTask<YBTaskPatrol>("Patrol " + IdsOf({officer}) + " 40");
  EXPECT_FALSE(task->Start());
  EXPECT_FALSE(task->IsStarted());
  EXPECT_TRUE(task->IsFinished());
  EXPECT_NE(Log().find("(BOT) YBTaskPatrol::Start() found no sector 40"), std::string::npos);
}

TEST_F(PolicePatrolTaskTest, APatrolPropositionPlacesTheCrewInAnExistingSector) {
  YBCrew* police = Crew(1, kPolice, 0, 0);
  SituationPointer root = Root({police, Crew(2, kRioters, 6, 6)});
  YBPropositionPatrol missing(40);
  EXPECT_EQ(missing.Apply(root.get(), police), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0);
  YBPropositionPatrol patrol(6);
  YBProposition* tried = patrol.Copy();
  YBSituation* child = tried->Apply(root.get(), police);
  ASSERT_NE(child, nullptr);
  const YBCrew* moved = child->GetMovedCrew();
  EXPECT_EQ(moved->Sector, 6);
  EXPECT_EQ(moved->X, controller->GetSector(6)->X);
  EXPECT_EQ(moved->Y, controller->GetSector(6)->Y);
  EXPECT_EQ(moved->Destination, 6);
  EXPECT_EQ(moved->FinalDestination, 6);
  // The threat follows the crew.
  EXPECT_GT(child->GetThreat(6, kPolice), 0.0f);
  EXPECT_EQ(child->GetThreat(0, kPolice), 0.0f);
}

// ---- Advance and cordon-border ----

TEST_F(PolicePatrolTaskTest, FourUnitsStandAtTheQuartersOfTheLine) {
  const std::vector<YBUnit*> squad = Squad(4);
  const std::string border = std::to_string(BorderBetween(3, 0));
  auto* advance = AddTask<YBTaskAdvance>("Advance " + IdsOf(squad) + " 0 " + border);
  ASSERT_TRUE(advance->Start());
  ASSERT_NE(advance->Cordon, nullptr);
  EXPECT_EQ(PositionsOf(*advance->Cordon), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
  auto* cordon = AddTask<YBTaskCordonBorder>("Cordon " + IdsOf(squad) + " " + border + " 3");
  ASSERT_TRUE(cordon->Start());
  ASSERT_NE(cordon->Cordon, nullptr);
  EXPECT_EQ(PositionsOf(*cordon->Cordon), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(PolicePatrolTaskTest, ACordonBorderTaskGoesToTheBorderOnceAndStays) {
  const std::vector<YBUnit*> squad = Squad(2);
  const int32_t border = BorderBetween(3, 5);
  auto* task = AddTask<YBTaskCordonBorder>("Cordon " + IdsOf(squad) + " " + std::to_string(border) + " 3");
  ASSERT_TRUE(task->Start());
  EXPECT_TRUE(task->Compute());
  ASSERT_NE(squad[0]->Group, nullptr);
  // The border between sectors 3 and 5 lies at row 24.
  EXPECT_EQ(squad[0]->Group->GetY(), 24);
  EXPECT_EQ(squad[1]->Group->GetY(), 24);
  EXPECT_EQ(task->Cordon->Word1, 1u);
  recorder.sent.clear();
  for (int32_t call = 0; call < 3; ++call) {
    EXPECT_TRUE(task->Compute());
  }
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_FALSE(task->IsFinished());
}

TEST_F(PolicePatrolTaskTest, NumbersThatNameNoBorderStartNothingAndFinish) {
  const std::string squad = IdsOf(Squad(2));
  const std::string good = std::to_string(BorderBetween(3, 0));
  struct Case {
    std::string text;
    const char* line;
  };
  const Case cases[] = {
      {"Advance " + squad + " 0 " + good + ",4000", "(BOT) YBTaskAdvance::Start() found no border 4000"},
      {"Cordon " + squad + " 4001 3", "(BOT) YBTaskCordonBorder::Start() found no border 4001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* task = AddTask<YBTask>(c.text);
    EXPECT_FALSE(task->Start());
    EXPECT_FALSE(task->IsStarted());
    EXPECT_TRUE(task->IsFinished());
    EXPECT_TRUE(task->Compute());
    EXPECT_NE(Log().find(c.line), std::string::npos);
  }
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(PolicePatrolTaskTest, TheAdvanceWaitsAfterEachStepLongerTheWorseItsPlacesAreHeld) {
  struct Case {
    size_t held;     // of four places
    int32_t waits;   // calls waited before the next step
  };
  for (const Case& c : {Case{4, 26}, Case{2, 51}}) {
    SCOPED_TRACE(c.held);
    const std::vector<YBUnit*> squad = Squad(4);
    const std::string path = std::to_string(BorderBetween(3, 0)) + "," + std::to_string(BorderBetween(3, 5));
    auto* task = AddTask<YBTaskAdvance>("Advance " + IdsOf(squad) + " 0 " + path);
    ASSERT_TRUE(task->Start());
    EXPECT_TRUE(task->Compute());
    ASSERT_EQ(task->Cordon->Word1, 1u);
    recorder.sent.clear();
    int32_t waits = 0;
    while (task->Cordon->Word1 == 1u && waits < 200) {
      HoldPlaces(squad, c.held);
      EXPECT_TRUE(task->Compute());
      if (task->Cordon->Word1 == 1u) {
        ++waits;
        EXPECT_TRUE(recorder.sent.empty());
      }
    }
    EXPECT_EQ(waits, c.waits);
    // At the first border, without a start line: the cordon now heads from
    // it to the next border, and Position has not moved.
    EXPECT_EQ(task->Position, 0);
    EXPECT_EQ(task->Cordon->StartLine, task->Way[0].get());
    EXPECT_EQ(task->Cordon->DestinationLine, task->Way[1].get());
    HoldPlaces(squad, 0);
  }
}

TEST_F(PolicePatrolTaskTest, TheAdvanceWalksItsWholePathAndFinishes) {
  const std::vector<YBUnit*> squad = Squad(2);
  const std::string path = std::to_string(BorderBetween(0, 3)) + "," + std::to_string(BorderBetween(3, 5));
  auto* task = AddTask<YBTaskAdvance>("Advance " + IdsOf(squad) + " 0 " + path);
  ASSERT_TRUE(task->Start());
  int32_t calls = 0;
  for (; calls < 2000 && !task->IsFinished(); ++calls) {
    HoldPlaces(squad, squad.size());
    EXPECT_TRUE(task->Compute());
  }
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(task->Position, 2);
  // The cordon stands on the last border.
  EXPECT_TRUE(task->Cordon->IsAtDestination());
  EXPECT_EQ(task->Cordon->DestinationLine, task->Way[1].get());
  // Finished, it does nothing more.
  recorder.sent.clear();
  EXPECT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
}

// A cordon loaded at any point of its way goes on as the saved one: every
// call that follows puts the units on the same places and sends the same
// orders. A cordon made afresh would go back to the line its way began at
// (or send its units to the border again) and wait its full time anew.
TEST_F(PolicePatrolTaskTest, ACordonStartedAgainFromItsPlayStateGoesOnAsTheSavedOne) {
  // Two upright borders, so each step of the line changes its x
  // coordinates, which tell when it has arrived.
  const std::string path = std::to_string(BorderBetween(0, 1)) + "," + std::to_string(BorderBetween(1, 2));
  const std::string border = std::to_string(BorderBetween(3, 5));
  // The task of the text (its units and the rest), every place held, saved
  // and loaded after the given call (0 for never).
  const auto play = [&](const std::string& kind, const std::string& rest, int32_t calls, int32_t loadAfter) {
    const std::vector<YBUnit*> squad = Squad(2);
    YBTask* task = AddTask<YBTask>(kind + " " + IdsOf(squad) + " " + rest);
    EXPECT_TRUE(task->Start());
    const std::vector<PlayedCall> played =
        PlayCalls(task, squad, calls, loadAfter, [&] { HoldPlaces(squad, squad.size()); });
    HoldPlaces(squad, 0);
    return played;
  };
  struct Case {
    const char* what;
    const char* kind;
    std::string rest;
    int32_t calls;
    int32_t loadAfter;
    bool finishes;
  };
  // The advance stands on its first border after a call and waits 27
  // calls before each step towards the second border, a tenth of the way
  // each; it finishes on the 364th call.
  const Case cases[] = {
      {"an advance waiting on its first border", "Advance", "0 " + path, 365, 10, true},
      {"an advance about to step on", "Advance", "0 " + path, 365, 28, true},
      {"an advance between its borders", "Advance", "0 " + path, 365, 100, true},
      {"a cordon at its border", "Cordon", border + " 3", 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PlayedCall> unsaved = play(c.kind, c.rest, c.calls, 0);
    ASSERT_EQ(unsaved.size(), static_cast<size_t>(c.calls));
    EXPECT_EQ(unsaved.back().finished, c.finishes);
    const std::vector<PlayedCall> loaded = play(c.kind, c.rest, c.calls, c.loadAfter);
    ASSERT_EQ(loaded.size(), unsaved.size());
    EXPECT_EQ(CountDiffering(unsaved, loaded, c.loadAfter), 0);
  }
}

// ---- The cordon proposition ----

TEST_F(PolicePatrolTaskTest, ACordonPropositionPlacesTheCrewBeyondTheBorder) {
  constexpr uint32_t kRiot = 1u << 6;
  const int32_t border = BorderBetween(3, 0);
  struct Case {
    const char* name;
    uint32_t specials;
    int16_t sector;
    bool applies;
  };
  const Case cases[] = {
      {"no riot squad, far away", 0, 7, true},
      {"riot squad, far away", kRiot, 7, false},
      {"riot squad, near side", kRiot, 3, true},
      {"riot squad, far side", kRiot, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YBCrew* police = Crew(1, kPolice, c.sector, c.sector, c.specials);
    SituationPointer root = Root({police});
    YBPropositionCordon cordon(border, 3);
    ASSERT_EQ(cordon.NearSector, controller->GetSector(3));
    ASSERT_EQ(cordon.FarSector, controller->GetSector(0));
    YBProposition* tried = cordon.Copy();
    YBSituation* child = tried->Apply(root.get(), police);
    ASSERT_EQ(child != nullptr, c.applies);
    if (child == nullptr) {
      DestroyObject(tried);
      continue;
    }
    EXPECT_EQ(child->GetMovedCrew()->Sector, 0);
    EXPECT_EQ(child->GetMovedCrew()->X, controller->GetSector(0)->X);
    EXPECT_EQ(child->GetMovedCrew()->Destination, 3);
    EXPECT_EQ(child->GetMovedCrew()->FinalDestination, 3);
  }
}

TEST_F(PolicePatrolTaskTest, ACordonOnABorderWithoutAFarSideGivesNoChild) {
  YBCrew* police = Crew(1, kPolice, 3, 3);
  SituationPointer root = Root({police});
  // A wall of sector 3; a border that does not touch the sector; a border
  // that does not exist.
  struct Case {
    int32_t border;
    bool near;
  };
  for (const Case& c : {Case{WallOf(3), true}, Case{BorderBetween(6, 7), true}, Case{4000, false}}) {
    YBPropositionCordon cordon(c.border, 3);
    EXPECT_EQ(cordon.NearSector != nullptr, c.near) << c.border;
    EXPECT_EQ(cordon.FarSector, nullptr) << c.border;
    EXPECT_EQ(cordon.Apply(root.get(), police), nullptr) << c.border;
  }
  EXPECT_EQ(root->GetChildCount(), 0);
}

}  // namespace
}  // namespace bot_testing
