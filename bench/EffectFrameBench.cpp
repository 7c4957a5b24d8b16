// Frames of the running level's effects at 800 x 600 x 16 on the headless
// back end: the effect manager's step, then one whole engine pass that draws
// the particles through a full-screen cell standing in for the thing layer
// (keyed 32 x 32 frames of the eight shared sequences). BigBomb runs the
// frames of a big bomb (4,340 particles) from the one after it went off to
// its end; TearGasCloud the frames of a tear-gas cloud at full size (all 288
// puffs out, from its 25th frame on). Making the effect, and the frames
// before the measured ones, are not timed. Reported against the 41.7 ms
// budget of a frame at 24 frames a second, with the 99th percentile and
// the slowest frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchEngine.h"
#include "framework/LumoCell.h"
#include "framework/LumoEngine.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "runtime/Graphics.h"
#include "framework/LumoLevel.h"
#include "framework/ProgramRandom.h"
#include "game/YGEffectManager.h"
#include "platform/Version.h"
#include "runtime/RTS.h"
#include "runtime/RTSState.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

// Every graphic the shared sequences show: a 32 x 32 fill with a keyed
// cross, one shade per name.
void MakeEffectGraphics(LumoGraphicList& graphics) {
  char name[32];
  int shade = 0;
  const auto make = [&](const char* format, int size, int frame) {
    std::snprintf(name, sizeof name, format, size, frame);
    auto* node = new LumoGraphicNode;
    node->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(32, 32, sRGB{static_cast<uint8_t>(shade), 120, 220})));
    node->SetName(name);
    graphics.Append(node);
    for (int32_t i = 0; i < 32; ++i) {
      node->SetPixel(i, i, ConvertRGB(sRGB{255, 0, 255}));
      node->SetPixel(31 - i, i, ConvertRGB(sRGB{255, 0, 255}));
    }
    shade += 3;
  };
  for (int size = 1; size <= 3; ++size) {
    for (int frame = 0; frame < 10; ++frame) {
      make("explo%d00%02d", size, frame);
    }
  }
  for (int size = 1; size <= 4; ++size) {
    for (int frame = 0; frame < 7; ++frame) {
      make("teargas%d00%02d", size, frame);
    }
  }
  for (int frame = 0; frame < 7; ++frame) {
    make("explo%d00%02d", 4, frame);
  }
}

class EffectLevel : public LumoLevel {
 public:
  void DoPopulate() override {
    LumoLevel::DoPopulate();
    SetBackgroundColour(sRGB{40, 80, 120});
    MakeEffectGraphics(*GraphicList);
    Layer = new LumoCell;
    Append(Layer);
    Layer->SetViewport(0, 0, Engine->ScreenWidth, Engine->ScreenHeight);
    Layer->SetVirtualSize(Engine->ScreenWidth, Engine->ScreenHeight);
    Layer->StartAnimation();
  }
  LumoCell* Layer = nullptr;
};

const tStartRecord kStartRecord = {nullptr, "", 1, "Yobbozers", "Yobbozers - Effects", "Bench.ini", DebugModeOff};

struct Scene {
  int32_t code;
  int32_t untimedFrames;  // after the effect was made, before the measured ones
  int32_t timedFrames;    // measured frames of one effect, then a new one
};

void EffectFrames(benchmark::State& state, const Scene& scene) {
  LumoEngine* engine = StartBenchEngine(kStartRecord, "yobbozers-effect-frame-bench", "VideoDrawing=False\n");
  if (engine == nullptr) {
    state.SkipWithError("the run-time system did not start");
    return;
  }
  engine->SetFramesPerPulse(24);
  auto* level = new EffectLevel;
  engine->Append(level);
  engine->RequestLevel(level);
  engine->StartAnimation();
  EnginePulse();  // the switch, which populates the level
  std::unique_ptr<YGEffectManager, tObjectDestroyer> manager(new YGEffectManager(level->Layer, 24));
  const auto frame = [&] {
    manager->Step();
    EnginePulse();
  };
  ProgramRandom().SetSeed(1);
  int32_t frameOfEffect = scene.timedFrames;
  int64_t particles = 0;
  std::vector<double> frameMilliseconds;
  for (auto _ : state) {
    if (frameOfEffect == scene.timedFrames) {
      state.PauseTiming();
      manager->DeleteAll();
      EnginePulse();  // deletes the disposed particles
      manager->CreateEffect(scene.code, 400, 360);
      for (int32_t untimed = 0; untimed < scene.untimedFrames; ++untimed) {
        frame();
      }
      frameOfEffect = 0;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    frame();
    frameMilliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    particles += level->Layer->Count;
    ++frameOfEffect;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["share_of_41.7ms_budget"] =
      benchmark::Counter(frames * 0.0417, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Wall-clock: on a shared machine the slowest frame includes the time
  // other programs held the core; the 99th percentile shows the effect's own.
  std::sort(frameMilliseconds.begin(), frameMilliseconds.end());
  if (!frameMilliseconds.empty()) {
    state.counters["p99_frame_ms"] = frameMilliseconds[frameMilliseconds.size() * 99 / 100];
    state.counters["slowest_frame_ms"] = frameMilliseconds.back();
  }
  state.counters["particles_per_frame"] = frames > 0 ? static_cast<double>(particles) / frames : 0.0;
  manager.reset();
  StopBenchEngine();
}

// From the frame after the bomb went off until its last flames end.
void BigBomb(benchmark::State& state) { EffectFrames(state, Scene{6, 0, 42}); }
// All 288 puffs out; a puff lasts 130 frames.
void TearGasCloud(benchmark::State& state) { EffectFrames(state, Scene{1, 24, 100}); }

}  // namespace

BENCHMARK(BigBomb)->Unit(benchmark::kMillisecond);
BENCHMARK(TearGasCloud)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The benchmark never needs a display or a sound card.
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
