#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MultiplayerPagesFixture.h"
#include "framework/LumoCell.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGFileListPage.h"
#include "game/menus/YGMenuIPEdit.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "game/menus/YGServerListCell.h"
#include "game/menus/YGServerListPage.h"
#include "network/NetworkLibrary.h"
#include "platform/MessageQueue.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/RTSWindowProc.h"
#include "tools/LevelArchiveWriter.h"
#include "support/ChildProcess.h"

namespace menu_testing {
namespace {

using namespace std::chrono_literals;

// A file of the start-up folder, by its game name.
std::string ProgramFile(const std::string& name) {
  char path[kMaxPathSize] = "";
  EXPECT_TRUE(GetFolderName(FolderProgram, path));
  return std::string(path) + name;
}

// A served game and a client of it, each a whole program in a process of its
// own: the server's is the test's, the client's is forked before the test
// starts its own, into a folder of its own. They meet on loopback ports of
// these tests' own and talk to each other through files of the test's
// folder: the client's log, and flags the processes set.
class MultiplayerFlowTest : public MultiplayerPagesTest {
 protected:
  bool StartsInSetUp() const override { return false; }
  // Each test's own discovery ports (19 from the base): tests that run at
  // once must not find each other's servers.
  virtual const char* PortBase() const { return "26913"; }

  void SetUp() override {
    setenv("YOB_NET_PORT_BASE", PortBase(), 1);
    setenv("YOB_NET_BROADCAST", "127.255.255.255", 1);
    shared_ = std::filesystem::current_path();
    MultiplayerPagesTest::SetUp();
  }

  void TearDown() override {
    SetFlag("stop");
    for (pid_t child : children_) {
      testing_support::ReapWithin(child, 10s);
    }
    if (Game != nullptr) {
      Game->StopNetworkGame();
    }
    MultiplayerPagesTest::TearDown();
    WSA_Cleanup();
    unsetenv("YOB_NET_PORT_BASE");
    unsetenv("YOB_NET_BROADCAST");
  }

  // The menus of this process started as a player of that name, with the
  // network.
  void StartPlayer(const char* name) {
    StartPages();
    WSA_Startup();
    CopyField(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, name);
  }

  // The client's program in a forked process; it exits with 0 when the body
  // answers true and no expectation failed.
  pid_t SpawnClient(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0) {
      children_.push_back(child);
      return child;
    }
    std::filesystem::create_directories("client");
    if (chdir("client") != 0) {
      std::_Exit(3);
    }
    setenv("YOB_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    StartPlayer("CLIENT");
    const bool passed = !HasFatalFailure() && body();
    if (Game != nullptr) {
      Game->StopNetworkGame();
    }
    std::fflush(nullptr);
    std::_Exit(passed && !HasFailure() ? 0 : 1);
  }

