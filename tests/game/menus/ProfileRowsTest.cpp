#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "base/LumoList.h"
#include "base/LumoMemoryStream.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuClickPage.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGMenuTables.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "game/menus/YGProfileListPage.h"
#include "game/menus/YGScrollBar.h"
#include "game/menus/YGScrolltje.h"
#include "game/menus/YGScrolltjePage.h"
#include "platform/Testing.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace menu_testing {
namespace {

// The profile list at 800 x 600: the list's view at (356, 145), its rows
// 11 pixels apart from 2 pixels inside it. The row font's glyphs are black
// blocks, the season pictures black with a magenta column at their left.
class ProfileRowsTest : public MenuTest {
 protected:
  static constexpr int32_t kListLeft = 276 + 80;
  static constexpr int32_t kListTop = 85 + 60;
  static constexpr int32_t kGlyphWidth = 4;
  static constexpr int32_t kGlyphHeight = 6;

  static void WriteRowMedia() {
    char name[32];
    for (uint32_t code = 37; code <= 96; ++code) {
      std::snprintf(name, sizeof name, "MFF7Z%02X", code);
      WritePicture(name, tPicture::Filled(kGlyphWidth, kGlyphHeight, Rgb(0, 0, 0)));
    }
    tPicture season = tPicture::Filled(20, 11, Rgb(0, 0, 0));
    for (int32_t y = 0; y < 11; ++y) {
      season.Pixels[static_cast<size_t>(y) * 20] = Rgb(255, 0, 255);
    }
    for (int32_t level = 1; level <= 11; ++level) {
      std::snprintf(name, sizeof name, "MNMIDLVL%d", static_cast<int>(level));
      WritePicture(name, season);
    }
    tPicture arrow = tPicture::Filled(10, 7, Rgb(255, 255, 255));
    WritePicture("mnmbtscrupC", arrow);
    WritePicture("mnmbtscrdoC", arrow);
  }

  // The menus on the main menu with the profile list shown.
  bool ShowList(int32_t profiles) {
    WriteRowMedia();
    if (!StartMenus(800, profiles) || !SkipToMainMenu()) {
      return false;
    }
    Pulse();
    List().ForceAnimation();
    Pulse();
    return true;
  }

  static YGProfileList& List() { return *MenuLevel->ProfileList; }

  static YGProfileListPage* Row(int32_t index) {
    int32_t seen = 0;
    YGProfileListPage* found = nullptr;
    List().VisitItems([&](LumoNode* item) {
      auto* row = dynamic_cast<YGProfileListPage*>(item);
      if (row != nullptr && seen++ == index) {
        found = row;
        return true;
      }
      return false;
    });
    return found;
  }

  static YGProfileData* ProfileAt(int32_t index) { return static_cast<YGProfileData*>(List().Profiles->At(index)); }

  static uint32_t PresentedAt(int32_t x, int32_t y) {
    return platform::testing::PresentedPixel(platform::testing::LastPresentedFrame(), x, y);
  }
  // A pixel of the first glyph of a row's name, and of its season picture.
  static uint32_t NamePixel(int32_t row) { return PresentedAt(kListLeft + 2 + 1, kListTop + row * 11 + 2 + 2 + 1); }
  static uint32_t SeasonPixel(int32_t row) { return PresentedAt(kListLeft + 2 + 140 + 5, kListTop + row * 11 + 2 + 5); }
  static void PointAtRow(int32_t row) { MouseTo(kListLeft + 2 + 200, kListTop + row * 11 + 2 + 5); }
  static void ClickRow(int32_t row) { Click(kListLeft + 2 + 200, kListTop + row * 11 + 2 + 5); }
  static void PointAway() { MouseTo(20, 580); }

