/*
 * Tests how the menu level switches pages. ShowPage records the page, sets InGame and shows the
 * main or in-game button-bar set and any header; asking for the current page again changes
 * nothing. Page 5, the main menu, also ends single-player mode and stays put on Escape, and the
 * riot button stays disabled. Across three screen widths, a button's table position plus the
 * layout offset is where it can be clicked. Each test starts the menus and skips to the main menu
 * before acting.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/LumoEngine.h"
#include "framework/LumoSprite.h"
#include "game/YGGame.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuTables.h"

namespace menu_testing {
namespace {

using PageSwitchTest = MenuTest;

bool AnyHeaderShown() {
  for (LumoSprite* header : MenuLevel->Headers) {
    if (header->Animating) {
      return true;
    }
  }
  return false;
}

// A set counts as shown only if all kBarSetSize buttons from first are animating; one hidden
// button makes it false.
bool BarSetShown(int32_t first) {
  for (int32_t index = first; index < first + kBarSetSize; ++index) {
    if (!MenuLevel->MenuBar[index]->Animating) {
      return false;
    }
  }
  return true;
}

TEST_F(PageSwitchTest, PagesShowTheirWidgetsAndTheRiotButtonStaysDisabled) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  struct Case {
    int32_t page;
    int32_t recorded;
    bool inGame;
    bool mainBar;
    bool inGameBar;
    bool header;
  };
  // Rows run in order, each switching from the page before; a bar flag that is false is not
  // checked as hidden. The last row returns to 5 to confirm the main set comes back after in-game
  // pages.
  const Case cases[] = {
      {7, 7, true, false, true, true},   {5, 5, false, true, false, true}, {6, 6, true, false, false, false},
      {8, 8, true, false, true, true},   {0, 0, true, false, false, false},
      {26, 26, true, false, false, false}, {5, 5, false, true, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.page);
    MenuLevel->ShowPage(test.page);
    Pulse();
    EXPECT_EQ(MenuLevel->CurrentPage, test.recorded);
    EXPECT_EQ(MenuLevel->InGame, test.inGame);
    if (test.mainBar) {
      EXPECT_TRUE(BarSetShown(kMainBarFirst));
    }
    if (test.inGameBar) {
      EXPECT_TRUE(BarSetShown(kInGameBarFirst));
    }
    EXPECT_EQ(AnyHeaderShown(), test.header);
    EXPECT_FALSE(MenuLevel->MenuBar[BarRiot]->Enabled);
  }
}

TEST_F(PageSwitchTest, TheSamePageAgainDoesNothing) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->ShowPage(7);
  Pulse();
  // Page 7 hides the main set; asking again must not run HideAllPages.
  MenuLevel->InGame = false;
  MenuLevel->ShowPage(7);
  EXPECT_FALSE(MenuLevel->InGame);
  EXPECT_TRUE(BarSetShown(kInGameBarFirst));
}

TEST_F(PageSwitchTest, MainMenuEndsTheSinglePlayerMode) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  MenuLevel->ShowPage(7);
  Game->StartSinglePlayer();
  MenuLevel->ShowPage(5);
  EXPECT_FALSE(Game->SinglePlayer);
}

TEST_F(PageSwitchTest, EscapeOnTheMainMenuStaysThere) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  // 27 is the Escape key code.
  Key(27);
  Pulse();
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
  EXPECT_EQ(Engine->Level, MenuLevel);
}

TEST_F(PageSwitchTest, ClickOnTheRiotButtonDoesNothing) {
  ASSERT_TRUE(StartMenus());
  ASSERT_TRUE(SkipToMainMenu());
  const tMenuBarRecord& riot = kMenuBarRecords[BarRiot];
  // Adds (80, 60), the layout offset that the options tests use at 800 pixels wide, and a point
  // inside the face; ten pulses give any page change time to happen.
  Click(riot.Left + 80 + 20, riot.Top + 60 + 15);
  for (int32_t frame = 0; frame < 10; ++frame) {
    Pulse();
  }
  EXPECT_EQ(MenuLevel->CurrentPage, 5);
}

// At each width a click at a button's place plus the layout offset reaches
// it: the identity button shows page 11.
class LayoutTest : public MenuTest, public ::testing::WithParamInterface<int32_t> {};

// The level's layout must equal MenuLayoutForWidth for 640, 800 and 1024; the click lands 20 by 15
// pixels inside the identity button, and page 11 must follow within 30 pulses.
TEST_P(LayoutTest, ClickAtTheButtonPlacePlusTheOffsetReachesIt) {
  const int32_t width = GetParam();
  ASSERT_TRUE(StartMenus(width));
  const tMenuLayout layout = MenuLayoutForWidth(width);
  EXPECT_EQ(MenuLevel->Layout.Left, layout.Left);
  EXPECT_EQ(MenuLevel->Layout.Top, layout.Top);
  ASSERT_TRUE(SkipToMainMenu());
  Pulse();
  const tMenuBarRecord& identify = kMenuBarRecords[BarIdentify];
  Click(identify.Left + layout.Left + 20, identify.Top + layout.Top + 15);
  EXPECT_TRUE(PulseUntilPage(11, 30));
}

INSTANTIATE_TEST_SUITE_P(Widths, LayoutTest, ::testing::Values(640, 800, 1024));

}  // namespace
}  // namespace menu_testing
