#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/LumoFileStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBObjectiveProgram.h"
#include "fuzz/LogicGame.h"
#include "fuzz/SaveGameMembers.h"
#include "fuzz/seeds/Seeds.h"
#include "game/YGGame.h"
#include "game/YGPendingOrders.h"
#include "game/YGSavedGore.h"
#include "game/YGLevel.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/OrderBuilders.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"

namespace {

std::optional<std::string> MemberOf(CompoundHandle archive, const char* member) {
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive, member, offset, size) == nullptr) {
    return std::nullopt;
  }
  std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
  std::string bytes(size, '\0');
  if (stream->OpenCompoundEntry(archive) != archive || (size > 0 && !stream->ReadBlock(bytes.data(), size))) {
    return std::nullopt;
  }
  return bytes;
}

// A save written by the game object itself, of a small running logic and
// a controller over two bots; its members read back. The file is removed
// again.
std::vector<std::optional<std::string>> SavedMembers() {
  std::vector<std::optional<std::string>> members(kSaveGameMemberCount);
  StartSmallLogic(0);
  std::unique_ptr<YGGame> game(new YGGame);
  Game = game.get();
  std::snprintf(game->LevelName, sizeof game->LevelName, "%s", "lev3");
  std::unique_ptr<YGLevel, tObjectDestroyer> loader(new YGLevel);
  LevelLoader = loader.get();
  loader->BotList.reset(new YBBotList);
  for (uint32_t player = 1; player <= 2; ++player) {
    auto* bot = new YBBot;
    bot->SetID(player);
    loader->BotList->Append(bot);
  }
  loader->MasterMind.reset(new YBMasterMind);
  loader->MasterMind->SetBots(loader->BotList.get());
  // A patrol with alarms still to check, which the controller's record
  // keeps beside the objectives.
  auto* patrol = new YBObjectivePatrol;
  patrol->CheckList = {4, 7};
  loader->MasterMind->GetObjectives()->Append(patrol);
  // A program objective whose script was set twice, its first task held by
  // player 2's bot: the record keeps the tasks' numbers and the bot's place
  // of the task.
  auto* program = new YBObjectiveProgram;
  program->SetID((4u << 16) | 2u);
  loader->MasterMind->GetObjectives()->Append(program);
  program->SetProperty(4, "Wait AI");
  program->SetProperty(4, "Move 1-3 7 ; Wait AI");
  if (YBBot* bot = loader->BotList->GetBot(2); bot != nullptr) {
    bot->AddTask(program->GetTask(0));
  }
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "yob-save-seed.lmp";
  std::string path = "C:" + file.string();
  for (char& character : path) {
    if (character == '/') {
      character = '\\';
    }
  }
  if (game->SaveGameTo(path.c_str(), 3, "A seed of the saves")) {
    if (CompoundHandle archive = OpenCompound(path.c_str(), false)) {
      for (size_t index = 0; index < members.size(); ++index) {
        members[index] = MemberOf(archive, kSaveGameMembers[index]);
      }
      CloseCompound(archive);
    }
  }
  std::error_code error;
  std::filesystem::remove(file, error);
  loader->MasterMind.reset();
  loader->BotList.reset();
  LevelLoader = nullptr;
  loader.reset();
  Game = nullptr;
  game.reset();
  LogicStop();
  return members;
}

// The orders member of a game that had two units selected and one order on
// its way.
std::string OrdersMember() {
  std::vector<std::unique_ptr<COrderPackage, void (*)(COrderPackage*)>> made;
  made.emplace_back(GenerateSelectionOrder(1, 5, false, true), DeleteOrderPackage);
  made.emplace_back(GenerateSelectionOrder(1, 6, true, true), DeleteOrderPackage);
  made.emplace_back(GenerateGotoOrder(1, 12, 9, false, true), DeleteOrderPackage);
  std::vector<const COrderPackage*> orders;
  for (const auto& order : made) {
    orders.push_back(order.get());
  }
  const std::vector<uint8_t> bytes = pending_orders::Encode(orders);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void WriteSaveGameSeeds(const std::filesystem::path& folder) {
  const std::vector<std::optional<std::string>> full = SavedMembers();
  const std::string orders = OrdersMember();
  WriteSeed(folder, "with-orders", JoinSaveGameMembers({full[0], full[1], full[2], full[3], orders}));
  WriteSeed(folder, "orders-cut-short",
            JoinSaveGameMembers({full[0], full[1], full[2], full[3], orders.substr(0, orders.size() - 3)}));
  WriteSeed(folder, "full", JoinSaveGameMembers(full));
  // The blood on the ground of a fight: two splashes and a building's debris.
  const std::vector<uint8_t> goreBytes = saved_gore::Encode(
      {{500, 300, 21, 11, 40, 0.6f, 1}, {508, 304, 13, 3, 41, 0.15f, 1}, {720, 410, 25, 15, 90, 0.8f, 2}});
  const std::string gore(goreBytes.begin(), goreBytes.end());
  WriteSeed(folder, "with-gore", JoinSaveGameMembers({full[0], full[1], full[2], full[3], orders, gore}));
  WriteSeed(folder, "gore-cut-short",
            JoinSaveGameMembers({full[0], full[1], full[2], full[3], orders, gore.substr(0, gore.size() - 5)}));
  // An empty orders member: the archive stores none, and the save loads
  // without orders.
  WriteSeed(folder, "empty-orders", JoinSaveGameMembers({full[0], full[1], full[2], full[3], std::string()}));
  WriteSeed(folder, "without-computer-players", JoinSaveGameMembers({full[0], full[1], std::nullopt, std::nullopt}));
  WriteSeed(folder, "without-logic", JoinSaveGameMembers({full[0], std::nullopt, full[2], full[3]}));
  WriteSeed(folder, "level-archive", JoinSaveGameMembers({std::nullopt, full[1], full[2], std::nullopt}));
  WriteSeed(folder, "bot-list-as-controller", JoinSaveGameMembers({full[0], full[1], full[3], full[2]}));
  WriteSeed(folder, "header-only-name", JoinSaveGameMembers({std::string("lev3\r\n"), full[1], full[2], full[3]}));
  WriteSeed(folder, "empty", "");
}