  std::string Shared(const std::string& name) const { return (shared_ / name).string(); }
  void SetFlag(const std::string& name) const { std::ofstream(Shared(name)) << "1\n"; }
  bool FlagSet(const std::string& name) const { return std::filesystem::exists(Shared(name)); }
  void Log(const std::string& line) const {
    std::ofstream(Shared("client.log"), std::ios::app) << line << "\n";
  }
  std::string ClientLog() const {
    std::ifstream in(Shared("client.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool ClientLogs(const std::string& line, std::chrono::milliseconds limit = 30s) {
    return PumpUntil([&] { return ClientLog().find(line + "\n") != std::string::npos; }, limit);
  }

  // Socket events and game frames, with a little real time for the other
  // process, until the condition holds.
  bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
      platform::Message message;
      while (platform::GameQueue().Take(message)) {
        DispatchRTSMessage(message);
      }
      Pulse();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // The multiplayer level of the folder "mplevel", from the level writer.
  void WriteNetworkLevel() {
    tLevelArchive level = DefaultLevel();
    level.Title = "Title";
    level.Description = "Network town";
    CreateFolder(ProgramFile("mplevel").c_str());
    ASSERT_TRUE(WriteLevelArchive(ProgramFile("mplevel\\mplevel0.lmp").c_str(), level));
  }

  // From the multiplayer start to the lobby of the listed level.
  void ServeFirstLevel() {
    WriteNetworkLevel();
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Server);
    ASSERT_EQ(MenuLevel->CurrentPage, 16);
    YGFileListPage* level = dynamic_cast<YGFileListPage*>(MenuLevel->FileListCell->first);
    ASSERT_NE(level, nullptr);
    ClickOn(level);
    ASSERT_EQ(MenuLevel->CurrentPage, 17);
    ClickOn(MenuLevel->Multiplayer.Start);
    ASSERT_EQ(MenuLevel->CurrentPage, 18);
    ASSERT_TRUE(Game->Server);
  }

  // The client's search until the list shows a server (a scan that found
  // none is run again).
  bool ScanUntilListed() {
    for (int32_t scan = 0; scan < 4; ++scan) {
      if (PumpUntil([&] { return !Rows().empty(); }, 5s)) {
        return true;
      }
      ClickOn(MenuLevel->Multiplayer.Scan);
    }
    return false;
  }

  std::filesystem::path shared_;
  std::vector<pid_t> children_;
};

TEST_F(MultiplayerFlowTest, AClientJoinsAndLeavesAndTheHostStartsTheGame) {
  SpawnClient([this] {
    if (!PumpUntil([&] { return FlagSet("server-ready"); }, 30s)) {
      return false;
    }
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Client);
    EXPECT_EQ(MenuLevel->CurrentPage, 19);
    if (!ScanUntilListed()) {
      Log("no server listed");
      return false;
    }
    YGServerListPage* row = Rows().front();
    Log("row " + std::string(row->StatusIcon) + " [" + row->Shown[YGServerListPage::PartName] +
        "] [" + row->Shown[YGServerListPage::PartLevel] + "] [" +
        row->Shown[YGServerListPage::PartTime] + "] [" + row->Shown[YGServerListPage::PartPlayers] +
        "]");
    ClickOn(row);
    EXPECT_EQ(MenuLevel->CurrentPage, 20);
    EXPECT_TRUE(MenuLevel->Multiplayer.Connect->Enabled);
    ClickOn(MenuLevel->Multiplayer.Connect);
    EXPECT_EQ(MenuLevel->CurrentPage, 21);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no host name");
      return false;
    }
    Log("lobby " + MenuLevel->Multiplayer.Slots[0]->Text + " " +
        std::to_string(MenuLevel->GameType));
    if (!PumpUntil([&] { return FlagSet("leave"); }, 30s)) {
      return false;
    }
    ClickOn(MenuLevel->Multiplayer.Cancel);
    Log("left " + std::to_string(MenuLevel->CurrentPage));
    return PumpUntil([&] { return FlagSet("stop"); }, 30s);
  });

  StartPlayer("HOST");
  ServeFirstLevel();
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~1");
  SetFlag("server-ready");

  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << ClientLog();
  EXPECT_EQ(MenuLevel->Multiplayer.Slots[1]->Text, "CLIENT");
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~2");
  ASSERT_TRUE(ClientLogs("lobby HOST 0")) << ClientLog();
  const std::string log = ClientLog();
  const size_t row = log.find("row ");
  ASSERT_NE(row, std::string::npos) << log;
  const std::string shown = log.substr(row, log.find('\n', row) - row);
  // The answer time in three characters, the players out of four.
  EXPECT_NE(shown.find("row mnmbtLAN [HOST] [NETWORK TOWN] ["), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 5), "[1/4]") << shown;
  const size_t time = shown.find("] [", shown.find("NETWORK TOWN")) + 3;
  EXPECT_EQ(shown.find(']', time) - time, 3u) << shown;

  SetFlag("leave");
  ASSERT_TRUE(PumpUntil([] { return MenuLevel->SlotNames[1][0] == '\0'; })) << ClientLog();
  EXPECT_EQ(std::string(GameServerName()), "1~NETWORK TOWN~0~1");
  EXPECT_TRUE(ClientLogs("left 19")) << ClientLog();

  ASSERT_TRUE(MenuLevel->Multiplayer.Go->Enabled);
  ClickOn(MenuLevel->Multiplayer.Go);
  EXPECT_EQ(std::string(GameServerName()), " ~NETWORK TOWN~0~0");
  EXPECT_EQ(MenuLevel->CurrentPage, 6);
  EXPECT_NE(std::string(Game->LevelFile).find("mplevel0.lmp"), std::string::npos);

  SetFlag("stop");
  for (pid_t child : children_) {
    EXPECT_EQ(testing_support::ReapWithin(child, 20s), 0) << ClientLog();
  }
  children_.clear();
}

// Shown: the label's animation is not prevented (the test's labels have no
// picture to animate).
bool Shown(LumoAnimator* widget) {
  return widget != nullptr && !widget->AnimationPrevented;
}

class MultiplayerEndingsTest : public MultiplayerFlowTest {
 protected:
  const char* PortBase() const override { return "26953"; }
};

