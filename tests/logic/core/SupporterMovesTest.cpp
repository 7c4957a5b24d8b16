// A fan's reflexes and idling, its bricks, its fights and the hard-core
// kinds' own moves, on small levels made with the logic's own exports.

#include <algorithm>
#include <memory>
#include <vector>

#include "LogicThingsFixture.h"
#include "base/Random.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLWeapon.h"
#include "logic/world/MoveInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"
#include "logic/world/YLTBaricade.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"

namespace {

using logic_things_testing::LogicThingsTest;

// Owner 1 is the side of the units under test and owner 2 their enemies. Owner 0 appears only for
// bystanders and ownerless things.
constexpr int32_t kSupporterMovesOwner = 1;
constexpr int32_t kSupporterMovesEnemy = 2;

// SetUp builds the move table before any unit is made. Seed 777 fixes the random draws that the
// idling and standing counts depend on.
class SupporterMovesTest : public LogicThingsTest {
 protected:
  void SetUp() override {
    LogicThingsTest::SetUp();
    SetRandomSeed(777);
    YLUnit::InitMoveTable();
  }
  // Kind picks the class to cast to. A null result means the type creates some other class, and
  // the EXPECT message names the type.
  template <typename Kind = YLUnitSupporter>
  Kind* Make(int32_t type, int32_t x, int32_t y, int32_t owner = kSupporterMovesOwner) {
    auto* unit = dynamic_cast<Kind*>(logic.CreateUnitAt(x, y, 0, 0, type, owner, nullptr));
    EXPECT_NE(unit, nullptr) << "type " << type;
    return unit;
  }
  YLUnitLeader* MakeLeader(int32_t x, int32_t y) {
    return dynamic_cast<YLUnitLeader*>(logic.CreateLeader(x, y, 0, "Boss", kSupporterMovesOwner));
  }
  static const PsychicPlanItem* Top(const YLUnit& unit) { return unit.Plan.child; }
  // Runs the logic's own plan for a number of frames: weapons strike late.
  void RunFrames(int32_t frames) {
    for (int32_t frame = 0; frame < frames; ++frame) {
      // Each frame runs PropagatePlan and then advances Time, so effects scheduled for later
      // frames happen within the loop.
      logic.PropagatePlan();
      ++logic.Time;
    }
  }
  // Sets the unit's orientation towards the cell using the same 0..7 normalisation as the blow
  // test in the other file.
  static void Face(YLUnit& unit, int32_t x, int32_t y) {
    const int32_t direction = YLUnit::GetDirection(unit.GetX(), unit.GetY(), 0, x, y);
    unit.SetOrientation(static_cast<uint8_t>((direction + 8) % 8));
  }
};

// ---- Reflexes ----

TEST_F(SupporterMovesTest, ACallFromAnOwnUnitMakesAFanMoreLoyalAndItFollowsTheCaller) {
  auto* fan = Make(3, 10, 10);
  auto* caller = Make(3, 12, 10);
  auto* stranger = Make(3, 8, 10, kSupporterMovesEnemy);
  fan->GetUnitInfo()->Loyalty = 0.9f;
  // The enemy's call comes first. Only the call from an own-side unit raises Loyalty from 0.9 to
  // 1.0 and makes that unit the FollowLeader.
  fan->AddStimulus(stranger->GetTid(), 1, 1.0f);
  fan->AddStimulus(caller->GetTid(), 1, 1.0f);
  fan->ComputeReflexes();
  EXPECT_FLOAT_EQ(fan->GetUnitInfo()->Loyalty, 1.0f);
  EXPECT_EQ(fan->FollowLeader, caller->GetTid());
  // With nothing to do it stands in a Hold.
  ASSERT_NE(fan->GetCurrentMove(), nullptr);
  EXPECT_EQ(fan->GetCurrentMove()->Action, OrderKind::kHold);
  EXPECT_FLOAT_EQ(fan->GetCurrentMove()->Motivation, 0.2f);

  // Another owner's call and a call heard by a leader change nothing.
  auto* other = Make(3, 10, 14);
  other->GetUnitInfo()->Loyalty = 0.5f;
  other->AddStimulus(stranger->GetTid(), 1, 1.0f);
  other->ComputeReflexes();
  EXPECT_FLOAT_EQ(other->GetUnitInfo()->Loyalty, 0.5f);
  EXPECT_EQ(other->FollowLeader, 0);
  YLUnitLeader* leader = MakeLeader(14, 14);
  ASSERT_NE(leader, nullptr);
  const float loyalty = leader->GetUnitInfo()->Loyalty;
  // A leader hearing a call from its own side keeps its loyalty and takes no FollowLeader.
  leader->AddStimulus(caller->GetTid(), 1, 1.0f);
  leader->ComputeReflexes();
  EXPECT_FLOAT_EQ(leader->GetUnitInfo()->Loyalty, loyalty);
  EXPECT_EQ(leader->FollowLeader, 0);
}

TEST_F(SupporterMovesTest, AChantUnderAGroupOrderCallsTheOwnUnitsAround) {
  auto* fan = Make(3, 10, 10);
  auto* mate = Make(3, 11, 10);
  auto* enemy = Make(3, 9, 10, kSupporterMovesEnemy);
  // DoChant calls the units around only while a Group step is on top of the plan.
  fan->Plan.AddChild(new PsychicPlanGroup(0, 0, 1.0f, false));
  fan->ClearPerception();
  fan->AddNeighbour(mate->GetTid());
  fan->AddNeighbour(enemy->GetTid());
  // DoChant returns 16 and leaves exactly one stimulus, with kind 1 in its low byte and the fan as
  // source, on the friendly neighbour. The enemy gets none.
  EXPECT_EQ(fan->DoChant(1.0f), 16);
  ASSERT_EQ(mate->GetStimulusCount(), 1);
  EXPECT_EQ(mate->GetStimulus(0)->source, fan->GetTid());
  EXPECT_EQ(mate->GetStimulus(0)->kind & 0xFF, 1);
  EXPECT_EQ(enemy->GetStimulusCount(), 0);
}

// ---- Idling ----

TEST_F(SupporterMovesTest, AnIdleFanWalksToTheCrowdShiftedTheWayMostOfItWalks) {
  int32_t ambient = 0;
  int32_t walks = 0;
  for (int32_t round = 0; round < 60; ++round) {
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    auto* fan = Make(3, 10, 10);
    fan->ClearPerception();
    // Offsets (4, 0), (6, 1), (5, -1): mean (5, 0); all three walk east.
    const int32_t offsets[3][2] = {{4, 0}, {6, 1}, {5, -1}};
    for (const auto& offset : offsets) {
      // Type-13 walkers of owner 0, each moving with move 2 and facing 2. Their mean cell is (15,
      // 10), and the expected Goto is one cell further east, at (16, 10).
      YLUnit* walker = Make<YLUnit>(13, 10 + offset[0], 10 + offset[1], 0);
      walker->Info->MoveNumber = 2;
      walker->SetOrientation(2);
      fan->AddNeighbour(walker->GetTid());
    }
    fan->ChooseIdle();
    const PsychicPlanItem* top = Top(*fan);
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->Motivation, 0.25f);
    if (top->Action == OrderKind::kAmbient) {
      ++ambient;
      continue;
    }
    ASSERT_EQ(top->Action, OrderKind::kGoto);
    EXPECT_EQ(top->Param1, 16);
    EXPECT_EQ(top->Param2, 10);
    EXPECT_TRUE(top->Fast);
    ++walks;
  }
  // Over 60 seeded rounds both outcomes must occur, and the walk must win more often than the
  // ambient step.
  EXPECT_GT(ambient, 0);
  EXPECT_GT(walks, ambient);
}

