/*
 * Feeds server messages directly into a client game's text handler, with no network. The tests
 * check which messages change the lobby state and which are refused and logged. The helpers build
 * raw message bytes: nul-terminated texts, a fixed header followed by a block, and picture
 * messages, including one whose image header claims an oversized picture. Deliver hands the bytes
 * to ReceiveTextMessage. Other tests cover the search timing of server finds, the switch between
 * server, client and single-player modes, and how answer times are stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "MultiplayerFixture.h"
#include "framework/LumoCommandList.h"
#include "game/CommsBytes.h"
#include "game/CommsFrontEnd.h"
#include "game/YGFindServerCommand.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGPictureExchange.h"
#include "support/DebugLogReader.h"

namespace multiplayer_testing {
namespace {

// The byte count includes the terminating nul, as the server's texts do.
std::vector<char> Text(const std::string& text) { return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1); }

std::vector<char> WithBlock(const std::string& header, size_t blockBytes) {
  // Lays out an 11-byte zeroed header holding the text, followed by the block filled with 'z'. The
  // header text must be shorter than 11 characters to keep a nul after it.
  std::vector<char> bytes(11 + blockBytes, 'z');
  std::memset(bytes.data(), 0, 11);
  std::memcpy(bytes.data(), header.c_str(), header.size());
  return bytes;
}

std::vector<char> Picture(int32_t kind, int32_t step, int32_t index, const std::vector<uint8_t>& payload) {
  return FormatPictureMessage(kind, step, index, payload.data(), static_cast<uint32_t>(payload.size()));
}

std::vector<uint8_t> HugeHeader() {
  auto picture = YGPictureExchange::MakeLocalPicture(98, 98);
  auto header = EncodeImageHeader(*picture);
  // Starts from the header of a valid 98×98 picture and overwrites the width, height, pitch and
  // data size with those of a 4000×4000 picture, where 4000 × 2 bytes gives a pitch of 8000 and a
  // data size of 32,000,000.
  StoreU32(header.data() + 4 * ImageWordWidth, 4000);
  StoreU32(header.data() + 4 * ImageWordHeight, 4000);
  StoreU32(header.data() + 4 * ImageWordPitch, 8000);
  StoreU32(header.data() + 4 * ImageWordDataSize, 8000u * 4000u);
  return std::vector<uint8_t>(header.begin(), header.end());
}

void Deliver(std::vector<char> bytes) {
  // The block only points into the vector, which stays alive for the whole call.
  ycTextBlock block{static_cast<uint32_t>(bytes.size()), bytes.data()};
  ReceiveTextMessage(&block);
}

// A client's game in the lobby, fed messages as they arrive from the
// server, without a network: what it sends goes nowhere.
class LobbyTextTest : public MultiplayerTest {
 protected:
  void SetUp() override {
    MultiplayerTest::SetUp();
    StartRuntime();
    setup_ = std::make_unique<GameSetup>();
    // Player 2 is the local player, so a kick naming 2 applies to this client and a kick naming
    // another number does not.
    Game->Client = true;
    Game->LocalPlayer = 2;
    std::strcpy(setup_->Menu().SlotNames[2], "Cid");
    setup_->Menu().GameType = 1;
  }
  void TearDown() override {
    setup_.reset();
    MultiplayerTest::TearDown();
  }
  std::unique_ptr<GameSetup> setup_;
};

struct Refused {
  const char* what;
  std::vector<char> bytes;
  const char* logged;
};

TEST_F(LobbyTextTest, MessagesOutsideTheirBoundsAreRefusedAndLogged) {
  // Picture 2 is whole, so one more chunk runs past its data.
  PictureExchange().SetPicture(2, YGPictureExchange::MakeLocalPicture(98, 98), true);
  // Each case must be refused with a log entry tagged "(INT) Comms:" and its own reason. The long
  // name is the exception: it is cut to 259 characters and stored.
  const Refused cases[] = {
      {"long name", Text("3 1 " + std::string(400, 'n')), "cut to 259"},
      {"slot 9", Text("3 9 Ann"), "slot outside 0..3"},
      {"block 300", WithBlock("4 1 300", 300), "not the settings block's size"},
      {"2-byte 5", {'5', ' '}, "shorter than three bytes"},
      {"header 4000 x 4000", Picture(7, 1, 4, HugeHeader()), "another size than the player picture"},
      {"chunk past the data", Picture(7, 2, 2, std::vector<uint8_t>(1024, 1)), "past the pixel data"},
      {"p '9'", Picture(6, 8, 9, {}), "no picture slot 0..7"},
      {"step '7'", Picture(6, 7, 1, {}), "step is not 0, 1, 2, 8 or 9"},
      {"level outside the folder", Text("2 1 ..\\..\\..\\etc\\passwd"), "not a bare level name"},
      {"level in a subfolder", Text("2 1 sub/mplevel3.lmp"), "not a bare level name"},
      {"level on a drive", Text("2 1 C:mplevel3.lmp"), "not a bare level name"},
      {"level name of 65", Text("2 1 " + std::string(65, 'm')), "not a bare level name"},
  };
  const std::string fileBefore = Game->LevelFile;
  const int32_t gameTypeBefore = setup_->Menu().GameType;
  const uint8_t settingsBefore = setup_->Menu().GameTypeSettings[0];
  for (const Refused& one : cases) {
    SCOPED_TRACE(one.what);
    const std::vector<char>& bytes = one.bytes;
    // Only the part of the debug log written by this delivery is checked, so a reason logged by an
    // earlier case cannot satisfy a later one.
    const size_t logBefore = testing_support::ReadDebugLog().size();
    EXPECT_NO_THROW(Deliver(bytes));
    const std::string logged = testing_support::ReadDebugLog().substr(logBefore);
    EXPECT_NE(logged.find("(INT) Comms:"), std::string::npos) << logged;
    EXPECT_NE(logged.find(one.logged), std::string::npos) << logged;
  }
  // The long name was cut, and nothing else changed.
  EXPECT_EQ(std::string(setup_->Menu().SlotNames[1]), std::string(259, 'n'));
  EXPECT_STREQ(setup_->Menu().SlotNames[2], "Cid");
  EXPECT_EQ(setup_->Menu().GameTypeSettings[0], settingsBefore);
  // The oversized header created no picture 4.
  EXPECT_EQ(PictureExchange().Picture(4), nullptr);
  // The extra chunk left picture 2 complete.
  EXPECT_TRUE(PictureExchange().IsComplete(2));
  EXPECT_FALSE(setup_->Menu().Kicked);
  EXPECT_EQ(std::string(Game->LevelFile), fileBefore);
  EXPECT_EQ(setup_->Menu().GameType, gameTypeBefore);
}

TEST_F(LobbyTextTest, KickNamingAnotherPlayerChangesNothing) {
  // A kick naming 5 leaves the client alone. The one naming the local player, 2, sets Kicked.
  Deliver(Text("9 5"));
  EXPECT_FALSE(setup_->Menu().Kicked);
  Deliver(Text("9 2"));
  EXPECT_TRUE(setup_->Menu().Kicked);
}

TEST_F(LobbyTextTest, OnlyALevelMessageLeavesALevelName) {
  // The level message sets the game type to 3, the level name, the announced level and a file path
  // inside the level folder.
  Deliver(Text("2 3 mplevel7.lmp"));
  EXPECT_STREQ(Game->LevelName, "mplevel7.lmp");
  EXPECT_STREQ(Game->AnnouncedLevel, "mplevel7.lmp");
  const std::string file = Game->LevelFile;
  EXPECT_EQ(file.substr(file.size() - std::strlen("\\mplevel\\mplevel7.lmp")), "\\mplevel\\mplevel7.lmp");
  EXPECT_EQ(setup_->Menu().GameType, 3);
  // Any later message clears LevelName, while the announced level and the file stay the same.
  Deliver(Text("9 5"));
  EXPECT_STREQ(Game->LevelName, "");
  EXPECT_STREQ(Game->AnnouncedLevel, "mplevel7.lmp");
  EXPECT_EQ(std::string(Game->LevelFile), file);
}

TEST_F(LobbyTextTest, PictureMessageInASinglePlayerGameIsAFault) {
  Game->Client = false;
  Game->SinglePlayer = true;
  // The picture handler throws, and the handler's caller logs both the cause and the unhandled
  // exception before it propagates.
  EXPECT_THROW(Deliver(FormatPictureMessage(6, 0, 1)), std::exception);
  const std::string log = testing_support::ReadDebugLog();
  EXPECT_NE(log.find("(INT) Network calls in singleplayer\n"), std::string::npos);
  EXPECT_NE(log.find("(INT) Unhandled exception during Comms::LevelChanged\n"), std::string::npos);
}

TEST_F(LobbyTextTest, PlayerNumberIsTakenOnlyForTheOwnName) {
  Game->LocalPlayer = 0;
  std::strcpy(setup_->Menu().PlayerName, "Ann");
  // The number 4 is not taken because the name in the message is not the menu's PlayerName, "Ann".
  // The client goes on waiting.
  Deliver(Text("1 4 1234 Bob"));
  EXPECT_EQ(Game->LocalPlayer, 0);
  EXPECT_TRUE(AwaitingPlayerNumber());
  Deliver(Text("1 4 1234 Ann"));
  EXPECT_EQ(Game->LocalPlayer, 4);
  EXPECT_FALSE(AwaitingPlayerNumber());
}

TEST_F(LobbyTextTest, SearchEndsWhenTheMenusReachItsFrame) {
  std::vector<std::string> calls;
  setup_->Menu().sink = [&calls](const std::string& line) { calls.push_back(line); };
  setup_->Menu().FrameCounter = 10;
  // A search started at frame 10 is due at frame 34: frame 33 leaves it pending without a refresh,
  // and frame 34 ends it with one refresh.
  Game->FindServer("127.0.0.1");
  ASSERT_NE(Game->SearchCommand, nullptr);
  setup_->Menu().FrameCounter = 33;
  setup_->Menu().OnSelectFrame();
  EXPECT_NE(Game->SearchCommand, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "refresh"), 0);
  setup_->Menu().FrameCounter = 34;
  setup_->Menu().OnSelectFrame();
  EXPECT_EQ(Game->SearchCommand, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "refresh"), 1);
  // A new search replaces one still pending: the menus' list keeps one
  // search, due a scan's frames after the second began, and nothing is
  // refreshed when the first would have been due.
  constexpr uint32_t kScanFrames = 48;  // a scan's answers are read that many frames on
  setup_->Menu().FrameCounter = 40;
  Game->ScanForServers();
  // Starting a second search while one is pending replaces it, so only the search due at 50 + 48 =
  // 98 is left.
  setup_->Menu().FrameCounter = 50;
  Game->ScanForServers();
  ASSERT_NE(Game->SearchCommand, nullptr);
  // The search that ran above may stay in the list; of the two later ones
  // only the second is left to run.
  int32_t pending = 0;
  for (LumoNode* item = setup_->Menu().CommandList->first; item != nullptr; item = item->next) {
    const auto* search = dynamic_cast<YGFindServerCommand*>(item);
    // Searches due at 88 or later are counted, so the search that finished at frame 34 is not
    // counted even if it stays in the list.
    pending += search != nullptr && search->Frame >= 40 + kScanFrames ? 1 : 0;
  }
  EXPECT_EQ(pending, 1);
  setup_->Menu().FrameCounter = 40 + kScanFrames;
  // Frame 88 is when the replaced search would have been due, and nothing happens then.
  setup_->Menu().OnSelectFrame();
  EXPECT_NE(Game->SearchCommand, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "refresh"), 1);
  setup_->Menu().FrameCounter = 50 + kScanFrames;
  setup_->Menu().OnSelectFrame();
  EXPECT_EQ(Game->SearchCommand, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "refresh"), 2);
}

TEST_F(LobbyTextTest, StartingOneKindOfGameStopsTheOthers) {
  Game->Client = false;
  ASSERT_TRUE(Game->StartServer("kinds", "Host"));
  EXPECT_TRUE(Game->Server);
  EXPECT_NE(CommsServer(), nullptr);
  // The host takes player 1, stored in slot index 0.
  EXPECT_EQ(Game->LocalPlayer, 1);
  EXPECT_TRUE(Game->PlayerSlots[0].Taken);
  EXPECT_EQ(Game->CountTakenSlots(), 1);
  EXPECT_STREQ(Game->ServerPlayerName, "Host");

  // Starting a client stops and removes the server.
  ASSERT_TRUE(Game->StartClient("Ann"));
  EXPECT_FALSE(Game->Server);
  EXPECT_TRUE(Game->Client);
  EXPECT_EQ(CommsServer(), nullptr);

  Game->StartSinglePlayer();
  EXPECT_FALSE(Game->Client);
  // Leaving single-player mode for a client sets Leaving as well as SinglePlayer.
  EXPECT_TRUE(Game->Leaving);
  EXPECT_TRUE(Game->SinglePlayer);

  // ResetComms clears every mode, the local player and the slots, and makes the game wait for a
  // number again.
  Game->ResetComms();
  EXPECT_FALSE(Game->SinglePlayer || Game->Server || Game->Client);
  EXPECT_EQ(Game->LocalPlayer, 0);
  EXPECT_EQ(Game->CountTakenSlots(), 0);
  EXPECT_TRUE(AwaitingPlayerNumber());
}

struct AnswerTime {
  int32_t answered;
  uint32_t stored;
};

TEST_F(LobbyTextTest, AnswerTimesAreShortenedByAQuarterAndKeptWithin0And999) {
  // The expected values fit taking off a quarter rounded down and then clamping to 0..999: 100 −
  // 25 = 75, 1331 − 332 = 999, 3 − 0 = 3. The answer of −5 is cast to unsigned and must still be
  // stored as 0.
  const AnswerTime cases[] = {{2000, 999}, {-5, 0}, {100, 75}, {1332, 999}, {1331, 999}, {0, 0}, {3, 3}};
  for (const AnswerTime& one : cases) {
    ycServerRecord record;
    record.ping = static_cast<uint32_t>(one.answered);
    ServerFound(&record);
    EXPECT_EQ(record.ping, one.stored) << one.answered;
  }
  // Each find reaches the recording menu's UpdateServerRecord, which keeps a copy of the record.
  EXPECT_EQ(setup_->Menu().Servers.size(), std::size(cases));
}

}  // namespace
}  // namespace multiplayer_testing
