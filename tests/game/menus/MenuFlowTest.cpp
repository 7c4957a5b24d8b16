#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "StatisticsFixture.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "framework/LumoPage.h"
#include "game/YGGame.h"
#include "game/interface/YGMovieSprite.h"
#include "game/menus/YGFlag.h"
#include "game/menus/YGMenuIDEdit.h"
#include "game/menus/YGMenuSeasonPage.h"
#include "game/menus/YGMenuSlider.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGOptionsCB.h"
#include "game/menus/YGProfileData.h"
#include "logic/core/LogicQueries.h"
#include "platform/Audio.h"
#include "platform/Testing.h"
#include "runtime/Sounds.h"
#include "support/TempFolder.h"
#include "support/ChildProcess.h"

namespace menu_testing {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kPlayerRows[14] = {2, 3, 4, 16, 18, 11, 12, 5, 26, 7, 8, 9, 10, 13};
constexpr int32_t kSliderLeft = 386 + StatisticsTest::kLeft;
constexpr int32_t kMasterTop = 91 + StatisticsTest::kTop + 4;
constexpr int32_t kSwitchLeft = kOptionSwitchLeft + StatisticsTest::kLeft + 3;
constexpr int32_t kSwitchTop = kOptionSwitchTop + StatisticsTest::kTop + 3;
constexpr int32_t kSwitchSpacing = kOptionSwitchSpacing;
// A point of the statistics page where only its base picture lies.
constexpr int32_t kBaseX = 200 + StatisticsTest::kLeft;
constexpr int32_t kBaseY = 300 + StatisticsTest::kTop;

class MenuFlowTest : public StatisticsTest {
 protected:
  // The program started again in this folder, in a process forked before
  // this one's program starts: it waits for the flag file, then runs the
  // body; its exit code is 0 when the body answers true and nothing failed.
  pid_t SpawnSecondStart(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
      return child;
    }
    const auto deadline = std::chrono::steady_clock::now() + 300s;
    while (!std::filesystem::exists(FlagFile())) {
      if (std::chrono::steady_clock::now() >= deadline || getppid() == 1) {
        std::_Exit(2);
      }
      std::this_thread::sleep_for(20ms);
    }
    // The first program stays up, idle, holding the single-instance lock
    // of its runtime folder: the second takes its lock in a folder of its
    // own and shares the game's folder.
    const std::filesystem::path locks = testing_support::TestFolder() / "second-lock";
    std::filesystem::create_directories(locks);
    setenv("YOB_RUNTIME_DIR", locks.c_str(), 1);
    const bool passed = body();
    std::fflush(nullptr);
    std::_Exit(passed && !HasFailure() ? 0 : 1);
  }
  static std::filesystem::path FlagFile() { return testing_support::TestFolder() / "second-start"; }

  void OpenOptionsPage() {
    int32_t x = 0;
    int32_t y = 0;
    MenuBarButton(46, 316, x, y);
    ASSERT_TRUE(Press(x, y, [] { return MenuLevel->CurrentPage == 25; }));
    Pulse();
  }

  // The options page as the profile left it: master volume 5, shadows on,
  // connection 1; the knob and the marks where the frame shows them.
  static bool OptionsShowTheSettings() {
    const YGProfileData* profile = MenuLevel->ProfileList->GetCurrent();
    EXPECT_NE(profile, nullptr);
    if (profile == nullptr) {
      return false;
    }
    EXPECT_EQ(profile->MasterVol, 5);
    EXPECT_EQ(platform::Audio::GetFader(platform::FaderKind::Master).value, 5u);
    EXPECT_EQ(MenuLevel->Sliders[0]->KnobOffset, 9);
    EXPECT_EQ(PresentedAt(kSliderLeft + 9 + 4, kMasterTop), ConvertRGB(KnobColour()));
    for (int32_t index : {0, 7}) {
      EXPECT_TRUE(MenuLevel->Switches[index]->Ticked) << index;
      EXPECT_EQ(PresentedAt(kSwitchLeft, kSwitchTop + index * kSwitchSpacing), ConvertRGB(MarkColour())) << index;
    }
    EXPECT_FALSE(MenuLevel->Switches[6]->Ticked);
    return true;
  }
};

