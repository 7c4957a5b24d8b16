// The computer player's test level: its "MasterMind" records, as a level
// designer writes them through the objectives' properties.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"
#include "tests/bot/BotMidTaskLevel.h"
#include "tests/bot/BotPlayLevel.h"

void WriteBotPlaySeeds(const std::filesystem::path& folder) {
  for (const bool withPolice : {false, true}) {
    const std::string bytes =
        bot_play::BotPlayLevel::MasterMindRecord(withPolice, bot_play::BotPlayLevel::PlannedIds(withPolice));
    std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(bot_play::LoadRecord<YBMasterMind>(bytes));
    if (controller == nullptr) {
      continue;
    }
    WriteSeed(folder, withPolice ? "play-level-police.mm" : "play-level.mm",
              std::string(1, '\0') + SeedRecordOf(*controller, kVersion_1_6_0_13));
  }
}

void WriteBotPlaySaveSeeds(const std::filesystem::path& folder) {
  // The records a save of the test level holds once the crews loot, drink
  // and are arrested: objectives, criminal records, and bots with tasks.
  try {
    bot_play::BotPlayLevel level(true);
    level.Start();
    for (int32_t frame = 0; frame < 400; ++frame) {
      level.Frame();
    }
    WriteSeed(folder, "play-level-save.mm",
              std::string(1, '\0') + SeedRecordOf(*level.Controller(), kVersion_1_6_0_13));
    WriteSeed(folder, "play-level-save.bots", std::string(1, '\1') + SeedRecordOf(*level.Bots()));
  } catch (const std::runtime_error&) {
    // A level that does not play writes no seeds (the bot play tests fail).
  }
  // The level with program objectives, saved once the search tree holds a
  // program's step: the tree's record refers to the programs' tasks, and
  // the controller's record says which bot holds each.
  try {
    bot_play::BotPlayLevel level(true, bot_play::MidTaskExtras());
    level.Start();
    for (int32_t frame = 0; frame < 400 && (frame < 40 || !bot_play::TreeHoldsProgramStep()); ++frame) {
      level.Frame();
    }
    WriteSeed(folder, "program-level-save.mm",
              std::string(1, '\0') + SeedRecordOf(*level.Controller(), kVersion_1_6_0_13));
    WriteSeed(folder, "program-level-save.bots", std::string(1, '\1') + SeedRecordOf(*level.Bots()));
  } catch (const std::runtime_error&) {
    // As above.
  }
}