TEST_F(SupporterMovesTest, AnIdleFanWithNoOneAroundStandsStill) {
  int32_t counts[3] = {};
  for (int32_t round = 0; round < 400; ++round) {
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    auto* fan = Make(3, 10, 10);
    fan->ClearPerception();
    // Each call returns 7, 1 or 8 and plans a Hold at 0.35.
    const int32_t move = fan->ChooseStandStill();
    ASSERT_TRUE(move == 7 || move == 1 || move == 8) << move;
    counts[move == 7 ? 0 : (move == 1 ? 1 : 2)]++;
    ASSERT_NE(Top(*fan), nullptr);
    EXPECT_EQ(Top(*fan)->Action, OrderKind::kHold);
    EXPECT_FLOAT_EQ(Top(*fan)->Motivation, 0.35f);
  }
  // 45 %, 10 % and 45 %.
  EXPECT_GT(counts[0], 140);
  EXPECT_GT(counts[2], 140);
  EXPECT_GT(counts[1], 15);
  EXPECT_LT(counts[1], 70);
}

TEST_F(SupporterMovesTest, AnIdleHardCoreFanGoesToItsLeaderWithinSevenCellsOnly) {
  YLUnitLeader* leader = MakeLeader(10, 10);
  ASSERT_NE(leader, nullptr);
  // Type-8 units 7 and 8 cells east of the leader. Only the one at 7 plans a Goto to the leader's
  // cell with arrival distance 2; the one at 8 plans nothing.
  auto* near = Make<YLUnitHardCore>(8, 17, 10);
  auto* far = Make<YLUnitHardCore>(8, 18, 10);
  near->GetUnitInfo()->Leader = leader->GetTid();
  far->GetUnitInfo()->Leader = leader->GetTid();
  near->ChooseIdle();
  far->ChooseIdle();
  const auto* go = dynamic_cast<const PsychicPlanGoto*>(Top(*near));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Param1, 10);
  EXPECT_EQ(go->Param2, 10);
  EXPECT_EQ(go->ArrivalDistance, 2);
  EXPECT_FLOAT_EQ(go->Motivation, 0.25f);
  EXPECT_EQ(Top(*far), nullptr);
}

