// A player's loot order through the exports: a looter goes into a building
// open to it and kicks it for its money; a building that lets it take
// nothing ends the order at once, as a refused order.

#include <gtest/gtest.h>

#include "ExportLevelFixture.h"
#include "logic/core/CPlayer.h"
#include "logic/world/YLTBuilding.h"

namespace export_level_testing {
namespace {

constexpr int32_t kLootOrderPlayer = 1;

class LootOrderTest : public ExportLevelTest {
 protected:
  void SetUp() override {
    ExportLevelTest::SetUp();
    AddPlayers();
    shop = MakeAs<YLTBuilding>("Shop01", 16, 16);
    looters[0] = MakeAs<YLUnit>("UnitSkin", 8, 24, kLootOrderPlayer);
    looters[1] = MakeAs<YLUnit>("UnitRat", 6, 26, kLootOrderPlayer);
    ASSERT_NE(shop, nullptr);
    SelectOnly(kLootOrderPlayer, looters[0]->GetTid());
    Give(GenerateSelectionOrder(kLootOrderPlayer, looters[1]->GetTid(), true, true));
  }
  void OrderLoot() { ASSERT_TRUE(Give(GenerateLootOrder(kLootOrderPlayer, shop->GetTid(), false, false))); }
  bool OrdersDone() const { return looters[0]->Plan.child == nullptr && looters[1]->Plan.child == nullptr; }

  YLTBuilding* shop = nullptr;
  YLUnit* looters[2] = {nullptr, nullptr};
};

// An intact shop of nobody's admits no unit of a side: the looters used to
// walk to it and stand there.
TEST_F(LootOrderTest, ALootOrderOnAShopThatIsNotOpenEndsAtOnceAndTakesNothing) {
  const int32_t money = Logic().GetPlayer(kLootOrderPlayer)->GetMoney();
  OrderLoot();
  int32_t frames = 0;
  while (!OrdersDone() && frames < 400) {
    Run(1);
    ++frames;
  }
  EXPECT_LE(frames, 2);
  EXPECT_EQ(looters[0]->GetX(), 8);
  EXPECT_EQ(looters[1]->GetX(), 6);
  EXPECT_EQ(Logic().GetPlayer(kLootOrderPlayer)->GetMoney(), money);
  EXPECT_EQ(shop->GetState(), YLTBuilding::kStateNormal);
}

// Broken open, the same shop is looted: the looters go in and kick it to a
// wreck for its money.
TEST_F(LootOrderTest, ALootOrderOnAShopBrokenOpenSendsTheLootersIn) {
  shop->Info->Hp = 0.3f;  // below the breaking point: broken at its next tick
  Run(1);
  ASSERT_EQ(shop->GetState(), YLTBuilding::kStateBroken);
  const int32_t money = Logic().GetPlayer(kLootOrderPlayer)->GetMoney();
  OrderLoot();
  Run(600);
  EXPECT_EQ(shop->GetState(), YLTBuilding::kStateTrashed);
  EXPECT_GT(Logic().GetPlayer(kLootOrderPlayer)->GetMoney(), money);
}

}  // namespace
}  // namespace export_level_testing
