// The turret, brick and chant pairs: manning a sector's brick pile, pelting
// an enemy crew's units with bricks, and chanting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/YBCommandGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBSector.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskBrick.h"
#include "bot/YBTaskChant.h"
#include "bot/YBTaskTurret.h"
#include "logic/core/OrderKinds.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

using PropositionPointer = std::unique_ptr<YBProposition, tObjectDestroyer>;

class BrickTaskTest : public SupporterTest {
 protected:
  // A rival unit with the armour and consciousness given.
  YBUnit* Target(int32_t x, int32_t y, float armor, float cons) {
    YBUnit* unit = Fan(x, y, kSkin, kRivals);
    InfoOf(unit).Armor = armor;
    InfoOf(unit).Cons = cons;
    return unit;
  }
  static YBCommandBrickUnitGroup* GroupAt(const YBTask& task, int32_t index) {
    return dynamic_cast<YBCommandBrickUnitGroup*>((*task.State)[index]);
  }
};

// ---- Turret ----

TEST_F(BrickTaskTest, TheTurretTaskGathersItsUnitsAtThePile) {
  ThingInfo* pile = Pile(6, 4);
  ASSERT_NE(pile, nullptr);
  ASSERT_EQ(controller->GetSector(0)->Special, controller->GetThing(pile->Tid));
  YBUnit* first = Fan(6, 8);
  YBUnit* second = Fan(7, 8);
  auto* task = AddTask<YBTaskTurret>("Turret " + IdsOf({first, second}) + " " + std::to_string(pile->Tid));
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 1);
  auto* group = dynamic_cast<YBCommandTurretGroup*>(task->GetFirstGroup());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Target, controller->GetThing(pile->Tid));
  EXPECT_EQ(first->Group, group);
  EXPECT_EQ(second->Group, group);
  // Issued once for both: one turret order.
  EXPECT_EQ(SentOfKind(OrderKind::kTurret).size(), 1u);
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_FALSE(task->IsFinished());
}

TEST_F(BrickTaskTest, ATurretTaskWithoutItsPileStartsAndSendsNothing) {
  YBUnit* unit = Fan(6, 8);
  auto* task = AddTask<YBTaskTurret>("Turret " + IdsOf({unit}) + " 999");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(task->IsStarted());
  EXPECT_EQ(task->State->count, 0);
  EXPECT_EQ(unit->Group, nullptr);
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(BrickTaskTest, TheTurretPropositionNeedsTheCrewInASectorWithItsPile) {
  ThingInfo* pile = Pile(6, 4);
  ASSERT_NE(pile, nullptr);
  struct Case {
    int32_t sector;  // of the proposition
    int16_t crewSector;
    bool applies;
  };
  const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 1, false}, {9, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sector) + " " + std::to_string(c.crewSector));
    YBCrew* crew = Crew(1, kFans, c.crewSector);
    SituationPointer root = Root({crew});
    PropositionPointer proposition(new YBPropositionTurret(c.sector));
    YBSituation* child = proposition->Apply(root.get(), crew);
    EXPECT_EQ(child != nullptr, c.applies);
    if (child != nullptr) {
      // The child's crew owns the proposition now.
      EXPECT_EQ(child->GetMovedCrew()->GetProposition(), proposition.get());
      EXPECT_EQ(child->GetMovedCrew()->Sector, c.crewSector);
      proposition.release();
    }
  }
  PropositionPointer turret(new YBPropositionTurret(0));
  ASSERT_NE(turret->GetTask(), nullptr);
  EXPECT_EQ(turret->GetTask()->GetText(), "Turret AI " + std::to_string(pile->Tid));
}

// ---- Brick ----

// Each idle unit joins the group where ((1 - Armor) / Cons) / (members + 1)
// is highest; a later group must score strictly higher to be chosen.
TEST_F(BrickTaskTest, IdleUnitsJoinTheGroupWhereABrickDoesMost) {
  YBUnit* sturdy = Target(18, 4, 0.0f, 1.0f);     // 1
  YBUnit* armoured = Target(19, 4, 0.5f, 0.25f);  // 2
  YBUnit* dazed = Target(20, 4, 0.0f, 0.5f);      // 2
  YBUnit* first = Fan(6, 8);
  YBUnit* second = Fan(7, 8);
  YBUnit* third = Fan(8, 8);
  auto* task = AddTask<YBTaskBrick>("Brick " + IdsOf({first, second, third}) + " " +
                                    IdsOf({sturdy, armoured, dazed}) + " 0");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Start());
  ASSERT_EQ(task->State->count, 3);
  EXPECT_FLOAT_EQ(YBTaskBrick::GetScore(GroupAt(*task, 0)), 1.0f);
  EXPECT_FLOAT_EQ(YBTaskBrick::GetScore(GroupAt(*task, 1)), 2.0f);
  EXPECT_FLOAT_EQ(YBTaskBrick::GetScore(GroupAt(*task, 2)), 2.0f);
  ASSERT_TRUE(task->Compute());
  // first: 1, 2, 2 -> the armoured one (the tie keeps the earlier group);
  // second: 1, 1, 2 -> the dazed one; third: 1, 1, 1 -> the sturdy one.
  EXPECT_EQ(first->Group, GroupAt(*task, 1));
  EXPECT_EQ(second->Group, GroupAt(*task, 2));
  EXPECT_EQ(third->Group, GroupAt(*task, 0));
  EXPECT_FLOAT_EQ(YBTaskBrick::GetScore(GroupAt(*task, 1)), 1.0f);
  // Each joined with its own order at once.
  EXPECT_EQ(SentOfKind(OrderKind::kThrow).size(), 3u);
  EXPECT_FALSE(task->IsFinished());
}