// ---- Bricks ----

TEST_F(SupporterMovesTest, GivenAThrowAFanFetchesABrickWalksWithinRangeTurnsAndThrows) {
  // The brick lies 4 cells east of the fan, and the enemy stands 22 cells east.
  auto* fan = Make(3, 4, 10);
  const ThingInfo* brick = logic.CreateThing("Brick01", 8, 10, 0, 0, 0);
  ASSERT_NE(brick, nullptr);
  YLUnit* enemy = Make<YLUnit>(3, 26, 10, kSupporterMovesEnemy);
  fan->GetUnitInfo()->Stamina = 1.0f;
  // ExecutePlan turns the order into a Throw step whose Param2 is the brick it found.
  fan->ExecutePlan(new PsychicPlanThrowBrick(enemy->GetTid(), 0, 0.8f, false));
  ASSERT_NE(Top(*fan), nullptr);
  ASSERT_EQ(Top(*fan)->Action, OrderKind::kThrow);
  EXPECT_EQ(Top(*fan)->Param2, brick->Tid);  // the source within 20 cells

  std::vector<int32_t> moves;
  int32_t pickedAt = -1;
  int32_t throwX = -1;
  // Stamina is refilled every frame so the walk never stalls on tiredness. The loop records each
  // change of move and stops at the first move 14, the throw, or after 1500 frames.
  for (int32_t frame = 0; frame < 1500 && throwX < 0; ++frame) {
    const int32_t before = fan->Info->MoveNumber;
    fan->GetUnitInfo()->Stamina = 1.0f;
    fan->Propagate();
    const int32_t move = fan->Info->MoveNumber;
    if (move != before || moves.empty()) {
      moves.push_back(move);
    }
    // The first move 19 counts as the pick-up and must happen within one cell of the brick's cell
    // (8, 10).
    if (move == 19 && pickedAt < 0) {
      pickedAt = fan->GetX();
      EXPECT_LE(YLUnit::IntDistance(fan->GetX(), fan->GetY(), 8, 10), 1);
    }
    if (move == 14) {
      throwX = fan->GetX();
    }
  }
  ASSERT_GE(pickedAt, 0) << "never picked a brick up";
  ASSERT_GE(moves.size(), 4u);
  ASSERT_GE(throwX, 0) << "never threw";
  // Within 15 cells of the target, facing it; the brick has left the hand
  // and the marker paces the next throw.
  EXPECT_LE(YLUnit::IntDistance(fan->GetX(), fan->GetY(), 26, 10), 15);
  EXPECT_EQ(YLUnit::GetDirection(fan->GetX(), fan->GetY(), fan->Info->GetFacing(), 26, 10), 0);
  EXPECT_EQ(fan->Info->Status & YLUnitSupporter::kStatusHoldsBrick, 0u);
  // After the throw, Frustration lies in [0.2, 0.45).
  EXPECT_GE(fan->Frustration, 0.2f);
  EXPECT_LT(fan->Frustration, 0.45f);
}

