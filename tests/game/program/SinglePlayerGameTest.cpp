#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "bot/YBBotList.h"
#include "bot/YBKnowledgeListener.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskListener.h"
#include "framework/LumoEngine.h"
#include "game/YGEventListener.h"
#include "game/YGView.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"

namespace game_testing {
namespace {

// Records what the logic tells: the things it holds and the selections.
class RecordingListener : public YLEventListener {
 public:
  void EventThing(ThingInfo* info, const char*) override {
    if (info != nullptr) {
      things.push_back({info->Tid, info->Owner});
    }
  }
  void EventUnknownOrder(int32_t length, const void* payload) override {
    texts.emplace_back(static_cast<const char*>(payload), static_cast<size_t>(length));
  }
  struct Thing {
    int32_t id, owner;
  };
  std::vector<Thing> things;
  std::vector<std::string> texts;
};

class SinglePlayerGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
    WriteLevel(DefaultLevel());
  }
};

TEST_F(SinglePlayerGameTest, GameRunsFromTheMenusToTheRunningLevel) {
  BeginLevel();
  EXPECT_TRUE(Game->SinglePlayer);
  EXPECT_EQ(Game->LocalPlayer, 1);
  ASSERT_NE(LevelLoader, nullptr);
  ASSERT_TRUE(PulseUntilRunning());
  // The loader named each phase as it went.
  for (const char* caption : {"Loading...", "Map...", "Resource...", "Tiles...", "Minimap...", "Players...",
                              "Interface...", "Starting..."}) {
    EXPECT_TRUE(LogHas(std::string("(INT) Loader: ") + caption)) << caption;
  }
  YGGameLevel* level = Running();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Engine->Level, level);
  EXPECT_EQ(LevelLoader->CloseMode, LumoEngine::ClosePause);
  EXPECT_EQ(LevelLoader->LocalPlayer, 1);
  ASSERT_NE(View, nullptr);
  EXPECT_EQ(View, level->OwnView.get());
  // The listeners: the game's and the computer player's two, each in the
  // logic's list.
  ASSERT_NE(Game->EventListener, nullptr);
  ASSERT_NE(Game->KnowledgeListener, nullptr);
  ASSERT_NE(Game->TaskListener, nullptr);
  EXPECT_NE(Game->EventListener->parent, nullptr);
  EXPECT_NE(Game->KnowledgeListener->parent, nullptr);
  EXPECT_NE(Game->TaskListener->parent, nullptr);
  EXPECT_EQ(Game->EventListener->parent, Game->KnowledgeListener->parent);
  // The logic's map reached the loader through the game's listener.
  EXPECT_NE(LevelLoader->KnowledgeMap, nullptr);
  // One bot per player of the level text, and the controller over them.
  ASSERT_NE(LevelLoader->BotList, nullptr);
  EXPECT_EQ(LevelLoader->BotList->Count, 3);
  ASSERT_NE(LevelLoader->MasterMind, nullptr);
  EXPECT_EQ(LevelLoader->MasterMind->GetBots(), LevelLoader->BotList.get());
  EXPECT_EQ(Game->KnowledgeListener->GetBots(), LevelLoader->BotList.get());
  EXPECT_EQ(Game->TaskListener->GetBots(), LevelLoader->BotList.get());
}

TEST_F(SinglePlayerGameTest, FramesRunTheLogicAndTheComputerPlayers) {
  ASSERT_TRUE(PlayLevel());
  const uint32_t logicFrame = GetFrame();
  const int32_t controllerCalls = LevelLoader->MasterMind->GetCallCounter();
  const uint32_t levelFrame = Running()->FrameNumber;
  const uint32_t counted = GameFrameCounter;
  Frames(5);
  EXPECT_EQ(GetFrame(), logicFrame + 5);
  EXPECT_GT(LevelLoader->MasterMind->GetCallCounter(), controllerCalls);
  EXPECT_EQ(Running()->FrameNumber, levelFrame + 5);
  EXPECT_EQ(GameFrameCounter, counted + 5);
  EXPECT_EQ(Running()->WaitingFrames, 0);
}

TEST_F(SinglePlayerGameTest, OrderSentIsAppliedAtTheNextFrame) {
  BeginLevel();
  // Registered before the level's logic is loaded: it hears of its things.
  std::unique_ptr<RecordingListener, tObjectDestroyer> recorder(new RecordingListener);
  ASSERT_TRUE(LogicListener(recorder.get()));
  ASSERT_TRUE(PulseUntilRunning());
  EXPECT_FALSE(recorder->things.empty());
  Frames(1);
  auto* order = new COrderPackage;
  order->Create(0, "S1hello", 7);
  ASSERT_TRUE(SendOrder(order));
  EXPECT_TRUE(recorder->texts.empty());
  Frames(1);
  ASSERT_EQ(recorder->texts.size(), 1u);
  EXPECT_EQ(recorder->texts[0], "S1hello");
  Frames(1);
  EXPECT_EQ(recorder->texts.size(), 1u);
  EXPECT_FALSE(SendOrder(nullptr));
}

TEST_F(SinglePlayerGameTest, GameOverShowsTheWonOrLostPageAtOnce) {
  struct Case {
    int32_t won;
    int32_t page;
  };
  for (const Case test : {Case{1, 13}, Case{0, 14}}) {
    ASSERT_TRUE(PlayLevel()) << test.won;
    Frames(1);
    YGGameLevel* level = Running();
    CheetPlayerParam(1, 14, test.won);
    // The logic tells of the end a while later; the page follows at once.
    for (int32_t frame = 0; frame < 80 && MenuLevel->CurrentPage != test.page; ++frame) {
      Frames(1);
    }
    EXPECT_EQ(MenuLevel->CurrentPage, test.page) << test.won;
    EXPECT_EQ(level->GameOverCountdown, 0);
    // The game is kept behind the menus.
    EXPECT_EQ(level->CloseMode, LumoEngine::ClosePause);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    Game->Clear();
    Frames(1);
  }
}

// Another player's end changes nothing here.
TEST_F(SinglePlayerGameTest, GameOverOfAnotherPlayerChangesNothing) {
  ASSERT_TRUE(PlayLevel());
  const int32_t page = MenuLevel->CurrentPage;
  Game->EventListener->EventGameOver(2, 1, nullptr);
  Frames(3);
  EXPECT_EQ(MenuLevel->CurrentPage, page);
  EXPECT_EQ(Engine->Level, GameLevel);
}

}  // namespace
}  // namespace game_testing
