// A fan's anger among friends and enemies, its choice of a fight, its
// drinking songs and its copying of the unit it follows.

#include <vector>

#include "LogicThingsFixture.h"
#include "base/Random.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"

namespace {

using logic_things_testing::LogicThingsTest;

// Every fan in this file stands on this cell. Friends and enemies are placed at offsets from it,
// so the distances in the case tables are exact cell counts.
constexpr int32_t kFanX = 10;
constexpr int32_t kFanY = 10;

// Each test gets a fresh logic from LogicThingsTest and a fixed random seed. The helpers create
// units through logic.CreateUnitAt: the fan always for owner 1, others for whatever owner the case
// gives.
class SupporterMindTest : public LogicThingsTest {
 protected:
  void SetUp() override {
    LogicThingsTest::SetUp();
    // A fixed seed makes the chance-driven choices repeat from run to run, such as the number of
    // ChooseChant calls before a step appears.
    SetRandomSeed(12345);
  }
  // The dynamic_cast yields null when the given type does not create a YLUnitSupporter; the
  // looping tests check this with ASSERT_NE.
  YLUnitSupporter* Fan(int32_t type = 3) {
    return dynamic_cast<YLUnitSupporter*>(logic.CreateUnitAt(kFanX, kFanY, 0, 0, type, 1, nullptr));
  }
  // These tests pass owner 1 for the fan's friends and 2 for its enemies. The move number lets the
  // anger cases vary how much an enemy presses on the fan.
  YLUnit* Other(int32_t x, int32_t y, int32_t owner, float anger, int32_t move = 0) {
    YLUnit* unit = logic.CreateUnitAt(x, y, 0, 0, 3, owner, nullptr);
    EXPECT_NE(unit, nullptr);
    unit->GetUnitInfo()->Anger = anger;
    unit->Info->MoveNumber = move;
    return unit;
  }
  // The top-level step of the plan; null for an empty plan.
  static const PsychicPlanItem* Top(const YLUnit& unit) { return unit.Plan.child; }
};

// One friendly neighbour in a group-anger case: how many cells east of the fan it stands, and its
// anger.
struct Friend {
  int32_t distance;
  float anger;
};
// One enemy neighbour: its anger and the move number it is doing.
struct Enemy {
  float anger;
  int32_t move;
};
// The fan's type and starting anger, its neighbours, and the anger expected after a single
// ApplyGroupAnger call.
struct AngerCase {
  int32_t type;
  float anger;
  std::vector<Friend> friends;
  std::vector<Enemy> enemies;
  float expected;
};

TEST_F(SupporterMindTest, GroupAngerMovesAFifthOfTheWayToWhatFriendsAndEnemiesGive) {
  // Each expected value is the start moved a fifth of the way to the target. For example, 0.5 with
  // no one around becomes 0.5 + (0 - 0.5) x 0.2 = 0.4, and 0.1 towards 0.77864 becomes 0.1 +
  // 0.67864 x 0.2 = 0.235728.
  const AngerCase cases[] = {
      // No one around: the anger fades towards 0.
      {3, 0.5f, {}, {}, 0.4f},
      // Friends at 2 and 6 cells weigh 6 and 2, one at 9 does not count;
      // an enemy fighting with a weapon and one chanting press:
      // v = 0.04 + 0.5 x 0.76 = 0.42, then + 0.07 x 0.38 = 0.4466;
      // avg 0.6, target 0.4 x 0.4466 + 0.6.
      {3, 0.1f, {{2, 0.5f}, {6, 0.9f}, {9, 1.0f}}, {{0.5f, 11}, {0.0f, 16}}, 0.1f + (0.77864f - 0.1f) * 0.2f},
      // A rat doubles the pressure of a punch and a kick (v 0.62), capped at 1.
      {1, 0.0f, {}, {{1.0f, 12}, {0.0f, 13}}, 0.2f},
      // A calm enemy that only stands there: v = 0.1 x 0.2 x 0.8.
      {3, 0.0f, {}, {{0.2f, 0}}, 0.016f * 0.2f},
  };
  for (const AngerCase& test : cases) {
    // The thing count and the map are reset for each case, so units made in earlier cases do not
    // remain on the map.
    logic.Things->SetCount(1);
    // The expected anger labels any failure, which shows which case failed.
    SCOPED_TRACE(test.expected);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    YLUnitSupporter* fan = Fan(test.type);
    ASSERT_NE(fan, nullptr);
    fan->GetUnitInfo()->Anger = test.anger;
    // Perception is cleared and then filled by hand, so only the listed units enter the group sum,
    // whatever else stands on the map.
    fan->ClearPerception();
    for (const Friend& other : test.friends) {
      fan->AddNeighbour(Other(kFanX + other.distance, kFanY, 1, other.anger)->GetTid());
    }
    int32_t row = 0;
    for (const Enemy& other : test.enemies) {
      // Enemies stand 3 cells west of the fan, one row every 3 cells going south. Each is a
      // distinct neighbour at a known offset.
      fan->AddNeighbour(Other(kFanX - 3, kFanY + 3 * row++, 2, other.anger, other.move)->GetTid());
    }
    fan->ApplyGroupAnger();
    // The 1e-5 tolerance absorbs float rounding in the weighted sums.
    EXPECT_NEAR(fan->GetUnitInfo()->Anger, test.expected, 1e-5f);
  }
}

TEST_F(SupporterMindTest, AFollowerWithoutLoyaltyStopsFollowingAndDropsItsPlan) {
  YLUnitSupporter* fan = Fan();
  YLUnit* leader = Other(12, 12, 1, 0.0f);
  fan->FollowLeader = leader->GetTid();
  // With loyalty at 0.009, ApplyGroupAnger is expected to zero it, clear FollowLeader and drop the
  // whole plan, including the Hold queued below.
  fan->GetUnitInfo()->Loyalty = 0.009f;
  fan->Plan.AddChild(new PsychicPlanHold(0, 0, 0.2f, false));
  fan->ApplyGroupAnger();
  EXPECT_EQ(fan->FollowLeader, 0);
  EXPECT_EQ(fan->GetUnitInfo()->Loyalty, 0.0f);
  EXPECT_EQ(Top(*fan), nullptr);
}

// otherPlan queues a Hold before the choice. An action of 0 requires the plan to stay empty, and
// fast is checked only when the top is not a Hold.
struct AttackCase {
  float anger;
  float carefulness;
  int32_t distance;
  bool brick;
  bool otherPlan;
  int32_t action;  // 0: nothing chosen
  bool fast;
};

TEST_F(SupporterMindTest, TheAttackChoiceFollowsTheScoreOfTheNearestEnemy) {
  // Score = (Anger - Carefulness) x (10 - distance) x 0.1.
  const AttackCase cases[] = {
      {0.5f, 0.0f, 6, true, false, 0, false},                     // 0.2: nothing
      {0.7f, 0.0f, 5, true, false, OrderKind::kThrow, false},      // 0.35: a brick
      {0.7f, 0.0f, 5, false, false, 0, false},                     // 0.35 with no brick in hand
      {0.6f, 0.0f, 0, false, false, OrderKind::kAttack, false},    // 0.6: slow attack
      {0.61f, 0.0f, 0, false, false, OrderKind::kAttack, true},    // above 0.6: fast
      {0.5f, 0.0f, 4, false, false, 0, false},                     // 0.3 without a brick
      {0.5f, 0.0f, 2, false, false, OrderKind::kAttack, false},    // 0.4
      {0.9f, 0.9f, 1, false, true, OrderKind::kHold, false},       // Anger = Carefulness keeps the plan
      {0.95f, 0.1f, 1, false, true, OrderKind::kAttack, true},     // angrier than careful: 0.765
  };
  int32_t round = 0;
  for (const AttackCase& test : cases) {
    SCOPED_TRACE(round++);
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    // A brick lies on every map 4 cells off on both axes. The 0.35 case without kStatusHoldsBrick
    // plans nothing, so a brick on the ground alone does not lead to a throw.
    ASSERT_NE(logic.CreateThing("Brick01", kFanX - 4, kFanY - 4, 0, 0, 0), nullptr);
    YLUnitSupporter* fan = Fan();
    // For distance 0 the enemy is created one cell east and then moved onto the fan's own X below.
    YLUnit* enemy = Other(kFanX + (test.distance == 0 ? 1 : test.distance), kFanY, 2, 0.0f);
    if (test.distance == 0) {
      // Closeness 1.0: the enemy stands on the fan's own cell, as one that
      // pushes into it.
      enemy->GetUnitInfo()->X = kFanX;
    }
    fan->GetUnitInfo()->Anger = test.anger;
    fan->GetUnitInfo()->Carefulness = test.carefulness;
    if (test.brick) {
      fan->Info->Status |= YLUnitSupporter::kStatusHoldsBrick;
    }
    if (test.otherPlan) {
      fan->Plan.AddChild(new PsychicPlanHold(0, 0, 0.2f, false));
    }
    fan->ClearPerception();
    fan->AddNeighbour(enemy->GetTid());
    fan->ChooseAttack();
    const PsychicPlanItem* top = Top(*fan);
    // Action 0: neither a throw, an attack nor any other step may be planned.
    if (test.action == 0) {
      EXPECT_EQ(top, nullptr);
      continue;
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Action, test.action);
    // A kept Hold has no enemy as its target. Only a new attack or throw has its target and speed
    // checked.
    if (test.action != OrderKind::kHold) {
      EXPECT_EQ(top->Param1, enemy->GetTid());
      EXPECT_EQ(top->Fast, test.fast);
    }
  }
}

TEST_F(SupporterMindTest, WithNoEnemyInSightTheFanGoesForTheLastThrower) {
  YLUnitSupporter* fan = Fan();
  YLUnit* thrower = Other(20, 20, 2, 0.0f);
  // The thrower is 10 cells away on both axes and is never added as a neighbour, so only
  // LastThrower can lead the fan to it. Anger 0.8 against carefulness 0.3 must give a fast attack.
  fan->LastThrower = thrower->GetTid();
  fan->GetUnitInfo()->Anger = 0.8f;
  fan->GetUnitInfo()->Carefulness = 0.3f;
  fan->ClearPerception();
  fan->ChooseAttack();
  const PsychicPlanItem* top = Top(*fan);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Action, OrderKind::kAttack);
  EXPECT_EQ(top->Param1, thrower->GetTid());
  EXPECT_TRUE(top->Fast);
}

