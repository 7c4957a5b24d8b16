// A player's brick order through the exports at what is no unit: the lad
// fetches bricks from the pile and throws them until the thing breaks.

#include <gtest/gtest.h>

#include "ExportLevelFixture.h"
#include "logic/core/OrderKinds.h"
#include "logic/world/YLTBuilding.h"

namespace export_level_testing {
namespace {

constexpr int32_t kBrickOrderPlayer = 1;

struct BrickTargetCase {
  const char* keyword;
  int32_t x;
  int32_t y;
};

class BrickOrderTest : public ExportLevelTest,
                       public ::testing::WithParamInterface<BrickTargetCase> {
 protected:
  static bool Broken(const YLThing& thing) {
    if (const auto* building = dynamic_cast<const YLTBuilding*>(&thing)) {
      return building->GetState() == YLTBuilding::kStateBroken;
    }
    return (thing.Info->Status & StatusAlive) == 0;
  }
};

// The order used to end at once with nothing thrown: a brick was thrown
// only at a living unit.
TEST_P(BrickOrderTest, BricksAreThrownAtTheThingUntilItBreaks) {
  AddPlayers();
  YLUnit* lad = MakeAs<YLUnit>("UnitSkin", 8, 16, kBrickOrderPlayer);
  ASSERT_NE(Make("Brick", 8, 18), nullptr);
  YLThing* target = Make(GetParam().keyword, GetParam().x, GetParam().y);
  ASSERT_NE(lad, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_FALSE(Broken(*target));
  SelectOnly(kBrickOrderPlayer, lad->GetTid());
  ASSERT_TRUE(Give(GenerateThrowBrickOrder(kBrickOrderPlayer, target->GetTid(), false, false)));
  for (int32_t frame = 0; frame < 3000 && !Broken(*target); ++frame) {
    Run(1);
  }
  EXPECT_TRUE(Broken(*target));
  // Broken, the thing takes no more bricks: the order is over.
  Run(30);
  EXPECT_TRUE(lad->Plan.child == nullptr || lad->Plan.child->Action != OrderKind::kThrow);
}

INSTANTIATE_TEST_SUITE_P(StreetThings, BrickOrderTest,
                         ::testing::Values(BrickTargetCase{"Obst01-Lamp", 16, 16},
                                           BrickTargetCase{"Shop01", 18, 12}),
                         [](const ::testing::TestParamInfo<BrickTargetCase>& info) {
                           return info.index == 0 ? std::string("Lamp") : std::string("Shop");
                         });

}  // namespace
}  // namespace export_level_testing
