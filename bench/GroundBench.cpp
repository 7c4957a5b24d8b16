// The ground of a running level at 800 x 600 x 16 on the headless back end,
// against the 41.7 ms budget of a frame at 24 frames a second:
// - one scroll step of a column and a row: the tile graphic's Pan with its
//   self-copy and the three strips drawn through clean patches, on a map of
//   200 x 200 tiles with 2,000 gore decals (blended 21 x 11 splashes), so the
//   patches find and draw the decals in their boxes;
// - one water frame with every cell of the screen on water: the ripple step
//   and the frame that draws the water and the tiles over it on every cell.
// Each reports its mean time, the 99th percentile and the slowest frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/BenchFolder.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResource.h"
#include "game/YGGoreResourceSet.h"
#include "game/YGLevel.h"
#include "game/YGTile.h"
#include "game/YGTileGraphic.h"
#include "game/YGTileLayer.h"
#include "game/YGTileSet.h"
#include "navigation/YLKnowledgeMap.h"
#include "platform/Version.h"
#include "runtime/Alpha.h"
#include "runtime/Graphics.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kMapTiles = 200;
constexpr int32_t kTiles = 8;
constexpr int32_t kDecals = 2000;

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Ground", "Bench.ini", DebugModeOff};

bool StartRunTime() {
  const std::filesystem::path folder = MakeBenchFolder("yobbozers-ground-bench");
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(kStartRecord.configurationName)
      << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\nVideoDrawing=False\n";
  InformRTS(&EngineInformation);
  return InitRTS(&kStartRecord, nullptr) == RTSSuccess;
}

// A keyed tile with a see-through middle, where water shows.
LumoGraphicNode* MakeTile(int32_t number) {
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(
      CreateGraphic(40, 40, sRGB{static_cast<uint8_t>(30 * number), 120, static_cast<uint8_t>(200 - 20 * number)})));
  // The engine's transparent colour; the tiles are made before the engine.
  const sRGB key{255, 0, 255};
  node->SetSourceKey(key);
  node->CreateLock();
  for (int32_t y = 12; y < 28; ++y) {
    for (int32_t x = 12; x < 28; ++x) {
      SetPixelColorAt(node->Lock, x, y, ConvertRGB(key));
    }
  }
  node->ReleaseLock();
  return node;
}

LumoGraphicNode* MakeSplash(int32_t width, int32_t height) {
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, sRGB{0, 0, 160})));
  std::vector<uint8_t> alpha(static_cast<size_t>(width) * height, 180);
  node->SetAlpha(CreateAlpha(width, height, alpha.data(), width, AlphaKindBytes, kAlphaOriginTopDown));
  return node;
}

// The level loader as the tile graphic reads it: the map, the tile set and
// the knowledge map with its water.
struct Ground {
  explicit Ground(bool water) {
    loader.reset(new YGLevel);
    loader->MapWidth = kMapTiles;
    loader->MapHeight = kMapTiles;
    loader->Map.reset(new uint16_t[kMapTiles * kMapTiles]);
    for (int32_t cell = 0; cell < kMapTiles * kMapTiles; ++cell) {
      loader->Map[cell] = static_cast<uint16_t>(1 + (cell * 7) % (kTiles - 1));
    }
    loader->TileSet.reset(new YGTileSet);
    for (int32_t number = 0; number < kTiles; ++number) {
      graphics.emplace_back(MakeTile(number));
      loader->TileSet->Append(new YGTile(graphics.back().get()));
    }
    knowledge.reset(new YLKnowledgeMap);
    knowledge->Allocate(2 * kMapTiles, 4 * kMapTiles);
    if (water) {
      for (int32_t row = 0; row < 4 * kMapTiles; ++row) {
        for (int32_t column = 0; column < 2 * kMapTiles; ++column) {
          knowledge->SetCell(column, row, YLKnowledgeMap::kWater);
        }
      }
    }
    loader->SetKnowledgeMap(knowledge.get());
    LevelLoader = loader.get();

    gore.reset(new YGGoreResourceSet(1));
    for (int32_t step = 0; step < YGGoreResourceSet::kSteps; ++step) {
      graphics.emplace_back(MakeSplash(11 + 2 * step, 1 + 2 * step));
      gore->Append(new YGGoreResource(graphics.back().get()));
    }
    GoreResourceSet = gore.get();
  }
  ~Ground() {
    GoreResourceSet = nullptr;
    LevelLoader = nullptr;
    loader->SetKnowledgeMap(nullptr);
    gore.reset();
    loader.reset();
    graphics.clear();
  }