TEST_F(SupporterMindTest, AnAngryFanLeavesAKnockedOutEnemyAndThrowerBe) {
  YLUnitSupporter* fan = Fan();
  // The down unit is both the only neighbour and the last thrower, so neither path may choose it
  // while its move is kMoveOut.
  YLUnit* lying = Other(kFanX + 1, kFanY, 2, 0.0f, YLUnit::kMoveOut);
  fan->LastThrower = lying->GetTid();
  fan->GetUnitInfo()->Anger = 0.95f;
  fan->GetUnitInfo()->Carefulness = 0.1f;
  fan->ClearPerception();
  fan->AddNeighbour(lying->GetTid());
  fan->ChooseAttack();
  EXPECT_EQ(Top(*fan), nullptr);
  // Up again, it is fought as before.
  lying->Info->MoveNumber = 0;
  // Perception, anger and carefulness are unchanged from the first call, so only the target's move
  // number differs.
  fan->ChooseAttack();
  ASSERT_NE(Top(*fan), nullptr);
  EXPECT_EQ(Top(*fan)->Action, OrderKind::kAttack);
  EXPECT_EQ(Top(*fan)->Param1, lying->GetTid());
}

TEST_F(SupporterMindTest, AFanWithBeerOfExactlyThreeTenthsNeverChants) {
  YLUnitSupporter* fan = Fan();
  fan->GetUnitInfo()->Beer = 0.3f;
  // All 2000 calls at beer 0.3 must leave the plan empty. At beer 1.0 a chant or a pass-out must
  // appear within 5000 calls.
  for (int32_t step = 0; step < 2000; ++step) {
    fan->ChooseChant();
  }
  EXPECT_EQ(Top(*fan), nullptr);
  fan->GetUnitInfo()->Beer = 1.0f;
  int32_t steps = 0;
  while (Top(*fan) == nullptr && steps < 5000) {
    fan->ChooseChant();
    ++steps;
  }
  ASSERT_NE(Top(*fan), nullptr);
  const int32_t action = Top(*fan)->Action;
  EXPECT_TRUE(action == OrderKind::kChant || action == OrderKind::kPassOut) << action;
}

