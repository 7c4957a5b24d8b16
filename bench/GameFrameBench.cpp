// Whole game frames of a single-player game at 800 x 600 x 16 on the
// headless back end: one engine pass of the running game level, that is the
// lock-step gate of the comms layer, the computer players' step, the base
// level step, the logic's frame and the drawing of the frame. The level has
// 64 x 64 map cells (the logic's 128 x 256 cells) with 60 units of each of
// two players and the controller over three bots; it is loaded through the
// game object as the menus start a game, and the frames before the measured
// ones are not timed. Reported against the 41.7 ms budget of a frame at 24
// frames a second, with the 99th percentile and the slowest frame. The view
// scrolls every frame, so the layers are drawn anew each time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/LogicLifecycle.h"
#include "platform/Version.h"
#include "runtime/Compound.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"
#include "tools/ArchiveWriter.h"
#include "tools/LevelArchiveWriter.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kColumns = 64;
constexpr int32_t kRows = 64;
constexpr int32_t kUnitsPerPlayer = 60;
// Frames of one sweep of the view: the scroll speed of a new profile moves
// it 62 pixels a frame, and the world is 1,760 pixels wider than the screen.
constexpr int32_t kSweepFrames = 24;

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Game frame", "Bench.ini",
                                   DebugModeOff};

sRGB Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

std::string ObjectBytes(LumoObject& object) {
  LumoMemoryStream stream;
  stream.OpenNew(4096, 1, 0);
  stream.SetGrowth(4096);
  object.SaveObject(&stream, 0);
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

// The logic's state: two players' units in two blocks, the police.
std::string MakeCogito() {
  LogicStart();
  LogicCreate(kColumns * 2, kRows * 4);
  for (int32_t player : {1, 2, 3}) {
    LogicPlayer(player);
  }
  for (int32_t unit = 0; unit < kUnitsPerPlayer; ++unit) {
    CreateThing("UnitSupporter", 20 + (unit % 10) * 2, 40 + (unit / 10) * 4, 0, 0, 1);
    CreateThing("UnitSupporter", 90 + (unit % 10) * 2, 180 + (unit / 10) * 4, 0, 0, 2);
  }
  LumoMemoryStream stream;
  stream.OpenNew(65536, 1, 0);
  stream.SetGrowth(65536);
  LogicSave(&stream);
  std::string bytes(reinterpret_cast<const char*>(stream.buffer), stream.position);
  LogicStop();
  return bytes;
}

// The loading screen's members current, "resource.lmp" and the level
// "bench.lmp" in the working folder.
bool WriteArchives(CompoundHandle& global) {
  {
    ArchiveWriter writer("global.lmp");
    writer.AddPicture("mnldscrn", tPicture::Filled(64, 48, Rgb(0, 0, 80)));
    writer.AddPicture("MNLDGAUGE", tPicture::Filled(100, 10, Rgb(0, 200, 0)));
    if (!writer.Close()) {
      return false;
    }
  }
  global = OpenCompound("global.lmp", false);
  SetCompound(global);
  ArchiveWriter resources("resource.lmp");
  resources.AddBytes("readme", std::string("resources"));
  if (!resources.Close()) {
    return false;
  }
  tLevelArchive level;
  level.Width = kColumns;
  level.Height = kRows;
  for (int32_t cell = 0; cell < kColumns * kRows; ++cell) {
    level.Cells.push_back(static_cast<uint16_t>(cell % 4));
  }
  for (uint8_t shade : {80, 120, 160, 200}) {
    level.Tiles.push_back(tPicture::Filled(40, 40, Rgb(0, shade, 40)));
  }
  level.Minimap = tPicture::Filled(kColumns * 2, kRows * 4, Rgb(0, 0, 255));
  std::unique_ptr<YBBot, tObjectDestroyer> bot(new YBBot);
  level.Players = {{"Police", 64, 128, 7, ObjectBytes(*bot)},
                   {"Player", 30, 50, 1000, ""},
                   {"Bot", 100, 190, 1000, ObjectBytes(*bot)}};
  level.Cogito = MakeCogito();
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
  level.MasterMind = ObjectBytes(*controller);
  return WriteLevelArchive("bench.lmp", level);
}

void GameFrames(benchmark::State& state) {
  const std::filesystem::path folder = MakeBenchFolder("yobbozers-game-frame-bench");
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(kStartRecord.configurationName)
      << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\nVideoDrawing=False\n";
  InformRTS(&EngineInformation);
  if (InitializeRTS(&kStartRecord, ConstructGame, DestructGame) != RTSSuccess || Game == nullptr) {
    state.SkipWithError("the game did not start");
    return;
  }
  EnginePulse();  // the menus
  CompoundHandle global = nullptr;
  if (!WriteArchives(global)) {
    state.SkipWithError("the level was not written");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  Game->StartSinglePlayer();
  std::snprintf(Game->LevelName, sizeof Game->LevelName, "%s", "bench");
  std::snprintf(Game->LevelFile, sizeof Game->LevelFile, "%s", "bench");
  Game->StartGame();
  for (int32_t pass = 0; pass < 50 && !(GameLevel != nullptr && Engine->Level == GameLevel); ++pass) {
    EnginePulse();
  }
  auto* level = dynamic_cast<YGGameLevel*>(GameLevel);
  if (level == nullptr || Engine->Level != level) {
    state.SkipWithError("the game level did not start");
    ShutdownRTS("", RTSSuccess);
    return;
  }
  for (int32_t warm = 0; warm < 24; ++warm) {
    EnginePulse();
  }
  const uint32_t firstFrame = level->FrameNumber;
  std::vector<double> frameMilliseconds;
  // The view never rests: the arrow keys' scroll flags sweep it right and
  // down, then back, so the layers are drawn anew every frame.
  int32_t sweep = 0;
  for (auto _ : state) {
    if (sweep % kSweepFrames == 0) {
      const bool forth = (sweep / kSweepFrames) % 2 == 0;
      level->LevelFlags = forth ? (YGYobbozerzLevel::kScrollRightKey | YGYobbozerzLevel::kScrollDownKey)
                                : (YGYobbozerzLevel::kScrollLeftKey | YGYobbozerzLevel::kScrollUpKey);
    }
    ++sweep;
    const auto start = std::chrono::steady_clock::now();
    EnginePulse();
    frameMilliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(frames * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Wall-clock: on a shared machine the slowest frame includes the time
  // other programs held the core; the 99th percentile shows the game's own.
  std::sort(frameMilliseconds.begin(), frameMilliseconds.end());
  if (!frameMilliseconds.empty()) {
    state.counters["p99_frame_ms"] = frameMilliseconds[frameMilliseconds.size() * 99 / 100];
    state.counters["slowest_frame_ms"] = frameMilliseconds.back();
  }
  // Every pass was a complete game frame.
  state.counters["game_frames_run"] = static_cast<double>(level->FrameNumber - firstFrame);
  Game->Clear();
  LogicStop();
  CommsDestroy();
  SetCompound(nullptr);
  CloseCompound(global);
  ShutdownRTS("", RTSSuccess);
}

}  // namespace

BENCHMARK(GameFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
