/*
 * Runs comms games in forked child processes, each in a folder of its own, and steers them through
 * files. The test creates flag files that the children poll, and the children append lines to logs
 * the test waits on. Spawn forks, moves the child into its folder, starts the run-time, runs the
 * body and exits with its result; Reap collects that result. ServerBody and ClientBody are the
 * scripted server and client. SharedFolder lets a child reach the test's folder, where the flags
 * and logs live.
 */
#include "FrontEndProcesses.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CommsFixture.h"
#include "game/CommsFrontEnd.h"
#include "network/ServerData.h"
#include "support/ChildProcess.h"

namespace comms_testing {

namespace {

// In a child: the test's folder; empty in the test itself, whose working
// folder it is.
std::string& SharedFolder() {
  // Set only in a child, by Spawn; empty in the test, so paths stay relative to its working
  // folder.
  static std::string folder;
  return folder;
}

// "?" stands for a null record in the logs.
std::string RecordName(const ycPlayerRecord* record) { return record != nullptr ? record->name : "?"; }

std::string TextLine(const ycTextBlock* block) {
  return "text " + std::to_string(block->length) + " " + std::string(block->text, block->length);
}

// ---- The server child's callbacks ----

void ServerJoin(ycPlayerRecord* record) { AppendLine(Shared("server.log"), "join " + RecordName(record)); }
void ServerLeave(ycPlayerRecord* record) { AppendLine(Shared("server.log"), "leave " + RecordName(record)); }
void ServerText(ycTextBlock* block) { AppendLine(Shared("server.log"), TextLine(block)); }
void ServerStart() { AppendLine(Shared("server.log"), "start"); }
void ServerAccept(COrderPackage*, uint32_t frame) {
  AppendLine(Shared("server.log"), "order " + std::to_string(frame));
}

// ---- The client child's callbacks ----

std::string clientLog;

void ClientJoin(ycPlayerRecord* record) { AppendLine(clientLog, "join " + RecordName(record)); }
void ClientLeave(ycPlayerRecord* record) { AppendLine(clientLog, "leave " + RecordName(record)); }
void ClientText(ycTextBlock* block) {
  // A received block ends with a NUL after its bytes.
  AppendLine(clientLog, TextLine(block) + (block->text[block->length] == 0 ? "" : " (no NUL)"));
}
void ClientStart() { AppendLine(clientLog, "start"); }
void ClientDown(ConnectionData*) { AppendLine(clientLog, "down"); }
void ClientAccept(COrderPackage*, uint32_t) {}

// The server publishes its port, then pumps in 5 ms steps. Each flag's action is taken once. After
// "run", frames are flushed on every pass.
bool ServerBody(const ServerScript& script) {
  static ycCommsCallBacks callbacks = {ServerJoin, ServerLeave, ServerText, nullptr};
  static ycOrderCallBacks orders = {ServerStart, ServerAccept};
  // A limit of zero or less keeps the default join time limit.
  if (script.joinLimit.count() > 0) {
    CommsJoinTimeLimit() = script.joinLimit;
  }
  ycServerRecord record;
  std::strcpy(record.name, "test server");
  if (!CommsStartServer(&callbacks, &record, script.latency)) {
    return false;
  }
  {
    std::ofstream port(Shared("server.port.part"));
    port << CommsServer()->port;
  }
  // The port is written under another name and then renamed, so ServerPort never reads a
  // half-written number.
  std::filesystem::rename(Shared("server.port.part"), Shared("server.port"));
  bool sentText = false;
  bool sentEmpty = false;
  bool ran = false;
  uint32_t frame = 0;
  // The 30 s deadline ends a child whose stop flag never comes.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!FlagSet("stop") && std::chrono::steady_clock::now() < deadline) {
    PumpFor(5ms);
    if (FlagSet("text") && !sentText) {
      char text[] = "hello lobby";
      ycTextBlock block{11, text};
      CommsSendText(&block);
      sentText = true;
    }
    if (FlagSet("empty-text") && !sentEmpty) {
      ycTextBlock block{0, nullptr};
      CommsSendText(&block);
      sentEmpty = true;
    }
    if (FlagSet("run") && !ran) {
      CommsRun(&orders);
      ran = true;
    }
    if (ran) {
      const uint32_t before = frame;
      // At most 100 frames per pass, while CommsFlush succeeds. From before = 0, with flushes
      // succeeding for frames 0..2 and failing at 3, frame ends at 3, and "server.frame" is
      // rewritten only because it advanced.
      while (frame < before + 100 && CommsFlush(frame)) {
        ++frame;
      }
      if (frame != before) {
        std::ofstream out(Shared("server.frame"), std::ios::trunc);
        out << frame;
      }
    }
  }
  CommsStopServer();
  return true;
}

// The name is the player's name, the log's name and the prefix of the leave flag. The body returns
// false when the join made no connection.
bool ClientBody(const std::string& name, int serverPort) {
  static ycCommsCallBacks callbacks = {ClientJoin, ClientLeave, ClientText, nullptr};
  static ycSearchCallBacks search = {nullptr, ClientDown};
  static ycOrderCallBacks orders = {ClientStart, ClientAccept};
  clientLog = Shared(name + ".log");
  ycPlayerRecord own;
  std::strncpy(own.name, name.c_str(), sizeof own.name - 1);
  CommsStartClient(&search, &callbacks, &orders, &own);
  HostData host = LoopbackHost(serverPort);
  ycServerRecord server;
  server.host = &host;
  CommsJoinServer(&orders, &server);
  if (CommsConnection() == nullptr) {
    return false;
  }
  AppendLine(clientLog, "joined");
  AppendLine(clientLog, "own port " + std::to_string(CommsOwnRecord().port));
  bool leaving = false;
  uint32_t frame = 0;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!FlagSet("stop") && std::chrono::steady_clock::now() < deadline) {
    PumpFor(5ms);
    if (FlagSet(name + "-leave") && !leaving) {
      CommsLeaveServer();
      leaving = true;
    }
    // After leaving, the client waits until both the connection and the comms object are gone
    // before logging "closed".
    if (leaving && CommsConnection() == nullptr && CommsObject() == nullptr) {
      AppendLine(clientLog, "closed");
      break;
    }
    if (CommsObject() != nullptr && CommsObject()->Running()) {
      const uint32_t before = frame;
      while (frame < before + 100 && CommsFlush(frame)) {
        ++frame;
      }
    }
  }
  // The close and destroy calls run on every exit from the loop, whether by stop flag, leave or
  // deadline.
  CommsCloseClient();
  CommsDestroy();
  return true;
}

}  // namespace