TEST_F(SupporterMindTest, AFanCopiesItsLeadersChantOnceAndAnAttackCopyEndsTheFollowing) {
  YLUnitSupporter* fan = Fan();
  YLUnit* leader = Other(12, 10, 1, 0.0f);
  YLUnit* enemy = Other(20, 10, 2, 0.0f);
  fan->FollowLeader = leader->GetTid();
  auto* chant = new PsychicPlanChant(0, 0, 1.0f, false);
  // A period is set on the leader's chant before the fan copies it.
  chant->Period = 10;
  leader->Plan.AddChild(chant);
  // Imitate copies the leader's top step. The copy's target is the leader and its motivation is
  // 0.6, whatever the leader's motivation was (1.0 here).
  fan->Imitate();
  const PsychicPlanItem* copy = Top(*fan);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Action, OrderKind::kChant);
  EXPECT_EQ(copy->Param1, leader->GetTid());
  EXPECT_FLOAT_EQ(copy->Motivation, 0.6f);
  fan->Imitate();
  EXPECT_EQ(Top(*fan), copy);  // an equal step is not taken twice

  // Once the leader is attacking, the copied attack takes the fan's top and the fan's FollowLeader
  // is cleared to 0.
  leader->ClearPlan();
  leader->Plan.AddChild(new PsychicPlanAttack(enemy->GetTid(), 0, 1.0f, true));
  fan->Imitate();
  ASSERT_NE(Top(*fan), nullptr);
  EXPECT_EQ(Top(*fan)->Action, OrderKind::kAttack);
  EXPECT_EQ(fan->FollowLeader, 0);
}

