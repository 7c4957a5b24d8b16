// Frames of the logic as a game runs them, on a generated level (see
// LogicBenchLevel.h) holding 250, 500, 1,000 or 2,000 units of every kind,
// with obstacles, buildings, vehicles, the highway's traffic and 300
// repeating plan items. The map grows with the units, so the things near a
// unit stay as many at every size. Four players order a batch of their
// units before every frame, so the units keep walking, fighting, entering,
// chanting and arresting, and the rest of every batch is scattered over the
// streets again.
//
// Every size is timed in blocks of 60 frames of the same game, and reports
// the same three windows, frames 241-540, 1,141-1,440 and 3,541-3,600: a
// benchmark that let the library choose how many frames to run would time
// the small levels over many more frames, later in the game, than the large
// ones. Each window has its counters: the time per frame and per unit per
// frame, in seconds of this thread's processor time, so that other programs
// on a shared machine weigh less on the figures. The time should grow
// linearly with the units. By the last window the units have gathered round
// the pubs, shops and fights the orders send them to, with several times as
// many neighbours each: the crowds real play makes.
//
// The crowds go on gathering long after that, so the 1,000-unit game runs
// on to frame 20,040 (334 blocks), and there every block must stay under
// 2 ms a frame. The game is played three times over: it is the same game
// every time, so a block is timed as the fastest of its three runs, and a
// lone stall of the process (this machine's host sometimes stops one for
// about 100 ms, enough to double a block) lands in one run and is not taken
// for the logic's cost. Every block's time is printed, with the blocks over
// the bound, the worst block and where it lies, its median and slowest run;
// a block over the bound in all three runs fails the case, and the program
// then ends with a non-zero status.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "LogicBenchLevel.h"