TEST_F(SupporterMovesTest, TheMarkerMakesAThrowerWaitATenthAtATime) {
  auto* fan = Make(3, 10, 10);
  YLUnit* enemy = Make<YLUnit>(3, 10, 4, kSupporterMovesEnemy);
  Face(*fan, 10, 4);
  fan->Info->Status |= YLUnitSupporter::kStatusHoldsBrick;
  // Starting at 0.35, the first three calls return 0. The fourth returns 14 and sets the
  // destination to the enemy's cell (10, 4).
  fan->Frustration = 0.35f;
  std::vector<int32_t> answers;
  for (int32_t call = 0; call < 4; ++call) {
    answers.push_back(fan->DoThrow(0.8f, enemy->GetTid(), 0, false));
  }
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 0, 14}));
  int32_t x = 0;
  int32_t y = 0;
  fan->GetDestination(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 4);
  // Without a brick and without a source the step is done; so is a throw
  // at an idling or a gone target.
  fan->Info->Status &= ~YLUnitSupporter::kStatusHoldsBrick;
  fan->Frustration = 0.0f;
  EXPECT_EQ(fan->DoThrow(0.8f, enemy->GetTid(), 0, false), 32);
  // Move 1 is the idling that the other file's blow cases also leave alone.
  enemy->Info->MoveNumber = 1;
  EXPECT_EQ(fan->DoThrow(0.8f, enemy->GetTid(), 0, false), 32);
  EXPECT_EQ(fan->DoThrow(0.8f, 0, 0, false), 32);
}

TEST_F(SupporterMovesTest, AHardCoreFanThrowsAtTheNearestUprightEnemyOrAnEnemyCar) {
  auto* skin = Make<YLUnitHardCore>(8, 10, 10);
  YLUnit* lying = Make<YLUnit>(3, 12, 10, kSupporterMovesEnemy);
  // Clearing StatusUpright makes the nearer enemy, 2 cells off, lie down. The upright one 6 cells
  // off must be chosen instead.
  lying->Info->Status &= ~StatusUpright;
  YLUnit* upright = Make<YLUnit>(3, 16, 10, kSupporterMovesEnemy);
  Make<YLUnit>(3, 11, 10, kSupporterMovesOwner);  // a friend is never a target
  EXPECT_EQ(skin->FindThrowTarget(), upright->GetTid());

  // A SubThrow is set as the current move, so DoThrow with target 0 looks for its own target.
  // Facing (16, 10), it throws at once and leaves Frustration in [0.4, 1.4).
  auto sub = std::make_unique<PsychicPlanSubThrow>(0, 0, 0.8f, false);
  skin->CurrentMove.reset(sub.release());
  Face(*skin, 16, 10);
  EXPECT_EQ(skin->DoThrow(0.8f, 0, 0, false), 14);
  EXPECT_GE(skin->Frustration, 0.4f);
  EXPECT_LT(skin->Frustration, 1.4f);
  int32_t x = 0;
  int32_t y = 0;
  skin->GetDestination(x, y);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 10);

  // The enemy car is 10 cells south, farther than the upright enemy 6 cells east, yet
  // FindThrowTarget now returns the car.
  const ThingInfo* car = logic.CreateThing("Vehicle022-Manta", 10, 20, 0, 0, kSupporterMovesEnemy);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(skin->FindThrowTarget(), car->Tid);
}

TEST_F(SupporterMovesTest, ALooterEntersAnOpenBuildingAndKicksItInsideUntilItIsTrashed) {
  auto* skin = Make<YLUnitHardCore>(8, 10, 10);
  // An ownerless pub admits anyone while it stands; the bank belongs to the other side.
  const ThingInfo* pub = logic.CreateThing("Pub1", 20, 20, 0, 0, 0);
  const ThingInfo* bank = logic.CreateThing("Bank", 4, 24, 0, 0, kSupporterMovesEnemy);
  ASSERT_NE(pub, nullptr);
  ASSERT_NE(bank, nullptr);
  // Outside the pub DoSubLoot returns neither 32 nor 13. DoLoot on the enemy bank returns 32 at
  // once.
  const int32_t outside = skin->DoSubLoot(0.8f, pub->Tid);
  EXPECT_NE(outside, 32);
  EXPECT_NE(outside, 13);
  EXPECT_EQ(skin->DoLoot(0.8f, bank->Tid, false), 32);
  // Once the unit is inside the pub, DoSubLoot and DoLoot both return 13.
  ASSERT_TRUE(logic.EnterThing(skin->Info.get(), logic.GetThing(pub->Tid)->Info.get()));
  EXPECT_EQ(skin->DoSubLoot(0.8f, pub->Tid), 13);
  EXPECT_EQ(skin->DoLoot(0.8f, pub->Tid, false), 13);
  // Setting status bit 29 on the pub makes DoSubLoot return 32: the trashed state this test ends
  // on.
  logic.GetThing(pub->Tid)->Info->Status |= 1u << 29;
  EXPECT_EQ(skin->DoSubLoot(0.8f, pub->Tid), 32);
}

