/*
 * Writes the bot corpus: controller records, bot lists and text inputs. Every seed here starts
 * with one byte: 0 before a controller record, 1 before a bot list and 2 before a text input.
 * Records are built from objects made in memory and turned into bytes with SeedRecordOf. One of
 * them is then patched, and several texts carry extreme numbers. Each block owns its top object
 * through a tObjectDestroyer holder; the block that holds both a bot list and a controller links
 * them with SetBots.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBTask.h"
#include "fuzz/seeds/SeedRecords.h"
#include "fuzz/seeds/Seeds.h"

// The text input's header is the selector byte 2, then one byte each for player, objective and
// code. A negative objective keeps its two's-complement byte, so BotTextInput(0, -1, 1, "0,1")
// starts 02 00 FF 01, followed by "0,1".
std::string BotTextInput(uint8_t player, int8_t objective, uint8_t code, const std::string& text) {
  return std::string{'\x02', static_cast<char>(player), static_cast<char>(objective), static_cast<char>(code)} + text;
}

void WriteBotSeeds(const std::filesystem::path& folder) {
  {
    std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
    auto* objective = new YBObjective;
    // The ID carries 1 in its upper 16 bits and 1 in its lower 16, giving 0x00010001.
    objective->SetID((1u << 16) | 1u);
    objective->Priority = 0.5f;
    objective->Assignment = std::make_unique<YBIdentifierList>(std::vector<int32_t>{1, 2, 3, 7});
    controller->GetObjectives()->Append(objective);
    controller->GetObjectives()->Append(new YBObjective);
    auto* patrol = new YBObjectivePatrol;
    patrol->CheckList = {3, 7};
    controller->GetObjectives()->Append(patrol);
    auto* criminals = new LumoObjects(true);
    controller->Criminals.reset(criminals);
    // The list gets three slots, and only slot 2 is assigned below.
    criminals->SetCount(3);
    auto* criminal = new YBCriminal;
    criminal->SetID(2);
    criminal->Crime = 4.5f;
    (*criminals)[2] = criminal;
    const std::string record = SeedRecordOf(*controller, kVersion_1_6_0_13);
    WriteSeed(folder, "controller.mm", std::string(1, '\0') + record);
    // The same controller written at version 0 instead of kVersion_1_6_0_13.
    WriteSeed(folder, "controller-older.mm", std::string(1, '\0') + SeedRecordOf(*controller, 0));
    // The objectives' assignment count made huge.
    const size_t count = record.find(std::string("\0\0\0\x04\0\0\0\x01", 8));
    if (count != std::string::npos) {
      WriteSeed(folder, "damaged-assignment-count.mm", std::string(1, '\0') + PatchedBigEndian(record, count, 0x7FFFFFFF));
    }
  }
  // A program objective whose script was set twice (its tasks numbered 2
  // and 3), its first task held by player 2's bot: the controller's record
  // keeps the numbers and the bot's place of it.
  {
    std::unique_ptr<YBBotList, tObjectDestroyer> bots(new YBBotList);
    auto* bot = new YBBot;
    bot->SetID(2);
    bots->Append(bot);
    std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
    // The controller is handed the bot list, but the list stays owned by bots.
    controller->SetBots(bots.get());
    controller->GetObjectives()->Append(new YBObjective);
    auto* program = new YBObjectiveProgram;
    program->SetID((4u << 16) | 2u);
    controller->GetObjectives()->Append(program);
    program->SetProperty(4, "Wait AI");
    program->SetProperty(4, "Move 1-3 7 ; Wait AI");
    bot->AddTask(YBTask::CreateFromText("Dummy 1-3,7"));
    // The bot's second task is one the program objective made.
    bot->AddTask(program->GetTask(0));
    WriteSeed(folder, "controller-program.mm", std::string(1, '\0') + SeedRecordOf(*controller, kVersion_1_6_0_13));
    WriteSeed(folder, "controller-program.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
    // The controller is released while the bot list it was given still exists.
    controller.reset();
  }
  {
    std::unique_ptr<YBBotList, tObjectDestroyer> bots(new YBBotList);
    auto* bot = new YBBot;
    bot->SetID(1);
    bots->Append(bot);
    bot->AddTask(YBTask::CreateFromText("Dummy 1-3,7"));
    bot->AddTask(new YBTask);
    // Written while the bot holds two tasks, one made from text and one default-made; the next
    // seed adds four more.
    WriteSeed(folder, "bots.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
    for (const char* text : {"Guard 1-3 7 -2", "Loot 1 5", "Move 2,3 1", "Wait 4"}) {
      bot->AddTask(YBTask::CreateFromText(text));
    }
    WriteSeed(folder, "sector-tasks.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
  }
  WriteSeed(folder, "new-task.txt", BotTextInput(1, 1, 2, "Dummy 1-5,9"));
  WriteSeed(folder, "objective-off.txt", BotTextInput(1, 1, 2, "Off"));
  WriteSeed(folder, "objective-list.txt", BotTextInput(2, 2, 3, "1-4,8"));
  WriteSeed(folder, "global-sectors.txt", BotTextInput(0, -1, 1, "0,1"));
  // The range's end is the largest int32.
  WriteSeed(folder, "huge-range.txt", BotTextInput(1, 2, 3, "0-2147483647"));
  WriteSeed(folder, "new-move-task.txt", BotTextInput(1, 1, 2, "Move 1-5 99999"));
  WriteSeed(folder, "new-guard-task.txt", BotTextInput(1, 1, 2, "Guard 1-5 -7 2147483647"));
  // The police's tasks, saved in a bot list and made from the script's texts.
  {
    std::unique_ptr<YBBotList, tObjectDestroyer> bots(new YBBotList);
    auto* bot = new YBBot;
    bot->SetID(3);
    bots->Append(bot);
    for (const char* text : {"Arrest 1-3 7,9 0", "Gas 1 2-3", "Check 1 5", "Patrol 1-2 3", "Advance 1-2 0 0,1",
                             "Cordon 1 0 3", "Rout 1-2 3 0"}) {
      bot->AddTask(YBTask::CreateFromText(text));
    }
    WriteSeed(folder, "police-bots.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
  }
  WriteSeed(folder, "rout-task.txt", BotTextInput(3, 1, 2, "Rout 1-4 3 0"));
  WriteSeed(folder, "advance-task.txt", BotTextInput(3, 1, 2, "Advance 1-4 0 0,1,2,4000"));
  // The supporters' tasks, saved in a bot list and made from the script's
  // texts.
  {
    std::unique_ptr<YBBotList, tObjectDestroyer> bots(new YBBotList);
    auto* bot = new YBBot;
    bot->SetID(1);
    bots->Append(bot);
    for (const char* text : {"Beer 1-3 60 0", "Turret 1-2 5", "Brick 1-2 7,9 5", "Chant 1-4", "Hide 1-3 0,1,7",
                             "Enter 1-2 5,6", "Pushobstacle 1-2 5 14 6", "Guardborder 1-3 2"}) {
      bot->AddTask(YBTask::CreateFromText(text));
    }
    WriteSeed(folder, "supporter-bots.bl", std::string(1, '\x01') + SeedRecordOf(*bots));
  }
  // The two numbers are the smallest and the largest int32.
  WriteSeed(folder, "push-task-edge.txt", BotTextInput(1, 1, 2, "Pushobstacle 1-4 5 -2147483648 2147483647"));
  WriteSeed(folder, "guard-missing-border.txt", BotTextInput(1, 1, 2, "Guardborder 1-4 4000"));
  WriteSeed(folder, "beer-task-limit.txt", BotTextInput(1, 1, 2, "Beer 1-4 250 0"));
}
