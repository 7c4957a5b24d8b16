#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GraphicPixels.h"
#include "StatisticsFixture.h"
#include "support/PresentedInk.h"
#include "framework/LumoCommandList.h"
#include "framework/LumoEngine.h"
#include "framework/LumoMovieNode.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/interface/YGMovieSprite.h"
#include "game/interface/YGPubMarkers.h"
#include "game/menus/YGFlag.h"
#include "game/menus/YGMenuBackground.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGStatsScrollButton.h"
#include "logic/core/LogicQueries.h"
#include "platform/Message.h"
#include "platform/Testing.h"
#include "runtime/Sounds.h"

namespace menu_testing {
namespace {

constexpr int32_t kStatisticsPageBaseX = 200 + StatisticsTest::kLeft;
constexpr int32_t kStatisticsPageBaseY = 300 + StatisticsTest::kTop;

// The frame of the pending crowd cue in the menus' list, 0 for none.
uint32_t StatisticsPagePendingCueFrame() {
  for (LumoNode* node = MenuLevel->CommandList->first; node != nullptr; node = node->next) {
    if (auto* cue = dynamic_cast<YGMenuAmbient*>(node)) {
      return cue->Frame;
    }
  }
  return 0;
}

class StatisticsPageTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    ASSERT_TRUE(StartWithLevels());
    ASSERT_TRUE(SkipToMainMenu());
  }

  static YGProfileData& Current() { return *MenuLevel->ProfileList->GetCurrent(); }
  // The season maximum of the profile and the menus.
  static void SetSeasonMaximum(int32_t maximum) {
    Current().MaximumSeason = maximum;
    MenuLevel->SeasonMaximum = maximum;
  }
  // The logic's report of an objective, as its speech event brings it.
  static void Report(int32_t objective, int32_t value) { Game->EventListener->EventSpeech(0, objective, 21, value); }
  // Escape in the running game: the in-game menu.
  bool OpenInGameMenu() {
    Key(27);
    return PulseUntil([] { return MenuLevel->CurrentPage == 8 && Engine->Level == MenuLevel; }, 20);
  }
  static bool Shown(const LumoPage* page) { return page != nullptr && page->Animating; }
};

TEST_F(StatisticsPageTest, TheInGameMainButtonEndsTheGameAndTheMenusSoundAgain) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  ASSERT_TRUE(OpenInGameMenu());
  ASSERT_TRUE(Game->SinglePlayer);
  int32_t x = 0;
  int32_t y = 0;
  MenuBarButton(46, 380, x, y);
  ASSERT_TRUE(Press(x, y, [] { return MenuLevel->CurrentPage == 5 && Engine->Level == MenuLevel; }));
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(Game->SinglePlayer);
  EXPECT_EQ(Game->LocalPlayer, 0);
  Pulse();
  EXPECT_TRUE(MenuLevel->MenuSound->Animating);
  EXPECT_TRUE(MenuAmbienceOn);
  EXPECT_GT(StatisticsPagePendingCueFrame(), MenuLevel->FrameCounter);
  EXPECT_TRUE(MenuLevel->MenuBar[BarIdentify]->Animating);
  EXPECT_FALSE(MenuLevel->MenuBar[BarResume]->Animating);
}

// Around the result's picture, which keeps the layout's size, the page
// shows the menus' backdrop to the window's edges, as every menu page does.
TEST_F(StatisticsPageTest, TheResultStandsOnTheMenusBackdropToTheWindowsEdges) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  ASSERT_TRUE(EndLevel(true));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  const auto frame = platform::testing::LastPresentedFrame();
  const uint32_t backdrop = ConvertRGB(Rgb(0, 0, 120));
  const int32_t right = 2 * kLeft + 640 - 1;
  const int32_t bottom = 2 * kTop + 480 - 1;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{right, bottom}, std::pair{kLeft - 1, kTop + 240},
                             std::pair{kLeft + 320, bottom}}) {
    EXPECT_EQ(platform::testing::PresentedPixel(frame, x, y), backdrop) << x << ", " << y;
  }
  EXPECT_EQ(platform::testing::PresentedPixel(frame, kLeft + 1, kTop + 1), ConvertRGB(BaseColour(0)));
}

