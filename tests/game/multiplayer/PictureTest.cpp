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
#include "game/YGPictureExchange.h"
#include "game/interface/YGPubMarkers.h"
#include "network/ServerData.h"

namespace multiplayer_testing {
namespace {

using comms_testing::ReadText;
using comms_testing::Reap;
using comms_testing::SetFlag;

bool PictureClientLogs(const std::string& name, const std::string& text) {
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
      levelAtStart_ = Game->LevelName;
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
    ASSERT_TRUE(PictureClientLogs(name, "player " + player + " "));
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
  std::string levelAtStart_;
};

// A raw client that joins as the given player and speaks the exchange by
// hand.
struct RawPlayer {
  comms_testing::RawPeer peer;
  bool Join(const char* name) {
    if (!peer.Connect(CommsServer()->port)) {
      return false;
    }
    peer.Send(comms_testing::JoinMessage(0, name, "127.0.0.1", 0));
    return true;
  }
  void Send(const std::vector<char>& text) {
    peer.Send(comms_testing::TextMessageBytes(std::string(text.begin(), text.end())));
  }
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
  EXPECT_TRUE(PictureClientLogs("Ann", "pictures 1 2 4\n"));
  EXPECT_TRUE(PictureClientLogs("Bob", "pictures 1 2 4\n"));
  EXPECT_TRUE(PictureClientLogs("Ann", "action 6"));
}

TEST_F(PictureTest, PicturesOfWholeChunksEndWithAFullChunk) {
  StartServer(32, {"Ann"});  // 2048 bytes: two full chunks
  Join("Ann", "2");
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 20000ms));
  EXPECT_EQ(shownAtStart_, "1 2");
  EXPECT_TRUE(PictureClientLogs("Ann", "pictures 1 2\n"));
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
  // The main menu was asked for; without a player profile it sends the
  // player on to the identity page.
  EXPECT_EQ(setup_->Menu().CurrentPage, 11);
}

TEST_F(PictureTest, TheLevelLaunchedIsStillTheLevelNameWhenTheGameStarts) {
  StartServer(98, {"Ann"});
  Join("Ann", "2");
  // As the lobby's launch gives it: the game start announces it to all.
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", "mplevel3.lmp");
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 20000ms));
  EXPECT_EQ(levelAtStart_, "mplevel3.lmp");
}

TEST_F(PictureTest, APlayerJoiningDuringTheExchangeIsTurnedAwayAndTheLaunchGoesOn) {
  StartServer(98, {"Ann"});
  Join("Ann", "2");
  Game->LaunchMultiPlayerGame();
  // The server thread greets without the game thread; the join is read
  // with the exchange's first replies.
  RawPlayer late;
  ASSERT_TRUE(late.Join("Late"));
  ASSERT_TRUE(PumpGameUntil([this] { return started_; }, 12000ms));
  EXPECT_EQ(shownAtStart_, "1 2");
  EXPECT_TRUE(late.peer.ClosedWithin(1s));
  EXPECT_FALSE(Game->PlayerSlots[2].Taken);
}

struct Dropout {
  const char* name;
  bool leaves;  // else it sends a header of another size, which is refused
};

void PrintTo(const Dropout& dropout, std::ostream* out) { *out << dropout.name; }

class PictureDropoutTest : public PictureTest, public ::testing::WithParamInterface<Dropout> {};

// Ann and a raw client start the exchange; the raw client leaves, or its
// header is refused, once Ann's header is in. The launch goes on without it.
TEST_P(PictureDropoutTest, APlayerWhoLeavesOrWhoseHeaderIsRefusedIsTakenOutOfTheExchange) {
  StartServer(98, {"Ann"});
  Join("Ann", "2");
  RawPlayer raw;
  ASSERT_TRUE(raw.Join("Raw"));
  ASSERT_TRUE(PumpGameUntil([] { return Game->PlayerSlots[2].Taken; }));
  Game->LaunchMultiPlayerGame();
  ASSERT_TRUE(PumpGameUntil([] { return PictureExchange().Picture(2) != nullptr; }));
  if (GetParam().leaves) {
    raw.peer.Close();
  } else {
    const auto header = EncodeImageHeader(*YGPictureExchange::MakeLocalPicture(64, 64));
    raw.Send(FormatPictureMessage(6, 1, 4, header.data(), static_cast<uint32_t>(header.size())));
  }
  EXPECT_TRUE(PumpGameUntil([this] { return started_; }, 12000ms));
  EXPECT_EQ(shownAtStart_, "1 2");
  EXPECT_TRUE(PictureClientLogs("Ann", "pictures 1 2\n"));
}

INSTANTIATE_TEST_SUITE_P(Exchange, PictureDropoutTest,
                         ::testing::Values(Dropout{"Leaves", true}, Dropout{"RefusedHeader", false}),
                         [](const ::testing::TestParamInfo<Dropout>& info) { return std::string(info.param.name); });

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
