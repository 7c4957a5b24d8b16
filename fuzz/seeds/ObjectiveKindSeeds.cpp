// Seeds of the computer player's target with the objective kinds and the
// drive task: a controller that holds one objective of every kind, a bot
// with drive tasks, and a drive task made from the script's text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBTask.h"
#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"

namespace {

// One objective class together with the texts for its properties 4 and 5.
struct KindSeed {
  const char* className;
  const char* first;   // index 4
  const char* second;  // index 5, or null
};

constexpr KindSeed kKinds[] = {
    {"YBObjectiveControl", "3,4", nullptr},  {"YBObjectiveTrouble", "0-2", nullptr},
    {"YBObjectiveParty", "1", nullptr},      {"YBObjectiveEnter", "3", nullptr},
    {"YBObjectivePatrol", "0,1", nullptr},   {"YBObjectiveClear", "2", "0,1"},
    {"YBObjectiveAvoid", "1", nullptr},      {"YBObjectiveMoney", "0,1,2", nullptr},
    {"YBObjectiveContain", "1", "1-3"},      {"YBObjectiveDefend", "0,2", nullptr},
    {"YBObjectiveProtect", "4", nullptr},    {"YBObjectiveBackup", "5", nullptr},
    {"YBObjectiveDonut", "2", nullptr},      {"YBObjectiveDestroy", "4,5", nullptr},
};

}  // namespace

void WriteObjectiveKindSeeds(const std::filesystem::path& folder) {
  {
    // The controller owns every objective appended below and is destroyed through tObjectDestroyer
    // at the end of this block.
    std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
    uint32_t id = 1;
    for (const KindSeed& kind : kKinds) {
      // The cast gives null when the class is unknown or is not a YBObjective; that kind is then
      // skipped and id does not advance.
      auto* objective = dynamic_cast<YBObjective*>(CreateObject(kind.className, nullptr));
      if (objective == nullptr) {
        continue;
      }
      // The running number goes in the high 16 bits and id % 4 in the low bits: id 3 gives
      // 0x30003.
      objective->SetID((id << 16) | (id % 4));
      objective->Priority = 0.5f;
      objective->SetProperty(4, kind.first);
      if (kind.second != nullptr) {
        objective->SetProperty(5, kind.second);
      }
      controller->GetObjectives()->Append(objective);
      ++id;
    }
    auto* program = new YBObjectiveProgram;
    // If all fourteen kinds were made, id is 15 here, giving (15 << 16) | 3.
    program->SetID((id << 16) | 3u);
    program->Priority = 1.0f;
    controller->GetObjectives()->Append(program);
    program->SetProperty(4, "Patrol 1-2 1 ; Drive 1,2 2 5 ; Wait AI ; Dummy AI");
    // The record is written at kVersion_1_6_0_7 behind a zero byte.
    WriteSeed(folder, "objective-kinds.mm", std::string(1, '\0') + SeedRecordOf(*controller, kVersion_1_6_0_7));
  }
  {
    std::unique_ptr<YBBotList, tObjectDestroyer> bots(new YBBotList);
    auto* bot = new YBBot;
    bot->SetID(1);
    bots->Append(bot);
    // A range with values, a negative argument, and a list ending in the large 99999.
    for (const char* text : {"Drive 1-2 2 5", "Drive 1 -1", "Drive 1,2 0 5,5,99999"}) {
      bot->AddTask(YBTask::CreateFromText(text));
    }
    // The bot list record goes behind a byte of 1, not 0.
    WriteSeed(folder, "drive-bots.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
  }
  // The same drive text as the first task above, given as script input.
  WriteSeed(folder, "drive-task.txt", BotTextInput(1, 1, 2, "Drive 1-2 2 5"));
}