// ---- Fences ----

struct FenceCase {
  int32_t x;
  int32_t y;
  int32_t endX;
  int32_t endY;
};

TEST_F(SupporterMovesTest, AFenceIsAttackedFromTheEndWithTheShorterRouteTheFirstOnATie) {
  // The fence at (16, 16) facing 0 has its ends at (17, 15) and (15, 17).
  const FenceCase cases[] = {
      {10, 10, 17, 15},  // equal routes: the first end
      {20, 10, 17, 15},
      {10, 20, 15, 17},
  };
  for (const FenceCase& test : cases) {
    SCOPED_TRACE(test.x * 100 + test.y);
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    const ThingInfo* fence = logic.CreateThing("Obst774", 16, 16, 0, 0, 0);
    ASSERT_NE(fence, nullptr);
    auto* fan = Make(3, test.x, test.y);
    // ExecutePlan expands the attack into queued steps. The last one in the queue names the end
    // cell.
    fan->ExecutePlan(new PsychicPlanAttack(fence->Tid, 0, 0.9f, false));
    const PsychicPlanItem* attack = Top(*fan);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(attack->child, nullptr);
    const PsychicPlanItem* last = attack->child;
    while (last->queue != nullptr) {
      last = last->queue;
    }
    EXPECT_EQ(last->Param1, test.endX);
    EXPECT_EQ(last->Param2, test.endY);
  }
}

// ---- The hard-core answers ----

class SupporterMovesSpeechListener : public YLEventListener {
 public:
  void EventSpeech(int32_t owner, int32_t subject, int32_t message, int32_t value) override {
    lines.push_back({owner, subject, message, value});
  }
  std::vector<std::vector<int32_t>> lines;
};

TEST_F(SupporterMovesTest, AHardCoreFanSentForDopeToItsLeaderJoinsItsGroupAndAnswersOnce) {
  YLUnitLeader* leader = MakeLeader(10, 10);
  ASSERT_NE(leader, nullptr);
  auto* skin = Make<YLUnitHardCore>(8, 11, 10);
  // The hard-core fan stands next to the leader and faces it, so the step need not walk or turn.
  Face(*skin, 10, 10);
  PsychicPlanGetDope step(leader->GetTid(), 0, 0.8f, false);
  // The first Execute returns 17 and puts the fan into the leader's group. The second returns 32,
  // so the answer is given once.
  EXPECT_EQ(step.Execute(skin), 17);
  const LeaderInfo* group = leader->GetLeaderInfo();
  ASSERT_EQ(group->GroupSize, 1);
  EXPECT_EQ(group->Group[0], skin->GetTid());
  EXPECT_EQ(step.Execute(skin), 32);
  // Only hard-core kinds carry the step out.
  YLUnit* fan = Make(3, 12, 12);
  EXPECT_EQ(step.Execute(fan), 32);
  // A far target is walked to first.
  auto* other = Make<YLUnitHardCore>(8, 20, 20);
  // From 10 cells away on both axes, DoGetDope returns neither 17 nor 32, that is, a step towards
  // the leader.
  const int32_t walk = other->DoGetDope(0.8f, leader->GetTid(), false);
  EXPECT_NE(walk, 17);
  EXPECT_NE(walk, 32);
}

TEST_F(SupporterMovesTest, AHardCoreFanAskedToHurtBystandersRaisesAnAlarmAboutEachEnemy) {
  SupporterMovesSpeechListener speech;
  ASSERT_TRUE(logic.AddListener(&speech));
  auto* skin = Make<YLUnitHardCore>(8, 10, 10);
  YLUnit* mate = Make(3, 11, 10);
  YLUnit* civilian = Make<YLUnit>(13, 12, 10, 0);
  YLUnit* enemy = Make(3, 9, 10, kSupporterMovesEnemy);
  skin->ClearPerception();
  skin->AddNeighbour(mate->GetTid());
  skin->AddNeighbour(civilian->GetTid());
  skin->AddNeighbour(enemy->GetTid());
  // Message 7 is spoken about the civilian and the enemy, in the order they were added, and never
  // about the own-side mate.
  skin->HurtBystanders();
  const std::vector<std::vector<int32_t>> expected = {{kSupporterMovesOwner, skin->GetTid(), 7, civilian->GetTid()},
                                                      {kSupporterMovesOwner, skin->GetTid(), 7, enemy->GetTid()}};
  EXPECT_EQ(speech.lines, expected);
  // The listener lives on this function's stack, so it is detached before the test ends.
  logic.DetachListeners();
}

