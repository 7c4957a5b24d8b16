// One frame of the minimap: 2,000 things plotted with footprints of eight
// cells (as the event listener moves their marks) and the one composition of
// the ground and the thing layer that the next frame makes, on a 96 x 96
// minimap of a world of 256 x 256 logic cells at 800 x 600 x 16 on the
// headless back end. Each frame is reported against the 41.7 ms budget of a
// frame at 24 frames a second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/BenchEngine.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoLevel.h"
#include "game/interface/YGMiniMap.h"
#include "logic/core/GroundMap.h"
#include "platform/Version.h"
#include "runtime/RTS.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kThings = 2000;
constexpr int32_t kWorldSide = 256;  // logic cells
constexpr int32_t kMapSide = 96;     // pixels

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Minimap", "Bench.ini", DebugModeOff};

void MiniMapFrame(benchmark::State& state) {
  LumoEngine* engine = StartBenchEngine(kStartRecord, "yobbozers-minimap-bench", "");
  if (engine == nullptr) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  auto* level = new LumoLevel;
  engine->Append(level);
  level->Populate();
  engine->Level = level;
  std::unique_ptr<LumoGraphicNode, tObjectDestroyer> ground(new LumoGraphicNode);
  ground->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(kMapSide, kMapSide, sRGB{40, 120, 40})));
  auto* miniMap = new YGMiniMap(kMapSide, kMapSide);
  level->Append(miniMap);
  miniMap->SetBackground(ground.get(), kWorldSide, kWorldSide);
  miniMap->Populate();
  // A building's footprint: two cells across, four down.
  std::unique_ptr<GroundMap, tObjectDestroyer> footprint(new GroundMap);
  footprint->Points[0].Clear();
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 2; ++x) {
      footprint->AddPoint(0, x, y);
    }
  }
  int32_t round = 0;
  for (auto _ : state) {
    for (int32_t thing = 0; thing < kThings; ++thing) {
      const int32_t x = (thing * 37 + round) % kWorldSide;
      const int32_t y = (thing * 53 + round * 3) % kWorldSide;
      miniMap->DrawThing(x, y, 0, footprint.get(), 1 + thing % 7);
    }
    miniMap->OnSelectFrame();
    ++round;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["plots_per_second"] = benchmark::Counter(frames * kThings, benchmark::Counter::kIsRate);
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(frames * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  StopBenchEngine();
}

}  // namespace

BENCHMARK(MiniMapFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
