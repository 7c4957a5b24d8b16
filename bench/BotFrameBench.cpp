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
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BotBenchLevel.h"
#include "tests/bot/BotPlayLevel.h"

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

// Per-cycle means and worst frames of the bots, the logic and both.
class CycleFigures {
 public:
  void Add(double bots, double logic) {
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
    for (int32_t frame = 0; frame < kTimedFrames; ++frame) {
      level.DeliverOrders();
      const double start = ThreadSeconds();
      level.RunBots();
      const double middle = ThreadSeconds();
      level.RunLogic();
      figures.Add(middle - start, ThreadSeconds() - middle);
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
    for (int32_t frame = 0; frame < kTimedFrames; ++frame) {
      level->DeliverOrders();
      const double start = ThreadSeconds();
      level->RunBots();
      const double middle = ThreadSeconds();
      bot_bench::GeneratedLevelBots::RunLogic();
      figures.Add(middle - start, ThreadSeconds() - middle);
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
