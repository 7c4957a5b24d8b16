/*
 * Tests the program's entry and teardown. A second start, made while another holder has the
 * instance lock, returns RTSGameAlreadyRunning and leaves every global pointer null. A started
 * program has an engine holding only the menu level at 24 frames per pulse, and DestructGame
 * clears each of those pointers again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/YGEngine.h"
#include "platform/InstanceLock.h"

namespace game_testing {
namespace {

using EntryTest = GameTest;

TEST_F(EntryTest, SecondStartAnswersTwoAndConstructsNothing) {
  // The lock held here under the same name makes WinMain find a running instance before it
  // constructs anything.
  platform::InstanceLock firstInstance("DirectLumo");
  ASSERT_TRUE(firstInstance.Held());
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), RTSGameAlreadyRunning);
  EXPECT_EQ(GameEngine, nullptr);
  EXPECT_EQ(Engine, nullptr);
  EXPECT_EQ(Game, nullptr);
  EXPECT_EQ(MenuLevel, nullptr);
}

TEST_F(EntryTest, PopulatedEngineHoldsOnlyTheMenuLevelAtTwentyFourFrames) {
  ASSERT_TRUE(StartProgram());
  ASSERT_NE(GameEngine, nullptr);
  EXPECT_EQ(static_cast<LumoEngine*>(GameEngine), Engine);
  EXPECT_EQ(Engine->Count, 1);
  EXPECT_EQ(Engine->first, MenuLevel);
  EXPECT_EQ(Engine->Level, MenuLevel);
  EXPECT_EQ(Engine->FramesPerPulse, 24u);
  EXPECT_EQ(GameLevel, nullptr);
  EXPECT_NE(Game, nullptr);
  EXPECT_TRUE(LogHas("Starting Yobbozers Demo - Compiled on "));
}

// Freeing the engine frees the game object, and nothing can reach it
// afterwards (a second free would find it gone).
TEST_F(EntryTest, FreeingTheEngineFreesTheGameObjectAndClearsItsPointer) {
  ASSERT_TRUE(StartProgram());
  ASSERT_NE(Game, nullptr);
  DestructGame();
  EXPECT_EQ(Game, nullptr);
  EXPECT_EQ(GameEngine, nullptr);
  EXPECT_EQ(Engine, nullptr);
  EXPECT_EQ(MenuLevel, nullptr);
}

// The first argument is always dropped and the rest are joined with single spaces, so "b c" passes
// through unquoted as "-a b c d", and zero arguments give an empty line.
TEST(CommandLineTest, ArgumentsAreJoinedWithoutTheProgramName) {
  struct Case {
    std::vector<const char*> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{"Yobbozers"}, ""},
      {{"Yobbozers", "-window"}, "-window"},
      {{"Yobbozers", "-a", "b c", "d"}, "-a b c d"},
      {{}, ""},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(JoinCommandLine(static_cast<int>(test.arguments.size()), test.arguments.data()), test.line);
  }
}

}  // namespace
}  // namespace game_testing
