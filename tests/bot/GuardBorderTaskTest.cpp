// The guard-border pair: posting a crew at a sector border, seen from one
// of its sectors, until nobody threatens the far side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBSector.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskGuardBorder.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

using PropositionPointer = std::unique_ptr<YBProposition, tObjectDestroyer>;

class GuardBorderTaskTest : public SupporterTest {
 protected:
  // A guard of the border between sectors 0 and 1, seen from the sector.
  YBTaskGuardBorder* Guard(const std::vector<const YBUnit*>& units, int32_t sector = 0) {
    auto* task = AddTask<YBTaskGuardBorder>("Guardborder " + IdsOf(units) + " " + std::to_string(BorderBetween(0, 1)));
    if (task != nullptr) {
      task->SetSector(sector);
    }
    return task;
  }
  // The midpoint of the border between sectors 0 and 1.
  std::pair<int32_t, int32_t> Midpoint() const {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    EXPECT_TRUE(GetBorderEnds(controller->SectorMap->GetBorder(BorderBetween(0, 1)), x1, y1, x2, y2));
    return {(x1 + x2) / 2, (y1 + y2) / 2};
  }
  // The controller's root: a rival crew standing in a sector.
  void RivalsIn(int16_t sector) {
    controller->ResetSearch();
    controller->Root = Root({Crew(7, kRivals, sector)}).release();
  }
};

TEST_F(GuardBorderTaskTest, TheCrewGathersAtTheBordersMidpoint) {
  YBUnit* first = Fan(6, 8);
  YBUnit* second = Fan(7, 8);
  YBTaskGuardBorder* task = Guard({first, second});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  auto* group = dynamic_cast<YBCommandGotoBorderGroup*>(task->GetFirstGroup());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Border, controller->SectorMap->GetBorder(BorderBetween(0, 1)));
  EXPECT_EQ(first->Group, group);
  EXPECT_EQ(second->Group, group);
  // Issued once for both.
  EXPECT_EQ(SentOfKind(OrderKind::kGoto).size(), 1u);
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
}