TEST_F(SupporterMovesTest, ATurretFetchesBricksFromItsPileAndThrowsThemAtTheNearestEnemy) {
  auto* skin = Make<YLUnitHardCore>(8, 10, 10);
  const ThingInfo* pile = logic.CreateThing("Brick01", 11, 10, 0, 0, 0);
  ASSERT_NE(pile, nullptr);
  Face(*skin, 11, 10);
  PsychicPlanThrowTurret turret(pile->Tid, 0, 0.8f, false);
  // Facing the adjacent pile with no brick in hand, Execute returns 19.
  EXPECT_EQ(turret.Execute(skin), 19);
  skin->Info->Status |= YLUnitSupporter::kStatusHoldsBrick;
  EXPECT_EQ(turret.Execute(skin), 0);  // no one to throw at
  YLUnit* enemy = Make(3, 10, 3, kSupporterMovesEnemy);
  Face(*skin, 10, 3);
  // With an enemy 7 cells north and in view, Execute returns 14 and sets the destination to that
  // enemy's cell.
  EXPECT_EQ(turret.Execute(skin), 14);
  int32_t x = 0;
  int32_t y = 0;
  skin->GetDestination(x, y);
  EXPECT_EQ(x, enemy->GetX());
  EXPECT_EQ(y, enemy->GetY());
  // Any other thing makes the step a GetDope, which has no thing left.
  YLUnit* mate = Make(3, 20, 20);
  PsychicPlanThrowTurret elsewhere(mate->GetTid(), 0, 0.8f, false);
  // A step naming a unit instead of a pile gives the same result as DoGetDope with target 0.
  EXPECT_EQ(elsewhere.Execute(skin), skin->DoGetDope(0.8f, 0, false));
}

// ---- The rozav ----

struct BarricadeCase {
  int32_t x;
  int32_t side;  // the way the rozav faces the barricade
  int32_t cellX;
};

TEST_F(SupporterMovesTest, ARozavReachesTheNearerSideOfABarricadeFacesItAndKnocksItOver) {
  // The barricade at (16, 16) faces 2: its sides are (15, 16) and (17, 16).
  const BarricadeCase cases[] = {{10, 2, 15}, {22, 6, 17}};
  for (const BarricadeCase& test : cases) {
    SCOPED_TRACE(test.x);
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    const ThingInfo* info = logic.CreateThing("Pushbarrier2", 16, 16, 0, 0, 0);
    ASSERT_NE(info, nullptr);
    // The barricade's own class exposes Cleaned, which the frame loop polls.
    auto* barricade = dynamic_cast<YLTBaricade*>(logic.GetThing(info->Tid));
    ASSERT_NE(barricade, nullptr);
    ASSERT_FALSE(barricade->Cleaned);
    auto* rozav = Make<YLUnitRozav>(9, test.x, 16);
    // The step names the barricade's cell, as the player's order does.
    rozav->ExecutePlan(new PsychicPlanBaricade(16, 16, 0.9f, false));
    const PsychicPlanItem* step = Top(*rozav);
    ASSERT_NE(step, nullptr);
    // Param2 carries the facing: from x 10 the rozav faces 2 on the west side (15, 16), and from x
    // 22 it faces 6 on the east side (17, 16).
    EXPECT_EQ(step->Param2, test.side);
    EXPECT_EQ(rozav->BarricadeX, test.cellX);
    bool worked = false;
    // Stamina is refilled every frame. Move 23 must appear at least once before Cleaned is set,
    // within 1500 frames.
    for (int32_t frame = 0; frame < 1500 && !barricade->Cleaned; ++frame) {
      rozav->GetUnitInfo()->Stamina = 1.0f;
      rozav->Propagate();
      worked = worked || rozav->Info->MoveNumber == 23;
    }
    EXPECT_TRUE(worked);
    EXPECT_TRUE(barricade->Cleaned);
    EXPECT_EQ(rozav->GetX(), test.cellX);
    EXPECT_EQ(rozav->GetY(), 16);
    EXPECT_EQ(rozav->Info->GetFacing(), test.side);
    // The barricade's state now differs from the step's: the step is done.
    EXPECT_EQ(rozav->DoBaricade(0.9f, info->Tid, test.side, false, false), 32);
  }
}

