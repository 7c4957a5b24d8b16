// The police's self-defence in a season level's first fight: Level2's
// rivals take on the officers of its second pair, who have no rounds and
// are outnumbered. Each officer's choice between running off and tackling
// (his self-defence's flee or attack group) is seen every frame; he ran off
// as they came near and went back for them once clear, every few frames,
// and now keeps each choice a while.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>

#include "SampleGameFixture.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskSelfdefence.h"
#include "bot/YBThing.h"
#include "game/YGLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/ThingInfo.h"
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
  // Each officer's last choice (1 ran off, 0 tackled) and the frames of
  // his switches within the window.
  std::map<int32_t, int32_t> stances;
  std::map<int32_t, std::deque<int32_t>> switches;
  int32_t most = 0;
  int32_t mostUnit = 0;
  for (int32_t frame = 0; frame < kStanceFrames; ++frame) {
    const uint32_t before = YLThing::GetLogic()->Time;
    for (int32_t pulse = 0; pulse < kStancePulsesPerFrame && YLThing::GetLogic()->Time == before;
         ++pulse) {
      Pulse();
    }
    ASSERT_NE(YLThing::GetLogic()->Time, before) << "the logic stopped at frame " << frame;
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const YBUnit* unit = controller.GetUnit(id);
      const YBCommandGroup* group = unit != nullptr ? unit->Group : nullptr;
      if (group == nullptr || unit->Info == nullptr || unit->Info->Owner != levels::kPolicePlayer ||
          group->Task == nullptr || group->Task->GetKind() != YBTaskSelfdefence::kKind) {
        continue;
      }
      const int32_t stance = dynamic_cast<const YBCommandFleeGroup*>(group) != nullptr         ? 1
                             : dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr ? 0
                                                                                               : -1;
      if (stance < 0) {
        continue;
      }
      const auto last = stances.find(id);
      if (last != stances.end() && last->second != stance) {
        std::deque<int32_t>& seen = switches[id];
        seen.push_back(frame);
        while (seen.front() <= frame - kStanceWindow) {
          seen.pop_front();
        }
        if (static_cast<int32_t>(seen.size()) > most) {
          most = static_cast<int32_t>(seen.size());
          mostUnit = id;
        }
      }
      stances[id] = stance;
    }
  }
  // The officers did fight, and switch at least once.
  ASSERT_FALSE(switches.empty());
  EXPECT_LE(most, kStanceMostSwitches) << "officer " << mostUnit;
}

}  // namespace