// With two units the reach is 2 squared: a unit farther than a squared
// distance of 4 from the border's point is not posted yet.
TEST_F(GuardBorderTaskTest, TwoUnitsArePostedWithinASquaredDistanceOf4) {
  ASSERT_NE(controller->SectorMap->GetBorder(BorderBetween(0, 1)), nullptr);
  const auto [x, y] = Midpoint();
  struct Case {
    int32_t dx;
    int32_t dy;
    bool posted;
  };
  const Case cases[] = {{0, 0, true}, {-2, 0, true}, {0, 2, true}, {-2, 1, false}, {-3, 0, false}, {1, 2, false}};
  YBUnit* still = Fan(x - 1, y);
  YBUnit* moved = Fan(x - 4, y - 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    ASSERT_TRUE(MoveThing(moved->Info, x + c.dx, y + c.dy, 0, moved->Info->Ori));
    YBTaskGuardBorder* task = Guard({still, moved});
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->IsFinished());  // not in the group yet
    ASSERT_TRUE(task->Compute());
    ASSERT_EQ(task->GetFirstGroup()->GetX(), x);
    ASSERT_EQ(task->GetFirstGroup()->GetY(), y);
    EXPECT_EQ(task->IsFinished(), c.posted);
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

// A crew holds the border standing around its midpoint: renewing the
// guard's orders sends the goto again only to a unit three or more cells
// out.
TEST_F(GuardBorderTaskTest, AUnitStandingAroundTheMidpointIsNotSentThereAgain) {
  const auto [x, y] = Midpoint();
  YBUnit* near = Fan(x - 2, y - 1);
  YBUnit* away = Fan(x - 3, y - 1);
  YBTaskGuardBorder* task = Guard({near, away});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  recorder.sent.clear();
  task->RenewOrders();
  const auto selected = [this](const YBUnit* unit) {
    return std::count(recorder.sent.begin(), recorder.sent.end(),
                      Take(GenerateSelectionOrder(kFans, unit->GetID(), true, true)));
  };
  EXPECT_EQ(selected(near), 0);
  EXPECT_EQ(selected(away), 1);
  EXPECT_EQ(SentOfKind(OrderKind::kGoto).size(), 1u);
}

TEST_F(GuardBorderTaskTest, AThreatBeyondTheBorderKeepsTheGuardOn) {
  YBUnit* unit = Fan(11, 6);
  YBTaskGuardBorder* task = Guard({unit});
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_TRUE(task->IsFinished());
  RivalsIn(1);
  EXPECT_FALSE(task->IsFinished());
  // The bot's own crews are no threat.
  controller->ResetSearch();
  controller->Root = Root({Crew(7, kFans, 1)}).release();
  EXPECT_TRUE(task->IsFinished());
  // Seen from sector 1 the far side is sector 0, whose identifier counts
  // as none: a threat there is not looked at.
  RivalsIn(0);
  task->SetSector(1);
  EXPECT_TRUE(task->IsFinished());
}

// Once posted and with the far side quiet, a free crew's guard is done; a
// crew that works for an objective holds the border until it is given
// other work.
TEST_F(GuardBorderTaskTest, APostedCrewOfAnObjectiveHoldsTheBorder) {
  for (const bool forObjective : {false, true}) {
    SCOPED_TRACE(forObjective);
    YBUnit* unit = Fan(11, 6);
    YBObjective* objective = nullptr;
    if (forObjective) {
      objective = new YBObjective;
      objective->SetID(static_cast<uint32_t>(kFans));
      controller->GetObjectives()->Append(objective);
    }
    const YBIdentifierList units(std::vector<int32_t>{unit->GetID()});
    YBCrewAssignment* assignment = controller->AddAssigment(&units, objective);
    YBTaskGuardBorder* task = Guard({unit});
    ASSERT_NE(task, nullptr);
    task->Assign(assignment);
    ASSERT_TRUE(task->Compute());
    ASSERT_EQ(unit->Group, task->GetFirstGroup());
    EXPECT_EQ(task->IsFinished(), !forObjective);
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

// A border that the sector map does not have gives no goto group: the task
// does not start, says why, and counts as done.
TEST_F(GuardBorderTaskTest, AMissingBorderLogsAndAnswersFalseFromStartAndTrueFromIsFinished) {
  YBUnit* unit = Fan(6, 8);
  auto* task = AddTask<YBTaskGuardBorder>("Guardborder " + IdsOf({unit}) + " 999");
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->Start());
  EXPECT_FALSE(task->IsStarted());
  EXPECT_NE(Log().find("(BOT) YBTaskGuardBorder::Start() found no border 999\n"), std::string::npos);
  EXPECT_TRUE(task->IsFinished());
  EXPECT_FALSE(task->Compute());
  EXPECT_EQ(unit->Group, nullptr);
  EXPECT_TRUE(recorder.sent.empty());
  bot->RunTasks();
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(GuardBorderTaskTest, ThePropositionPostsACrewOfTheOwnSectorFacingTheFarOne) {
  const int32_t border = BorderBetween(0, 1);
  struct Case {
    const char* what;
    int32_t border;
    int32_t sector;
    int16_t crewSector;
    bool applies;
    int16_t far;
  };
  const Case cases[] = {
      {"from sector 0", border, 0, 0, true, 1},
      {"from sector 1", border, 1, 1, true, 0},
      {"a crew on the far side", border, 0, 1, false, 0},
      {"a crew elsewhere", border, 0, 5, false, 0},
      {"a border without far side", WallOf(0), 0, 0, false, 0},
      {"a border of other sectors", BorderBetween(5, 6), 0, 0, false, 0},
      {"no such border", 999, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YBCrew* crew = Crew(1, kFans, 3, 3);
    crew->SetSector(c.crewSector);
    SituationPointer root = Root({crew});
    PropositionPointer proposition(new YBPropositionGuardBorder(c.border, c.sector));
    YBSituation* child = proposition->Apply(root.get(), crew);
    if (child != nullptr) {
      proposition.release();
    }
    ASSERT_EQ(child != nullptr, c.applies);
    if (child == nullptr) {
      continue;
    }
    const YBCrew* moved = child->GetMovedCrew();
    EXPECT_EQ(moved->Sector, c.sector);
    EXPECT_EQ(moved->X, CentreOf(c.sector).first);
    EXPECT_EQ(moved->Y, CentreOf(c.sector).second);
    EXPECT_EQ(moved->Destination, c.far);
    EXPECT_EQ(moved->FinalDestination, c.sector);
  }
}

}  // namespace
}  // namespace bot_testing