TEST_F(SupporterMindTest, AFollowedBuildingIsIgnored) {
  YLUnitSupporter* fan = Fan();
  const ThingInfo* pub = logic.CreateThing("Pub1", 20, 20, 0, 0, 0);
  ASSERT_NE(pub, nullptr);
  // A pub's Tid is stored where a leader's is expected; Imitate must then plan nothing.
  fan->FollowLeader = pub->Tid;
  fan->Imitate();
  EXPECT_EQ(Top(*fan), nullptr);
}

TEST_F(SupporterMindTest, LootOfAnEnemyBuildingExpandsAndTheUnitsOwnPubIsDropped) {
  auto* rat = dynamic_cast<YLUnitHardCore*>(logic.CreateUnitAt(kFanX, kFanY, 0, 0, 1, 1, nullptr));
  ASSERT_NE(rat, nullptr);
  const ThingInfo* theirs = logic.CreateThing("Pub1", 20, 20, 0, 0, 2);
  const ThingInfo* ours = logic.CreateThing("Pub1", 4, 20, 0, 0, 1);
  ASSERT_NE(theirs, nullptr);
  ASSERT_NE(ours, nullptr);
  // The loot checks below depend on this pub having building type 3.
  ASSERT_EQ(theirs->BuildingType, 3);
  // A fan of the rat's side inside opens the enemy pub to it: a building
  // that lets the rat take nothing ends the loot at once.
  ASSERT_NE(logic.CreateUnit(3, 1, logic.GetThing(theirs->Tid)), nullptr);

  // ExecutePlan expands the loot at once. It queues a goto, a leave and a get-money step, each
  // fast, aimed at the pub and carrying the rat's Loyalty as motivation.
  rat->ExecutePlan(new PsychicPlanLoot(theirs->Tid, 0, 0.9f, true));
  const PsychicPlanItem* loot = Top(*rat);
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->Action, OrderKind::kLoot);
  EXPECT_FALSE(loot->Expandable);
  std::vector<int32_t> actions;
  // The children form a list linked through queue, starting at the loot's child.
  for (const PsychicPlanItem* child = loot->child; child != nullptr; child = child->queue) {
    actions.push_back(child->Action);
    EXPECT_EQ(child->Param1, theirs->Tid);
    EXPECT_TRUE(child->Fast);
    EXPECT_FLOAT_EQ(child->Motivation, rat->GetUnitInfo()->Loyalty);
  }
  EXPECT_EQ(actions, (std::vector<int32_t>{OrderKind::kGotoThing, OrderKind::kLeave, OrderKind::kGetMoney}));
  EXPECT_FALSE(loot->child->Expandable);  // routed on at once

  // Looting the pub of the rat's own side leaves the rat with no plan at all.
  rat->ExecutePlan(new PsychicPlanLoot(ours->Tid, 0, 0.9f, true));
  EXPECT_EQ(Top(*rat), nullptr);
}