  static uint32_t Black() { return ConvertRGB(Rgb(0, 0, 0)); }
  static uint32_t Accent() { return ConvertRGB(MenuLevel->OldInk); }
};

TEST_F(ProfileRowsTest, RowsShowEveryProfileAndTheCurrentOneSelected) {
  ASSERT_TRUE(ShowList(3));
  ASSERT_NE(Row(2), nullptr);
  EXPECT_EQ(Row(3), nullptr);
  EXPECT_EQ(List().RowCount, 3);
  for (int32_t index = 0; index < 3; ++index) {
    EXPECT_EQ(Row(index)->Profile, ProfileAt(index)) << index;
    EXPECT_EQ(Row(index)->Top, index * 11 + 2) << index;
    EXPECT_EQ(Row(index)->Selected, index == 2) << index;
    ASSERT_NE(Row(index)->NamePage, nullptr) << index;
    ASSERT_NE(Row(index)->SeasonPage, nullptr) << index;
  }
  EXPECT_EQ(List().GetCurrent(), ProfileAt(2));
  EXPECT_TRUE(MenuLevel->MenuBar[BarIdentify]->Held);
  // Hidden, the rows and their pages leave the list.
  List().PreventAnimation();
  EXPECT_EQ(Row(0), nullptr);
  int32_t pages = 0;
  List().VisitItems([&pages](LumoNode*) {
    ++pages;
    return false;
  });
  EXPECT_EQ(pages, 0);
}

TEST_F(ProfileRowsTest, HotAndSelectedRowsAreDrawnInTheAccentColourAndOthersBlack) {
  ASSERT_TRUE(ShowList(2));
  ASSERT_NE(Accent(), Black());
  // Row 1 holds the current profile.
  EXPECT_EQ(NamePixel(0), Black());
  EXPECT_EQ(SeasonPixel(0), Black());
  EXPECT_EQ(NamePixel(1), Accent());
  EXPECT_EQ(SeasonPixel(1), Accent());

  PointAtRow(0);
  Pulse();
  EXPECT_TRUE(Row(0)->Hot);
  EXPECT_EQ(NamePixel(0), Accent());
  EXPECT_EQ(SeasonPixel(0), Accent());
  PointAway();
  Pulse();
  EXPECT_FALSE(Row(0)->Hot);
  EXPECT_EQ(NamePixel(0), Black());
  EXPECT_EQ(SeasonPixel(0), Black());
  // Leaving the selected row keeps it lit.
  PointAtRow(1);
  Pulse();
  PointAway();
  Pulse();
  EXPECT_EQ(NamePixel(1), Accent());
}

// The row goes back from the colour it was lit with, even when the menu's
// colours changed while it was lit.
TEST_F(ProfileRowsTest, LitRowGoesBackToBlackAfterTheColoursChange) {
  ASSERT_TRUE(ShowList(2));
  PointAtRow(0);
  Pulse();
  const uint32_t litWith = Accent();
  EXPECT_EQ(NamePixel(0), litWith);
  MenuLevel->StepColour(0, 1);
  ASSERT_NE(Accent(), litWith);
  PointAway();
  Pulse();
  EXPECT_EQ(NamePixel(0), Black());
  EXPECT_EQ(SeasonPixel(0), Black());
}

// A removed profile's row leaves with it: nothing is left to select it.
TEST_F(ProfileRowsTest, RemovingAProfileTakesItsRowAlong) {
  ASSERT_TRUE(ShowList(3));
  YGProfileData* second = ProfileAt(1);
  List().RemoveAt(0);
  Pulse();
  ASSERT_NE(Row(0), nullptr);
  EXPECT_EQ(Row(0)->Profile, second);
  EXPECT_TRUE(Row(0)->Selected);
  EXPECT_FALSE(Row(1)->Selected);
  EXPECT_EQ(Row(2), nullptr);
  ClickRow(0);  // where the removed profile's row was
  Pulse();
  EXPECT_EQ(List().GetCurrent(), second);
  ClickRow(2);
  EXPECT_EQ(List().GetCurrent(), ProfileAt(1));
}

TEST_F(ProfileRowsTest, AClickSelectsTheRowsProfileAndDrawsTheOtherRowsBlack) {
  ASSERT_TRUE(ShowList(3));
  ClickRow(0);
  PointAway();
  Pulse();
  EXPECT_EQ(List().GetCurrent(), ProfileAt(0));
  EXPECT_TRUE(Row(0)->Selected);
  EXPECT_FALSE(Row(2)->Selected);
  EXPECT_STREQ(MenuLevel->PlayerName, "PLAYER1");
  EXPECT_EQ(NamePixel(0), Accent());
  EXPECT_EQ(NamePixel(2), Black());
  // The selected row does not select again.
  MenuLevel->ProfileChanged = false;
  ClickRow(0);
  EXPECT_FALSE(MenuLevel->ProfileChanged);
}

TEST_F(ProfileRowsTest, SelectingARowSwapsTheTypedInServersOfTwoProfiles) {
  ASSERT_TRUE(ShowList(2));
  MenuLevel->SetTypedAddresses({10, 0, 0, 1});
  ClickRow(0);
  EXPECT_EQ(ProfileAt(1)->Addresses, (std::vector<uint8_t>{10, 0, 0, 1}));
  EXPECT_TRUE(MenuLevel->ServerList.empty());
  MenuLevel->SetTypedAddresses({172, 16, 0, 2, 172, 16, 0, 3});
  ClickRow(1);
  EXPECT_EQ(ProfileAt(0)->AddressCount, 2);
  ASSERT_EQ(MenuLevel->ServerList.size(), 1u);
  const YGServerRecord& record = *MenuLevel->ServerList[0];
  EXPECT_STREQ(record.Address, "10.0.0.1");
  EXPECT_STREQ(record.Search.address, "10.0.0.1");
  EXPECT_TRUE(record.TypedIn);
  EXPECT_FALSE(record.Seen);
  ClickRow(0);
  EXPECT_EQ(MenuLevel->GetTypedAddresses(), (std::vector<uint8_t>{172, 16, 0, 2, 172, 16, 0, 3}));
}

// Only typed-in records are remembered, in the list's order; a found
// server is not.
TEST_F(ProfileRowsTest, OnlyTypedInServersAreRemembered) {
  ASSERT_TRUE(StartMenus());
  MenuLevel->SetTypedAddresses({1, 2, 3, 4, 255, 0, 0, 7, 9});  // a last partial address is no address
  auto found = std::make_unique<YGServerRecord>();
  std::snprintf(found->Address, sizeof found->Address, "%s", "5.6.7.8");
  MenuLevel->ServerList.insert(MenuLevel->ServerList.begin() + 1, std::move(found));
  EXPECT_EQ(MenuLevel->GetTypedAddresses(), (std::vector<uint8_t>{1, 2, 3, 4, 255, 0, 0, 7}));
}

TEST_F(ProfileRowsTest, MainMenuWithoutAProfileRecordsTheIdentityPage) {
  WriteRowMedia();
  ASSERT_TRUE(StartMenus(800, 0));
  EXPECT_EQ(List().Profiles->Count, 0);
  Key(13);
  ASSERT_TRUE(PulseUntilPage(2, 5));
  Key(27);
  ASSERT_TRUE(PulseUntilPage(11, 5));
  List().CreateProfile();
  MenuLevel->ShowPage(5);
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
}

TEST_F(ProfileRowsTest, PopulationMirrorsTheCurrentProfile) {
  // The second profile is current; its values reach the sliders and switches.
  std::unique_ptr<YGProfileList, tObjectDestroyer> written(new YGProfileList);
  written->CreateProfile();
  YGProfileData* profile = written->CreateProfile();
  profile->MaximumSeason = 4;
  profile->MasterVol = 11;
  profile->MusicVol = 22;
  profile->EffectsVol = 33;
  profile->GameSpeed = 44;
  profile->ScrollSpeed = 55;
  profile->Shadows = true;
  profile->Gore = false;
  profile->Connection = 1;
  LumoMemoryStream stream;
  ASSERT_TRUE(stream.OpenNew(1024, 1, 0));
  ASSERT_NE(stream.SetGrowth(1024), 0u);
  ASSERT_TRUE(written->SaveToStream(&stream));
  std::ofstream("Profiles", std::ios::binary)
      .write(reinterpret_cast<const char*>(stream.buffer), static_cast<std::streamsize>(stream.position));
  written.reset();
  ASSERT_TRUE(StartMenus(800, 0));
  EXPECT_EQ(MenuLevel->SeasonMaximum, 4);
  EXPECT_EQ(MenuLevel->GameMode, 4);
  EXPECT_EQ(std::vector<int32_t>(std::begin(MenuLevel->SliderValues), std::end(MenuLevel->SliderValues)),
            (std::vector<int32_t>{11, 22, 33, 44, 55}));
  EXPECT_EQ(std::vector<bool>(std::begin(MenuLevel->OptionSwitches), std::end(MenuLevel->OptionSwitches)),
            (std::vector<bool>{true, false, false, true, false, true, false, true, false}));
}

TEST_F(ProfileRowsTest, WithoutAProfileTheSeasonIsZeroAndTheFirstConnectionIsOn) {
  ASSERT_TRUE(StartMenus(800, 0));
  EXPECT_EQ(MenuLevel->SeasonMaximum, 0);
  EXPECT_EQ(std::vector<bool>(std::begin(MenuLevel->OptionSwitches), std::end(MenuLevel->OptionSwitches)),
            (std::vector<bool>{false, false, true, true, false, true, true, false, false}));
}

TEST_F(ProfileRowsTest, SteppingAColourStoresBothIntoTheCurrentProfile) {
  ASSERT_TRUE(StartMenus());
  YGProfileData* profile = List().GetCurrent();
  ASSERT_NE(profile, nullptr);
  MenuLevel->SetColours(3, 4);
  MenuLevel->StepColour(0, 1);
  EXPECT_EQ(profile->MainColor, 5);
  EXPECT_EQ(profile->MenuColor, 4);
  MenuLevel->StepColour(2, -1);
  EXPECT_EQ(profile->MainColor, 5);
  EXPECT_EQ(profile->MenuColor, 3);
}

// A held arrow acts on the frame after the press, then every fourth frame,
// only while the pointer is on it with the left button down.
TEST_F(ProfileRowsTest, HeldArrowScrollsTheListThroughInjectedInput) {
  ASSERT_TRUE(ShowList(12));  // 12 rows of 11 less 5: 127 pixels in a view of 86
  YGScrollBar& bar = *MenuLevel->ProfileScrollBar;
  ASSERT_TRUE(bar.Enabled);
  ASSERT_NE(bar.DownArrow, nullptr);
  YGMenuScrollButton& arrow = *bar.DownArrow;
  EXPECT_TRUE(arrow.Animating);
  EXPECT_TRUE(bar.Thumb->Animating);
  List().SetOffsetXY(0, 0);
  const int32_t x = arrow.Left + 5;
  const int32_t y = arrow.Top + 3;
  MouseTo(x, y);
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  std::vector<int32_t> offsets;
  for (int32_t frame = 0; frame < 9; ++frame) {
    Pulse();
    offsets.push_back(List().OffsetY);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{3, 3, 3, 3, 6, 6, 6, 6, 9}));
  // Released, the arrow stops.
  Send({platform::MessageKind::LeftButtonUp, 0, x, y, 0});
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_EQ(List().OffsetY, 9);
  // Held outside the arrow, it does nothing either.
  Send({platform::MessageKind::LeftButtonDown, 0, x, y, platform::kButtonLeft});
  Pulse();
  EXPECT_EQ(List().OffsetY, 12);
  MouseTo(x, y + 40);
  for (int32_t frame = 0; frame < 8; ++frame) {
    Pulse();
  }
  EXPECT_EQ(List().OffsetY, 12);
  Send({platform::MessageKind::LeftButtonUp, 0, x, y + 40, 0});
}

