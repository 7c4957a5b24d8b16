#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommsFixture.h"
#include "FrontEndProcesses.h"
#include "MultiplayerFixture.h"
#include "framework/LumoGraphicNode.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/interface/YGPubMarkers.h"
#include "network/ServerData.h"

namespace multiplayer_testing {
namespace {

using comms_testing::ReadText;
using comms_testing::Reap;
using comms_testing::SetFlag;

bool ClientLogs(const std::string& name, const std::string& text) {
  return PumpGameUntil(
      [&] { return ("\n" + ReadText(name + ".log")).find("\n" + text) != std::string::npos; }, 15000ms);
}

// The server's game in the test with its own picture; clients join with
// pictures of the same side.
class PictureTest : public MultiplayerTest {
 protected:
  void StartServer(uint32_t side, const std::vector<std::string>& clients = {}) {
    side_ = side;
    for (const std::string& name : clients) {
      children_.push_back(SpawnClientGame(ClientScript(name, side)));
    }
    MultiplayerTest::StartRuntime();
    setup_ = std::make_unique<GameSetup>();
    GivePlayerPicture(setup_->Menu(), 1, side);
    setup_->Menu().sink = [this](const std::string& line) { calls_.push_back(line); };
    // What the server's picture setter holds when the game starts.
    setup_->Menu().onAction = [this](int32_t action) {
      if (action != 5) {
        return;
      }
      started_ = true;
      for (int32_t player = 0; player < YGPubMarkers::kPlayerSlots; ++player) {
        if (PubMarkers()->Emblem(player) != nullptr) {
          shownAtStart_ += (shownAtStart_.empty() ? "" : " ") + std::to_string(player) +
                           (EmblemShowsPattern(player, side_) ? "" : "(wrong)");
        }
      }
    };
    ASSERT_TRUE(Game->StartServer("picture server", "Host"));
  }

  void Join(const std::string& name, const std::string& player) {
    JoinNow(name, CommsServer()->port);
    ASSERT_TRUE(ClientLogs(name, "player " + player + " "));
  }

  void TearDown() override {
    SetFlag("stop");
    for (pid_t child : children_) {
      EXPECT_EQ(Reap(child), 0);
    }
    setup_.reset();
    MultiplayerTest::TearDown();
  }

  std::unique_ptr<GameSetup> setup_;
  std::vector<std::string> calls_;
  std::vector<pid_t> children_;
  uint32_t side_ = 98;
  bool started_ = false;
  std::string shownAtStart_;
};

TEST_F(PictureTest, LaunchWithOnePlayerStartsTheGameWithoutAnExchange) {
  StartServer(98);
  Game->LaunchMultiPlayerGame();
  EXPECT_TRUE(started_);
  EXPECT_EQ(PubMarkers()->Emblem(1), setup_->Menu().OwnPicture);
  // A peer that connects now is greeted with the lobby's last text: none
  // was sent.
  comms_testing::RawPeer peer;
  ASSERT_TRUE(peer.Connect(CommsServer()->port));
  EXPECT_EQ(peer.Receive(300ms), comms_testing::LengthFieldMessage(3, 0));
}

TEST_F(PictureTest, EveryMachineHoldsEveryPlayersPictureBeforeTheGameStarts) {
  StartServer(98, {"Ann", "Bob"});
  Join("Ann", "2");
  Join("Bob", "4");
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 20000ms));
  EXPECT_EQ(shownAtStart_, "1 2 4");
  EXPECT_TRUE(ClientLogs("Ann", "pictures 1 2 4\n"));
  EXPECT_TRUE(ClientLogs("Bob", "pictures 1 2 4\n"));
  EXPECT_TRUE(ClientLogs("Ann", "action 6"));
}

TEST_F(PictureTest, PicturesOfWholeChunksEndWithAFullChunk) {
  StartServer(32, {"Ann"});  // 2048 bytes: two full chunks
  Join("Ann", "2");
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 20000ms));
  EXPECT_EQ(shownAtStart_, "1 2");
  EXPECT_TRUE(ClientLogs("Ann", "pictures 1 2\n"));
}

TEST_F(PictureTest, ComputerPlayersSendNoPictureAndAreNotWaitedFor) {
  StartServer(98, {"Ann"});
  EXPECT_EQ(Game->TakeFreeSlot(nullptr), 2);
  Join("Ann", "4");
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 20000ms));
  EXPECT_EQ(shownAtStart_, "1 4");
}

TEST_F(PictureTest, ServerGameWhoseLevelCannotLoadReturnsToTheMenusAndStopsTheServer) {
  StartServer(98);
  setup_->Menu().startsGames = true;
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", "C:\\no such folder\\no level");
  // The launch with one player starts the game at once: its level cannot
  // be read, so the game goes back to the main menu, and that stops the
  // server inside the exchange's own start.
  Game->LaunchMultiPlayerGame();
  EXPECT_TRUE(started_);
  EXPECT_FALSE(Game->Server);
  EXPECT_EQ(CommsServer(), nullptr);
  EXPECT_EQ(setup_->Menu().CurrentPage, 5);
}

TEST_F(PictureTest, BotLogoOfLevelTwoIsPictureTwo) {
  StartServer(98);
  ShowBotLogo(2);
  LumoGraphicNode* logo = PubMarkers()->Emblem(2);
  ASSERT_NE(logo, nullptr);
  EXPECT_STREQ(logo->Name, "botlogo3");
  EXPECT_EQ(PubMarkers()->Emblem(1), setup_->Menu().OwnPicture);
}

}  // namespace
}  // namespace multiplayer_testing
