// Orders queued behind a step the lad is carrying out are carried out once
// that step is over: a queued step does not wait on one that can no longer
// be done.

#include <gtest/gtest.h>

#include "ExportLevelFixture.h"
#include "logic/core/OrderKinds.h"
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

}  // namespace
}  // namespace export_level_testing
