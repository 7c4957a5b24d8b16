// Writes, for every frame of the computer players' runs, a 64-bit hash of
// the orders their bots broadcast in it and of the logic's state after it,
// one "level frame orders state" line each: the test level (player 2 alone,
// and with the police) and the generated level at 250 and 1,000 units with
// two and four computer players. Usage: bot_frame_hashes [frames], 320 by
// default. A change that is meant only to speed the computer player up must
// leave every line as it was.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "BotBenchLevel.h"
#include "tests/bot/BotPlayLevel.h"

namespace {

// The hash of one broadcast package: its bot's player, kind and bytes.
uint64_t HashPackage(uint64_t hash, int32_t bot, const COrderPackage& package) {
  const int32_t head[2] = {bot, package.Kind};
  hash = scenario::HashBytes(head, sizeof head, hash);
  return scenario::HashBytes(package.Data.get(), static_cast<size_t>(package.Length), hash);
}

void PrintFrame(const char* level, int32_t frame, uint64_t orders) {
  std::printf("%s %d %016" PRIx64 " %016" PRIx64 "\n", level, frame, orders, scenario::StateHash());
}

void RunTestLevel(bool withPolice, int32_t frames) {
  bot_play::BotPlayLevel level(withPolice);
  level.Start();
  size_t printed = 0;
  for (int32_t frame = 0; frame < frames; ++frame) {
    level.Frame();
    uint64_t orders = scenario::HashBytes(nullptr, 0);
    for (; printed < level.sent.size(); ++printed) {
      const bot_play::SentPackage& sent = level.sent[printed];
      const int32_t head[2] = {sent.bot, sent.kind};
      orders = scenario::HashBytes(head, sizeof head, orders);
      orders = scenario::HashBytes(sent.bytes.data(), sent.bytes.size(), orders);
    }
    PrintFrame(withPolice ? "test-police" : "test", frame, orders);
  }
}

void RunGeneratedLevel(int32_t units, int32_t computerPlayers, int32_t frames) {
  auto level = std::make_unique<bot_bench::GeneratedLevelBots>(units, computerPlayers);
  uint64_t orders = 0;
  level->onSent = [&](int32_t bot, const COrderPackage& package) { orders = HashPackage(orders, bot, package); };
  const std::string name = "generated-" + std::to_string(units) + "-" + std::to_string(computerPlayers);
  for (int32_t frame = 0; frame < frames; ++frame) {
    orders = scenario::HashBytes(nullptr, 0);
    level->DeliverOrders();
    level->RunBots();
    bot_bench::GeneratedLevelBots::RunLogic();
    PrintFrame(name.c_str(), frame, orders);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int32_t frames = 320;
  if (argc > 1) {
    const long value = std::strtol(argv[1], nullptr, 10);
    frames = value > 0 && value <= 100000 ? static_cast<int32_t>(value) : frames;
  }
  try {
    RunTestLevel(false, frames);
    RunTestLevel(true, frames);
    for (int32_t units : {250, 1000}) {
      for (int32_t computerPlayers : {2, 4}) {
        RunGeneratedLevel(units, computerPlayers, frames);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bot_frame_hashes: %s\n", error.what());
    return 1;
  }
  return 0;
}