// Each value stands in the value font's figures (10 pixels high here), at
// the right of its 103 x 13 row with the figures' right edge 4 pixels in
// from the row's, and centred from top to bottom: a pixel above, two below.
TEST_F(StatisticsPageTest, ValuesStandInLargeFiguresAtTheRightOfTheirRows) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  ASSERT_TRUE(EndLevel(true));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  const uint32_t ink = ConvertRGB(Rgb(0, 0, 0));
  const auto frame = platform::testing::LastPresentedFrame();
  for (int32_t row = 0; row < YGMenuLevel::kStatisticsRowCount; ++row) {
    SCOPED_TRACE(row);
    const std::string& text = MenuLevel->StatisticsTexts[row];
    ASSERT_FALSE(text.empty());
    const int32_t left = 286 + kLeft;
    const int32_t top = 68 + 23 * row + kTop;
    const testing_support::tInkBox figures = testing_support::PresentedInk(frame, left, top, 103, 13, ink);
    const int32_t advance = kValueGlyphWidth + 1;  // the font's spacing before each figure
    EXPECT_EQ(figures.left + figures.width, left + 103 - 4);
    EXPECT_EQ(figures.width, static_cast<int32_t>(text.size()) * advance - 1);
    EXPECT_EQ(figures.top, top + 1);
    EXPECT_EQ(figures.height, kValueGlyphHeight);
  }
}

TEST_F(StatisticsPageTest, ALostLevelPlaysTheDefeatAndRestartKeepsTheSeason) {
  SetSeasonMaximum(3);
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  ASSERT_TRUE(EndLevel(false));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  EXPECT_TRUE(Shown(MenuLevel->Statistics.Bases[1]));
  EXPECT_FALSE(Shown(MenuLevel->Statistics.Bases[0]));
  EXPECT_EQ(PresentedAt(kStatisticsPageBaseX, kStatisticsPageBaseY), ConvertRGB(BaseColour(1)));
  // A single-player game offers the restart.
  EXPECT_TRUE(MenuLevel->Statistics.Restart->Animating);
  EXPECT_FALSE(Shown(MenuLevel->Statistics.Title));
  EXPECT_FALSE(MenuLevel->MenuSound->Animating);

  // The flags wave the emblems the pub markers hold: the player's own
  // picture and the opponent's logo ("botlogo1"), each in 24 frames; the
  // police and the seats nobody plays have none, and their flags no frames.
  YGPubMarkers* markers = PubMarkers();
  ASSERT_NE(markers, nullptr);
  ASSERT_NE(markers->Emblem(1), nullptr);
  ASSERT_NE(markers->Emblem(2), nullptr);
  for (int32_t player = 0; player < YGMenuLevel::kFlagCount; ++player) {
    SCOPED_TRACE(player);
    const YGFlag* flag = MenuLevel->Statistics.Flags[player];
    ASSERT_NE(flag->SequenceList, nullptr);
    EXPECT_EQ(flag->Source, markers->Emblem(player));
    EXPECT_EQ(flag->SequenceList->Count, player == 1 || player == 2 ? YGFlag::kFrameCount : 0);
  }
  // The opponent's first frame is its logo's cloth.
  Graphic cloth(CreateGraphic(YGFlag::kFrameWidth, YGFlag::kFrameHeight, Rgb(255, 0, 255)));
  ASSERT_TRUE(YGFlag::RenderFrame(0, cloth.get(), markers->Emblem(2)->Graphic()));
  EXPECT_EQ(Pixels(static_cast<LumoSequenceNode*>(MenuLevel->Statistics.Flags[2]->SequenceList->first)
                         ->Graphic()
                         ->Graphic()),
            Pixels(cloth.get()));

  // "mndefeat" once, then its loop for ever.
  SoundHandle jingle = MenuLevel->ResultSounds[0];
  SoundHandle loop = MenuLevel->ResultSounds[1];
  ASSERT_TRUE(PulseUntil([&] { return PlayingSound(jingle); }, 10));
  EXPECT_TRUE(PlayingSound(loop));
  ASSERT_TRUE(PulseUntil([&] { return !PlayingSound(jingle); }, 200));
  Frames(30);
  EXPECT_FALSE(PlayingSound(jingle));
  EXPECT_TRUE(PlayingSound(loop));

  // Prior and next turn between the player and the opponent only.
  struct Step {
    int32_t x;
    int32_t page;
  };
  for (const Step& step : {Step{kNextX, 2}, Step{kNextX, 1}, Step{kPriorX, 2}, Step{kPriorX, 1}, Step{kNextX, 2}}) {
    ClickApart(step.x, kArrowY);
    EXPECT_EQ(MenuLevel->StatisticsPageIndex, step.page);
    EXPECT_FALSE(Shown(MenuLevel->Statistics.Bases[2]));
    EXPECT_TRUE(MenuLevel->Statistics.Flags[step.page]->Animating);
    EXPECT_FALSE(MenuLevel->Statistics.Flags[3 - step.page]->Animating);
    EXPECT_EQ(MenuLevel->StatisticsTexts[13], std::to_string(GetPlayerParam(step.page, 13)));
  }
  // The arrow's faces: hot over an opaque pixel of the hot face, pressed
  // while the button is down there; a press beside them turns nothing.
  YGStatsScrollButton* next = MenuLevel->Statistics.Next;
  MouseTo(kNextX, kArrowY);
  EXPECT_TRUE(next->HotFace->Animating);
  Send({platform::MessageKind::LeftButtonDown, 0, kNextX, kArrowY, platform::kButtonLeft});
  EXPECT_FALSE(next->HotFace->Animating);
  EXPECT_TRUE(next->PressedFace->Animating);
  EXPECT_EQ(MenuLevel->StatisticsPageIndex, 1);
  Send({platform::MessageKind::LeftButtonUp, 0, kNextX, kArrowY, 0});
  EXPECT_TRUE(next->HotFace->Animating);
  EXPECT_FALSE(next->PressedFace->Animating);
  MouseTo(kNextX + 15, kArrowY);
  EXPECT_FALSE(next->HotFace->Animating);
  ClickApart(kNextX + 15, kArrowY);
  EXPECT_EQ(MenuLevel->StatisticsPageIndex, 1);
  EXPECT_FALSE(next->PressedFace->Animating);
  ClickApart(kNextX, kArrowY);
  EXPECT_EQ(MenuLevel->StatisticsPageIndex, 2);

  // Restart: the same level again; the season is what it was.
  ASSERT_TRUE(Press(kRestartX, kRestartY, [] { return MenuLevel->CurrentPage == 6; }));
  EXPECT_EQ(MenuLevel->Statistics.Screen, nullptr);
  EXPECT_EQ(MenuLevel->ResultSounds[1], nullptr);
  EXPECT_EQ(MenuLevel->SeasonMaximum, 3);
  EXPECT_EQ(Current().MaximumSeason, 3);
  EXPECT_EQ(MenuLevel->GameMode, 0);
  EXPECT_TRUE(Game->Restarting);
  EXPECT_TRUE(Game->SinglePlayer);
  EXPECT_TRUE(PulseUntilRunning(100));
}

