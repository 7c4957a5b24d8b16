#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "game/YGEventListener.h"
#include "game/YGGameNetwork.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "network/ConnectionData.h"

namespace game_testing {
namespace {

class GameOverListener : public YLEventListener {
 public:
  void EventGameOver(int32_t player, int32_t won, void*) override { ends.push_back({player, won}); }
  struct End {
    int32_t player, won;
  };
  std::vector<End> ends;
};

// A game of the test level running, then seen as a served or a joined
// network game: the order exchange stays the one that ran it.
class NetworkGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
    WriteLevel(DefaultLevel());
  }

  void PlayAs(bool server) {
    ASSERT_TRUE(PlayLevel());
    Frames(1);
    Game->SinglePlayer = false;
    Game->Server = server;
    Game->Client = !server;
  }
};

struct Leaving {
  const char* what;
  int32_t page;
  bool quitting;
  bool surrenders;
};

TEST_F(NetworkGameTest, ClientLeavingMidGameSurrendersOnlyInTheRunningGame) {
  const Leaving cases[] = {
      {"in the running game", 6, false, true},
      {"the server quits", 6, true, false},
      {"in the lobby", 18, false, false},
  };
  for (const Leaving& one : cases) {
    SCOPED_TRACE(one.what);
    PlayAs(true);
    std::unique_ptr<GameOverListener, tObjectDestroyer> listener(new GameOverListener);
    ASSERT_TRUE(LogicListener(listener.get()));
    // Kevin joined as player 2; his connection was never opened, so closing
    // it does nothing.
    ConnectionData connection;
    ycPlayerRecord kevin;
    std::strcpy(kevin.name, "Kevin");
    kevin.connection = &connection;
    Game->ClearSlots();
    Game->PlayerSlots[0].Taken = true;
    ASSERT_EQ(Game->TakeFreeSlot(&kevin), 2);
    // The lobby's page would start a server of its own over Kevin's slot:
    // only its number is set.
    if (one.page == 18) {
      MenuLevel->CurrentPage = one.page;
    } else {
      MenuLevel->ShowPage(one.page);
    }
    Game->Quitting = one.quitting;
    const size_t disconnectedBefore = LogCount("*** Kevin DISCONNECTED");

    ClientDisconnect(&kevin);
    EXPECT_FALSE(Game->PlayerSlots[1].Taken);
    for (int32_t frame = 0; frame < 80 && listener->ends.empty(); ++frame) {
      Frames(1);
    }
    if (one.surrenders) {
      // Player 2 lost first (the others' ends may follow).
      ASSERT_FALSE(listener->ends.empty());
      EXPECT_EQ(listener->ends[0].player, 2);
      EXPECT_EQ(listener->ends[0].won, 0);
      EXPECT_EQ(LogCount("*** Kevin DISCONNECTED"), disconnectedBefore + 1);
    } else {
      EXPECT_TRUE(listener->ends.empty());
      EXPECT_EQ(LogCount("*** Kevin DISCONNECTED"), disconnectedBefore);
    }
    Game->Quitting = false;
    Game->Server = false;
    Game->Clear();
    Frames(1);
  }
}

TEST_F(NetworkGameTest, ServerGoingDownShowsTheServerLostPageAtTheNextFrame) {
  for (const bool leaving : {false, true}) {
    SCOPED_TRACE(leaving ? "leaving" : "lost");
    PlayAs(false);
    Game->Leaving = leaving;
    ServerDown(nullptr);
    EXPECT_EQ(MenuLevel->ConnectionState, leaving ? YGMenuLevel::ConnectionLeft : YGMenuLevel::ConnectionServerLost);
    EXPECT_FALSE(Game->Leaving);
    Frames(1);
    EXPECT_EQ(MenuLevel->CurrentPage, YGGameLevel::kServerLostPage);
    Game->Client = false;
    Game->Clear();
    Frames(1);
  }
}

TEST_F(NetworkGameTest, GameOverOutsideSinglePlayReturnsToTheMenusTwoFramesLater) {
  struct Case {
    int32_t won;
    int32_t page;
  };
  for (const Case test : {Case{1, 13}, Case{0, 14}}) {
    SCOPED_TRACE(test.won);
    PlayAs(true);
    YGGameLevel* level = Running();
    const int32_t page = MenuLevel->CurrentPage;
    CheetPlayerParam(1, 14, test.won);
    for (int32_t frame = 0; frame < 80 && level->GameOverCountdown == 0; ++frame) {
      Frames(1);
    }
    // The frame the logic told of the end counted it once; the page comes
    // with the next.
    EXPECT_EQ(level->GameOverCountdown, 2);
    EXPECT_EQ(MenuLevel->CurrentPage, page);
    EXPECT_EQ(Engine->Level, GameLevel);
    Frames(1);
    EXPECT_EQ(MenuLevel->CurrentPage, test.page);
    EXPECT_EQ(level->CloseMode, LumoEngine::ClosePause);
    ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
    Game->Server = false;
    Game->Clear();
    Frames(1);
  }
}

}  // namespace
}  // namespace game_testing
