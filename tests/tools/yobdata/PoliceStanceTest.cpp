// The police's self-defence in a season level's first fight: Level2's
// rivals take on the officers of its second pair, who have no rounds and
// are outnumbered. Each officer's choice between running off and tackling
// (his self-defence's flee or attack group) is seen every frame: he keeps
// each choice a while, where he ran off as they came near and went back
// for them once clear every few frames.

#include <gtest/gtest.h>

#include <cstdint>

#include "FleeFightWatch.h"
#include "SampleGameFixture.h"
#include "bot/YBMasterMind.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/world/YLThing.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

// The first fight begins some 390 frames in; these take it past its first
// two choices' hold.
constexpr int32_t kStanceFrames = 480;
constexpr int32_t kStanceWindow = 160;
constexpr int32_t kStanceMostSwitches = 2;
// A logic frame comes within this many pulses of the engine.
constexpr int32_t kStancePulsesPerFrame = 100;

class PoliceStance : public yobdata_testing::SampleGame {
 protected:
  size_t LevelIndex() const override { return IndexOf("Level2"); }
};

TEST_F(PoliceStance, AnOfficerSwitchesBetweenFleeingAndFightingAtMostTwiceIn160Frames) {
  ASSERT_TRUE(PlayLevel());
  ASSERT_TRUE(LevelLoader != nullptr && LevelLoader->MasterMind);
  const YBMasterMind& controller = *LevelLoader->MasterMind;
  yobdata_testing::FleeFightWatch watch(kStanceWindow);
  for (int32_t frame = 0; frame < kStanceFrames; ++frame) {
    const uint32_t before = YLThing::GetLogic()->Time;
    for (int32_t pulse = 0; pulse < kStancePulsesPerFrame && YLThing::GetLogic()->Time == before;
         ++pulse) {
      Pulse();
    }
    ASSERT_NE(YLThing::GetLogic()->Time, before) << "the logic stopped at frame " << frame;
    watch.See(controller, frame, [](int32_t owner) { return owner == levels::kPolicePlayer; });
  }
  // The officers did fight, and switch at least once.
  ASSERT_GT(watch.switches, 0);
  EXPECT_LE(watch.most, kStanceMostSwitches) << "officer " << watch.mostUnit;
}

}  // namespace