  std::unique_ptr<YGLevel, tObjectDestroyer> loader;
  std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> knowledge;
  std::unique_ptr<YGGoreResourceSet, tObjectDestroyer> gore;
  std::vector<std::unique_ptr<LumoGraphicNode, tObjectDestroyer>> graphics;
};

class GroundLevel : public LumoLevel {
 public:
  void DoPopulate() override {
    LumoLevel::DoPopulate();
    Layer = new YGTileLayer(0, 0, Engine->ScreenWidth, Engine->ScreenHeight);
    Append(Layer);
    Layer->Populate();
    Layer->SetVirtualSize(kMapTiles * 40, kMapTiles * 40);
    Layer->SetTileMap(kMapTiles, kMapTiles, LevelLoader->Map.get());
    Layer->StartAnimation();
  }
  YGTileLayer* Layer = nullptr;
};

// The engine with the ground level running, or null.
GroundLevel* StartGroundLevel() {
  auto* engine = new LumoEngine;
  PopulateObject(engine);
  engine->SetFramesPerPulse(24);
  auto* level = new GroundLevel;
  engine->Append(level);
  engine->RequestLevel(level);
  engine->StartAnimation();
  EnginePulse();  // the switch, which populates the level
  return level->Layer != nullptr && level->Layer->TileGraphic != nullptr ? level : nullptr;
}

void ReportFrames(benchmark::State& state, std::vector<double>& milliseconds) {
  if (milliseconds.empty()) {
    return;
  }
  double total = 0.0;
  for (const double frame : milliseconds) {
    total += frame;
  }
  const double mean = total / static_cast<double>(milliseconds.size());
  state.counters["mean_frame_ms"] = mean;
  state.counters["share_of_41.7ms_budget"] = mean / 41.7;
  // Wall-clock: on a shared machine the slowest frame includes the time
  // other programs held the core; the 99th percentile shows the ground's own.
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["p99_frame_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  state.counters["slowest_frame_ms"] = milliseconds.back();
}

void ScrollStep(benchmark::State& state) {
  if (!StartRunTime()) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  {
    Ground ground(false);
    GroundLevel* level = StartGroundLevel();
    if (level == nullptr) {
      state.SkipWithError("the ground did not populate");
    } else {
      YGTileGraphic* tiles = level->Layer->TileGraphic;
      std::unique_ptr<YGGoreMap, tObjectDestroyer> tree(new YGGoreMap);
      tree->SetSize(kMapTiles * 40, kMapTiles * 40);
      GoreMap = tree.get();
      uint32_t seed = 12345;
      for (int32_t index = 0; index < kDecals; ++index) {
        seed = seed * 1103515245u + 12345u;
        const auto x = static_cast<int32_t>((seed >> 8) % (40 * 40));
        seed = seed * 1103515245u + 12345u;
        const auto y = static_cast<int32_t>((seed >> 8) % (40 * 40));
        tree->Insert(new YGGore(static_cast<uint32_t>(index), x, y, 1, 0.6f));
      }
      tiles->SetViewPosition(10 * 40, 10 * 40);
      std::vector<double> milliseconds;
      int32_t step = 0;
      for (auto _ : state) {
        // Down and right, then back: a column and a row each step.
        const int32_t delta = (step++ % 2 == 0) ? 1 : -1;
        const auto start = std::chrono::steady_clock::now();
        tiles->Pan(delta, delta);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      ReportFrames(state, milliseconds);
      GoreMap = nullptr;
      tree.reset();
    }
    DestroyEngine();
  }
  ShutdownRTS("", RTSSuccess);
}

void WaterFrame(benchmark::State& state) {
  if (!StartRunTime()) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  {
    Ground ground(true);
    GroundLevel* level = StartGroundLevel();
    if (level == nullptr) {
      state.SkipWithError("the ground did not populate");
    } else {
      YGTileGraphic* tiles = level->Layer->TileGraphic;
      tiles->SetViewPosition(0, 0);
      std::vector<double> milliseconds;
      for (auto _ : state) {
        // The ripple step and the drawing frame: a pair is two frames, the
        // drawing one the heavier; each is measured as a frame.
        for (int32_t frame = 0; frame < 2; ++frame) {
          const auto start = std::chrono::steady_clock::now();
          tiles->OnSelectFrame();
          milliseconds.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
      }
      state.counters["water_cells"] = static_cast<double>(tiles->Columns * tiles->Rows);
      ReportFrames(state, milliseconds);
    }
    DestroyEngine();
  }
  ShutdownRTS("", RTSSuccess);
}

}  // namespace

BENCHMARK(ScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(WaterFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