TEST_F(StatisticsPageTest, TheRestartAndContinueButtonsShowTheirFacesAtRest) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  ASSERT_TRUE(EndLevel(false));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  const uint32_t face = ConvertRGB(Rgb(255, 255, 255));
  const int32_t tops[2] = {kRestartY, kContinueY};
  // At rest the faces' own picture shows, not the backdrop behind them.
  MouseTo(kStatisticsPageBaseX, kStatisticsPageBaseY);
  Pulse();
  for (const int32_t y : tops) {
    SCOPED_TRACE(y);
    EXPECT_EQ(PresentedAt(kContinueX, y), face);
  }
}

TEST_F(StatisticsPageTest, WinningBelowTheMaximumKeepsItAndRestartOpensTheNextLevel) {
  struct Case {
    int32_t maximum;
    bool restart;
    int32_t maximumAfter;
    int32_t selectedAfter;
  };
  const Case cases[] = {{4, false, 4, 1}, {0, true, 1, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.maximum);
    SetSeasonMaximum(test.maximum);
    ASSERT_TRUE(StartCampaignLevel(0));
    Frames(2);
    ASSERT_TRUE(EndLevel(true));
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    const int32_t page = test.restart ? 6 : 12;
    ASSERT_TRUE(Press(test.restart ? kRestartX : kContinueX, test.restart ? kRestartY : kContinueY,
                      [&] { return MenuLevel->CurrentPage == page; }));
    EXPECT_EQ(MenuLevel->SeasonMaximum, test.maximumAfter);
    EXPECT_EQ(Current().MaximumSeason, test.maximumAfter);
    EXPECT_EQ(ReadProfilesFile()->GetCurrent()->MaximumSeason, test.maximumAfter);
    EXPECT_EQ(MenuLevel->GameMode, test.selectedAfter);
    if (!test.restart) {
      // The main menu's bar shows faces cut from the main menu's backdrop,
      // not from the in-game one the menus came back with.
      for (int32_t index = kMainBarFirst; index < kMenuBarCount; ++index) {
        const YGMenuPButton* button = MenuLevel->MenuBar[index];
        ASSERT_TRUE(button->Animating) << index;
        EXPECT_FALSE(MenuLevel->BackgroundInGame);
        EXPECT_EQ(button->FacesMadeFrom, MenuLevel->Background->Backdrop) << index;
        EXPECT_EQ(button->FacesMadeFromBuild, MenuLevel->Background->Builds) << index;
      }
    }
    if (test.restart) {
      ASSERT_TRUE(PulseUntilRunning(100));
      MenuLevel->LeaveGame();
      Game->StartMenu(false, 0, 0, 5);
      ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    }
    MenuLevel->ShowPage(5);
  }
}