TEST_F(ProfileRowsTest, TrackAndThumbAreDrawnBesideTheList) {
  ASSERT_TRUE(ShowList(12));
  YGScrollBar& bar = *MenuLevel->ProfileScrollBar;
  PointAway();
  Pulse();
  // The track is red 255, blue 250; the thumb black, at the track's top.
  EXPECT_EQ(PresentedAt(bar.Track->Left + 4, bar.Track->Top + 40), ConvertRGB(Rgb(255, 0, 250)));
  EXPECT_EQ(PresentedAt(bar.Thumb->Left + 4, bar.Thumb->Top + 4), Black());
  EXPECT_EQ(bar.Thumb->Top, kListTop + 9);
  // A click on the track below the thumb pages down by half the view (43
  // pixels), as far as the list reaches (41).
  Click(bar.Track->Left + 4, bar.Track->Top + 50);
  EXPECT_EQ(List().OffsetY, 41);
  EXPECT_EQ(bar.Thumb->Top, bar.Top + 86 - 28);
}

TEST_F(ProfileRowsTest, CreditsScrollerIsBuiltHiddenAndItsTextStartsAgainAfterTwoHundredFrames) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  YGScrolltje& scroller = *MenuLevel->CreditsScroller;
  EXPECT_TRUE(scroller.AnimationPrevented);
  ASSERT_NE(scroller.TextPage, nullptr);
  EXPECT_FALSE(scroller.TextPage->Animating);
  scroller.ForceAnimation();
  YGScrolltjePage& text = *scroller.TextPage;
  ASSERT_TRUE(text.Animating);
  const int32_t start = text.Top;
  int32_t frames = 0;
  while (text.Top != -1000 && frames < 400) {
    Pulse();
    ++frames;
  }
  EXPECT_EQ(frames, (start + 1000) / 5);
  Pulse();
  EXPECT_EQ(text.Top, 0);
  EXPECT_EQ(text.Left, 0);
}

// Removing the only profile leaves none current; the program's exit then
// writes the empty list with the index -1, and the run ends cleanly (the
// sanitizers would fail the child).
TEST_F(ProfileRowsTest, ExitAfterRemovingTheOnlyProfileSavesIndexMinusOne) {
  const int code = testing_support::RunInChild([this] {
    if (!StartMenus(800, 1) || !SkipToMainMenu()) {
      std::_Exit(2);
    }
    List().RemoveAt(0);
    if (List().GetCurrent() != nullptr) {
      std::_Exit(3);
    }
    MenuLevel->QuitGame();
    for (int32_t pulse = 0; pulse < 50; ++pulse) {
      Pulse();
    }
    std::_Exit(4);
  });
  EXPECT_EQ(code, 0);
  std::ifstream file(testing_support::TestFolder() / "Profiles", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\xff'));
  EXPECT_EQ(bytes.find("PLAYER1"), std::string::npos);
}

}  // namespace
}  // namespace menu_testing
