#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "platform/Audio.h"
#include "platform/Testing.h"
#include "runtime/Sounds.h"

namespace menu_testing {
namespace {

using MenuSoundTest = MenuTest;

// The frame of the pending crowd cue in the menus' list, 0 for none.
uint32_t PendingCueFrame() {
  for (LumoNode* node = MenuLevel->CommandList->first; node != nullptr; node = node->next) {
    if (auto* cue = dynamic_cast<YGMenuAmbient*>(node)) {
      return cue->Frame;
    }
  }
  return 0;
}

TEST_F(MenuSoundTest, AudioLoopLoopsWhileShownAndTheCrowdComesOnCue) {
  const uint32_t before = 0;
  ASSERT_TRUE(StartMenus());
  const uint32_t cue = PendingCueFrame();
  EXPECT_GE(cue, before + YGMenuSound::kFirstCueFrames);
  EXPECT_LE(cue, MenuLevel->FrameCounter + YGMenuSound::kFirstCueFrames + YGMenuSound::kFirstCueSpread);
  ASSERT_TRUE(SkipToMainMenu());
  EXPECT_TRUE(MenuAmbienceOn);
  SoundHandle loop = MenuLevel->MenuSound->Entry(kAudioLoopEntry);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(PlayingSound(loop));
  EXPECT_EQ(GetSoundVolume(loop), -7);
  for (int32_t frame = 0; frame < 200 && MenuLevel->MenuSound->CurrentCrowd == 0; ++frame) {
    Pulse();
  }
  EXPECT_GE(MenuLevel->MenuSound->CurrentCrowd, kFirstCrowdEntry);
  EXPECT_LE(MenuLevel->MenuSound->CurrentCrowd, kLastCrowdEntry);
  // The next cue is 15 to 19 seconds of frames later.
  const uint32_t next = PendingCueFrame();
  EXPECT_GE(next, MenuLevel->FrameCounter + 14 * 24);
  EXPECT_LE(next, MenuLevel->FrameCounter + 19 * 24);
  EXPECT_TRUE(PlayingSound(loop));
  MenuLevel->PauseMenuSound(3);
  EXPECT_FALSE(PlayingSound(loop));
  EXPECT_FALSE(MenuAmbienceOn);
}

TEST_F(MenuSoundTest, CrowdReturnsAfterAGameLeftThroughTheInGameMainButton) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  WriteLevel(DefaultLevel());
  // A level starts from page 6 with the menu sound off.
  MenuLevel->ShowPage(6);
  MenuLevel->PauseMenuSound(3);
  ASSERT_TRUE(PlayLevel());
  // The cue runs while the ambience is off, and the list is cleared as a
  // level start does: no cue is left.
  MenuLevel->CommandList->Clear();
  EXPECT_EQ(PendingCueFrame(), 0u);
  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  const tMenuBarRecord& main = kMenuBarRecords[BarMain];
  Click(main.Left + 80 + 20, main.Top + 60 + 15);
  ASSERT_TRUE(PulseUntilPage(5, 30));
  Pulse();
  EXPECT_TRUE(MenuAmbienceOn);
  const uint32_t cue = PendingCueFrame();
  EXPECT_GE(cue, MenuLevel->FrameCounter + YGMenuSound::kFirstCueFrames - 2);
  EXPECT_LE(cue, MenuLevel->FrameCounter + YGMenuSound::kFirstCueFrames + YGMenuSound::kFirstCueSpread);
}

}  // namespace
}  // namespace menu_testing