TEST_F(StatisticsPageTest, WinningTheLastLevelPlaysTheClosingChainAndEndsOnTheMainMenu) {
  WriteMovie("outtro", 2);
  WriteMovie("outtrotit", 2);
  WriteMovie("Credits", 2);
  WriteMovie("subtitcredits", 2);
  SetSeasonMaximum(10);
  ASSERT_TRUE(StartCampaignLevel(10));
  Frames(2);
  ASSERT_TRUE(EndLevel(true));
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  YGMovieSprite* movie = MenuLevel->MovieSprites[0];
  ASSERT_TRUE(Press(kContinueX, kContinueY, [&] { return movie->Kind == YGMovieSprite::KindClosing; }));
  ASSERT_NE(movie->Movie, nullptr);
  EXPECT_NE(std::string(movie->Movie->Name).find("outtro.avi"), std::string::npos);
  // The second sprite plays the titles over it.
  YGMovieSprite* titles = MenuLevel->MovieSprites[1];
  ASSERT_NE(titles->Movie, nullptr);
  EXPECT_NE(std::string(titles->Movie->Name).find("outtrotit.avi"), std::string::npos);
  // The ended game goes with the statistics; the season stays at its end.
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(MenuLevel->Statistics.Screen, nullptr);
  EXPECT_EQ(MenuLevel->SeasonMaximum, 10);
  ASSERT_TRUE(PulseUntil([&] { return movie->Kind == YGMovieSprite::KindCredits; }));
  ASSERT_NE(movie->Movie, nullptr);
  EXPECT_NE(std::string(movie->Movie->Name).find("Credits.avi"), std::string::npos);
  ASSERT_NE(titles->Movie, nullptr);
  EXPECT_NE(std::string(titles->Movie->Name).find("subtitcredits.avi"), std::string::npos);
  ASSERT_TRUE(PulseUntil([] { return MenuLevel->CurrentPage == 5; }));
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_TRUE(MenuLevel->Headers[HeaderHome]->Animating);
}

TEST_F(StatisticsPageTest, ObjectivesShowAsReportedAndPageEightAskedAgainRebuilds) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  // None reported: only the title.
  ASSERT_TRUE(OpenInGameMenu());
  EXPECT_TRUE(Shown(MenuLevel->ObjectivesTitle));
  EXPECT_EQ(MenuLevel->ObjectivesTitle->Left, 264 + kLeft);
  EXPECT_EQ(MenuLevel->ObjectivesTitle->Top, 64 + kTop);
  for (int32_t objective = 0; objective < 10; ++objective) {
    EXPECT_EQ(MenuLevel->ObjectiveLabels[objective], nullptr);
    EXPECT_EQ(MenuLevel->ObjectiveTicks[objective], nullptr);
  }
  int32_t x = 0;
  int32_t y = 0;
  MenuBarButton(45, 64, x, y);
  ASSERT_TRUE(Press(x, y, [] { return Engine->Level == GameLevel; }));

  // Two open objectives, the second reached later.
  Report(2, 0);
  Report(5, 0);
  Report(12, 1);  // no such objective: ignored
  Frames(1);
  ASSERT_TRUE(OpenInGameMenu());
  ASSERT_TRUE(Shown(MenuLevel->ObjectiveLabels[2]));
  ASSERT_TRUE(Shown(MenuLevel->ObjectiveLabels[5]));
  EXPECT_EQ(MenuLevel->ObjectiveLabels[2]->Top, 111 + kTop);
  EXPECT_EQ(MenuLevel->ObjectiveLabels[5]->Top, 141 + kTop);
  EXPECT_EQ(MenuLevel->ObjectiveTicks[5], nullptr);
  Pulse();
  EXPECT_EQ(PresentedAt(264 + kLeft + 20, 141 + kTop + 15), ConvertRGB(Rgb(0, 105, 0)));
  MenuBarButton(45, 64, x, y);
  ASSERT_TRUE(Press(x, y, [] { return Engine->Level == GameLevel; }));
  Report(5, 1);
  Frames(1);
  ASSERT_TRUE(OpenInGameMenu());
  ASSERT_TRUE(Shown(MenuLevel->ObjectiveTicks[5]));
  EXPECT_EQ(MenuLevel->ObjectiveTicks[5]->Left, 267 + kLeft);
  EXPECT_EQ(MenuLevel->ObjectiveTicks[5]->Top, 141 + kTop);
  EXPECT_EQ(MenuLevel->ObjectiveTicks[2], nullptr);
  Pulse();
  EXPECT_EQ(PresentedAt(267 + kLeft + 3, 141 + kTop + 3), ConvertRGB(Rgb(240, 240, 240)));

  // Page 8 asked again while shown: the objectives as reported now.
  MenuLevel->SetReportValue(2, 1);
  MenuLevel->ShowPage(8);
  EXPECT_TRUE(Shown(MenuLevel->ObjectiveTicks[2]));
  MenuLevel->SetReportValue(5, -1);
  MenuLevel->ShowPage(8);
  EXPECT_EQ(MenuLevel->ObjectiveLabels[5], nullptr);
  // Another page takes them away.
  MenuLevel->ShowPage(25);
  EXPECT_EQ(MenuLevel->ObjectivesTitle, nullptr);
  EXPECT_EQ(MenuLevel->ObjectiveLabels[2], nullptr);
}