TEST_F(SupporterMovesTest, ARozavWithNoReachableSideGetsNoRouteYetItsStepIsPlanned) {
  const ThingInfo* info = logic.CreateThing("Pushbarrier2", 16, 16, 0, 0, 0);
  ASSERT_NE(info, nullptr);
  YLKnowledgeMap* grid = logic.Map->GetStratMap();
  // Both side cells are marked kNoSector, so neither can be reached.
  grid->SetSector(15, 16, kNoSector);
  grid->SetSector(17, 16, kNoSector);
  auto* rozav = Make<YLUnitRozav>(9, 10, 16);
  rozav->Plan.AddChild(new PsychicPlanBaricade(16, 16, 0.9f, false));
  // MakePlan still succeeds. The step stays, is not expandable, has no children, and BarricadeX
  // remains kNoCell.
  EXPECT_TRUE(rozav->MakePlan());
  const PsychicPlanItem* step = Top(*rozav);
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->Expandable);
  EXPECT_EQ(step->child, nullptr);
  EXPECT_EQ(rozav->BarricadeX, YLUnitRozav::kNoCell);
}

TEST_F(SupporterMovesTest, ARozavAsksOnlyAUnitStandingOnItsCellToMakeWay) {
  const ThingInfo* info = logic.CreateThing("Pushbarrier2", 16, 16, 0, 0, 0);
  ASSERT_NE(info, nullptr);
  auto* rozav = Make<YLUnitRozav>(9, 14, 16);
  // The blocker stands on (15, 16), the west side cell the rozav needs.
  YLUnit* blocker = Make<YLUnit>(13, 15, 16, 0);
  Face(*rozav, 15, 16);
  // DoBaricade with side 2 returns 0 and sends the blocker one stimulus, with kind 3 in its low
  // byte and the rozav as source.
  EXPECT_EQ(rozav->DoBaricade(0.9f, info->Tid, 2, false, false), 0);
  ASSERT_EQ(blocker->GetStimulusCount(), 1);
  EXPECT_EQ(blocker->GetStimulus(0)->kind & 0xFF, 3);
  EXPECT_EQ(blocker->GetStimulus(0)->source, rozav->GetTid());
  // A thing that is no unit gets no message, and the rozav waits.
  logic.Map->RemoveThing(blocker);
  const ThingInfo* crate = logic.CreateThing("Lamppost", 15, 16, 0, 0, 0);
  ASSERT_NE(crate, nullptr);
  // BarricadeX is cleared so the side cell is chosen again, now with a lamppost standing on it.
  rozav->BarricadeX = YLUnitRozav::kNoCell;
  EXPECT_EQ(rozav->DoBaricade(0.9f, info->Tid, 2, false, false), 0);
}

// ---- Fights ----

TEST_F(SupporterMovesTest, AnAttackerClosesInAndHitsUntilTheEnemyIsHurt) {
  // The fight is run once bare-handed and once with weapon 1.
  for (const int32_t weapon : {0, 1}) {
    SCOPED_TRACE(weapon);
    logic.Things->SetCount(1);
    ASSERT_TRUE(logic.Map->Init(kMapSize, kMapSize));
    auto* fan = Make(3, 10, 10);
    fan->GetUnitInfo()->Weapon = weapon;
    YLUnit* enemy = Make<YLUnit>(3, 16, 10, kSupporterMovesEnemy);
    fan->ExecutePlan(new PsychicPlanAttack(enemy->GetTid(), 0, 0.9f, false));
    ASSERT_NE(Top(*fan), nullptr);
    std::vector<int32_t> blows;
    // The loop stops once the enemy's Hp falls below 1.0 or after 1500 frames. RunFrames lets
    // delayed weapon hits land.
    for (int32_t frame = 0; frame < 1500 && enemy->Info->Hp >= 1.0f; ++frame) {
      fan->GetUnitInfo()->Stamina = 1.0f;
      const int32_t before = fan->Info->MoveNumber;
      fan->Propagate();
      RunFrames(1);
      const int32_t move = fan->Info->MoveNumber;
      // Only changes into moves 11 to 13 count as blows. The first must be 11 with a weapon and 12
      // without, as in the blow cases of the other file.
      if (move != before && move >= 11 && move <= 13) {
        blows.push_back(move);
      }
    }
    EXPECT_LT(enemy->Info->Hp, 1.0f);
    ASSERT_FALSE(blows.empty());
    EXPECT_EQ(blows.front(), weapon != 0 ? 11 : 12);
    EXPECT_LE(YLUnit::IntDistance(fan->GetX(), fan->GetY(), enemy->GetX(), enemy->GetY()), 1);
  }
}