TEST_F(BrickTaskTest, ATargetInsideABuildingKeepsItsGroupButLosesItsThrowers) {
  YBUnit* hiding = Target(18, 4, 0.0f, 0.2f);
  YBUnit* other = Target(19, 8, 0.0f, 1.0f);
  YBUnit* thrower = Fan(6, 8);
  auto* task = AddTask<YBTaskBrick>("Brick " + IdsOf({thrower}) + " " + IdsOf({hiding, other}) + " 0");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  YBCommandBrickUnitGroup* hidingGroup = GroupAt(*task, 0);
  ASSERT_EQ(thrower->Group, hidingGroup);
  // Inside a building or vehicle.
  InfoOf(hiding).Status |= kStatusContained;
  ASSERT_TRUE(task->Compute());
  // The group stays where it was, without members, and the freed thrower
  // goes to the other target even though the hidden one scores higher.
  ASSERT_EQ(task->State->count, 2);
  EXPECT_EQ(GroupAt(*task, 0), hidingGroup);
  EXPECT_EQ(hidingGroup->GetMemberCount(), 0);
  EXPECT_EQ(thrower->Group, GroupAt(*task, 1));
  EXPECT_EQ(YBTaskBrick::GetScore(hidingGroup), kLowestScore);
  // With no other target, an idle unit stays idle.
  InfoOf(other).Cons = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(thrower->Group, nullptr);
  EXPECT_EQ(hidingGroup->GetMemberCount(), 0);
  // The hidden one is still conscious: not done.
  EXPECT_FALSE(task->IsFinished());
}

// A target that is down frees its throwers; once dead its group goes and
// its position stays, empty, and every later walk of the state skips it.
TEST_F(BrickTaskTest, ADeadTargetsGroupGoesAndItsPositionStaysEmpty) {
  YBUnit* first = Target(18, 4, 0.0f, 1.0f);
  YBUnit* second = Target(19, 4, 0.0f, 1.0f);
  YBUnit* thrower = Fan(6, 8);
  auto* task = AddTask<YBTaskBrick>("Brick " + IdsOf({thrower}) + " " + IdsOf({first, second}) + " 0");
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  YBCommandBrickUnitGroup* secondGroup = GroupAt(*task, 1);
  ASSERT_EQ(thrower->Group, GroupAt(*task, 0));
  // Knocked out but alive: the group stays, without its thrower.
  InfoOf(first).Cons = 0.0f;
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(GroupAt(*task, 0), nullptr);
  EXPECT_EQ(GroupAt(*task, 0)->GetMemberCount(), 0);
  EXPECT_EQ(thrower->Group, secondGroup);
  // Dead: the group goes, its position stays empty.
  InfoOf(first).Hp = 0.0f;
  ASSERT_TRUE(task->Compute());
  ASSERT_EQ(task->State->count, 2);
  EXPECT_EQ((*task->State)[0], nullptr);
  EXPECT_EQ(GroupAt(*task, 1), secondGroup);
  EXPECT_EQ(thrower->Group, secondGroup);
  EXPECT_FALSE(task->IsFinished());
  // The bot's own walks pass the empty position too: running its tasks,
  // and taking a working object out of the state.
  bot->RunTasks();
  auto* marker = new YBCommandStopGroup(bot, task);
  task->AddToState(marker);
  task->RemoveFromState(marker);
  ASSERT_EQ(task->State->count, 2);
  EXPECT_EQ((*task->State)[0], nullptr);
  InfoOf(second).Cons = 0.0f;
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(thrower->Group, nullptr);
  EXPECT_TRUE(task->IsFinished());
  ASSERT_TRUE(task->Stop());
}

TEST_F(BrickTaskTest, ABrickTaskWithoutTargetsDoesNotStart) {
  YBUnit* thrower = Fan(6, 8);
  auto* task = AddTask<YBTaskBrick>("Brick " + IdsOf({thrower}));
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->Start());
  EXPECT_FALSE(task->IsStarted());
  EXPECT_FALSE(task->Compute());
}

