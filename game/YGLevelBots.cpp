// The level loader's computer players: the bot list and the controller,
// made from the level's blocks or a saved game's.

#include <cstdint>

#include "base/DebugFormat.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "game/YGLevel.h"

namespace {

// The one object record of a block; null when there is none or it does
// not load.
LumoObject* LoadBlockObject(const uint8_t* block, uint32_t size) {
  if (block == nullptr || size == 0) {
    return nullptr;
  }
  LumoMemoryStream stream;
  // The stream only reads the caller's block.
  if (!stream.OpenBuffer(const_cast<uint8_t*>(block), size, 1, 0)) {
    return nullptr;
  }
  return LoadObject(&stream, nullptr);
}

template <typename Kind>
Kind* LoadBlockObjectOf(const uint8_t* block, uint32_t size) {
  LumoObject* loaded = LoadBlockObject(block, size);
  auto* object = dynamic_cast<Kind*>(loaded);
  if (object == nullptr) {
    DestroyObject(loaded);
  }
  return object;
}

}  // namespace

bool YGLevel::CreateBots(const uint8_t* block, uint32_t size, const uint8_t* botList, uint32_t botListSize) {
  if (block == nullptr) {
    block = ComputerPlayerBlock.get();
    size = ComputerPlayerBlockSize;
  }
  // The controller refers to the bots: it goes first.
  MasterMind.reset();
  BotList.reset(new YBBotList);
  if (size == 0) {
    return true;
  }
  // A saved bot list or controller that is there but does not load is a
  // damaged game: it is refused whole rather than played on with its
  // computer players stripped.
  if (botList != nullptr && botListSize > 0) {
    YBBotList* saved = LoadBlockObjectOf<YBBotList>(botList, botListSize);
    if (saved == nullptr) {
      DebugPrint("(INT)Couldn't load the saved bot list\n");
      return false;
    }
    BotList.reset(saved);
  }
  if (BotList->Count == 0) {
    for (int32_t player = 0; player < PlayerCount && player < kMaxPlayers; ++player) {
      YBBot* bot = LoadBlockObjectOf<YBBot>(BotBlocks[player].get(), BotBlockSizes[player]);
      if (bot == nullptr) {
        DebugPrint("(INT)Couldn't load bot %i\n", static_cast<int>(player));
        bot = new YBBot;
      }
      BotList->Append(bot);
      bot->SetID(static_cast<uint32_t>(player));
    }
  }
  YBMasterMind* controller = LoadBlockObjectOf<YBMasterMind>(block, size);
  if (controller == nullptr) {
    DebugPrint("(INT)Couldn't load mastermind\n");
    BotList.reset(new YBBotList);
    return false;
  }
  MasterMind.reset(controller);
  MasterMind->SetBots(BotList.get());
  return true;
}
