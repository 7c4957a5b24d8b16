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

#include "LogicBenchLevel.h"
#include "bot/YBObjectiveKinds.h"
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

// The controller and bots over the generated level, with objectives for
// each computer player over its share of the sectors.
class GeneratedLevelBots {
 public:
  GeneratedLevelBots(int32_t units, int32_t computerPlayers) : level_(units) {
    std::unique_ptr<YBMasterMind, tObjectDestroyer> editor(new YBMasterMind);
    int32_t number = 0;
    auto add = [&](YBObjective* objective, int32_t player, const char* priority, const std::string& list) {
      objective->SetProperty(0, std::to_string(++number).c_str());
      objective->SetProperty(1, std::to_string(player).c_str());
      objective->SetProperty(2, priority);
      objective->SetProperty(4, list.c_str());
      editor->GetObjectives()->Append(objective);
    };
    auto sectors = [](int32_t first, int32_t count) {
      std::string text;
      for (int32_t index = 0; index < count; ++index) {
        text += (index > 0 ? "," : "") + std::to_string((first + index * 7) % 255);
      }
      return text;
    };
    for (int32_t player : {1, 2}) {
      add(new YBObjectiveMoney, player, "80", sectors(player * 40, 6));
      add(new YBObjectiveParty, player, "60", sectors(player * 40 + 3, 2));
      add(new YBObjectiveTrouble, player, "50", sectors(player * 40 + 60, 3));
    }
    if (computerPlayers > 2) {
      add(new YBObjectivePatrol, 3, "40", sectors(20, 6));
    }
    controller_.reset(bot_play::LoadRecord<YBMasterMind>(bot_play::RecordBytes(*editor)));
    editor.reset();
    controller_->MakeCurrent();
    bots_.reset(new YBBotList);
    for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
      auto* bot = new YBBot;
      bot->SetID(static_cast<uint32_t>(player));
      bot->SetBroadcast([this](COrderPackage* package) { pending_.push_back(package); });
      bots_->Append(bot);
    }
    controller_->SetBots(bots_.get());
    knowledge_.reset(new YBKnowledgeListener);
    tasks_.reset(new YBTaskListener);
    knowledge_->SetController(controller_.get());
    knowledge_->SetBots(bots_.get());
    tasks_->SetBots(bots_.get());
    LogicListener(knowledge_.get());
    LogicListener(tasks_.get());
    running_ = computerPlayers > 2 ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{1, 2};
    // A load tells the listeners the map and every thing.
    if (!scenario::LoadBytes(scenario::SavedBytes())) {
      throw std::runtime_error("the generated level did not load again");
    }
  }
  ~GeneratedLevelBots() {
    for (COrderPackage* package : pending_) {
      DeleteOrderPackage(package);
    }
    controller_.reset();
    bots_.reset();
  }

  void DeliverOrders() {
    for (COrderPackage* package : pending_) {
      AcceptOrder(package);
      DeleteOrderPackage(package);
    }
    pending_.clear();
  }
  void RunBots() {
    controller_->Compute();
    for (int32_t player : running_) {
      bots_->GetBot(player)->RunTasks();
    }
  }
  static void RunLogic() { LogicCompute(); }

 private:
  // The listeners outlive the level, whose destructor stops the logic.
  std::unique_ptr<YBKnowledgeListener, tObjectDestroyer> knowledge_;
  std::unique_ptr<YBTaskListener, tObjectDestroyer> tasks_;
  logic_bench::BenchLevel level_;
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller_;
  std::unique_ptr<YBBotList, tObjectDestroyer> bots_;
  std::vector<int32_t> running_;
  std::vector<COrderPackage*> pending_;
};

void GeneratedLevelFrames(benchmark::State& state) {
  const auto units = static_cast<int32_t>(state.range(0));
  const auto computerPlayers = static_cast<int32_t>(state.range(1));
  CycleFigures figures;
  for (auto _ : state) {
    auto level = std::make_unique<GeneratedLevelBots>(units, computerPlayers);
    for (int32_t frame = 0; frame < kWarmFrames; ++frame) {
      level->DeliverOrders();
      level->RunBots();
      GeneratedLevelBots::RunLogic();
    }
    for (int32_t frame = 0; frame < kTimedFrames; ++frame) {
      level->DeliverOrders();
      const double start = ThreadSeconds();
      level->RunBots();
      const double middle = ThreadSeconds();
      GeneratedLevelBots::RunLogic();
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
