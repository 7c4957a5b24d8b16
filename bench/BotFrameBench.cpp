// The computer player's cost per frame beside the logic's: the controller's
// step and every bot's tasks, and the logic's step timed alone in the same
// frames. Each frame's two times are taken in seconds of this thread's
// processor time; per 16-frame cycle of the controller (the realising frame
// is the costly one) the mean and the worst frame are kept, and the counters
// give their means over the cycles, the worst frame of all, and the budget
// of a frame at 24 frames a second.
//
// Levels: the computer player's test level (player 2 alone, and with the
// police), and the logic's generated level of 256 x 256 cells and 255
// sectors at 250 and 1,000 units with two computer players (1 and 2) and
// with four (0-3: the gangs 1 and 2 and the police 3; player 0 has no
// units). The generated level is built first and then saved and loaded
// again, so the controller learns it as a loaded game teaches it; its units
// are given no scripted orders: only the computer players order theirs.
//
// The program counts the allocations through operator new (its own
// replacement, below) and the bytes they hold: the counters give the bots'
// allocations per frame (mean and most of one frame) and the most bytes held
// at once by the program's allocations while the timed frames ran (the
// level and its warm-up frames included).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BotBenchLevel.h"
#include "tests/bot/BotPlayLevel.h"

namespace {

// Allocations through operator new on this thread so far; the bytes all
// threads' allocations hold now, and the most they held since the last
// reset.
thread_local int64_t allocations = 0;
int64_t heldBytes = 0;
int64_t mostHeldBytes = 0;

void* Allocate(std::size_t bytes) noexcept {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block != nullptr) {
    ++allocations;
    heldBytes += static_cast<int64_t>(malloc_usable_size(block));
    mostHeldBytes = std::max(mostHeldBytes, heldBytes);
  }
  return block;
}

// Out of line, so that the compiler does not pair an inlined new with the
// free behind it.
[[gnu::noinline]] void Release(void* block) noexcept {
  if (block != nullptr) {
    heldBytes -= static_cast<int64_t>(malloc_usable_size(block));
  }
  std::free(block);
}

}  // namespace

void* operator new(std::size_t bytes) {
  if (void* block = Allocate(bytes); block != nullptr) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace {

constexpr double kBudgetSeconds = 1.0 / 24.0;
constexpr int32_t kCycle = 16;
// Frames before timing, and timed frames (whole cycles).
constexpr int32_t kWarmFrames = 64;
constexpr int32_t kTimedFrames = 30 * kCycle;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Per-cycle means and worst frames of the bots, the logic and both, and the
// bots' allocations.
class CycleFigures {
 public:
  void Add(double bots, double logic, int64_t botAllocations) {
    allocations_ += botAllocations;
    mostAllocations_ = std::max(mostAllocations_, botAllocations);
    ++frames_;
    cycle_.push_back({bots, logic});
    if (static_cast<int32_t>(cycle_.size()) == kCycle) {
      Close();
    }
  }
  void Report(benchmark::State& state) const {
    const double cycles = std::max<double>(1.0, static_cast<double>(cycles_));
    state.counters["bots_mean_ms"] = 1000.0 * botsMean_ / cycles;
    state.counters["bots_cycle_worst_ms"] = 1000.0 * botsWorst_ / cycles;
    state.counters["logic_mean_ms"] = 1000.0 * logicMean_ / cycles;
    state.counters["logic_cycle_worst_ms"] = 1000.0 * logicWorst_ / cycles;
    state.counters["both_worst_ms"] = 1000.0 * bothWorst_;
    state.counters["budget_ms"] = 1000.0 * kBudgetSeconds;
    state.counters["within_budget"] = bothWorst_ <= kBudgetSeconds ? 1.0 : 0.0;
    state.counters["bots_allocs_per_frame"] =
        static_cast<double>(allocations_) / std::max<double>(1.0, static_cast<double>(frames_));
    state.counters["bots_allocs_most"] = static_cast<double>(mostAllocations_);
    state.counters["peak_held_MiB"] = static_cast<double>(mostHeldBytes) / (1024.0 * 1024.0);
  }

 private:
  void Close() {
    double botsSum = 0.0;
    double logicSum = 0.0;
    double botsWorst = 0.0;
    double logicWorst = 0.0;
    for (const auto& [bots, logic] : cycle_) {
      botsSum += bots;
      logicSum += logic;
      botsWorst = std::max(botsWorst, bots);
      logicWorst = std::max(logicWorst, logic);
      bothWorst_ = std::max(bothWorst_, bots + logic);
    }
    botsMean_ += botsSum / kCycle;
    logicMean_ += logicSum / kCycle;
    botsWorst_ += botsWorst;
    logicWorst_ += logicWorst;
    ++cycles_;
    cycle_.clear();
  }

  std::vector<std::pair<double, double>> cycle_;
  int64_t cycles_ = 0;
  double botsMean_ = 0.0;
  double botsWorst_ = 0.0;
  double logicMean_ = 0.0;
  double logicWorst_ = 0.0;
  double bothWorst_ = 0.0;
  int64_t allocations_ = 0;
  int64_t mostAllocations_ = 0;
  int64_t frames_ = 0;
};

void TestLevelFrames(benchmark::State& state) {
  const bool withPolice = state.range(0) != 0;
  CycleFigures figures;
  for (auto _ : state) {
    bot_play::BotPlayLevel level(withPolice);
    level.Start();
    for (int32_t frame = 0; frame < kWarmFrames; ++frame) {
      level.Frame();
    }
    mostHeldBytes = heldBytes;
    for (int32_t frame = 0; frame < kTimedFrames; ++frame) {
      level.DeliverOrders();
      const int64_t allocationsBefore = allocations;
      const double start = ThreadSeconds();
      level.RunBots();
      const double middle = ThreadSeconds();
      const int64_t botAllocations = allocations - allocationsBefore;
      level.RunLogic();
      figures.Add(middle - start, ThreadSeconds() - middle, botAllocations);
    }
  }
  figures.Report(state);
}
BENCHMARK(TestLevelFrames)->ArgName("police")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void GeneratedLevelFrames(benchmark::State& state) {
  const auto units = static_cast<int32_t>(state.range(0));
  const auto computerPlayers = static_cast<int32_t>(state.range(1));
  CycleFigures figures;
  for (auto _ : state) {
    auto level = std::make_unique<bot_bench::GeneratedLevelBots>(units, computerPlayers);
    for (int32_t frame = 0; frame < kWarmFrames; ++frame) {
      level->DeliverOrders();
      level->RunBots();
      bot_bench::GeneratedLevelBots::RunLogic();
    }
    mostHeldBytes = heldBytes;
    for (int32_t frame = 0; frame < kTimedFrames; ++frame) {
      level->DeliverOrders();
      const int64_t allocationsBefore = allocations;
      const double start = ThreadSeconds();
      level->RunBots();
      const double middle = ThreadSeconds();
      const int64_t botAllocations = allocations - allocationsBefore;
      bot_bench::GeneratedLevelBots::RunLogic();
      figures.Add(middle - start, ThreadSeconds() - middle, botAllocations);
    }
    level.reset();
  }
  figures.Report(state);
}
BENCHMARK(GeneratedLevelFrames)
    ->ArgNames({"units", "bots"})
    ->Args({250, 2})
    ->Args({250, 4})
    ->Args({1000, 2})
    ->Args({1000, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