pid_t Spawn(const std::string& folder, const std::function<bool()>& body) {
  // Output is flushed before fork so buffered text is not written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child != 0) {
    return child;
  }
  // The parent's working folder is recorded before chdir, so Shared still reaches it from inside
  // the child's folder.
  SharedFolder() = std::filesystem::current_path().string();
  std::filesystem::create_directories(folder);
  if (chdir(folder.c_str()) != 0) {
    std::_Exit(3);
  }
  // Each process is one instance of the game: its single-instance lock
  // lives in its own folder.
  setenv("YOB_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
  StartRuntime();
  const bool passed = body();
  StopRuntime();
  // _Exit skips exit handlers and static destructors. The code is 0 only when the body passed and
  // the child recorded no test failure, 1 otherwise, and 3 when the folder cannot be entered.
  std::_Exit(passed && !::testing::Test::HasFailure() ? 0 : 1);
}

int Reap(pid_t child, std::chrono::milliseconds limit) { return testing_support::ReapWithin(child, limit); }

std::string Shared(const std::string& name) {
  const std::string& folder = SharedFolder();
  // In a child, "server.log" becomes the test folder's path followed by "/server.log"; in the test
  // it stays "server.log".
  return folder.empty() ? name : folder + "/" + name;
}

void AppendLine(const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::app);
  out << line << "\n";
}

bool FlagSet(const std::string& name) { return std::filesystem::exists(Shared(name)); }

// Creates an empty file; FlagSet tests only for the file's existence.
void SetFlag(const std::string& name) { std::ofstream flag(Shared(name)); }

// A missing file reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(Shared(path));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Text already present returns true at once; otherwise the file is read again every 10 ms until
  // the deadline.
  while (ReadText(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on from one past each match, so overlapping matches count: "aa" in "aaa"
  // counts 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

pid_t SpawnServer(const ServerScript& script) {
  return Spawn("server", [script] { return ServerBody(script); });
}

// Waits up to 8 s for the published port and gives 0 on timeout; atoi also gives 0 for text that
// is not a number.
int ServerPort() {
  const auto deadline = std::chrono::steady_clock::now() + 8s;
  while (!std::filesystem::exists(Shared("server.port"))) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return 0;
    }
    std::this_thread::sleep_for(10ms);
  }
  return std::atoi(ReadText("server.port").c_str());
}

pid_t SpawnClient(const std::string& name, int serverPort) {
  return Spawn(name, [name, serverPort] { return ClientBody(name, serverPort); });
}

}  // namespace comms_testing
