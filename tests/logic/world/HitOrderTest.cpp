// A player's hit order on a building, given through the exports, is carried
// out by a lad worn out.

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

  YLUnit* lad = nullptr;
  YLTBuilding* shop = nullptr;
};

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
