// A player's hit order on a building, given through the exports, is carried
// out: after a fight the lad picks on his way (an order given at the
// controls; a computer player's order gives way to the fight), and by a lad
// worn out.

#include <gtest/gtest.h>

#include "ExportLevelFixture.h"
#include "logic/core/OrderKinds.h"
#include "logic/world/PsychicPlanItem.h"
#include "logic/world/YLTBuilding.h"

namespace export_level_testing {
namespace {

constexpr int32_t kHitOrderPlayer = 1;

class HitOrderTest : public ExportLevelTest {
 protected:
  void SetUp() override {
    ExportLevelTest::SetUp();
    AddPlayers();
    lad = MakeAs<YLUnit>("UnitSkin", 6, 16, kHitOrderPlayer);
    shop = MakeAs<YLTBuilding>("Shop01", 24, 16);
    ASSERT_NE(lad, nullptr);
    ASSERT_NE(shop, nullptr);
    // A few blows break the shop open.
    shop->Info->Hp = 0.42f;
    SelectOnly(kHitOrderPlayer, lad->GetTid());
  }
  void OrderHit() { ASSERT_TRUE(Give(GenerateAttackOrder(kHitOrderPlayer, shop->GetTid(), false, false))); }
  // An angry lad picks a fight with a passer-by at his side.
  void MakeHimAngry() {
    lad->GetUnitInfo()->Anger = 1.0f;
    lad->GetUnitInfo()->Carefulness = 0.0f;
  }
  // Runs up to 600 frames until the lad's plan begins with a fight with the
  // unit; false when it never does.
  bool RunUntilHeFights(const YLThing& passerBy) {
    for (int32_t frames = 0; frames < 600; ++frames) {
      const PsychicPlanItem* first = lad->Plan.child;
      if (first != nullptr && first->Action == OrderKind::kAttack && first->Param1 == passerBy.GetTid()) {
        return true;
      }
      Run(1);
    }
    return false;
  }
  // Whether a step of the plan's top level is the hit on the shop.
  bool HoldsTheHit() const {
    for (const PsychicPlanItem* step = lad->Plan.child; step != nullptr; step = step->queue) {
      if (step->Action == OrderKind::kAttack && step->Param1 == shop->GetTid()) {
        return true;
      }
    }
    return false;
  }
  // Runs up to 2400 frames until the shop is broken open.
  bool RunUntilTheShopBreaks() {
    for (int32_t frames = 0; frames < 2400 && shop->GetState() == YLTBuilding::kStateNormal; ++frames) {
      Run(1);
    }
    return shop->GetState() == YLTBuilding::kStateBroken;
  }

  YLUnit* lad = nullptr;
  YLTBuilding* shop = nullptr;
};

struct HitPastAPasserBy {
  const char* name;
  bool givenAtControls;  // else as a computer player gives it
  bool carriedOn;
};

class HitPastAPasserByTest : public HitOrderTest, public testing::WithParamInterface<HitPastAPasserBy> {};

// The player's lad used to stand idle after the fight: it had replaced his
// order. A computer player's order still gives way to the fight, as its
// crews are planned with.
TEST_P(HitPastAPasserByTest, IsCarriedOnAfterTheFightOnlyWhenGivenAtTheControls) {
  const HitPastAPasserBy& test = GetParam();
  YLThing* passerBy = Make("Innocent", 8, 16);
  ASSERT_NE(passerBy, nullptr);
  MakeHimAngry();
  COrderPackage* hit = GenerateAttackOrder(kHitOrderPlayer, shop->GetTid(), false, false);
  ASSERT_TRUE(Give(test.givenAtControls ? MarkGivenAtControls(hit) : hit));
  ASSERT_TRUE(RunUntilHeFights(*passerBy)) << "no fight on the way";
  EXPECT_EQ(HoldsTheHit(), test.carriedOn);
  EXPECT_EQ(RunUntilTheShopBreaks(), test.carriedOn);
}

INSTANTIATE_TEST_SUITE_P(Orders, HitPastAPasserByTest,
                         testing::Values(HitPastAPasserBy{"GivenAtTheControls", true, true},
                                         HitPastAPasserBy{"GivenAsAComputerPlayerGivesIt", false, false}),
                         [](const testing::TestParamInfo<HitPastAPasserBy>& info) { return info.param.name; });

// A game saved during the fight keeps the order the player's lad carries on
// as the player's: a second passer-by on the way, after the load, does not
// make him drop it either.
TEST_F(HitOrderTest, ASaveDuringTheFightKeepsTheOrderCarriedOn) {
  YLThing* passerBy = Make("Innocent", 8, 16);
  ASSERT_NE(passerBy, nullptr);
  MakeHimAngry();
  ASSERT_TRUE(Give(MarkGivenAtControls(GenerateAttackOrder(kHitOrderPlayer, shop->GetTid(), false, false))));
  ASSERT_TRUE(RunUntilHeFights(*passerBy)) << "no fight on the way";
  const int32_t ladId = lad->GetTid();
  const int32_t shopId = shop->GetTid();
  ASSERT_TRUE(Load(Saved()));
  lad = dynamic_cast<YLUnit*>(Logic().GetThing(ladId));
  shop = dynamic_cast<YLTBuilding*>(Logic().GetThing(shopId));
  ASSERT_NE(lad, nullptr);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(HoldsTheHit());
  YLThing* second = Make("Innocent", 16, 16);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(RunUntilTheShopBreaks());
}

// A lad without stamina rests a moment before each blow (a blow costs what
// ten frames of rest give back): he is not idle for seconds.
TEST_F(HitOrderTest, AWornOutLadRestsOnlyAMomentBeforeEachBlow) {
  OrderHit();
  // Up to his first blow, then worn out.
  bool struck = false;
  for (int32_t frames = 0; frames < 600 && !struck; ++frames) {
    const float before = shop->Info->Hp;
    Run(1);
    struck = shop->Info->Hp < before;
  }
  ASSERT_TRUE(struck);
  lad->GetUnitInfo()->Stamina = 0.0f;
  const float hp = shop->Info->Hp;
  Run(48);  // two seconds
  EXPECT_LT(shop->Info->Hp, hp);
}

}  // namespace
}  // namespace export_level_testing