// The brick proposition: from a sector with a pile into a neighbouring one,
// for a crew without the specials bits 5 and 6.
TEST_F(BrickTaskTest, TheBrickPropositionThrowsOnlyIntoANeighbouringSector) {
  ASSERT_NE(Pile(6, 4), nullptr);
  ASSERT_TRUE(controller->GetSector(0)->IsNeighbour(controller->GetSector(1)));
  ASSERT_FALSE(controller->GetSector(0)->IsNeighbour(controller->GetSector(2)));
  struct Case {
    const char* what;
    int16_t crewSector;
    int16_t targetSector;
    uint32_t specials;
    uint32_t targetId;  // 2: the target crew
    bool applies;
  };
  const Case cases[] = {
      {"into the next sector", 0, 1, 0, 2, true},
      {"into the next sector below", 0, 3, 0, 2, true},
      {"into its own sector", 0, 0, 0, 2, false},
      {"over a sector", 0, 2, 0, 2, false},
      {"from a sector without pile", 1, 0, 0, 2, false},
      {"with specials bit 5", 0, 1, 1u << 5, 2, false},
      {"with specials bit 6", 0, 1, 1u << 6, 2, false},
      {"with other specials", 0, 1, 1u << 4, 2, true},
      {"at no crew", 0, 1, 0, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YBCrew* crew = Crew(1, kFans, c.crewSector);
    crew->Specials = c.specials;
    crew->Consciousness = 0.5f;
    YBCrew* target = Crew(2, kRivals, c.targetSector);
    target->Consciousness = 0.9f;
    target->Anger = 0.1f;
    SituationPointer root = Root({crew, target});
    PropositionPointer proposition(new YBPropositionBrick(static_cast<int32_t>(c.targetId), 0));
    EXPECT_EQ(proposition->CanApply(root.get(), crew), c.applies);
    YBSituation* child = proposition->Apply(root.get(), crew);
    if (child != nullptr) {
      // The child's crew owns the proposition now.
      proposition.release();
    }
    ASSERT_EQ(child != nullptr, c.applies);
    if (child == nullptr) {
      continue;
    }
    const YBCrew* moved = child->GetMovedCrew();
    EXPECT_EQ(moved->Destination, c.targetSector);
    EXPECT_EQ(moved->FinalDestination, c.targetSector);
    const YBCrew* pelted = child->FindCrew(2);
    ASSERT_NE(pelted, nullptr);
    EXPECT_NE(pelted, target);
    EXPECT_FLOAT_EQ(pelted->Consciousness, 0.9f - 0.3f * 0.5f);
    EXPECT_FLOAT_EQ(pelted->Anger, 1.0f);
    // The parent keeps its own crew as it was.
    EXPECT_EQ(root->FindCrew(2), target);
    EXPECT_FLOAT_EQ(target->Consciousness, 0.9f);
  }
}

// ---- Chant ----

TEST_F(BrickTaskTest, TheChantTaskGathersEveryoneAndNeverEnds) {
  YBUnit* first = Fan(6, 8);
  YBUnit* second = Fan(7, 8);
  auto* task = AddTask<YBTaskChant>("Chant " + IdsOf({first, second}));
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(task->ChantGroup, nullptr);
  EXPECT_EQ((*task->State)[0], task->ChantGroup);
  EXPECT_EQ(first->Group, task->ChantGroup);
  EXPECT_EQ(second->Group, task->ChantGroup);
  EXPECT_EQ(SentOfKind(OrderKind::kChant).size(), 1u);
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_FALSE(task->IsFinished());
  ASSERT_TRUE(task->Stop());
  EXPECT_EQ(task->ChantGroup, nullptr);
  EXPECT_EQ(first->Group, nullptr);
}

TEST_F(BrickTaskTest, TheChantPropositionRaisesLoyaltyOfASupportedCrew) {
  struct Case {
    float loyalty;
    float support;
    bool applies;
    float predicted;
  };
  const Case cases[] = {
      {0.5f, 1.0f, true, 0.7f},  {0.0f, 0.5f, true, 0.4f},   {0.79f, 1.0f, true, 0.874f},
      {0.8f, 1.0f, false, 0.0f}, {0.95f, 1.0f, false, 0.0f}, {0.5f, 0.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loyalty) + " " + std::to_string(c.support));
    YBCrew* crew = Crew(1, kFans, 0);
    crew->Loyalty = c.loyalty;
    crew->Support = c.support;
    SituationPointer root = Root({crew});
    PropositionPointer proposition(new YBPropositionChant);
    EXPECT_EQ(proposition->CanApply(root.get(), crew), c.applies);
    YBSituation* child = proposition->Apply(root.get(), crew);
    if (child != nullptr) {
      proposition.release();
    }
    ASSERT_EQ(child != nullptr, c.applies);
    if (child != nullptr) {
      EXPECT_FLOAT_EQ(child->GetMovedCrew()->Loyalty, c.predicted);
      EXPECT_FLOAT_EQ(crew->Loyalty, c.loyalty);
    }
  }
}

}  // namespace
}  // namespace bot_testing
