#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSound.h"

namespace menu_testing {
namespace {

// The menus over a running single-player test level.
class RunningGameTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(StartMenus());
    ASSERT_TRUE(SkipToMainMenu());
    WriteLevel(DefaultLevel());
    // A level starts from page 6.
    MenuLevel->ShowPage(6);
    ASSERT_TRUE(PlayLevel());
    Frames(1);
  }
};

TEST_F(RunningGameTest, EscapeInSinglePlayerShowsTheInGameMenuAndResumeReturns) {
  YGGameLevel* level = Running();
  MenuLevel->ExitGame(0);
  EXPECT_EQ(MenuLevel->CurrentPage, 8);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(GameLevel, level);
  EXPECT_TRUE(MenuLevel->InGame);
  EXPECT_TRUE(MenuLevel->MenuBar[BarResume]->Animating);
  EXPECT_TRUE(MenuLevel->MenuBar[BarResume]->Enabled);
  MenuLevel->ResumeGame();
  EXPECT_FALSE(MenuAmbienceOn);
  ASSERT_TRUE(PulseUntilCurrent(level));
}

TEST_F(RunningGameTest, RestartRemakesTheLevelAndResetsTheReportTable) {
  YGGameLevel* level = Running();
  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->SetReportValue(3, 42);
  Game->SavedGame[0] = 'x';
  MenuLevel->RestartLevel();
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  EXPECT_TRUE(Game->Restarting);
  EXPECT_TRUE(Game->SinglePlayer);
  EXPECT_EQ(Game->SavedGame[0], '\0');
  EXPECT_EQ(MenuLevel->ReportValues[3], -1);
  ASSERT_NE(GameLevel, level);
  EXPECT_TRUE(PulseUntilRunning());
}

TEST_F(RunningGameTest, LeavingThroughTheMainButtonResetsTheSession) {
  MenuLevel->ExitGame(0);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  MenuLevel->LeaveGame();
  Game->StartMenu(false, 0, 0, 5);
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_FALSE(Game->SinglePlayer);
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  EXPECT_EQ(GameLevel, nullptr);
}

}  // namespace
}  // namespace menu_testing