// The unit type, its weapon, the target's move number, and the move DoAttack must return when
// standing next to the target.
struct BlowCase {
  int32_t type;
  int32_t weapon;
  int32_t targetMove;
  int32_t expected;
};

TEST_F(SupporterMindTest, NextToItsTargetAFanPunchesKicksOrUsesItsWeaponAsItsKindDoes) {
  const BlowCase cases[] = {
      {3, 0, 0, 12},   {3, 1, 0, 11},  {3, 0, 15, 13}, {3, 2, 18, 13},
      {12, 1, 0, 12},  {10, 1, 0, 12}, {11, 0, 0, 11}, {11, 0, 15, 11},
      {3, 0, 1, 32},  // an idling target is left alone
  };
  for (const BlowCase& test : cases) {
    // The trace key joins the three inputs: type 3, weapon 2 and move 18 read as 3218.
    SCOPED_TRACE(test.type * 1000 + test.weapon * 100 + test.targetMove);
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    auto* fan = dynamic_cast<YLUnitSupporter*>(logic.CreateUnitAt(kFanX, kFanY, 0, 0, test.type, 1, nullptr));
    ASSERT_NE(fan, nullptr);
    fan->GetUnitInfo()->Weapon = test.weapon;
    YLUnit* enemy = Other(kFanX + 1, kFanY, 2, 0.0f, test.targetMove);
    // Facing the target: no turn comes first.
    const int32_t facing = YLUnit::GetDirection(kFanX, kFanY, 0, kFanX + 1, kFanY);
    fan->SetOrientation(static_cast<uint8_t>((facing + 8) % 8));
    // With the target one cell east and already faced, the returned move is the blow itself.
    EXPECT_EQ(fan->DoAttack(0.8f, enemy->GetTid(), false), test.expected);
  }
}

TEST_F(SupporterMindTest, AFarTargetIsWalkedToAndAGoneOneEndsTheAttack) {
  YLUnitSupporter* fan = Fan();
  YLUnit* enemy = Other(kFanX + 6, kFanY, 2, 0.0f);
  // From six cells away the first call must return something other than 32 or the blow moves 11
  // and 12, that is, a step towards the target.
  const int32_t move = fan->DoAttack(0.8f, enemy->GetTid(), false);
  EXPECT_NE(move, 32);
  EXPECT_NE(move, 11);
  EXPECT_NE(move, 12);
  // After Destroy, and also for target 0, DoAttack returns 32: the value the adjacent cases expect
  // for an idling target.
  enemy->Destroy();
  EXPECT_EQ(fan->DoAttack(0.8f, enemy->GetTid(), false), 32);
  EXPECT_EQ(fan->DoAttack(0.8f, 0, false), 32);
}

}  // namespace
