/*
 * Holds the shared machinery for the multiplayer tests. A recording menu level writes one line per
 * hook to a sink and then runs the real hook. GameSetup builds and tears down the global game,
 * menu and markers. Client games run in child processes, are told to join through flag files, and
 * log what they see for the parent to poll. Player pictures are drawn from a pattern that depends
 * only on player and position, so an emblem received over the network can be checked pixel by
 * pixel against the sender's pattern.
 */
#include "MultiplayerFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "CommsFixture.h"
#include "FrontEndProcesses.h"
#include "base/tImage.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/ProgramRandom.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameNetwork.h"
#include "game/YGPictureExchange.h"
#include "game/interface/YGPubMarkers.h"
#include "network/HostData.h"

namespace multiplayer_testing {

namespace {

uint16_t PatternPixel(int32_t player, uint32_t x, uint32_t y) {
  // Deterministic in player, x and y, so both ends can compute the same pattern without sending it
  // separately.
  return static_cast<uint16_t>((player * 7919u) ^ (x * 131u) ^ (y * 2027u) ^ (x * y));
}

std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace

// ---- The recording menu level ----

void RecordingMenuLevel::Record(const std::string& line) {
  if (sink) {
    sink(line);
  }
}

void RecordingMenuLevel::RunLevelAction(int32_t action) {
  Record("action " + Number(action));
  // Actions 5, 7 and 8 start a game. The real level action runs for them only when startsGames is
  // set, while every other action always runs.
  const bool startsGame = action == 5 || action == 7 || action == 8;
  if (!startsGame || startsGames) {
    YGMenuLevel::RunLevelAction(action);
  }
  if (onAction) {
    onAction(action);
  }
}

void RecordingMenuLevel::SetPlayerSlotName(int32_t player, const char* name) {
  // A null name is logged as "(none)". Tests use this to see that a slot was cleared.
  Record("slot " + Number(player) + " " + (name != nullptr ? name : "(none)"));
  YGMenuLevel::SetPlayerSlotName(player, name);
}

void RecordingMenuLevel::PublishServerInfo() {
  Record("publish");
  YGMenuLevel::PublishServerInfo();
}

void RecordingMenuLevel::RefreshServerList(bool refresh) {
  Record("refresh");
  YGMenuLevel::RefreshServerList(refresh);
}

void RecordingMenuLevel::PruneServerList() {
  Record("prune");
  YGMenuLevel::PruneServerList();
}

void RecordingMenuLevel::UpdateServerRecord(void* record) {
  const auto* server = static_cast<const ycServerRecord*>(record);
  Record(std::string("server ") + server->name + " " + Number(server->port) + " " + Number(server->ping));
  // A copy of each record is kept in Servers before the real handler runs.
  Servers.push_back(*server);
  YGMenuLevel::UpdateServerRecord(record);
}

void RecordingMenuLevel::ShowGameTypeSettings(int32_t mode) {
  // Logs the menu's current GameType, not the mode argument.
  Record("show settings " + Number(GameType));
  YGMenuLevel::ShowGameTypeSettings(mode);
}

void RecordingMenuLevel::SetGameTypeSettings(const uint8_t* block, uint32_t size) {
  uint32_t sum = 0;
  for (uint32_t at = 0; at < size; ++at) {
    // Unsigned arithmetic wraps modulo 2^32, so the parent computes the same sum from its own
    // block.
    sum = sum * 31 + block[at];
  }
  Record("settings " + Number(sum));
  YGMenuLevel::SetGameTypeSettings(block, size);
}

// ---- The game as the engine makes it ----

GameSetup::GameSetup() : menu_(new RecordingMenuLevel), markers_(new YGPubMarkers) {
  // Sets the global Game and MenuLevel that the network code reads, so only one GameSetup may
  // exist at a time.
  Game = new YGGame;
  MenuLevel = menu_;
  menu_->GraphicList.reset(menu_->CreateGraphicList());
  SetPubMarkers(markers_);
}

GameSetup::~GameSetup() {
  // Comms are reset and shut down before the game is deleted, while the game they refer to still
  // exists.
  Game->ResetComms();
  CommsStopServer();
  CommsCloseClient();
  CommsDestroy();
  delete Game;
  Game = nullptr;
  DestroyObject(markers_);
  SetPubMarkers(nullptr);
  MenuLevel = nullptr;
  DestroyObject(menu_);
  // Pictures are cleared so the next test starts with none.
  PictureExchange().Clear();
}

void MultiplayerTest::SetUp() {}

void MultiplayerTest::TearDown() {
  // StopRuntime runs only if this test started the runtime.
  if (started_) {
    comms_testing::StopRuntime();
  }
  unsetenv("YOB_NET_PORT_BASE");
  unsetenv("YOB_NET_BROADCAST");
}

void MultiplayerTest::StartRuntime(int portBase) {
  comms_testing::StartRuntime();
  // Sets the port base for the rest of the process. TearDown unsets it.
  setenv("YOB_NET_PORT_BASE", std::to_string(portBase).c_str(), 1);
  started_ = true;
}

void JoinNow(const std::string& name, int serverPort) {
  comms_testing::AppendLine(name + "-join.part", std::to_string(serverPort));
  // The port is written to a ".part" file and then renamed, so a client polling for the join file
  // never reads a half-written port.
  std::filesystem::rename(name + "-join.part", name + "-join");
}

// ---- Player pictures ----

std::unique_ptr<tImage> PlayerPattern(int32_t player, uint32_t side) {
  auto picture = YGPictureExchange::MakeLocalPicture(side, side);
  for (uint32_t y = 0; y < side; ++y) {
    // Each row starts at a multiple of the row pitch, and pixels are 16-bit.
    auto* row = reinterpret_cast<uint16_t*>(picture->GetBits() + y * picture->GetRowPitch());
    for (uint32_t x = 0; x < side; ++x) {
      row[x] = PatternPixel(player, x, y);
    }
  }
  return picture;
}

void GivePlayerPicture(RecordingMenuLevel& menu, int32_t player, uint32_t side) {
  LumoGraphicNode* node = menu.GraphicList->GetBlankGraphic(static_cast<int32_t>(side), static_cast<int32_t>(side));
  std::unique_ptr<tImage> pattern = PlayerPattern(player, side);
  // On failure the assertion returns from this function before OwnPicture is set.
  ASSERT_TRUE(node->FromImage(*pattern));
  menu.OwnPicture = node;
}

bool EmblemShowsPattern(int32_t player, uint32_t side) {
  LumoGraphicNode* emblem = PubMarkers() != nullptr ? PubMarkers()->Emblem(player) : nullptr;
  tImage shown;
  if (emblem == nullptr || !emblem->ToImage(shown) || shown.GetWidth() != side || shown.GetHeight() != side ||
      shown.GetBitsPerPixel() != 16) {
    return false;
  }
  for (uint32_t y = 0; y < side; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(shown.GetBits() + y * shown.GetRowPitch());
    for (uint32_t x = 0; x < side; ++x) {
      if (row[x] != PatternPixel(player, x, y)) {
        return false;
      }
    }
  }
  return true;
}

// ---- A client's game in a child process ----

namespace {

// The players whose emblems hold their patterns, as "1 2 4".
std::string PlayersShown(uint32_t side) {
  std::string shown;
  for (int32_t player = 0; player < YGPubMarkers::kPlayerSlots; ++player) {
    if (PubMarkers()->Emblem(player) != nullptr) {
      // A player whose emblem exists but does not match is listed with "(wrong)", for example "1
      // 2(wrong)".
      shown += (shown.empty() ? "" : " ") + Number(player) + (EmblemShowsPattern(player, side) ? "" : "(wrong)");
    }
  }
  return shown;
}

bool ClientGame(const ClientScript& script) {
  using namespace comms_testing;
  GameSetup setup;
  const std::string log = Shared(script.name + ".log");
  // Every menu hook line goes to the client's shared log file, which the parent reads.
  setup.Menu().sink = [log](const std::string& line) { AppendLine(log, line); };
  CopyField(setup.Menu().PlayerName, sizeof setup.Menu().PlayerName, script.name.c_str());
  Game->StartClient(script.name.c_str());
  // The client waits up to 30 seconds for the join file, checking every 5 ms, and gives up early
  // if the stop flag appears.
  const auto joinBy = std::chrono::steady_clock::now() + 30s;
  while (!FlagSet(script.name + "-join")) {
    if (FlagSet("stop") || std::chrono::steady_clock::now() > joinBy) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  HostData host = LoopbackHost(std::atoi(ReadText(script.name + "-join").c_str()));
  ycServerRecord server;
  server.host = &host;
  JoinServer(&server);
  // A null connection means the join failed, and the child ends without logging "joined".
  if (CommsConnection() == nullptr) {
    return false;
  }
  AppendLine(log, "joined");
  bool playerReported = false;
  bool kickReported = false;
  bool downReported = false;
  bool leaving = false;
  std::string levelFile;
  std::string pictures;
  const auto deadline = std::chrono::steady_clock::now() + 40s;
  // Each pass pumps messages for 5 ms and logs each state change: the player line, the kick and
  // the connection going down once each, and the level and the pictures whenever they change.
  while (!FlagSet("stop") && std::chrono::steady_clock::now() < deadline) {
    PumpFor(5ms);
    if (!playerReported && !AwaitingPlayerNumber()) {
      playerReported = true;
      // The own picture is set once the number is known, and is drawn with this player's pattern.
      GivePlayerPicture(setup.Menu(), Game->LocalPlayer, script.pictureSide);
      AppendLine(log, "player " + Number(Game->LocalPlayer) + " seed " + Number(ProgramRandom().GetSeed()));
    }
    if (levelFile != Game->LevelFile) {
      levelFile = Game->LevelFile;
      AppendLine(log, "level " + levelFile);
    }
    if (!kickReported && setup.Menu().Kicked) {
      kickReported = true;
      AppendLine(log, "kicked");
    }
    if (!downReported && setup.Menu().ConnectionState != 0) {
      downReported = true;
      AppendLine(log, "down " + Number(setup.Menu().ConnectionState));
    }
    if (const std::string shown = PlayersShown(script.pictureSide); shown != pictures) {
      pictures = shown;
      AppendLine(log, "pictures " + pictures);
    }
    if (!leaving && FlagSet(script.name + "-leave")) {
      leaving = true;
      // The leave flag stops the client once, and the loop keeps logging afterwards.
      Game->StopClient();
    }
    if (script.during) {
      script.during();
    }
  }
  return true;
}

}  // namespace

pid_t SpawnClientGame(const ClientScript& script) {
  return comms_testing::Spawn(script.name, [script] {
    // The child uses the fixed port base kPortBase, not a base the parent picked.
    setenv("YOB_NET_PORT_BASE", std::to_string(kPortBase).c_str(), 1);
    // A fault ends the child here: it must never go on into the test.
    try {
      // Any exception is turned into a false result, so the child always returns from this
      // function.
      return ClientGame(script);
    } catch (...) {
      return false;
    }
  });
}

bool PumpGameUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  // Forwards to the comms pump with the caller's time limit.
  return comms_testing::PumpUntil(condition, limit);
}

}  // namespace multiplayer_testing
