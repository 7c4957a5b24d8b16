// A lad the player sent to a cell stays there once he has reached it: the
// idle ways of lads (walking back to their leader, stepping back from a
// rival in sight) no longer take him off it until the next order.

#include <gtest/gtest.h>

#include <string>

#include "ExportLevelFixture.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLUnitLeader.h"

namespace export_level_testing {
namespace {

constexpr int32_t kPlayer = 1;
constexpr int32_t kRival = 2;
constexpr int32_t kGoalX = 20;
constexpr int32_t kGoalY = 24;

struct SentLad {
  const char* name;
  const char* keyword;
  const char* near;  // who stands by the cell he is sent to
  int32_t owner;     // of that one
  bool ledByHim;
};

class SentLadTest : public ExportLevelTest, public testing::WithParamInterface<SentLad> {};

TEST_P(SentLadTest, StaysOnTheCellHeWasSentToUntilTheNextOrder) {
  AddPlayers();
  auto* lad = MakeAs<YLUnit>(GetParam().keyword, 12, 16, kPlayer);
  YLThing* near = Make(GetParam().near, kGoalX + 5, kGoalY + 1, GetParam().owner);
  ASSERT_NE(lad, nullptr);
  ASSERT_NE(near, nullptr);
  if (GetParam().ledByHim) {
    lad->GetUnitInfo()->Leader = near->GetTid();
  }
  const int32_t id = lad->GetTid();
  SelectOnly(kPlayer, id);
  ASSERT_TRUE(Give(MarkGivenAtControls(GenerateGotoOrder(kPlayer, kGoalX, kGoalY, false, false))));
  int32_t frames = 0;
  for (; frames < 600 && (lad->GetX() != kGoalX || lad->GetY() != kGoalY); ++frames) {
    Run(1);
  }
  ASSERT_EQ(lad->GetX(), kGoalX);
  ASSERT_EQ(lad->GetY(), kGoalY);
  // What keeps him there outlives a save and a load.
  ASSERT_TRUE(Load(Saved()));
  lad = dynamic_cast<YLUnit*>(Logic().GetThing(id));
  ASSERT_NE(lad, nullptr);
  for (frames = 0; frames < 400 && lad->GetX() == kGoalX && lad->GetY() == kGoalY; ++frames) {
    Run(1);
  }
  EXPECT_EQ(lad->GetX(), kGoalX) << "left after " << frames << " frames";
  EXPECT_EQ(lad->GetY(), kGoalY) << "left after " << frames << " frames";
  // A move queued now is carried out at once.
  SelectOnly(kPlayer, id);
  ASSERT_TRUE(Give(MarkGivenAtControls(GenerateGotoOrder(kPlayer, kGoalX, kGoalY - 8, true, false))));
  Run(48);
  EXPECT_LT(lad->GetY(), kGoalY);
}

INSTANTIATE_TEST_SUITE_P(Lads, SentLadTest,
                         testing::Values(SentLad{"SkinByHisLeader", "UnitSkin", "UnitLeader", kPlayer, true},
                                         SentLad{"RaverByARival", "UnitRaver", "UnitSupporter", kRival, false}),
                         [](const testing::TestParamInfo<SentLad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace export_level_testing
