#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoEngine.h"
#include "framework/LumoPage.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSlider.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGOptionsCB.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "platform/Testing.h"
#include "runtime/CdAudio.h"
#include "runtime/Input.h"
#include "support/MediaWriters.h"

namespace menu_testing {
namespace {

namespace media = testing_support;

// The options page at 800 x 600: every menu position moves by (80, 60).
constexpr int32_t kOptionsPageLeft = 80;
constexpr int32_t kOptionsPageTop = 60;
constexpr int32_t kOptionsPageSliderLeft = 386 + kOptionsPageLeft;
constexpr int32_t kSliderTops[5] = {91 + kOptionsPageTop, 111 + kOptionsPageTop, 131 + kOptionsPageTop, 197 + kOptionsPageTop, 228 + kOptionsPageTop};
constexpr int32_t kOptionsPageSwitchLeft = kOptionSwitchLeft + kOptionsPageLeft;
constexpr int32_t kOptionsPageSwitchTop = kOptionSwitchTop + kOptionsPageTop;
constexpr int32_t kOptionsPageSwitchSpacing = kOptionSwitchSpacing;
constexpr int32_t kKnobTravel = 190 - 17;  // the highest knob offset

uint32_t PresentedAt(int32_t x, int32_t y) {
  return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
}

// The menus with a mixer whose faders run 0..100 (the volume is the fader
// less 100), the switch mark and the slider knob of their own colours.
class OptionsPageTest : public MenuTest {
 protected:
  static sRGB MarkColour() { return Rgb(250, 10, 10); }
  static sRGB KnobColour() { return Rgb(10, 250, 10); }

  void SetUp() override {
    MenuTest::SetUp();
    platform::testing::SetAudioFader(platform::FaderKind::Master, {true, 0, 100, 1, 40});
    platform::testing::SetAudioFader(platform::FaderKind::CdAudio, {true, 0, 100, 1, 70});
    WritePicture("mnx", tPicture::Filled(4, 4, MarkColour()));
    WritePicture("mnslide", tPicture::Filled(9, 9, KnobColour()));
  }

  // The one profile, with these settings.
  static void WriteProfile(int32_t masterVolume, int32_t musicVolume, bool shadows, int32_t connection) {
    std::unique_ptr<YGProfileList, tObjectDestroyer> list(new YGProfileList);
    YGProfileData* profile = list->CreateProfile();
    list->RenameCurrent("PLAYER1", "");
    profile->MasterVol = masterVolume;
    profile->MusicVol = musicVolume;
    profile->Shadows = shadows;
    profile->Connection = connection;
    LumoMemoryStream stream;
    ASSERT_TRUE(stream.OpenNew(1024, 1, 0));
    ASSERT_NE(stream.SetGrowth(1024), 0u);
    ASSERT_TRUE(list->SaveToStream(&stream));
    media::WriteBytes("Profiles", media::Bytes(stream.buffer, stream.buffer + stream.position));
  }

  // The main menu's options button, clicked as the player does.
  void OpenOptions() {
    ASSERT_TRUE(SkipToMainMenu());
    Pulse();
    Click(46 + kOptionsPageLeft + kFaceWidth / 2, 316 + kOptionsPageTop + kFaceHeight - 2);
    ASSERT_TRUE(PulseUntilPage(25, 20));
    Pulse();
  }

  // A click apart from any earlier one (two close clicks are a double
  // click).
  void ClickApart(int32_t x, int32_t y) {
    platform::testing::StepClock(DoubleClickMilliseconds + 100);
    Click(x, y);
  }
  void ClickSwitch(int32_t index) { ClickApart(kOptionsPageSwitchLeft + 3, kOptionsPageSwitchTop + index * kOptionsPageSwitchSpacing + 3); }

