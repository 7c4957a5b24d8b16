// The computer player's test level: its "MasterMind" records, as a level
// designer writes them through the objectives' properties.
#include <filesystem>
#include <memory>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBMasterMind.h"
#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"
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
              std::string(1, '\0') + SeedRecordOf(*controller, kVersion_1_6_0_7));
  }
}
