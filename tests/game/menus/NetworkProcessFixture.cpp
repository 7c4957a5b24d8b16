/*
 * Runs multi-process network tests: the test's own process is the host, and forked children each
 * run a whole program in a subfolder, with all sides coordinating through files in the shared
 * folder (flags and per-side logs). SetUp fixes the discovery ports and the loopback broadcast
 * before the menus start. In Spawn, the child waits for an optional start flag, starts its player,
 * runs the body and exits with its verdict. The host drives its own program through Step, while
 * PumpUntil and Logs wait on conditions between passes. TearDown sets "stop" so waiting children
 * give up, reaps them, then shuts networking down.
 */
#include "NetworkProcessFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/LumoEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGFileListCell.h"
#include "game/menus/YGFileListPage.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuPlayerName.h"
#include "game/menus/YGServerListPage.h"
#include "network/NetworkLibrary.h"
#include "platform/MessageQueue.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "runtime/RTSWindowProc.h"
#include "support/ChildProcess.h"

namespace menu_testing {

using namespace std::chrono_literals;

void NetworkProcessTest::SetUp() {
  // The ports and broadcast address go into the environment before the base SetUp, so the host and
  // every child forked later inherit them.
  setenv("YOB_NET_PORT_BASE", PortBase(), 1);
  setenv("YOB_NET_BROADCAST", "127.255.255.255", 1);
  // shared_ is taken before any chdir, so children that move into their own folders still put
  // flags and logs in the test's folder.
  shared_ = std::filesystem::current_path();
  MultiplayerPagesTest::SetUp();
}

void NetworkProcessTest::TearDown() {
  // "stop" makes any child still in AwaitFlag give up; the 10s limit then bounds the wait for each
  // of the rest.
  SetFlag("stop");
  for (pid_t child : children_) {
    Reap(child, 10s);
  }
  children_.clear();
  if (Game != nullptr) {
    Game->StopNetworkGame();
  }
  MultiplayerPagesTest::TearDown();
  WSA_Cleanup();
  unsetenv("YOB_NET_PORT_BASE");
  unsetenv("YOB_NET_BROADCAST");
}

void NetworkProcessTest::StartPlayer(const char* name) {
  WriteOwnMedia();
  StartPages();
  WSA_Startup();
  CopyField(MenuLevel->PlayerName, sizeof MenuLevel->PlayerName, name);
}

pid_t NetworkProcessTest::Spawn(const char* name, const std::function<bool()>& body,
                                const std::string& startFlag) {
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  // A nonzero result is the parent's: the child's id, or -1 when fork failed, which is recorded
  // too; only the child, with 0, goes on.
  if (child != 0) {
    children_.push_back(child);
    return child;
  }
  std::filesystem::create_directories(name);
  if (chdir(name) != 0) {
    // std::_Exit skips the destructors and atexit handlers the child inherited from the parent.
    std::_Exit(3);
  }
  setenv("YOB_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
  side_ = name;
  if (!startFlag.empty() && !AwaitFlag(startFlag, std::chrono::hours(1))) {
    // Exit code 0 when the flag never came, because "stop" or the hour ran out first.
    std::_Exit(0);
  }
  std::string playerName = name;
  // For example, "client" becomes "CLIENT", the slot name the host's lobby then shows.
  for (char& letter : playerName) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  StartPlayer(playerName.c_str());
  // The body does not run after a fatal failure during StartPlayer.
  const bool passed = !HasFatalFailure() && body();
  if (!passed || HasFailure()) {
    Log("failed");
  }
  if (Game != nullptr) {
    Game->StopNetworkGame();
  }
  std::fflush(nullptr);
  std::_Exit(passed && !HasFailure() ? 0 : 1);
}

int NetworkProcessTest::Reap(pid_t child, std::chrono::milliseconds limit, bool* killed) {
  return testing_support::ReapWithin(child, limit, killed);
}

void NetworkProcessTest::StopChildren(std::chrono::milliseconds limit) {
  SetFlag("stop");
  for (pid_t child : children_) {
    // A child's nonzero or -1 code fails the test with every side's log attached.
    EXPECT_EQ(Reap(child, limit), 0) << AllLogs();
  }
  children_.clear();
}

std::string NetworkProcessTest::AllLogs() const {
  std::string logs;
  for (const auto& entry : std::filesystem::directory_iterator(shared_)) {
    if (entry.path().extension() == ".log") {
      logs += entry.path().stem().string() + ":\n" + ReadShared(entry.path().filename().string());
    }
  }
  return logs;
}

void NetworkProcessTest::SetFlag(const std::string& name) const {
  std::ofstream(Shared(name)) << "1\n";
}

bool NetworkProcessTest::AwaitFlag(const std::string& name, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!FlagSet(name)) {
    // Waiting for "stop" itself is not cut short by "stop"; waiting for any other flag is.
    if ((name != "stop" && FlagSet("stop")) || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

void NetworkProcessTest::Log(const std::string& line) const {
  std::ofstream(Shared(side_ + ".log"), std::ios::app) << line << "\n";
}

std::string NetworkProcessTest::ReadShared(const std::string& name) const {
  std::ifstream in(Shared(name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool NetworkProcessTest::Logs(const std::string& side, const std::string& line,
                              std::chrono::milliseconds limit) {
  // The line must be followed by its newline, so a prefix of a longer logged line does not count.
  return PumpUntil([&] { return LogOf(side).find(line + "\n") != std::string::npos; }, limit);
}

bool NetworkProcessTest::PumpUntil(const std::function<bool()>& condition,
                                   std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    // Each pass runs this program once so that network events advance, and the 1ms sleep leaves
    // the processor to the other processes.
    Step();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void NetworkProcessTest::Step() {
  platform::Message message;
  // Every queued message is dispatched before the single engine pulse.
  while (platform::GameQueue().Take(message)) {
    DispatchRTSMessage(message);
  }
  Pulse();
}

std::string NetworkProcessTest::ProgramFile(const std::string& name) {
  char path[kMaxPathSize] = "";
  // When GetFolderName fails, the failure is recorded and the name is returned appended to an
  // empty path.
  EXPECT_TRUE(GetFolderName(FolderProgram, path));
  return std::string(path) + name;
}

void NetworkProcessTest::WriteNetworkLevel(tLevelArchive level) {
  level.Title = "Title";
  level.Description = "Network town";
  CreateFolder(ProgramFile("mplevel").c_str());
  // ASSERT here returns only from this method; callers see the failure through HasFatalFailure.
  ASSERT_TRUE(WriteLevelArchive(ProgramFile("mplevel\\mplevel0.lmp").c_str(), level));
}

void NetworkProcessTest::ServeFirstLevel() {
  // Pages 15 to 18 are checked in turn, and any other page ends the method with a fatal failure.
  MenuLevel->ShowPage(15);
  ClickOn(MenuLevel->Multiplayer.Server);
  ASSERT_EQ(MenuLevel->CurrentPage, 16);
  auto* level = dynamic_cast<YGFileListPage*>(MenuLevel->FileListCell->first);
  ASSERT_NE(level, nullptr);
  ClickOn(level);
  ASSERT_EQ(MenuLevel->CurrentPage, 17);
  ClickOn(MenuLevel->Multiplayer.Start);
  ASSERT_EQ(MenuLevel->CurrentPage, 18);
  ASSERT_TRUE(Game->Server);
}

bool NetworkProcessTest::ScanUntilListed() {
  // Up to four waits of 5s each, with a new scan after each empty wait, so that a lost discovery
  // reply is retried.
  for (int32_t scan = 0; scan < 4; ++scan) {
    if (PumpUntil([&] { return !Rows().empty(); }, 5s)) {
      return true;
    }
    ClickOn(MenuLevel->Multiplayer.Scan);
  }
  return false;
}

bool NetworkProcessTest::JoinThroughTheList(const std::function<void()>& listed) {
  MenuLevel->ShowPage(15);
  ClickOn(MenuLevel->Multiplayer.Client);
  if (MenuLevel->CurrentPage != 19 || !ScanUntilListed()) {
    Log("no server listed");
    return false;
  }
  if (listed) {
    listed();
  }
  ClickOn(Rows().front());
  // Page 20 with Connect enabled means the chosen row's server can be joined.
  if (MenuLevel->CurrentPage != 20 || !MenuLevel->Multiplayer.Connect->Enabled) {
    Log("no connect on page " + std::to_string(MenuLevel->CurrentPage));
    return false;
  }
  ClickOn(MenuLevel->Multiplayer.Connect);
  return true;
}

bool NetworkProcessTest::UntilRunning() {
  // Running means the engine's current level is the game level and its Count is above zero.
  return PumpUntil(
      [] { return GameLevel != nullptr && Engine->Level == GameLevel && GameLevel->Count > 0; },
      60s);
}

}  // namespace menu_testing