// A game of two players, as the client sees its end: the game object
// switched to a client of slot 1 (player 2).
TEST_F(StatisticsPageTest, AGameWithOtherPlayersHasAPagePerSlotAndTheClientsGameEnds) {
  ASSERT_TRUE(StartCampaignLevel(0));
  Frames(2);
  Game->SinglePlayer = false;
  Game->Client = true;
  Game->LocalPlayer = 2;
  MenuLevel->SetPlayerSlotName(1, "HOST");
  MenuLevel->SetPlayerSlotName(2, "GUEST");
  Game->StartMenu(true, 0, 0, 13);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(MenuLevel->StatisticsPageCount, 3);
  // The first page is the local player's.
  EXPECT_EQ(MenuLevel->StatisticsPageIndex, 2);
  EXPECT_TRUE(MenuLevel->Statistics.Flags[2]->Animating);
  EXPECT_FALSE(MenuLevel->Statistics.Restart->Animating);
  EXPECT_TRUE(MenuLevel->Statistics.Title->Animating);
  EXPECT_TRUE(Game->GameEnded);
  EXPECT_TRUE(Game->ClientEnded);
  EXPECT_FALSE(Game->Client);

  // Every page in turn, the police's among them with its four values.
  struct Step {
    int32_t x;
    int32_t page;
    int32_t base;  // shown: 0 victory, 1 defeat, 2 police
  };
  const int32_t hostBase = GetPlayerParam(1, 14) != 0 ? 0 : 1;
  for (const Step& step : {Step{kNextX, 0, 2}, Step{kNextX, 1, hostBase}, Step{kPriorX, 0, 2}}) {
    SCOPED_TRACE(step.page);
    ClickApart(step.x, kArrowY);
    EXPECT_EQ(MenuLevel->StatisticsPageIndex, step.page);
    for (int32_t base = 0; base < 3; ++base) {
      EXPECT_EQ(Shown(MenuLevel->Statistics.Bases[base]), base == step.base);
    }
    for (YGFlag* flag : MenuLevel->Statistics.Flags) {
      EXPECT_EQ(flag->Animating, step.page == 1 && flag == MenuLevel->Statistics.Flags[1]);
    }
  }
  const int32_t policeRows[4] = {2, 3, 11, 17};
  for (int32_t row = 0; row < 14; ++row) {
    EXPECT_EQ(MenuLevel->StatisticsTexts[row], row < 4 ? std::to_string(GetPlayerParam(3, policeRows[row])) : "");
  }

  // Continue: the multiplayer start page.
  ASSERT_TRUE(Press(kContinueX, kContinueY, [] { return MenuLevel->CurrentPage == 15; }));
  EXPECT_EQ(GameLevel, nullptr);
  // A game with other players opens no level of the season.
  EXPECT_EQ(MenuLevel->SeasonMaximum, 0);
}

}  // namespace
}  // namespace menu_testing
