#include <gtest/gtest.h>

#include <vector>

#include "ThingLevelFixture.h"
#include "game/YG2DSoundController.h"
#include "game/YG2DSoundNode.h"
#include "game/YGLevel.h"
#include "game/YGResourceMove.h"
#include "runtime/Sounds.h"
#include "support/MediaWriters.h"

using namespace thing_testing;

namespace {

const sRGB kMoveSoundLookColour{40, 180, 220};

// A unit whose look plays "step" (two seconds) with moves 1, 16, 20 and 29.
class MoveSound : public ThingLevelTest {
 protected:
  void StartWithSounds(const char* kind, int32_t type) {
    Profile()["DirectSound/SamplesPerSec"] = "8000";
    Profile()["DirectSound/Channels"] = "1";
    Profile()["DirectSound/BitsPerSample"] = "16";
    const std::vector<int16_t> samples(8000 * 2, 1000);
    testing_support::WriteBytes("step.wav",
                                testing_support::PcmWave(1, 8000, 16, testing_support::Samples16(samples)));
    StartThingGame();
    look = MakeLook("Punter", type, {{0, 8, false}, {1, 8, false}, {16, 8, false}, {20, 8, false}, {29, 8, false}},
                    kMoveSoundLookColour);
    step = dynamic_cast<LumoSoundNode*>(SoundController->GetLoaded("step"));
    ASSERT_NE(step, nullptr);
    for (int32_t id : {1, 16, 20, 29}) {
      look->GetMove(id)->SetSound(step);
    }
    thing = AddView(MakeRecord(kind, 1, 10, 10), look);
  }
  YGThingResource* look = nullptr;
  LumoSoundNode* step = nullptr;
  YGThing* thing = nullptr;
};

}  // namespace

TEST_F(MoveSound, AUnitsMoveSoundBecomesItsCurrentSoundSaveMoves20And29) {
  StartWithSounds("Unit", 1);
  YGAppearance* appearance = thing->Appearance;
  appearance->PlayMoveSound(20);
  EXPECT_EQ(appearance->CurrentSound, nullptr);
  EXPECT_FALSE(step->IsPlaying());
  appearance->PlayMoveSound(29);
  EXPECT_EQ(appearance->CurrentSound, nullptr);
  EXPECT_TRUE(step->IsPlaying());
  // Asked for while it still plays: a copy plays, and becomes the current one.
  appearance->PlayMoveSound(1);
  LumoSoundNode* copy = appearance->CurrentSound;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, step);
  EXPECT_TRUE(copy->IsPlaying());
  EXPECT_EQ(copy->Repeats, step->Repeats);
  appearance->StopSound();
  EXPECT_EQ(appearance->CurrentSound, nullptr);
  EXPECT_FALSE(copy->IsPlaying());
  step->Stop();
  appearance->PlayMoveSound(1);
  EXPECT_EQ(appearance->CurrentSound, step);
  EXPECT_TRUE(step->IsPlaying());
}

TEST_F(MoveSound, AType1LookPlaysNothingForMove16) {
  StartWithSounds("Unit", 1);
  thing->Appearance->PlayMoveSound(16);
  EXPECT_FALSE(step->IsPlaying());
  EXPECT_EQ(thing->Appearance->CurrentSound, nullptr);
}

TEST_F(MoveSound, OtherThingsKeepEverySoundAsTheirCurrentOne) {
  StartWithSounds(nullptr, 2);
  thing->Appearance->PlayMoveSound(29);
  EXPECT_EQ(thing->Appearance->CurrentSound, step);
  thing->Appearance->PlayMoveSound(20);
  EXPECT_EQ(thing->Appearance->CurrentSound, step);
  EXPECT_TRUE(step->IsPlaying());
}

// A unit asking again and again for a move sound that still plays gets a
// copy each time; the level's sound controller knows each copy and lets it
// go once it has ended, so the level keeps no more voices than play at once.
TEST_F(MoveSound, CopiesOfABusySoundGoOnceTheyEnd) {
  StartWithSounds("Unit", 1);
  YGAppearance* appearance = thing->Appearance;
  const int32_t nodesBefore = SoundController->Count;
  const int32_t voicesBefore = LiveSoundCount();
  appearance->PlayMoveSound(29);
  ASSERT_TRUE(step->IsPlaying());
  constexpr int32_t kAskings = 5;
  for (int32_t asking = 0; asking < kAskings; ++asking) {
    appearance->PlayMoveSound(1);
    auto* copy = dynamic_cast<YG2DSoundNode*>(appearance->CurrentSound);
    ASSERT_NE(copy, nullptr) << asking;
    EXPECT_TRUE(copy->Duplicate) << asking;
    EXPECT_EQ(copy->Source, step) << asking;
    // Ended before the next asking, as a short step sound would be.
    appearance->StopSound();
  }
  EXPECT_EQ(SoundController->Count, nodesBefore + kAskings);
  step->Stop();
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(SoundController->Count, nodesBefore);
  EXPECT_EQ(LiveSoundCount(), voicesBefore);
}