// ---- The rat and the yobb ----

TEST_F(SupporterMovesTest, ARatEntersNearAnEntranceBurglesFartherAndIsDoneInsideItsBuilding) {
  auto* rat = Make<YLUnitRat>(1, 10, 10);
  // Its own side's home, so the building admits it once it is at the door.
  const ThingInfo* home = logic.CreateThing("Home2", 20, 10, 0, 0, kSupporterMovesOwner);
  ASSERT_NE(home, nullptr);
  PsychicPlanBurgle step(home->Tid, 0, 0.8f, false);
  // From 10 cells west of the home, Execute returns 22. At x 18, two cells off, it returns 9. Once
  // inside, it returns 32.
  EXPECT_EQ(step.Execute(rat), 22);
  rat->Info->X = 18;
  EXPECT_EQ(step.Execute(rat), 9);
  ASSERT_TRUE(logic.EnterThing(rat->Info.get(), logic.GetThing(home->Tid)->Info.get()));
  EXPECT_EQ(step.Execute(rat), 32);
  YLUnit* other = Make(3, 5, 5);
  // DoBurgle aimed at a unit instead of a building returns 32.
  EXPECT_EQ(rat->DoBurgle(0.8f, other->GetTid(), false), 32);
  EXPECT_EQ(step.Execute(other), 32);  // only a rat burgles
}

TEST_F(SupporterMovesTest, AYobbThrowsAMolotovAtAThingOnceFacingItWithinRange) {
  auto* yobb = Make<YLUnitYobb>(12, 10, 10);
  YLUnit* enemy = Make<YLUnit>(3, 10, 3, kSupporterMovesEnemy);
  PsychicPlanThrowMolotov step(enemy->GetTid(), 0, 0.8f, false);
  Face(*yobb, 10, 3);
  // Facing the enemy 7 cells north, Execute returns 27, sets ThrowPending and the brick-holding
  // flag, and sets the destination to the enemy's cell. The next call returns 32 and clears
  // ThrowPending.
  EXPECT_EQ(step.Execute(yobb), 27);
  EXPECT_TRUE(yobb->ThrowPending);
  EXPECT_NE(yobb->Info->Status & YLUnitSupporter::kStatusHoldsBrick, 0u);
  int32_t x = 0;
  int32_t y = 0;
  yobb->GetDestination(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(step.Execute(yobb), 32);
  EXPECT_FALSE(yobb->ThrowPending);
  // Facing away it turns; out of reach it walks; no yobb, no molotov.
  yobb->Frustration = 0.0f;
  Face(*yobb, 12, 10);
  const int32_t turn = step.Execute(yobb);
  EXPECT_TRUE(turn == 5 || turn == 6) << turn;
  enemy->Info->Y = 30;
  enemy->Info->X = 30;
  yobb->Frustration = 0.0f;
  const int32_t walk = step.Execute(yobb);
  EXPECT_NE(walk, 27);
  EXPECT_NE(walk, 32);
  EXPECT_EQ(step.Execute(Make(3, 20, 20)), 32);
}

TEST_F(SupporterMovesTest, AYobbsBlowCalmsItAndStrikesTheCellInFrontWithItsOwnWeapon) {
  auto* yobb = Make<YLUnitYobb>(12, 10, 10);
  YLUnit* enemy = Make<YLUnit>(3, 10, 9, kSupporterMovesEnemy);
  yobb->SetOrientation(0);  // facing (10, 9)
  UnitInfo& info = *yobb->GetUnitInfo();
  info.Weapon = 2;
  info.Anger = 0.9f;
  info.Stamina = 1.0f;
  // Weapon 2 on this yobb resolves to slot 61 of the weapon catalog.
  const YLWeapon* weapon = yobb->GetWeapon();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon, logic.Weapons->GetSlot(61));
  // OnBrainMove(12) at once lowers Anger by three times the weapon's total damage, never below 0.
  // The enemy's Hp falls only after frames run.
  yobb->OnBrainMove(12);
  EXPECT_FLOAT_EQ(info.Anger, std::max(0.9f - 3.0f * weapon->GetTotalDamage(), 0.0f));
  RunFrames(60);
  EXPECT_LT(enemy->Info->Hp, 1.0f);
}

}  // namespace
