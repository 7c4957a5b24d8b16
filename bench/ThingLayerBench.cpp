// Frames of the thing layer at 800 x 600 x 16 on the headless back end: the
// layer's per-frame sort (20 vehicles with 3 x 2 cell footprints gathering
// the sprites behind them, the rest ordered by Z, y, x) and the drawing of
// every appearance (keyed 20 x 30 frames), in one whole engine pass. Every
// appearance moves one pixel a frame, so the sort meets a changing order.
// Reported for 500 and 2,000 appearances against the 41.7 ms budget of a
// frame at 24 frames a second, with the 99th percentile and the slowest
// frame.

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
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/YGAppearance.h"
#include "game/YGThingLayer.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"
#include "platform/Version.h"
#include "runtime/Graphics.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kVehicles = 20;

class ThingLevel : public LumoLevel {
 public:
  void DoPopulate() override {
    LumoLevel::DoPopulate();
    SetBackgroundColour(sRGB{40, 80, 120});
    Layer = new YGThingLayer(0, 0, Engine->ScreenWidth, Engine->ScreenHeight);
    Append(Layer);
    Layer->Populate();
    Layer->SetVirtualSize(Engine->ScreenWidth, Engine->ScreenHeight);
    Layer->StartAnimation();
  }
  YGThingLayer* Layer = nullptr;
};

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Thing layer", "Bench.ini",
                                   DebugModeOff};

bool StartRunTime() {
  const std::filesystem::path folder = MakeBenchFolder("yobbozers-thing-layer-bench");
  std::filesystem::current_path(folder);
  setenv("YOB_RUNTIME_DIR", folder.c_str(), 1);
  std::ofstream(kStartRecord.configurationName)
      << "[DirectDraw]\nScreenWidth=800\nScreenHeight=600\nBitsPerPixel=16\nVideoDrawing=False\n";
  InformRTS(&EngineInformation);
  return InitRTS(&kStartRecord, nullptr) == RTSSuccess;
}

// A keyed picture: a filled box with a see-through diagonal.
LumoGraphicNode* MakePicture(int32_t width, int32_t height, const sRGB& colour) {
  auto* node = new LumoGraphicNode;
  node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(width, height, colour)));
  node->SetTransparent();
  for (int32_t i = 0; i < std::min(width, height); ++i) {
    node->SetPixel(i, i, ConvertRGB(Engine->TransparentKeyColour()));
  }
  return node;
}

void ThingLayerFrames(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  if (!StartRunTime()) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  auto* engine = new LumoEngine;
  PopulateObject(engine);
  engine->SetFramesPerPulse(24);
  auto* level = new ThingLevel;
  engine->Append(level);
  engine->RequestLevel(level);
  engine->StartAnimation();
  EnginePulse();  // the switch, which populates the level

  std::vector<std::unique_ptr<ThingInfo, tObjectDestroyer>> records;
  std::vector<YGAppearance*> appearances;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % range);
  };
  for (int32_t index = 0; index < count; ++index) {
    const bool vehicle = index < kVehicles;
    const int32_t x = 20 + next(760);
    const int32_t y = 20 + next(560);
    records.emplace_back(CreateThingInfo(x / 20, y / 10, 0, 0, 1, vehicle ? "Vehicle" : "Unit"));
    ThingInfo* info = records.back().get();
    if (vehicle) {
      info->Ground.reset(new GroundMap);
      for (int32_t column = 0; column < 3; ++column) {
        for (int32_t row = -1; row <= 0; ++row) {
          info->Ground->AddPoint(0, column, row);
        }
      }
    }
    auto* appearance = new YGAppearance(nullptr, info, nullptr);
    appearance->Flags |= YGAppearance::kThingAppearanceFlag;
    level->Layer->Append(appearance);
    appearance->SetPosition(x, y);
    LumoSequenceList* sequence = appearance->AppendSequence(24, -1);
    auto* frame = static_cast<LumoSequenceNode*>(sequence->CreateItem());
    frame->SetGraphic(vehicle ? MakePicture(70, 40, sRGB{200, 60, 60})
                              : MakePicture(20, 30, sRGB{static_cast<uint8_t>(index % 200), 160, 80}));
    frame->SetOffset(vehicle ? -10 : -10, vehicle ? -30 : -25);
    sequence->Append(frame);
    appearance->ResetSequence(false);
    appearance->StartAnimation();
    if (vehicle) {
      level->Layer->Sort.AddComposite(appearance);
    } else {
      level->Layer->Sort.Insert(appearance);
    }
    appearances.push_back(appearance);
  }
  EnginePulse();

  int32_t frameNumber = 0;
  std::vector<double> frameMilliseconds;
  for (auto _ : state) {
    state.PauseTiming();
    // Everyone takes a step: right and down on even frames, back on odd.
    const int32_t step = (frameNumber++ % 2 == 0) ? 1 : -1;
    for (YGAppearance* appearance : appearances) {
      appearance->SetPosition(appearance->Left + step, appearance->Top + step);
    }
    state.ResumeTiming();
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
  // other programs held the core; the 99th percentile shows the layer's own.
  std::sort(frameMilliseconds.begin(), frameMilliseconds.end());
  if (!frameMilliseconds.empty()) {
    state.counters["p99_frame_ms"] = frameMilliseconds[frameMilliseconds.size() * 99 / 100];
    state.counters["slowest_frame_ms"] = frameMilliseconds.back();
  }
  size_t held = 0;
  for (const YGSortComposite* composite : level->Layer->Sort.Composites()) {
    held += composite->Members.size() - 1;
  }
  state.counters["sprites_behind_vehicles"] = static_cast<double>(held);
  DestroyEngine();
  records.clear();
  ShutdownRTS("", RTSSuccess);
}

}  // namespace

BENCHMARK(ThingLayerFrames)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