TEST_F(MultiplayerEndingsTest, AKickedClientAndOneWhoseServerWentDownEndOnTheirOwnMessage) {
  SpawnClient([this] {
    if (!PumpUntil([&] { return FlagSet("server-ready"); }, 30s)) {
      return false;
    }
    MenuLevel->ShowPage(15);
    ClickOn(MenuLevel->Multiplayer.Client);
    // The host by its address: until it answers, only the address shows.
    ClickOn(MenuLevel->Multiplayer.Add);
    EXPECT_EQ(MenuLevel->CurrentPage, 23);
    Type("127.0.0.1");
    Key(13);
    EXPECT_EQ(MenuLevel->CurrentPage, 20);
    if (Rows().size() != 1) {
      Log("typed rows " + std::to_string(Rows().size()));
      return false;
    }
    Log(std::string("typed ") + Rows()[0]->StatusIcon + " " +
        Rows()[0]->Shown[YGServerListPage::PartName] + " " +
        std::to_string(Rows()[0]->ShowsDetails()));
    if (!PumpUntil([&] {
          return !Rows().empty() && std::string(Rows()[0]->StatusIcon) == "mnmbtavail";
        })) {
      Log("no answer");
      return false;
    }
    Log("answered " + Rows()[0]->Shown[YGServerListPage::PartName] + " " +
        std::to_string(Rows().size()));
    ClickOn(Rows()[0]);
    ClickOn(MenuLevel->Multiplayer.Connect);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no lobby");
      return false;
    }
    Log("lobby " + std::to_string(MenuLevel->CurrentPage));
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 22; }, 30s)) {
      Log("not kicked");
      return false;
    }
    Log("ended kick " + std::to_string(Shown(MenuLevel->Multiplayer.Kicked)) + " gone " +
        std::to_string(Shown(MenuLevel->Multiplayer.ServerGone)));

    // Back to the list; the scan finds the server again.
    ClickOn(MenuLevel->Multiplayer.OK);
    EXPECT_EQ(MenuLevel->CurrentPage, 19);
    if (!ScanUntilListed()) {
      Log("not listed again");
      return false;
    }
    ClickOn(Rows()[0]);
    ClickOn(MenuLevel->Multiplayer.Connect);
    if (!PumpUntil([&] { return std::string(MenuLevel->SlotNames[0]) == "HOST"; })) {
      Log("no lobby again");
      return false;
    }
    Log("lobby again " + std::to_string(MenuLevel->CurrentPage));
    if (!PumpUntil([&] { return MenuLevel->CurrentPage == 22; }, 30s)) {
      Log("server not gone");
      return false;
    }
    Log("ended kick " + std::to_string(Shown(MenuLevel->Multiplayer.Kicked)) + " gone " +
        std::to_string(Shown(MenuLevel->Multiplayer.ServerGone)));
    // The server's rows went with their records: the list page shows again
    // over the kept typed-in address alone.
    ClickOn(MenuLevel->Multiplayer.OK);
    for (int32_t frame = 0; frame < 60; ++frame) {
      PumpUntil([] { return true; });
      Pulse();
    }
    Log("back " + std::to_string(MenuLevel->CurrentPage) + " " +
        std::to_string(MenuLevel->ServerList.size()));
    return PumpUntil([&] { return FlagSet("stop"); }, 30s);
  });

  StartPlayer("HOST");
  ServeFirstLevel();
  SetFlag("server-ready");
  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << ClientLog();
  EXPECT_TRUE(ClientLogs("typed mnmbtnotavial 127.0.0.1 0")) << ClientLog();
  EXPECT_TRUE(ClientLogs("answered HOST 1")) << ClientLog();
  EXPECT_TRUE(ClientLogs("lobby 21")) << ClientLog();

  ClickOn(MenuLevel->Multiplayer.Slots[1]);
  ASSERT_TRUE(MenuLevel->Multiplayer.Kick->Enabled);
  ClickOn(MenuLevel->Multiplayer.Kick);
  EXPECT_EQ(MenuLevel->SlotNames[1][0], '\0');
  ASSERT_TRUE(ClientLogs("ended kick 1 gone 0")) << ClientLog();

  ASSERT_TRUE(PumpUntil([] { return std::string(MenuLevel->SlotNames[1]) == "CLIENT"; }, 40s))
      << ClientLog();
  ASSERT_TRUE(ClientLogs("lobby again 21")) << ClientLog();
  ClickOn(MenuLevel->Multiplayer.Cancel);
  EXPECT_EQ(MenuLevel->CurrentPage, 16);
  EXPECT_FALSE(Game->Server);
  ASSERT_TRUE(ClientLogs("ended kick 0 gone 1")) << ClientLog();
  EXPECT_TRUE(ClientLogs("back 19 1")) << ClientLog();

  SetFlag("stop");
  for (pid_t child : children_) {
    EXPECT_EQ(testing_support::ReapWithin(child, 20s), 0) << ClientLog();
  }
  children_.clear();
}

}  // namespace
}  // namespace menu_testing