TEST_F(MenuFlowTest, APlayerMakesAProfileSetsOptionsWinsTheFirstLevelAndFindsItAllAgain) {
  WriteIntro(100);
  WriteMovie("BRFLVL1", 25, 40, 20);
  WriteMovie("introlvl1", 30);
  WriteMovie("subtitlvl1", 30);
  const pid_t second = SpawnSecondStart([this] {
    if (!StartMenus(800, 0)) {
      ADD_FAILURE() << "the second start failed";
      return false;
    }
    if (!SkipToMainMenu()) {
      ADD_FAILURE() << "the second start stays on page " << MenuLevel->CurrentPage;
      return false;
    }
    OpenOptionsPage();
    return !HasFatalFailure() && OptionsShowTheSettings();
  });
  ASSERT_TRUE(StartMenus(800, 0));
  WriteCampaignLevels();

  // A key ends the first splash, the second runs out, a click ends the
  // intro; without a profile the identity page follows.
  ASSERT_EQ(MenuLevel->CurrentPage, 1);
  Key(13);
  ASSERT_TRUE(PulseUntilPage(2, 5));
  ASSERT_TRUE(PulseUntilPage(3, 400));
  Pulse();
  Click(80 + 320, 120);
  ASSERT_TRUE(PulseUntilPage(11, 5));

  // A name typed into the focused name box, Enter, the confirm button.
  YGMenuIDEdit* field = MenuLevel->Identity.PlayerField;
  ClickApart(field->Left + field->ActualWidth / 2, field->Top + field->ActualHeight / 2);
  ASSERT_TRUE(field->Focused);
  constexpr int32_t kEndKey = 35;
  Key(kEndKey);
  for (int32_t erase = 0; erase < 8; ++erase) {
    Send({platform::MessageKind::Character, 8, 0, 0, 0});
  }
  ASSERT_STREQ(field->Text.data(), "");
  for (char character : std::string("yob")) {
    Send({platform::MessageKind::Character, static_cast<uint8_t>(character), 0, 0, 0});
  }
  ASSERT_STREQ(field->Text.data(), "YOB");
  Key(13);
  ASSERT_STREQ(MenuLevel->ProfileList->GetCurrent()->PlayerName, "YOB") << field->Focused;
  ASSERT_TRUE(Press(328 + kLeft + kFaceWidth / 2, 365 + kTop + kFaceHeight / 2,
                    [] { return MenuLevel->CurrentPage == 5; }));

  // Options: the master volume's knob dragged to its left end, the shadows
  // switch, connection switch 1.
  OpenOptionsPage();
  ASSERT_EQ(MenuLevel->Sliders[0]->KnobOffset, 173);
  const int32_t grab = kSliderLeft + 173 + 3;
  MouseTo(grab, kMasterTop);
  Send({platform::MessageKind::LeftButtonDown, 0, grab, kMasterTop, platform::kButtonLeft});
  Send({platform::MessageKind::MouseMove, 0, kSliderLeft + 2, kMasterTop, platform::kButtonLeft});
  Send({platform::MessageKind::LeftButtonUp, 0, kSliderLeft + 2, kMasterTop, 0});
  EXPECT_EQ(platform::Audio::GetFader(platform::FaderKind::Master).value, 5u);
  ClickApart(kSwitchLeft, kSwitchTop);
  ClickApart(kSwitchLeft, kSwitchTop + 7 * kSwitchSpacing);

  // The season: level 1, start, start again, a click on the intro.
  int32_t x = 0;
  int32_t y = 0;
  MenuBarButton(45, 127, x, y);
  ASSERT_TRUE(Press(x, y, [] { return MenuLevel->CurrentPage == 12; }));
  ClickApart(253 + 178 + kLeft + kSpotSize / 2, 41 + 80 + kTop + kSpotSize / 2);
  ASSERT_EQ(MenuLevel->GameMode, 0);
  const int32_t startX = 328 + kLeft + kFaceWidth / 2;
  const int32_t startY = 364 + kTop + kFaceHeight / 2;
  ASSERT_TRUE(Press(startX, startY, [] { return MenuLevel->MovieSprites[0]->Kind == YGMovieSprite::KindBriefing; }));
  ASSERT_TRUE(
      Press(startX, startY, [] { return MenuLevel->MovieSprites[0]->Kind == YGMovieSprite::KindLevelIntro; }));
  ClickApart(kLeft + 320, kTop + 40 + 5);
  ASSERT_TRUE(PulseUntilRunning(100));

  // Escape: the in-game menu; its resume button: the level again.
  Frames(2);
  Key(27);
  ASSERT_TRUE(PulseUntil([] { return MenuLevel->CurrentPage == 8 && Engine->Level == MenuLevel; }, 20));
  MenuBarButton(45, 64, x, y);
  ASSERT_TRUE(Press(x, y, [] { return Engine->Level == GameLevel; }));
  Frames(2);

  // The win typed into the cheat box: the player's own statistics page.
  platform::testing::CaptureAudio(true);
  ASSERT_TRUE(EndLevel(true));
  const uint32_t shownAt = MenuLevel->FrameCounter;
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  EXPECT_EQ(MenuLevel->StatisticsPageCount, 3);
  EXPECT_EQ(MenuLevel->StatisticsPageIndex, 1);
  EXPECT_TRUE(MenuLevel->Statistics.Bases[0]->Animating);
  EXPECT_FALSE(MenuLevel->Statistics.Bases[1]->Animating);
  EXPECT_TRUE(MenuLevel->Statistics.Flags[1]->Animating);
  EXPECT_FALSE(MenuLevel->Statistics.Flags[2]->Animating);
  EXPECT_EQ(PresentedAt(kBaseX, kBaseY), ConvertRGB(BaseColour(0)));
  for (int32_t row = 0; row < 14; ++row) {
    EXPECT_EQ(MenuLevel->StatisticsTexts[row], std::to_string(GetPlayerParam(1, kPlayerRows[row]))) << row;
  }
  // The jingle on the third frame, then its loop at -3.
  SoundHandle jingle = MenuLevel->ResultSounds[0];
  SoundHandle loop = MenuLevel->ResultSounds[1];
  ASSERT_NE(jingle, nullptr);
  ASSERT_NE(loop, nullptr);
  ASSERT_TRUE(PulseUntil([&] { return PlayingSound(jingle); }, 10));
  EXPECT_EQ(MenuLevel->FrameCounter - shownAt, 3u);
  EXPECT_TRUE(PlayingSound(loop));
  EXPECT_EQ(GetSoundVolume(loop), -3);
  const std::vector<int16_t> silent = platform::testing::TakeCapturedAudio();
  Pulse();
  bool heard = false;
  for (int16_t sample : platform::testing::TakeCapturedAudio()) {
    heard = heard || sample != 0;
  }
  platform::testing::CaptureAudio(false);
  EXPECT_TRUE(heard);
  ASSERT_TRUE(PulseUntil([&] { return !PlayingSound(jingle); }, 200));
  EXPECT_TRUE(PlayingSound(loop));

  // Continue: the season page with the next level open and selected.
  ASSERT_TRUE(Press(kContinueX, kContinueY, [] { return MenuLevel->CurrentPage == 12; }));
  EXPECT_EQ(MenuLevel->GameMode, 1);
  EXPECT_EQ(MenuLevel->SeasonMaximum, 1);
  EXPECT_EQ(MenuLevel->Statistics.Screen, nullptr);
  EXPECT_EQ(MenuLevel->ResultSounds[0], nullptr);
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_TRUE(MenuLevel->MenuSound->Animating);
  // Beside it the main menu's bar: the game it was playing is gone.
  EXPECT_TRUE(MenuLevel->MenuBar[BarExit]->Animating);
  EXPECT_FALSE(MenuLevel->MenuBar[BarResume]->Animating);
  Pulse();
  EXPECT_TRUE(MenuLevel->SeasonSpots[1]->Animating);
  EXPECT_EQ(PresentedAt(253 + 141 + kLeft + 5, 41 + 115 + kTop + 8), ConvertRGB(SpotColour()));
  EXPECT_EQ(MenuLevel->SeasonMarker->Left, 253 + 141 + kLeft);

  {
    const auto written = ReadProfilesFile();
    const YGProfileData* profile = written->GetCurrent();
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->PlayerName, "YOB");
    EXPECT_EQ(profile->MaximumSeason, 1);
    EXPECT_EQ(profile->MasterVol, 5);
    EXPECT_TRUE(profile->Shadows);
    EXPECT_EQ(profile->Connection, 1);
  }

  // The program started again in this folder shows them on its options
  // page.
  std::ofstream(FlagFile()) << "1\n";
  EXPECT_EQ(testing_support::ReapWithin(second, 120s), 0);
}

}  // namespace
}  // namespace menu_testing
