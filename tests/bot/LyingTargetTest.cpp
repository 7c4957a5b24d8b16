// A computer player's unit that no group orders and that is hitting a unit
// lying knocked out or dead: the bot stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "bot/YBCommandGroup.h"
#include "logic/core/COrder.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnit.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

class LyingTargetTest : public PoliceTest {
 protected:
  static constexpr int32_t kRivals = 2;

  // A rivals' fan beside a rioter, whose step attacks the rioter: the step
  // the fan's own temper or a finished task's order leaves.
  void FanAttackingARioter() {
    fan = MakeUnit(3, kRivals, 4, 4);
    rioter = MakeUnit(3, kRioters, 5, 4);
    ASSERT_NE(fan, nullptr);
    ASSERT_NE(rioter, nullptr);
    auto* unit = static_cast<YLUnit*>(DebugGetThing(fan->Tid));
    ASSERT_NE(unit, nullptr);
    unit->CurrentMove.reset(new PsychicPlanAttack(rioter->Tid, 0, 0.7f, false));
  }

  const UnitInfo* fan = nullptr;
  UnitInfo* rioter = nullptr;
};

// A target standing goes on being fought; one lying knocked out, or lying
// dead (the logic keeps an attack on a target that falls, and blows on a
// body serve no one), is left.
TEST_F(LyingTargetTest, AUnitInNoGroupHittingOneLyingOrDeadIsStoppedAndOneStandingIsNot) {
  YBBot* rivals = Bot(kRivals);
  OrderRecorder sent;
  sent.Attach(rivals);
  ASSERT_NO_FATAL_FAILURE(FanAttackingARioter());
  const SentOrder cancel = Take(GenerateCancelOrder(kRivals, false));
  struct Case {
    const char* target;
    int32_t move;
    float hp;
    bool stopped;
  };
  const float alive = rioter->Hp;
  for (const Case& c : {Case{"standing", 0, alive, false}, Case{"lying knocked out", kMoveLying, alive, true},
                        Case{"lying dead", kMoveLying, 0.0f, true}, Case{"dead", 0, -1.0f, true}}) {
    SCOPED_TRACE(c.target);
    rioter->MoveNumber = c.move;
    rioter->Hp = c.hp;
    const PsychicPlanItem* move = GetCurrMove(fan->Tid);
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->Action, OrderKind::kAttack);
    sent.sent.clear();
    rivals->RunTasks();
    const bool stopped = std::find(sent.sent.begin(), sent.sent.end(), cancel) != sent.sent.end();
    EXPECT_EQ(stopped, c.stopped);
  }
}

// A unit its task gave up is stopped, unless it already stands stopped:
// a cancel then changes nothing and goes to every peer.
TEST_F(LyingTargetTest, AReleasedUnitIsStoppedUnlessItAlreadyStandsStopped) {
  YBBot* rivals = Bot(kRivals);
  OrderRecorder sent;
  sent.Attach(rivals);
  const SentOrder cancel = Take(GenerateCancelOrder(kRivals, false));
  struct Case {
    int32_t kind;
    bool stopped;
  };
  int32_t x = 4;
  for (const Case& c : {Case{OrderKind::kGoto, true}, Case{OrderKind::kCancel, false}}) {
    SCOPED_TRACE(c.kind);
    const UnitInfo* released = MakeUnit(3, kRivals, x++, 4);
    ASSERT_NE(released, nullptr);
    auto* unit = static_cast<YLUnit*>(DebugGetThing(released->Tid));
    ASSERT_NE(unit, nullptr);
    const std::unique_ptr<COrderPackage, void (*)(COrderPackage*)> package(
        c.kind == OrderKind::kCancel ? GenerateCancelOrder(kRivals, false)
                                     : GenerateGotoOrder(kRivals, 20, 20, false, false),
        DeleteOrderPackage);
    const std::unique_ptr<COrder> order = CreateOrder(package->Kind);
    ASSERT_TRUE(order != nullptr && order->Unpack(*package));
    unit->CurrentMove.reset(order->BuildPlan());
    ASSERT_EQ(GetCurrMove(released->Tid)->Action, c.kind);
    rivals->NoteReleased(released->Tid);
    sent.sent.clear();
    rivals->RunTasks();
    const bool stopped = std::find(sent.sent.begin(), sent.sent.end(), cancel) != sent.sent.end();
    EXPECT_EQ(stopped, c.stopped);
  }
}

// A unit of a group whose step still attacks one lying down was sent the
// group's order earlier in the same run (a realisation, or its task as it
// took the unit in): the logic takes the order up only at its next frame,
// so the unit has put nothing aside and is not turned back to the order.
// Still at it a run later, it is.
TEST_F(LyingTargetTest, AUnitSentItsGroupsOrderInThisRunIsNotTurnedBackToIt) {
  YBBot* rivals = Bot(kRivals);
  OrderRecorder sent;
  sent.Attach(rivals);
  ASSERT_NO_FATAL_FAILURE(FanAttackingARioter());
  rioter->MoveNumber = kMoveLying;
  const std::unique_ptr<YBCommandGroup, tObjectDestroyer> group(new YBCommandChantGroup(rivals, nullptr));
  const SentOrder chant = Take(GenerateChantOrder(kRivals, false, false));
  group->AddMember(Unit(fan), true);
  ASSERT_EQ(std::count(sent.sent.begin(), sent.sent.end(), chant), 1);
  rivals->RunTasks();
  EXPECT_EQ(std::count(sent.sent.begin(), sent.sent.end(), chant), 1);
  sent.sent.clear();
  rivals->RunTasks();
  EXPECT_EQ(std::count(sent.sent.begin(), sent.sent.end(), chant), 1);
  group->ReleaseMembers();
  // Taken in while the bot is quiet, as a loaded game's tasks take back
  // their groups, it was sent nothing: the run turns it back.
  rivals->SetQuiet(true);
  group->AddMember(Unit(fan), true);
  rivals->SetQuiet(false);
  sent.sent.clear();
  rivals->RunTasks();
  EXPECT_EQ(std::count(sent.sent.begin(), sent.sent.end(), chant), 1);
  group->ReleaseMembers();
}

}  // namespace
}  // namespace bot_testing
