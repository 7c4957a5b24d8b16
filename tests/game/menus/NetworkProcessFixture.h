#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MultiplayerPagesFixture.h"
#include "tools/LevelArchiveWriter.h"

namespace menu_testing {

// Whole programs that meet on loopback, each in a process of its own: the
// host is the test's own process, the others are forked before the test
// starts its program, each into a folder of its own. They talk to each
// other through files of the test's folder: each side's log, and flags the
// processes set. Each test class has discovery ports of its own (19 from
// the base): tests that run at once must not find each other's servers.
class NetworkProcessTest : public MultiplayerPagesTest {
 protected:
  bool StartsInSetUp() const override { return false; }
  virtual const char* PortBase() const = 0;

  void SetUp() override;
  void TearDown() override;

  // The menus of this process started as a player of that name, with the
  // network.
  void StartPlayer(const char* name);
  // Media of the test's own, written in this process's folder as its
  // program starts.
  virtual void WriteOwnMedia() {}
  // A program of its own in a forked process and folder, as that player
  // (the name in capitals); it exits with 0 when the body answers true and
  // no expectation failed. With a start flag it starts its program only
  // once the flag is set (and not at all when "stop" comes first): a
  // process forked from one whose program runs would inherit that
  // program's state and threads.
  pid_t Spawn(const char* name, const std::function<bool()>& body,
              const std::string& startFlag = "");
  // The child's exit code, -1 when it was killed at the limit or did not
  // exit; killed tells whether it died of SIGKILL.
  static int Reap(pid_t child, std::chrono::milliseconds limit, bool* killed = nullptr);
  // "stop" set and every child reaped; each must exit with 0 within the
  // limit.
  void StopChildren(std::chrono::milliseconds limit = std::chrono::seconds(30));

  std::string Shared(const std::string& name) const { return (shared_ / name).string(); }
  void SetFlag(const std::string& name) const;
  bool FlagSet(const std::string& name) const { return std::filesystem::exists(Shared(name)); }
  // Waits for the flag without running this side's program, which has
  // nothing to do meanwhile: its passes would only take the processor from
  // the sides that play. False when "stop" or the limit comes first.
  bool AwaitFlag(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;
  // A line of this side's own log, which the test reads.
  void Log(const std::string& line) const;
  std::string ReadShared(const std::string& name) const;
  std::string LogOf(const std::string& side) const { return ReadShared(side + ".log"); }
  // Every side's log, each under its name.
  std::string AllLogs() const;
  bool Logs(const std::string& side, const std::string& line,
            std::chrono::milliseconds limit = std::chrono::seconds(60));

  // Passes with a little real time for the other processes, until the
  // condition holds.
  bool PumpUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));
  // One pass: the queued socket events, then the engine's pass.
  virtual void Step();

  // A file of the start-up folder, by its game name.
  static std::string ProgramFile(const std::string& name);
  // The level as the multiplayer level "mplevel\mplevel0.lmp", titled
  // "Network town", from the level writer.
  static void WriteNetworkLevel(tLevelArchive level);
  // From the multiplayer start through the level list to the lobby the
  // host serves (the level written before).
  void ServeFirstLevel();
  // The client's search until the list shows a server (a scan that found
  // none is run again).
  bool ScanUntilListed();
  // From the multiplayer start through the server list into the host's
  // lobby, as a player clicks; false (logged) where it stops. Listed runs
  // while the list shows the server.
  bool JoinThroughTheList(const std::function<void()>& listed = {});
  // Passes until the game level runs; false after the bound.
  bool UntilRunning();

  std::filesystem::path shared_;
  std::vector<pid_t> children_;
  std::string side_ = "host";
};

}  // namespace menu_testing