namespace {

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int32_t kBlockFrames = 60;

struct Window {
  int32_t first;
  int32_t last;
  const char* frameCounter;
  const char* unitCounter;
};

// Each starts and ends on a block's edge.
constexpr Window kWindows[] = {
    {241, 540, "frame_241_540", "unit_241_540"},
    {1141, 1440, "frame_1141_1440", "unit_1141_1440"},
    {3541, 3600, "frame_3541_3600", "unit_3541_3600"},
};

struct Case {
  int32_t units;
  int32_t blocks;
  int32_t runs;
  // The bound on every block's time a frame, in seconds; 0 for none.
  double bound;
};

constexpr Case kCases[] = {
    {250, 60, 1, 0.0},
    {500, 60, 1, 0.0},
    {1000, 334, 3, 0.002},
    {2000, 60, 1, 0.0},
};

bool anyCaseFailed = false;

// Time a frame of every block in one game.
std::vector<double> PlayBlocks(int32_t units, int32_t blocks, int32_t& made) {
  auto level = std::make_unique<logic_bench::BenchLevel>(units);
  made = level->Units();
  std::vector<double> perFrame(static_cast<size_t>(blocks));
  for (double& block : perFrame) {
    const double start = ThreadSeconds();
    for (int32_t frame = 0; frame < kBlockFrames; ++frame) {
      level->Frame();
    }
    block = (ThreadSeconds() - start) / kBlockFrames;
  }
  return perFrame;
}

int32_t FirstFrame(size_t block) { return static_cast<int32_t>(block) * kBlockFrames + 1; }

// Every block's fastest run, ten blocks a line.
void PrintBlocks(const char* name, const std::vector<double>& fastest, int32_t runs) {
  std::printf("%s: ms a frame in each block of %d frames (fastest of %d runs)\n", name, kBlockFrames, runs);
  constexpr size_t kPerLine = 10;
  for (size_t block = 0; block < fastest.size(); block += kPerLine) {
    const size_t end = std::min(fastest.size(), block + kPerLine);
    std::printf("  %6d-%6d:", FirstFrame(block), FirstFrame(end) - 1);
    for (size_t at = block; at < end; ++at) {
      std::printf(" %5.2f", fastest[at] * 1e3);
    }
    std::printf("\n");
  }
}

std::string CaseName(const Case& tested) { return "LogicFrame/" + std::to_string(tested.units); }

void LogicFrame(benchmark::State& state, Case tested) {
  const auto runCount = static_cast<size_t>(tested.runs);
  const auto blockCount = static_cast<size_t>(tested.blocks);
  std::vector<std::vector<double>> runs;
  int32_t made = 0;
  for (auto _ : state) {
    runs.clear();
    double spent = 0.0;
    for (size_t run = 0; run < runCount; ++run) {
      runs.push_back(PlayBlocks(tested.units, tested.blocks, made));
      for (double block : runs.back()) {
        spent += block * kBlockFrames;
      }
    }
    state.SetIterationTime(spent / static_cast<double>(runCount));
  }
  if (runs.empty()) {
    return;
  }
  // Each block's runs in order: [0] the fastest, [runs / 2] the median.
  std::vector<std::vector<double>> sorted(blockCount);
  std::vector<double> fastest(blockCount);
  for (size_t block = 0; block < blockCount; ++block) {
    for (const auto& run : runs) {
      sorted[block].push_back(run[block]);
    }
    std::sort(sorted[block].begin(), sorted[block].end());
    fastest[block] = sorted[block].front();
  }
  state.counters["units"] = made;
  for (const Window& window : kWindows) {
    const auto first = static_cast<size_t>((window.first - 1) / kBlockFrames);
    const auto end = static_cast<size_t>(window.last / kBlockFrames);
    double sum = 0.0;
    for (size_t block = first; block < end && block < blockCount; ++block) {
      sum += fastest[block];
    }
    const double perFrame = sum / static_cast<double>(end - first);
    state.counters[window.frameCounter] = perFrame;
    state.counters[window.unitCounter] = made > 0 ? perFrame / made : 0.0;
  }
  const auto worst = static_cast<size_t>(std::max_element(fastest.begin(), fastest.end()) - fastest.begin());
  state.counters["worst_block_frame"] = FirstFrame(worst);
  state.counters["worst_block"] = fastest[worst];
  state.counters["worst_block_median"] = sorted[worst][runCount / 2];
  const std::string name = CaseName(tested);
  PrintBlocks(name.c_str(), fastest, tested.runs);
  if (tested.bound <= 0.0) {
    return;
  }
  const auto over = std::count_if(fastest.begin(), fastest.end(), [&](double time) { return time > tested.bound; });
  const auto medianOver = std::count_if(sorted.begin(), sorted.end(),
                                        [&](const auto& times) { return times[runCount / 2] > tested.bound; });
  state.counters["blocks_over"] = static_cast<double>(over);
  std::printf("%s: %zu blocks to frame %d; over %.1f ms a frame: %td by the fastest run, %td by the median run\n",
              name.c_str(), blockCount, FirstFrame(blockCount) - 1, tested.bound * 1e3, over, medianOver);
  std::printf("%s: worst block frames %d-%d: %.3f / %.3f / %.3f ms a frame (fastest / median / slowest run)\n",
              name.c_str(), FirstFrame(worst), FirstFrame(worst + 1) - 1, sorted[worst].front() * 1e3,
              sorted[worst][runCount / 2] * 1e3, sorted[worst].back() * 1e3);
  if (over > 0) {
    anyCaseFailed = true;
    char message[160];
    std::snprintf(message, sizeof message, "%td blocks over %.1f ms a frame in every run; worst frames %d-%d", over,
                  tested.bound * 1e3, FirstFrame(worst), FirstFrame(worst + 1) - 1);
    state.SkipWithError(message);
  }
}

// One game per run is enough: each block is 60 frames of the same game.
void RegisterCases() {
  for (const Case& tested : kCases) {
    benchmark::RegisterBenchmark(CaseName(tested).c_str(), LogicFrame, tested)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RegisterCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return anyCaseFailed ? 1 : 0;
}
