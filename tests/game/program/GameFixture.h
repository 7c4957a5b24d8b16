#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FrameworkFixture.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/Compound.h"
#include "support/DebugLogReader.h"
#include "tools/LevelArchiveWriter.h"

namespace game_testing {

inline std::string Log() { return testing_support::ReadDebugLog(); }
inline bool LogHas(const std::string& text) { return Log().find(text) != std::string::npos; }
inline size_t LogCount(const std::string& text) {
  const std::string log = Log();
  size_t found = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    ++found;
  }
  return found;
}

// The bytes of an object's record, as a save or a level stores it.
std::string ObjectBytes(LumoObject& object);

// The logic's state of a small world made through the logic's exports and
// saved with LogicSave: a map of the level's cells (two by four logic cells
// each), players 1 to 3 and a supporter of player 1 at its start cell. The
// logic is stopped again.
std::string MakeCogito(int32_t columns, int32_t rows);

// The program as it runs: the run-time system headless at 800 x 600 x 16
// with its start record, the game's engine made by the game's own
// construct callback, the global archive (loading screen, gauge) current,
// "resource.lmp", and the test disc's tracks 1 to 9.
class GameTest : public framework_testing::FrameworkTest {
 protected:
  static constexpr int32_t kColumns = 60;  // map cells of 40 x 40 pixels
  static constexpr int32_t kRows = 40;
  static constexpr int32_t kStartX = 50;   // the local player's start cell
  static constexpr int32_t kStartY = 100;
  static constexpr int32_t kScreenWidth = 800;
  static constexpr int32_t kScreenHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // InitializeRTS with ConstructGame and DestructGame, as the program's
  // entry starts it; true when the game object and the menus exist.
  bool StartProgram();

  // The level the tests play: the map, one tile, the players (0 the
  // police, 1 the local player, 2 a computer player with its state), the
  // controller's state and the cogito.
  static tLevelArchive DefaultLevel();
  // Writes the level archive "<name>.lmp" in the compound folder.
  static void WriteLevel(const tLevelArchive& level, const char* name = "arena");

  // A single-player game of the level, started as the menus start one:
  // StartSinglePlayer, the level's name and file, StartGame. Pulses until
  // the game level runs (its first frame not yet run); false when it does
  // not within the pulses given.
  bool PlayLevel(const char* name = "arena", int32_t pulses = 20);
  // The first half: the game started (the logic too, for a single-player
  // game), nothing loaded yet. The menus' game mode is gameMode.
  void BeginLevel(const char* name = "arena");
  // The second half: pulses until the game level runs.
  bool PulseUntilRunning(int32_t pulses = 20);
  // Pulses until the engine's current level is the level; false when it
  // does not become current.
  bool PulseUntilCurrent(LumoLevel* level, int32_t pulses = 20);
  // Runs game frames: one pulse each.
  void Frames(int32_t count);

  static YGGameLevel* Running() { return dynamic_cast<YGGameLevel*>(GameLevel); }
  // The path of a save of that name.
  static std::string SavePath(const std::string& name);

  CompoundHandle global = nullptr;
  // The season's level the games of BeginLevel count as: the level after
  // the training level, so the training script stays out of the way of
  // tests that do not ask for it (game mode 0).
  int32_t gameMode = 1;
};

}  // namespace game_testing