  static YGProfileData& Current() { return *MenuLevel->ProfileList->GetCurrent(); }
  static YGMenuSlider& Slider(int32_t index) { return *MenuLevel->Sliders[index]; }
  static int32_t KnobScreenLeft(int32_t index) { return kOptionsPageSliderLeft + Slider(index).KnobOffset; }
};

TEST_F(OptionsPageTest, PopulationSetsTheFadersFromTheProfile) {
  WriteProfile(30, 60, true, 2);
  ASSERT_TRUE(StartMenus(800, 0));
  EXPECT_EQ(GetMasterVolume(), -70);
  EXPECT_EQ(GetCDAudioVolume(), -40);
  EXPECT_EQ(MenuLevel->SliderValues[0], 30);
  EXPECT_EQ(MenuLevel->SliderValues[1], 60);
  const bool expected[9] = {true, false, true, true, false, true, false, false, true};
  for (int32_t index = 0; index < 9; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(MenuLevel->OptionSwitches[index], expected[index]);
    EXPECT_EQ(MenuLevel->Switches[index]->Ticked, expected[index]);
  }
}

TEST_F(OptionsPageTest, PageShowsTheFadersAndTheProfileAndStoresTheFadersInTheSlidersUnit) {
  WriteProfile(100, 100, false, 0);
  ASSERT_TRUE(StartMenus(800, 0));
  Current().EffectsVol = 50;
  Current().GameSpeed = 20;
  Current().ScrollSpeed = 0;
  // The faders moved since the start, as another program may move them.
  SetMasterVolume(-60);
  SetCDAudioVolume(-30);
  OpenOptions();
  EXPECT_TRUE(MenuLevel->MenuBar[BarOptions]->Held);
  EXPECT_TRUE(MenuLevel->Headers[HeaderOptions]->Animating);
  EXPECT_EQ(Current().MasterVol, 40);
  EXPECT_EQ(Current().MusicVol, 70);
  const int32_t shown[5] = {40, 70, 50, 20, 0};
  for (int32_t index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(Slider(index).Animating);
    EXPECT_EQ(Slider(index).KnobOffset, std::max(9, kKnobTravel * shown[index] / 100));
    EXPECT_EQ(PresentedAt(KnobScreenLeft(index) + 4, kSliderTops[index] + 4), ConvertRGB(KnobColour()));
  }
  // Only the shadows switch of the profile and the first connection are
  // on, beside the fixed ones.
  for (int32_t index = 0; index < 9; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(MenuLevel->Switches[index]->Animating);
    const bool ticked = index == 2 || index == 3 || index == 5 || index == 6;
    EXPECT_EQ(MenuLevel->Switches[index]->Ticked, ticked);
    EXPECT_EQ(PresentedAt(kOptionsPageSwitchLeft + 2, kOptionsPageSwitchTop + index * kOptionsPageSwitchSpacing + 2) == ConvertRGB(MarkColour()),
              ticked);
  }
  // Another page hides them.
  MenuLevel->ShowPage(5);
  EXPECT_FALSE(Slider(0).Animating);
  EXPECT_FALSE(Slider(0).Knob->Animating);
  EXPECT_FALSE(MenuLevel->Switches[2]->Mark->Animating);
}

TEST_F(OptionsPageTest, EachSwitchClickedOnAndOff) {
  WriteProfile(100, 100, false, 0);
  ASSERT_TRUE(StartMenus(800, 0));
  OpenOptions();
  struct Case {
    int32_t index;
    bool afterFirst;   // the switch after the first click
    bool afterSecond;  // and after the second
    int32_t connection;  // the profile's connection after both
    bool shadows;
    bool gore;
  };
  // Starting from the page's states: 0 off, 1 off, 2 on, 3 on, 4 off,
  // 5 on, 6 on (connection 0), 7 off, 8 off. Each row starts where the
  // one above it left the switches.
  const Case cases[] = {
      {0, true, false, 0, false, true},  // shadows follow the switch
      {1, false, false, 0, false, true},  // fixed off
      {2, false, true, 0, false, true},  // gore follows the switch
      {3, true, true, 0, false, true},   // fixed on
      {4, false, false, 0, false, true},
      {5, true, true, 0, false, true},
      {6, true, true, 0, false, true},   // the chosen connection stays chosen
      {8, true, true, 2, false, true},   // chosen; a click on it keeps it on
      {7, true, true, 1, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.index);
    ClickSwitch(test.index);
    EXPECT_EQ(MenuLevel->Switches[test.index]->Ticked, test.afterFirst);
    if (test.index == 0) {
      EXPECT_TRUE(Current().Shadows);
    }
    if (test.index == 2) {
      EXPECT_FALSE(Current().Gore);
    }
    ClickSwitch(test.index);
    EXPECT_EQ(MenuLevel->Switches[test.index]->Ticked, test.afterSecond);
    EXPECT_EQ(Current().Connection, test.connection);
    EXPECT_EQ(Current().Shadows, test.shadows);
    EXPECT_EQ(Current().Gore, test.gore);
    // One connection switch is on, the profile's.
    for (int32_t connection = 0; connection < 3; ++connection) {
      EXPECT_EQ(MenuLevel->Switches[6 + connection]->Ticked, connection == test.connection);
    }
    EXPECT_EQ(MenuLevel->OptionSwitches[test.index], test.afterSecond);
  }
  Pulse();
  EXPECT_EQ(PresentedAt(kOptionsPageSwitchLeft + 2, kOptionsPageSwitchTop + 7 * kOptionsPageSwitchSpacing + 2), ConvertRGB(MarkColour()));
  EXPECT_NE(PresentedAt(kOptionsPageSwitchLeft + 2, kOptionsPageSwitchTop + 8 * kOptionsPageSwitchSpacing + 2), ConvertRGB(MarkColour()));
  EXPECT_EQ(MenuLevel->GetConnectionLatency(), 6u);
}

TEST_F(OptionsPageTest, SlidersStepDragAndStopAtTheirEnds) {
  WriteProfile(100, 100, false, 0);
  ASSERT_TRUE(StartMenus(800, 0));
  Current().EffectsVol = 50;
  OpenOptions();
  // Placing the knob from a value reports nothing.
  Slider(2).SetPercent(20);
  EXPECT_EQ(Slider(2).KnobOffset, 34);
  EXPECT_EQ(Current().EffectsVol, 50);
  Slider(2).SetPercent(50);

  // A press right of the knob moves it 20 pixels and reports.
  const int32_t top = kSliderTops[2] + 4;
  ClickApart(KnobScreenLeft(2) + 30, top);
  EXPECT_EQ(Slider(2).KnobOffset, 86 + 20);
  EXPECT_EQ(Current().EffectsVol, 106 * 100 / kKnobTravel);
  // Left of it, 20 back.
  ClickApart(KnobScreenLeft(2) - 5, top);
  EXPECT_EQ(Slider(2).KnobOffset, 86);
  EXPECT_EQ(Current().EffectsVol, 86 * 100 / kKnobTravel);

  // A drag: pressed on the knob's third pixel, moved with the button held.
  platform::testing::StepClock(DoubleClickMilliseconds + 100);
  int32_t x = KnobScreenLeft(2) + 2;
  MouseTo(x, top);
  Send({platform::MessageKind::LeftButtonDown, 0, x, top, platform::kButtonLeft});
  EXPECT_TRUE(Slider(2).Dragging);
  for (int32_t move : {7, 33}) {
    x += move;
    Send({platform::MessageKind::MouseMove, 0, x, top, platform::kButtonLeft});
    EXPECT_EQ(Slider(2).KnobOffset, x - 2 - kOptionsPageSliderLeft);
    EXPECT_EQ(Current().EffectsVol, (x - 2 - kOptionsPageSliderLeft) * 100 / kKnobTravel);
  }
  // Past the right end: 100.
  Send({platform::MessageKind::MouseMove, 0, kOptionsPageSliderLeft + 188, top, platform::kButtonLeft});
  EXPECT_EQ(Slider(2).KnobOffset, kKnobTravel);
  EXPECT_EQ(Current().EffectsVol, 100);
  // To the left end: the knob stops 9 pixels in, which reports 5, not 0.
  Send({platform::MessageKind::MouseMove, 0, kOptionsPageSliderLeft + 1, top, platform::kButtonLeft});
  EXPECT_EQ(Slider(2).KnobOffset, 9);
  EXPECT_EQ(Current().EffectsVol, 5);
  Send({platform::MessageKind::LeftButtonUp, 0, kOptionsPageSliderLeft + 1, top, 0});
  // With the button up the knob no longer follows.
  Send({platform::MessageKind::MouseMove, 0, kOptionsPageSliderLeft + 100, top, 0});
  EXPECT_FALSE(Slider(2).Dragging);
  EXPECT_EQ(Slider(2).KnobOffset, 9);
  Pulse();
  EXPECT_EQ(PresentedAt(kOptionsPageSliderLeft + 9 + 4, top), ConvertRGB(KnobColour()));

  // The master and music sliders move their faders (value - 100).
  ClickApart(KnobScreenLeft(0) - 5, kSliderTops[0] + 4);
  EXPECT_EQ(Current().MasterVol, (kKnobTravel - 20) * 100 / kKnobTravel);
  EXPECT_EQ(GetMasterVolume(), Current().MasterVol - 100);
  ClickApart(KnobScreenLeft(1) - 5, kSliderTops[1] + 4);
  EXPECT_EQ(GetCDAudioVolume(), Current().MusicVol - 100);
}

TEST_F(OptionsPageTest, ADirectSetOfASwitchOrASliderReportsNothing) {
  WriteProfile(40, 70, false, 0);
  ASSERT_TRUE(StartMenus(800, 0));
  OpenOptions();
  // All a report would change: the page's states, the profile and the
  // faders.
  const auto settings = [] {
    std::vector<int32_t> all(MenuLevel->OptionSwitches, MenuLevel->OptionSwitches + YGMenuLevel::kSwitchCount);
    all.insert(all.end(), MenuLevel->SliderValues, MenuLevel->SliderValues + YGMenuLevel::kSliderCount);
    const YGProfileData& profile = Current();
    all.insert(all.end(), {profile.MasterVol, profile.MusicVol, profile.EffectsVol, profile.GameSpeed,
                           profile.ScrollSpeed, profile.Shadows, profile.Gore, profile.Connection,
                           GetMasterVolume(), GetCDAudioVolume()});
    return all;
  };
  const std::vector<int32_t> before = settings();
  for (int32_t index = 0; index < YGMenuLevel::kSwitchCount; ++index) {
    SCOPED_TRACE(index);
    YGOptionsCB& box = *MenuLevel->Switches[index];
    const bool ticked = box.Ticked;
    box.SetTicked(!ticked);
    EXPECT_EQ(box.Ticked, !ticked);
    EXPECT_EQ(box.Mark->Animating, !ticked);
    EXPECT_EQ(settings(), before);
    box.SetTicked(ticked);
  }
  for (int32_t index = 0; index < YGMenuLevel::kSliderCount; ++index) {
    SCOPED_TRACE(index);
    Slider(index).SetPercent(20);
    EXPECT_EQ(Slider(index).KnobOffset, 34);
    EXPECT_EQ(settings(), before);
  }
}

}  // namespace
}  // namespace menu_testing
