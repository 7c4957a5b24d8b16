#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "InterfaceFixture.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResourceSet.h"
#include "logic/core/GroundMap.h"
#include "logic/world/MoveInfo.h"

namespace interface_testing {
namespace {

// A pub of the local player with the gore set's pictures; the logic's
// damage drops debris (gore kind 2) on the pub's footprint, one row lower.
class BuildingDebris : public InterfaceTest {
 protected:
  void SetUp() override {
    for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
      for (const char kind : {'B', 'D'}) {
        char name[16];
        std::snprintf(name, sizeof name, "Gore%02d%c", static_cast<int>(step), kind);
        AddPicture(name, 11 + 2 * step, 5 + step, sRGB{20, 20, 120});
      }
    }
    InterfaceTest::SetUp();
    PlayScreen({{"PubRedLion", 44, 96}});
  }
  // The pub's view takes a move, as the logic reports its state.
  void PubTakes(int32_t code) {
    const ThingInfo& pub = *ViewOf(ids[0])->Info;
    std::unique_ptr<MoveInfo, tObjectDestroyer> move(new MoveInfo);
    move->code = code;
    const MoveStep step{pub.X, pub.Y, pub.GetFacing(), move.get()};
    Game->EventListener->EventAction(ids[0], &step);
  }
  static int32_t Decals() { return GoreMap->GetStatistic(BSPStatisticObjects); }
};

// Broken (1), its debris stays; whole again (0), the debris goes.
TEST_F(BuildingDebris, GoesWhenTheBuildingIsWholeAgain) {
  ASSERT_NE(GoreMap, nullptr);
  const ThingInfo& pub = *ViewOf(ids[0])->Info;
  int32_t dx = 0;
  int32_t dy = 0;
  if (pub.Ground == nullptr || !pub.Ground->GetPoint(pub.GetFacing(), 0, dx, dy)) {
    dx = 0;
    dy = 0;
  }
  Level()->AddGore(pub.X + dx, pub.Y + dy + 1, 2, 0.5f);
  ASSERT_EQ(Decals(), 1);
  PubTakes(1);
  EXPECT_EQ(Decals(), 1);
  PubTakes(0);
  EXPECT_EQ(Decals(), 0);
}

}  // namespace
}  // namespace interface_testing
