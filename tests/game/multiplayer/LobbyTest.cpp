/*
 * Runs a real server lobby in the test process against client games in child processes. The tests
 * then check what each client wrote to its log file. Serve spawns the clients, starts the network
 * runtime and the game setup, fills the menu's settings, and starts the server. Join tells one
 * client the port and waits for its "joined" line. Each check pumps the server's messages until a
 * client's log shows the expected line, so the test process's loop is what delivers messages.
 * TearDown raises the stop flag that ends every child's loop and then reaps the children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CommsFixture.h"
#include "FrontEndProcesses.h"
#include "MultiplayerFixture.h"
#include "framework/ProgramRandom.h"
#include "support/DebugLogReader.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGPictureExchange.h"
#include "game/YServerComms.h"
#include "network/ServerData.h"

namespace multiplayer_testing {
namespace {

using comms_testing::ReadText;
using comms_testing::Reap;
using comms_testing::SetFlag;

// Whether a line of the log begins with the text.
bool LogHas(const std::string& log, const std::string& text) {
  // A leading newline is added to both the log and the text, so a match must start at the
  // beginning of the log or just after a newline.
  return ("\n" + ReadText(log)).find("\n" + text) != std::string::npos;
}

// Pumps the server's messages until the client's log holds the line.
bool ClientLogs(const std::string& name, const std::string& line) {
  return PumpGameUntil([&] { return LogHas(name + ".log", line); });
}

// A served lobby in the test; the clients' games, made first, join when
// told.
class LobbyTest : public MultiplayerTest {
 protected:
  void Serve(const std::vector<std::string>& clients) {
    for (const std::string& name : clients) {
      // The client processes are spawned before the runtime and game exist, so the children do not
      // start from this process's network state.
      children_.push_back(SpawnClientGame(ClientScript(name)));
    }
    StartRuntime();
    setup_ = std::make_unique<GameSetup>();
    YGMenuLevel& menu = setup_->Menu();
    std::strcpy(menu.SelectedFileName, "mplevel3.lmp");
    menu.GameType = 2;
    // Each setting byte gets its own value (1, 4, 7, …), so a block that arrives shifted or cut
    // changes the client's checksum.
    for (uint32_t at = 0; at < menu.GetGameTypeSettingsSize(); ++at) {
      menu.GameTypeSettings[at] = static_cast<uint8_t>(at * 3 + 1);
    }
    // Records the server menu's calls, such as "publish" and "action 5", for the tests to search.
    setup_->Menu().sink = [this](const std::string& line) { calls_.push_back(line); };
    ASSERT_TRUE(Game->StartServer("test server", "Host"));
    port_ = CommsServer()->port;
  }

  void TearDown() override {
    // Every child polls for this flag, so without it Reap would wait until a child's own deadline
    // ran out.
    SetFlag("stop");
    for (pid_t child : children_) {
      // A child that failed or threw is expected to exit with a code other than 0.
      EXPECT_EQ(Reap(child), 0);
    }
    setup_.reset();
    MultiplayerTest::TearDown();
  }

  void Join(const std::string& name) {
    JoinNow(name, port_);
    ASSERT_TRUE(ClientLogs(name, "joined"));
  }

  std::unique_ptr<GameSetup> setup_;
  std::vector<std::string> calls_;
  std::vector<pid_t> children_;
  int port_ = 0;
};

TEST_F(LobbyTest, JoiningClientGetsItsNumberTheSeedTheLevelAndTheSettings) {
  Serve({"Ann"});
  // The seed is set after Serve and before the join, so the client can only log 4242 if the join
  // carries the server's seed.
  ProgramRandom().SetSeed(4242);
  Join("Ann");
  ASSERT_TRUE(ClientLogs("Ann", "player 2 seed 4242"));
  EXPECT_TRUE(ClientLogs("Ann", "show settings 2"));
  // The client's game notes its level file on a pass of its own loop, which
  // may come after the lines above.
  const auto logsLevel = [] { return ReadText("Ann.log").find("mplevel\\mplevel3.lmp\n") != std::string::npos; };
  EXPECT_TRUE(PumpGameUntil(logsLevel)) << ReadText("Ann.log");
  // The block the server holds, arrived whole.
  uint32_t sum = 0;
  // Uses the same rolling sum, sum × 31 + byte, that the client's recording menu logs, so equal
  // sums mean the block arrived whole.
  for (uint32_t at = 0; at < setup_->Menu().GetGameTypeSettingsSize(); ++at) {
    sum = sum * 31 + setup_->Menu().GameTypeSettings[at];
  }
  EXPECT_TRUE(ClientLogs("Ann", "settings " + std::to_string(sum)));
  // Slot index 1 is the client's, which the client logs as player 2.
  EXPECT_STREQ(setup_->Menu().SlotNames[1], "Ann");
  EXPECT_NE(std::find(calls_.begin(), calls_.end(), "publish"), calls_.end());
  EXPECT_TRUE(Game->PlayerSlots[1].Taken);
  ASSERT_NE(Game->PlayerSlots[1].Record, nullptr);
  EXPECT_STREQ(Game->PlayerSlots[1].Record->name, "Ann");
}

TEST_F(LobbyTest, SlotNameKeepsItsBlanksAndAnEmptyNameClearsTheSlot) {
  Serve({"Ann"});
  Join("Ann");
  ASSERT_TRUE(ClientLogs("Ann", "player 2 "));
  SendSlotName(4, "Big Ron of Leeds");
  EXPECT_TRUE(ClientLogs("Ann", "slot 4 Big Ron of Leeds"));
  // The client's recording menu logs a null name as "(none)", so this line shows that the empty
  // name cleared the slot.
  SendSlotName(4, "");
  EXPECT_TRUE(ClientLogs("Ann", "slot 4 (none)"));
}

TEST_F(LobbyTest, KickOfAnotherPlayerChangesNothingAndKickingDropsTheClient) {
  Serve({"Ann"});
  Join("Ann");
  ASSERT_TRUE(PumpGameUntil([] { return Game->PlayerSlots[1].Taken; }));
  SendKick(5);
  // A slot name sent after it arrives after it.
  SendSlotName(5, "marker");
  ASSERT_TRUE(ClientLogs("Ann", "slot 5 marker"));
  // Messages arrive in order, so once the marker is logged the earlier kick has been handled, and
  // it did not kick Ann.
  EXPECT_FALSE(LogHas("Ann.log", "kicked"));

  EXPECT_EQ(Game->KickClient(1), 2);
  EXPECT_TRUE(ClientLogs("Ann", "kicked"));
  EXPECT_TRUE(ClientLogs("Ann", "down 2"));
  EXPECT_FALSE(Game->PlayerSlots[1].Taken);
  EXPECT_EQ(Game->PlayerSlots[1].Record, nullptr);
  auto* comms = dynamic_cast<YServerComms*>(CommsObject());
  ASSERT_NE(comms, nullptr);
  // Only the server's own player is left after the kick.
  EXPECT_EQ(comms->PlayerCount(), 1u);
}

TEST_F(LobbyTest, ClientSeesTheServerGoDown) {
  Serve({"Ann"});
  Join("Ann");
  ASSERT_TRUE(PumpGameUntil([] { return Game->PlayerSlots[1].Taken; }));
  Game->StopServer();
  EXPECT_TRUE(ClientLogs("Ann", "down 2"));
  EXPECT_TRUE(LogHas("Ann.log", "prune"));
}

TEST_F(LobbyTest, ClientThatFindsNoSlotIsTurnedAwayWithoutANumber) {
  Serve({"Ann", "Bob"});
  // Two computer players and one person fill the four slots.
  EXPECT_EQ(Game->TakeFreeSlot(nullptr), 2);
  EXPECT_EQ(Game->TakeFreeSlot(nullptr), 4);
  Join("Ann");
  ASSERT_TRUE(ClientLogs("Ann", "player 5 "));
  Join("Bob");
  EXPECT_TRUE(ClientLogs("Bob", "down 2"));
  // Bob gets no "player" line at all, so he was never given a number.
  EXPECT_FALSE(LogHas("Bob.log", "player"));
  EXPECT_EQ(Game->CountTakenSlots(), 4);
  EXPECT_STREQ(setup_->Menu().SlotNames[0], "");
  EXPECT_NE(testing_support::ReadDebugLog().find("Bob finds no free player slot"), std::string::npos);
}

// A joined client sends what only the server may say: the game's start, a
// pause and a level outside the level folder. The server takes none of it.
TEST_F(LobbyTest, TextsThatOnlyTheServerSendsAreIgnoredFromAClient) {
  Serve({});
  const int32_t pageBefore = setup_->Menu().CurrentPage;
  comms_testing::RawPeer eve;
  ASSERT_TRUE(eve.Connect(port_));
  eve.Send(comms_testing::JoinMessage(0, "Eve", "127.0.0.1", 0));
  ASSERT_TRUE(PumpGameUntil([] { return Game->PlayerSlots[1].Taken; }));
  // The server announced its level to Eve, and to itself.
  const std::string fileBefore = Game->LevelFile;
  ASSERT_NE(fileBefore.find("mplevel3.lmp"), std::string::npos);
  const size_t logBefore = testing_support::ReadDebugLog().size();
  const std::vector<char> start = FormatPictureMessage(7, 9, 1);
  // Each text keeps its terminating nul: "5 P" is 3 characters plus the nul, and the level text is
  // 23 characters plus the nul.
  for (const std::string& text : {std::string(start.begin(), start.end()), std::string("5 P", 4),
                                 std::string("2 1 ..\\..\\..\\etc\\passwd", 24)}) {
    eve.Send(comms_testing::TextMessageBytes(text));
  }
  const auto ignoredAll = [logBefore] {
    // Waits until all three texts have been logged as ignored, counting only log entries written
    // after this test's sends.
    return comms_testing::CountOf(testing_support::ReadDebugLog().substr(logBefore), "from a client is ignored") == 3;
  };
  EXPECT_TRUE(PumpGameUntil(ignoredAll, 3000ms)) << testing_support::ReadDebugLog().substr(logBefore);
  EXPECT_EQ(std::find(calls_.begin(), calls_.end(), "action 5"), calls_.end());
  EXPECT_EQ(setup_->Menu().CurrentPage, pageBefore);
  EXPECT_EQ(setup_->Menu().GameType, 2);
  EXPECT_EQ(std::string(Game->LevelFile), fileBefore);
  EXPECT_STREQ(Game->AnnouncedLevel, "mplevel3.lmp");
  // The server ignores the texts but keeps the connection open.
  EXPECT_FALSE(eve.ClosedWithin(100ms));
}

TEST_F(LobbyTest, FifthPlayerIsTurnedAway) {
  Serve({"Ann", "Bob", "Cid", "Dee"});
  Join("Ann");
  Join("Bob");
  Join("Cid");
  // Three clients and the host fill the four slots, so the next client has no slot.
  ASSERT_TRUE(PumpGameUntil([] { return Game->CountTakenSlots() == 4; }));
  JoinNow("Dee", port_);
  EXPECT_TRUE(ClientLogs("Dee", "down 2"));
  EXPECT_FALSE(LogHas("Dee.log", "player"));
  EXPECT_EQ(Game->CountTakenSlots(), 4);
}

}  // namespace
}  // namespace multiplayer_testing
