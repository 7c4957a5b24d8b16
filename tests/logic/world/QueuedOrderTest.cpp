// Orders queued behind a step the lad is carrying out are carried out once
// that step is over: a queued step does not wait on one that never ends or
// can no longer be done, and a player's order given up is told.

#include <gtest/gtest.h>

#include "ExportLevelFixture.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/PsychicPlanItem.h"
#include "logic/world/YLTBuilding.h"

namespace export_level_testing {
namespace {

constexpr int32_t kQueuePlayer = 1;

struct QueuedLad {
  const char* name;
  const char* keyword;
  bool queuedOnceBroken;  // else while he hits it
};

class QueuedAfterAHitTest : public ExportLevelTest, public testing::WithParamInterface<QueuedLad> {
 protected:
  void SetUp() override {
    ExportLevelTest::SetUp();
    AddPlayers();
    lad = MakeAs<YLUnit>(GetParam().keyword, 10, 16, kQueuePlayer);
    lamp = Make("Obst01-Lamp", 13, 16);
    shop = MakeAs<YLTBuilding>("Shop01", 24, 8);
    ASSERT_NE(lad, nullptr);
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(shop, nullptr);
    SelectOnly(kQueuePlayer, lad->GetTid());
  }
  static COrderPackage* Marked(COrderPackage* package) { return MarkGivenAtControls(package); }
  bool LampBroken() const { return (lamp->Info->Status & StatusAlive) == 0; }

  YLUnit* lad = nullptr;
  YLThing* lamp = nullptr;
  YLTBuilding* shop = nullptr;
};

// The leader stood by the broken lamp and the move and hit queued after it
// never started: standing idle, he holds, and a hold never ends.
TEST_P(QueuedAfterAHitTest, TheQueuedMoveStartsOnceTheLampIsBroken) {
  ASSERT_TRUE(Give(Marked(GenerateAttackOrder(kQueuePlayer, lamp->GetTid(), false, false))));
  const auto queue = [&] {
    ASSERT_TRUE(Give(Marked(GenerateGotoOrder(kQueuePlayer, 10, 26, true, false))));
    ASSERT_TRUE(Give(Marked(GenerateAttackOrder(kQueuePlayer, shop->GetTid(), true, false))));
  };
  if (!GetParam().queuedOnceBroken) {
    Run(5);
    queue();
  }
  int32_t frames = 0;
  for (; frames < 3000 && !LampBroken(); ++frames) {
    Run(1);
  }
  ASSERT_TRUE(LampBroken());
  if (GetParam().queuedOnceBroken) {
    Run(24);
    queue();
  }
  // Within two seconds the lad is on his way south.
  const int32_t y = lad->GetY();
  Run(48);
  ASSERT_NE(lad->Plan.child, nullptr);
  EXPECT_GT(lad->GetY(), y) << "stands at " << lad->GetX() << "," << lad->GetY() << " on "
                            << OrderKindName(lad->Plan.child->Action);
  // And the hit on the shop follows the move.
  for (frames = 0; frames < 1200 && lad->Plan.child != nullptr && lad->Plan.child->Action != OrderKind::kAttack;
       ++frames) {
    Run(1);
  }
  ASSERT_NE(lad->Plan.child, nullptr);
  EXPECT_EQ(lad->Plan.child->Action, OrderKind::kAttack);
  EXPECT_EQ(lad->Plan.child->Param1, shop->GetTid());
}

INSTANTIATE_TEST_SUITE_P(Lads, QueuedAfterAHitTest,
                         testing::Values(QueuedLad{"LeaderQueuedOnceBroken", "UnitLeader", true},
                                         QueuedLad{"LeaderQueuedWhileHitting", "UnitLeader", false},
                                         QueuedLad{"FanQueuedOnceBroken", "UnitSkin", true},
                                         QueuedLad{"FanQueuedWhileHitting", "UnitSkin", false}),
                         [](const testing::TestParamInfo<QueuedLad>& info) { return std::string(info.param.name); });

// A player's HIT on a shop is a break-in: once the shop stands open, more
// blows do nothing, and the lads used to hit it for good while the move
// queued behind never came. A computer player's hit goes on as before.
TEST_F(ExportLevelTest, APlayersHitOnAShopEndsOnceItStandsOpenAndTheQueuedMoveComes) {
  AddPlayers();
  constexpr int32_t kOther = 2;
  auto* shop = MakeAs<YLTBuilding>("Shop01", 16, 8);
  auto* lad = MakeAs<YLUnit>("UnitSkin", 12, 14, kQueuePlayer);
  auto* rival = MakeAs<YLUnit>("UnitSkin", 20, 14, kOther);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(lad, nullptr);
  ASSERT_NE(rival, nullptr);
  SelectOnly(kQueuePlayer, lad->GetTid());
  SelectOnly(kOther, rival->GetTid());
  ASSERT_TRUE(Give(MarkGivenAtControls(GenerateAttackOrder(kQueuePlayer, shop->GetTid(), false, false))));
  ASSERT_TRUE(Give(MarkGivenAtControls(GenerateGotoOrder(kQueuePlayer, 12, 30, true, false))));
  ASSERT_TRUE(Give(GenerateAttackOrder(kOther, shop->GetTid(), false, false)));
  int32_t frames = 0;
  for (; frames < 3000 && shop->GetState() == YLTBuilding::kStateNormal; ++frames) {
    Run(1);
  }
  ASSERT_NE(shop->GetState(), YLTBuilding::kStateNormal);
  Run(1);
  ASSERT_NE(lad->Plan.child, nullptr);
  EXPECT_EQ(lad->Plan.child->Action, OrderKind::kGoto) << OrderKindName(lad->Plan.child->Action);
  ASSERT_NE(rival->Plan.child, nullptr);
  EXPECT_EQ(rival->Plan.child->Action, OrderKind::kAttack);
  // On his way to the queued cell.
  const int32_t y = lad->GetY();
  Run(48);
  EXPECT_GT(lad->GetY(), y);
}

struct UndoableOrder {
  const char* name;
  int32_t action;  // kEnter on a pub that goes under repair, kLoot on a shop wrecked
  bool givenAtControls;
};

class GivenUpOrderTest : public ExportLevelTest, public testing::WithParamInterface<UndoableOrder> {
 protected:
  static constexpr int32_t kLads = 3;

