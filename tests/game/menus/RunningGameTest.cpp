/*
 * Tests for the menus over a running single-player level: pausing with Escape or ExitGame,
 * resuming, restarting, leaving for the main menu, and the bounds of the report table. Each test
 * starts from the fixture's SetUp, which brings the menus to the main menu, writes the default
 * level, shows page 6 and starts play. Most tests then switch to the menus and pulse until the
 * engine's current level changes. They then check what each action leaves in the game, the menu
 * level and the engine. ClickBarButton turns a menu-bar record into a screen click.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"
#include "game/menus/YGMenuTables.h"

namespace menu_testing {
namespace {

// The menus over a running single-player test level.
class RunningGameTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(StartMenus());
    ASSERT_TRUE(SkipToMainMenu());
    // The level file is written before PlayLevel, which plays it.
    WriteLevel(DefaultLevel());
    // A level starts from page 6.
    MenuLevel->ShowPage(6);
    ASSERT_TRUE(PlayLevel());
    // One frame of play gives the level a FrameCounter above zero, which the restart test relies
    // on to tell the new level from the old.
    Frames(1);
  }

  // A click inside the face of a menu-bar button on the 800 x 600 screen.
  static void ClickBarButton(int32_t index) {
    const tMenuBarRecord& record = kMenuBarRecords[index];
    // The record's position is shifted by the same 80 and 60 that the profile-list tests add to
    // their layout, then 20 and 15 into the face: a record at (100, 200) is clicked at (200, 275).
    Click(record.Left + 80 + 20, record.Top + 60 + 15);
  }
};

TEST_F(RunningGameTest, EscapeInSinglePlayerShowsTheInGameMenuAndResumeReturns) {
  YGGameLevel* level = Running();
  // The page changes to 8 at once, but the engine only moves to the menus after the pulses below.
  MenuLevel->ExitGame(0);
  EXPECT_EQ(MenuLevel->CurrentPage, 8);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  // Pausing keeps the same game level; it is not remade.
  EXPECT_EQ(GameLevel, level);
  EXPECT_TRUE(MenuLevel->InGame);
  EXPECT_TRUE(MenuLevel->MenuBar[BarResume]->Animating);
  EXPECT_TRUE(MenuLevel->MenuBar[BarResume]->Enabled);
  MenuLevel->ResumeGame();
  EXPECT_FALSE(MenuAmbienceOn);
  ASSERT_TRUE(PulseUntilCurrent(level));
}

TEST_F(RunningGameTest, RestartRemakesTheLevelAndResetsTheReportTable) {
  // The level played some frames; the one after the restart has played none.
  ASSERT_NE(Running(), nullptr);
  ASSERT_GT(Running()->FrameCounter, 0u);
  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  // A report value and a saved-game name are set first, so that the restart's clearing of both can
  // be seen.
  MenuLevel->SetReportValue(3, 42);
  Game->SavedGame[0] = 'x';
  MenuLevel->RestartLevel();
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  EXPECT_TRUE(Game->Restarting);
  EXPECT_TRUE(Game->SinglePlayer);
  EXPECT_EQ(Game->SavedGame[0], '\0');
  EXPECT_EQ(MenuLevel->ReportValues[3], -1);
  ASSERT_NE(Running(), nullptr);
  // A counter of zero right after RestartLevel shows that the level was made again and has not
  // played yet.
  EXPECT_EQ(Running()->FrameCounter, 0u);
  EXPECT_TRUE(PulseUntilRunning());
}

TEST_F(RunningGameTest, LeavingThroughTheMainButtonResetsTheSession) {
  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->LeaveGame();
  // StartMenu is asked for page 5, the page the test then expects.
  Game->StartMenu(false, 0, 0, 5);
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(Game->SinglePlayer);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(GameLevel, nullptr);
}

TEST_F(RunningGameTest, EscapeKeyOpensTheInGameMenuAndTheResumeButtonGoesBack) {
  YGGameLevel* level = Running();
  Key(27);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(MenuLevel->CurrentPage, 8);
  EXPECT_TRUE(MenuLevel->InGame);
  EXPECT_EQ(GameLevel, level);
  // Every button of the in-game bar set, from kInGameBarFirst for kBarSetSize entries, must be
  // shown and enabled.
  for (int32_t index = kInGameBarFirst; index < kInGameBarFirst + kBarSetSize; ++index) {
    EXPECT_TRUE(MenuLevel->MenuBar[index]->Animating);
    EXPECT_TRUE(MenuLevel->MenuBar[index]->Enabled);
  }
  Pulse();
  ClickBarButton(BarResume);
  ASSERT_TRUE(PulseUntilCurrent(level));
  EXPECT_FALSE(MenuAmbienceOn);
  EXPECT_TRUE(Game->SinglePlayer);
}

// Escape on the menus' backdrop goes back to a game that still runs.
TEST_F(RunningGameTest, EscapeOnTheInGameMenuResumesOnlyARunningGame) {
  YGGameLevel* level = Running();
  struct Case {
    bool gameRunning;  // cleared by the statistics pages of an ended game
    bool resumes;
  };
  // The ended case comes first, so that the menus are still current when the running case presses
  // Escape. In the other order, the first Escape would already have left for the level.
  const Case cases[] = {{false, false}, {true, true}};
  Key(27);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.gameRunning ? "running" : "ended");
    MenuLevel->GameRunning = test.gameRunning;
    Pulse();
    Key(27);
    // Two pulses after the key give the engine time to switch levels.
    Pulse();
    Pulse();
    EXPECT_EQ(Engine->Level == level, test.resumes);
    EXPECT_EQ(Engine->Level == MenuLevel, !test.resumes);
  }
}

TEST_F(RunningGameTest, MainButtonDeletesTheGameAndTheMainMenuStartsAFreshSession) {
  Key(27);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  Pulse();
  ClickBarButton(BarMain);
  // Allows up to 30 pulses for the main menu's page to appear.
  ASSERT_TRUE(PulseUntilPage(5, 30));
  // The running level and the loader whose lists hold its media are gone.
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(LevelLoader, nullptr);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(Game->SinglePlayer);
  // No local player and no taken slots show that the session was reset and not only the level
  // deleted.
  EXPECT_EQ(Game->LocalPlayer, 0);
  EXPECT_EQ(Game->CountTakenSlots(), 0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_TRUE(MenuLevel->MenuBar[BarIdentify]->Animating);
}

TEST_F(RunningGameTest, LeaveGameDeletesThePausedLevelWithItsLoader) {
  Key(27);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  ASSERT_NE(LevelLoader, nullptr);
  MenuLevel->LeaveGame();
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_EQ(LevelLoader, nullptr);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_EQ(Engine->Level, MenuLevel);
  Pulse();
  EXPECT_EQ(Engine->Level, MenuLevel);
}

TEST_F(RunningGameTest, RestartButtonPlaysTheLevelAgainFromItsStart) {
  // Five more frames, so that the restarted level's counter can be shown to be lower.
  Frames(5);
  const uint32_t framesPlayed = Running()->FrameCounter;
  Key(27);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  // Sets report entry 2 to 5. The restart must return it to -1.
  Game->EventListener->EventSpeech(0, 2, 21, 5);
  Pulse();
  ClickBarButton(BarRestart);
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  EXPECT_TRUE(Game->Restarting);
  EXPECT_EQ(MenuLevel->ReportValues[2], -1);
  EXPECT_FALSE(MenuAmbienceOn);
  ASSERT_TRUE(PulseUntilRunning());
  ASSERT_NE(Running(), nullptr);
  EXPECT_LT(Running()->FrameCounter, framesPlayed);
  EXPECT_EQ(Engine->Level, GameLevel);
}

TEST_F(RunningGameTest, ReportValuesFromTheLogicKeepToTheTable) {
  struct Case {
    int32_t index;
    bool stored;
  };
  // The entries -1 and 10 lie just outside the table, whose entries 0 and 9 are kept. The two
  // rejected entries account for the two log lines checked below.
  const Case cases[] = {{-1, false}, {0, true}, {9, true}, {10, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.index);
    // The table is reset for each case, so that a value stored in an earlier case cannot pass for
    // this one.
    MenuLevel->ResetReportTable();
    Game->EventListener->EventSpeech(0, test.index, 21, 77);
    for (int32_t index = 0; index < YGMenuLevel::kReportCount; ++index) {
      EXPECT_EQ(MenuLevel->ReportValues[index], test.stored && index == test.index ? 77 : -1);
    }
  }
  EXPECT_EQ(game_testing::LogCount("outside the report table ignored"), 2u);
}

}  // namespace
}  // namespace menu_testing
