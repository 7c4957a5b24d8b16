#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "support/ChildProcess.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/menus/YGProfileList.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"

namespace game_testing {
namespace {

class CloseModeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
    WriteLevel(DefaultLevel());
  }
};

// What each operation leaves of a running single-player game: the old game
// level's close mode (it is current, so the next switch closes it), the
// game level and loader kept or not, the logic, the comms and the level
// the engine switches to.
TEST_F(CloseModeTest, OperationsCloseTheRunningGameByTheirMode) {
  enum class Next { NewGameLevel, Menu };
  struct Case {
    const char* name;
    std::function<void()> run;
    uint32_t closeMode;
    bool levelKept;
    bool loaderKept;
    bool logicKept;
    bool singlePlayer;
    bool commsKept;
    Next next;
    int32_t page;  // the menus' page afterwards, -1 unchanged
  };
  const Case cases[] = {
      {"Restart", [] { Game->Restart(); }, LumoEngine::CloseDestroy, false, true, true, true, true,
       Next::NewGameLevel, -1},
      {"Clear", [] { Game->Clear(); }, LumoEngine::CloseDestroy, true, false, false, true, true, Next::Menu, -1},
      {"StartMenu keep", [] { Game->StartMenu(true, 0, 0, 8); }, LumoEngine::ClosePause, true, true, true, true,
       true, Next::Menu, 8},
      // The main menu ends the single-player mode.
      {"StartMenu drop", [] { Game->StartMenu(false, 0, 0, 5); }, LumoEngine::CloseDestroy, false, true, true,
       false, true, Next::Menu, 5},
      {"Stop", [] { Game->Stop(); }, LumoEngine::CloseDestroy, true, false, false, false, false, Next::Menu, -1},
  };
  // The player has a profile: the main menu shows rather than the identity page.
  MenuLevel->ProfileList->CreateProfile();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MenuLevel->ShowPage(1);
    ASSERT_TRUE(PlayLevel());
    Frames(1);
    YGGameLevel* level = Running();
    // The running level has played; a level made afresh has not.
    ASSERT_GT(level->FrameCounter, 0u);
    YGLevel* loader = LevelLoader;
    test.run();
    EXPECT_EQ(level->CloseMode, test.closeMode);
    EXPECT_EQ(GameLevel == level, test.levelKept);
    EXPECT_EQ(LevelLoader == loader && loader != nullptr, test.loaderKept);
    EXPECT_EQ(GetPlayerCount() > 0, test.logicKept);
    EXPECT_EQ(Game->SinglePlayer, test.singlePlayer);
    EXPECT_EQ(CommsObject() != nullptr, test.commsKept);
    EXPECT_EQ(MenuLevel->CurrentPage, test.page == -1 ? 1 : test.page);
    if (test.page != -1) {
      // A kept game is the picture behind the in-game menus.
      const bool kept = test.closeMode == LumoEngine::ClosePause;
      EXPECT_EQ(MenuLevel->BackgroundInGame, kept);
      EXPECT_EQ(MenuLevel->GameSnapshot != nullptr, kept);
      if (kept) {
        EXPECT_EQ(MenuLevel->GameSnapshot->Width, kScreenWidth);
        EXPECT_EQ(MenuLevel->GameSnapshot->Height, kScreenHeight);
      }
    }
    if (test.next == Next::Menu) {
      if (Engine->Level != MenuLevel) {
        // Clear and Stop leave the switch to the menus to the menus.
        MenuLevel->ShowPage(1);
        Engine->RequestLevel(MenuLevel);
      }
      ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    } else {
      ASSERT_NE(Running(), nullptr);
      EXPECT_EQ(Running()->FrameCounter, 0u);
      ASSERT_TRUE(PulseUntilCurrent(GameLevel));
    }
    // The old level is gone, or kept paused behind the menus.
    if (test.closeMode == LumoEngine::ClosePause) {
      EXPECT_EQ(GameLevel, level);
    }
    // A dropped level leaves the loader and the logic to the next game; a
    // cleared current level goes when the menus come back.
    Game->Clear();
    Engine->RequestLevel(MenuLevel);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    EXPECT_EQ(GameLevel, nullptr);
    if (LevelLoader != nullptr) {
      DestroyObject(LevelLoader);
    }
    EXPECT_EQ(LevelLoader, nullptr);
    LogicStop();
    CommsDestroy();
  }
}

// Exit ends the program through the engine, once the game is cleared. The
// whole program runs in a child process, which the end of the run-time
// system ends.
using ExitTest = GameTest;

TEST_F(ExitTest, ExitEndsTheProgram) {
  const int code = testing_support::RunInChild([this] {
    if (!StartProgram()) {
      std::_Exit(2);
    }
    WriteLevel(DefaultLevel());
    if (!PlayLevel()) {
      std::_Exit(3);
    }
    Game->Exit();
  });
  EXPECT_EQ(code, 0);
  const std::string log = Log();
  const size_t exiting = log.find("(INT) Yobbozers is exiting\n");
  ASSERT_NE(exiting, std::string::npos);
  EXPECT_NE(log.find("Game terminated", exiting), std::string::npos);
}

// A run-away order is announced by the player's lobby slot; a payload too
// short for a player, or a player without a slot, adds no line.
TEST_F(CloseModeTest, RunAwayOrderNamesOnlyAPlayerWithASlot) {
  MenuLevel->ShowPage(21);
  MenuLevel->SetPlayerSlotName(2, "Kevin");  // player 2: slot 1
  struct Case {
    std::string payload;
    const char* logged;
  };
  const Case cases[] = {
      {std::string("\2\0", 2), "(INT) Comms::AcceptOrder: a run-away order of 2 bytes names no player\n"},
      {std::string("\x09\0\0\0", 4), "(INT) Comms::AcceptOrder: player 9 who ran away has no lobby slot\n"},
      {std::string("\xFF\xFF\xFF\x7F", 4), "(INT) Comms::AcceptOrder: player 2147483647 who ran away has no lobby slot\n"},
      {std::string("\x02\0\0\0", 4), "*** Kevin DISCONNECTED"},
  };
  for (const Case& test : cases) {
    COrderPackage package;
    package.Create(57, test.payload.data(), static_cast<int32_t>(test.payload.size()));
    Comms::AcceptOrder(&package, 0);
    EXPECT_TRUE(LogHas(test.logged)) << test.logged;
  }
  EXPECT_EQ(LogCount("DISCONNECTED"), 1u);
}

}  // namespace
}  // namespace game_testing
