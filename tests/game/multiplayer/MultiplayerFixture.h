#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/YCommsRecords.h"
#include "game/menus/YGMenuLevel.h"

class LumoGraphicNode;
class YGPubMarkers;
class tImage;

namespace multiplayer_testing {

using namespace std::chrono_literals;

// These tests' discovery ports, clear of the other network tests; the
// search test has a range of its own.
constexpr int kPortBase = 26113;
constexpr int kSearchPortBase = 26413;

// The menu level as the tests see the game's calls into it: each call is
// handed to the sink as one line ("action 5", "slot 2 Ann", ...) and then
// runs as the menu level's own. The level actions that start the game (5,
// 7 and 8) are only recorded unless startsGames is set: the tests hold no
// level to load, and a game that cannot load returns to the menus, which
// stops the server under the test.
class RecordingMenuLevel : public YGMenuLevel {
 public:
  std::function<void(const std::string&)> sink;
  // Runs with each level action after it was recorded.
  std::function<void(int32_t)> onAction;
  bool startsGames = false;

  void RunLevelAction(int32_t action) override;
  void SetPlayerSlotName(int32_t player, const char* name) override;
  void PublishServerInfo() override;
  void RefreshServerList(bool refresh) override;
  void PruneServerList() override;
  void UpdateServerRecord(void* record) override;
  void ShowGameTypeSettings(int32_t mode) override;
  void SetGameTypeSettings(const uint8_t* block, uint32_t size) override;

  std::vector<ycServerRecord> Servers;

 private:
  void Record(const std::string& line);
};

// The game object, a recording menu level with its graphic list and the
// pub markers, published as the engine and the menus publish theirs; the
// run-time system must run. Everything goes again, and the comms layer
// stops, when it ends.
class GameSetup {
 public:
  GameSetup();
  ~GameSetup();
  GameSetup(const GameSetup&) = delete;
  GameSetup& operator=(const GameSetup&) = delete;

  RecordingMenuLevel& Menu() { return *menu_; }
  YGPubMarkers& Markers() { return *markers_; }

 private:
  RecordingMenuLevel* menu_;
  YGPubMarkers* markers_;
};

// The test's own process. The clients' processes are forked before it
// starts the run-time system and the network, so none inherits the
// network library's threads and records.
class MultiplayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The run-time system headless with the network started and the game
  // window, on the port base.
  void StartRuntime(int portBase = kPortBase);

 private:
  bool started_ = false;
};

// ---- Player pictures ----

// A side x side 16-bit picture whose pixels tell the player apart.
std::unique_ptr<tImage> PlayerPattern(int32_t player, uint32_t side);
// The menu's own picture becomes the player's pattern.
void GivePlayerPicture(RecordingMenuLevel& menu, int32_t player, uint32_t side);
// Whether the player's emblem holds the player's pattern, pixel for pixel.
bool EmblemShowsPattern(int32_t player, uint32_t side);

// ---- A client's game in a child process ----

// The child's game: once told (JoinNow) it joins the server on the loopback
// port as `name`,
// with its own picture of that side, and logs to "<name>.log": every menu
// call, "player <n> seed <s>" once it has its number, "level <file>" when
// the level file changes, "kicked", "down <state>" when the server went,
// "pictures <players...>" when the emblems are shown. Flags: "<name>-leave"
// leaves the game, "stop" ends the child. `during` runs at every turn.
struct ClientScript {
  explicit ClientScript(std::string clientName, uint32_t side = 98) : name(std::move(clientName)), pictureSide(side) {}

  std::string name;
  uint32_t pictureSide = 98;
  std::function<void()> during;
};
pid_t SpawnClientGame(const ClientScript& script);
// Tells the client's game to join the server at the port.
void JoinNow(const std::string& name, int serverPort);

// Dispatches the test's window messages until the condition holds.
bool PumpGameUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 8000ms);

}  // namespace multiplayer_testing