  void SetUp() override {
    ExportLevelTest::SetUp();
    AddPlayers();
    const bool enter = GetParam().action == OrderKind::kEnter;
    building = MakeAs<YLTBuilding>(enter ? "Pub01" : "Shop01", 16, 16);
    ASSERT_NE(building, nullptr);
    for (int32_t index = 0; index < kLads; ++index) {
      lads[index] = MakeAs<YLUnit>(enter && index == 0 ? "UnitLeader" : "UnitSkin", 2 + 2 * index, 30, kQueuePlayer);
      ASSERT_NE(lads[index], nullptr);
      Give(GenerateSelectionOrder(kQueuePlayer, lads[index]->GetTid(), index > 0, true));
    }
    // Broken open: the lads may go in.
    building->Info->Hp = 0.3f;
    Run(1);
    ASSERT_EQ(building->GetState(), YLTBuilding::kStateBroken);
  }
  COrderPackage* Marked(COrderPackage* package) const {
    return GetParam().givenAtControls ? MarkGivenAtControls(package) : package;
  }
  bool HoldsTheOrder(const YLUnit& lad) const {
    return lad.Plan.child != nullptr && lad.Plan.child->Action == GetParam().action &&
           lad.Plan.child->Param1 == building->GetTid();
  }
  int32_t RefusalsHeard() const {
    int32_t heard = 0;
    for (const HeardSpeech& speech : listener.speeches) {
      heard += speech == HeardSpeech{kQueuePlayer, building->GetTid(), YLEventListener::kOrderGivenUpMessage,
                                     GetParam().action};
    }
    return heard;
  }

  YLTBuilding* building = nullptr;
  YLUnit* lads[kLads] = {};
};

// The lads stood at the building with no word: a wrecked shop has nothing
// to loot, a pub under repair lets no one in (for a minute), and the move
// queued behind waited with them. The player's order is given up and told
// once a lad; a computer player's order stays as it was.
TEST_P(GivenUpOrderTest, AnOrderThatCannotBeDoneIsGivenUpAndTheQueuedMoveFollows) {
  const UndoableOrder& test = GetParam();
  const int32_t target = building->GetTid();
  ASSERT_TRUE(Give(Marked(test.action == OrderKind::kEnter ? GenerateEnterOrder(kQueuePlayer, target, false, false)
                                                          : GenerateLootOrder(kQueuePlayer, target, false, false))));
  ASSERT_TRUE(Give(Marked(GenerateGotoOrder(kQueuePlayer, 4, 4, true, false))));
  Run(12);
  for (const YLUnit* lad : lads) {
    ASSERT_TRUE(HoldsTheOrder(*lad)) << lad->GetTid();
  }
  ASSERT_EQ(RefusalsHeard(), 0);
  // Wrecked: a loot takes nothing more; trashed, the pub goes under repair
  // once it is mended a little.
  building->TakeHeavyDamage(5.0f);
  if (test.action == OrderKind::kEnter) {
    for (int32_t frames = 0; frames < 600 && building->GetState() != YLTBuilding::kStateRepair; ++frames) {
      Run(1);
    }
    ASSERT_EQ(building->GetState(), YLTBuilding::kStateRepair);
  }
  Run(2);
  for (const YLUnit* lad : lads) {
    EXPECT_NE(lad->GetContainer(), building);
    ASSERT_NE(lad->Plan.child, nullptr);
    EXPECT_EQ(HoldsTheOrder(*lad), !test.givenAtControls) << lad->GetTid();
    if (test.givenAtControls) {
      EXPECT_EQ(lad->Plan.child->Action, OrderKind::kGoto) << lad->GetTid();
    }
  }
  EXPECT_EQ(RefusalsHeard(), test.givenAtControls ? kLads : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GivenUpOrderTest,
    testing::Values(UndoableOrder{"LootOnAShopWreckedOnTheWay", OrderKind::kLoot, true},
                    UndoableOrder{"EnterAPubUnderRepair", OrderKind::kEnter, true},
                    UndoableOrder{"AComputerPlayersLootStaysAsItWas", OrderKind::kLoot, false}),
    [](const testing::TestParamInfo<UndoableOrder>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace export_level_testing
