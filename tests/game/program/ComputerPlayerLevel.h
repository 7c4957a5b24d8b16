#pragma once

// The computer player's test level as a level archive the game plays: the
// logic's state of the bot play level (its map of 15 sectors, player 2's
// crew, pub and broken homes, player 1's crew, the police), its "MasterMind"
// record as a level designer writes it, and the players "Police0",
// "Player1", "Bot2" and "Police3".

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "base/LumoFileStream.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBTask.h"
#include "game/CommsFrontEnd.h"
#include "game/YGLevel.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/YLEventListener.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Folders.h"
#include "tools/ArchiveWriter.h"
#include "tests/bot/BotPlayLevel.h"

namespace game_testing {

// Map cells of the game: two by four logic cells each, so the game's map
// covers the logic's 48 x 48.
inline constexpr int32_t kBotLevelColumns = 24;
inline constexpr int32_t kBotLevelRows = 12;

// The extras (things after the level's own, program objectives) go into
// the logic's state and the "MasterMind" record.
inline tLevelArchive ComputerPlayerLevel(const bot_play::LevelExtras& extras = {}) {
  tLevelArchive level;
  level.Width = kBotLevelColumns;
  level.Height = kBotLevelRows;
  level.Cells.assign(static_cast<size_t>(kBotLevelColumns) * kBotLevelRows, 0);
  level.Tiles.push_back(tPicture::Filled(40, 40, sRGB{0, 160, 0}));
  level.Minimap = tPicture::Filled(kBotLevelColumns * 2, kBotLevelRows * 4, sRGB{0, 0, 255});
  std::unique_ptr<YBBot, tObjectDestroyer> bot(new YBBot);
  const std::string emptyBot = ObjectBytes(*bot);
  level.Players = {{"Police", 0, 0, 7, emptyBot},
                   {"Player", 28, 5, 1000, ""},
                   {"Bot", 5, 33, 1000, emptyBot},
                   {"Police", 40, 31, 1000, emptyBot}};
  {
    bot_play::BotPlayLevel play(true, extras);
    play.Start();
    LumoMemoryStream stream;
    EXPECT_TRUE(stream.OpenNew(65536, 1, 0));
    stream.SetGrowth(65536);
    EXPECT_TRUE(LogicSave(&stream));
    level.Cogito.assign(reinterpret_cast<const char*>(stream.buffer), stream.position);
  }
  level.MasterMind = bot_play::BotPlayLevel::MasterMindRecord(
      true, bot_play::BotPlayLevel::PlannedIds(true, extras.things.size()), extras.programs);
  return level;
}

// The kinds of a bot's tasks, in order.
inline std::vector<int32_t> TaskKinds(const YBBot& bot) {
  std::vector<int32_t> kinds;
  for (int32_t index = 0; index < bot.GetTaskCount(); ++index) {
    kinds.push_back(bot.GetTask(index)->GetKind());
  }
  return kinds;
}

// Wraps the broadcast function of every bot of the running game: each
// package is recorded with the frame given, then sent as the game sends it.
inline void RecordBroadcasts(std::vector<bot_play::SentPackage>& sent, const int32_t& frame) {
  for (int32_t index = 0; index < LevelLoader->BotList->Count; ++index) {
    YBBot* bot = LevelLoader->BotList->GetBot(index);
    bot->SetBroadcast([&sent, &frame, index](COrderPackage* package) {
      if (package != nullptr) {
        sent.push_back({frame, index, package->Kind,
                        std::vector<uint8_t>(package->Data.get(), package->Data.get() + package->Length)});
      }
      CommsSend(package);
    });
  }
}

// Calls back once, when the logic tells of its first thing.
class FirstThingListener : public YLEventListener {
 public:
  explicit FirstThingListener(std::function<void()> callback) : callback_(std::move(callback)) {}
  void EventThing(ThingInfo*, const char*) override {
    if (callback_) {
      callback_();
      callback_ = nullptr;
    }
  }

 private:
  std::function<void()> callback_;
};

// A member of an archive, whole; empty when it is missing.
inline std::string MemberBytes(const std::string& archiveName, const char* member) {
  CompoundHandle archive = OpenCompound(archiveName.c_str(), false);
  if (archive == nullptr) {
    return "";
  }
  std::string bytes;
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive, member, offset, size) != nullptr) {
    std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
    if (stream->OpenCompoundEntry(archive) == archive) {
      bytes.resize(size);
      EXPECT_TRUE(size == 0 || stream->ReadBlock(bytes.data(), size));
    }
  }
  CloseCompound(archive);
  return bytes;
}

// The program with the level "botlevel" written.
class ComputerPlayerGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(StartProgram());
    WriteLevel(ComputerPlayerLevel(), "botlevel");
  }

  // Plays the save of that path as the menus load one.
  bool Reload(const std::string& path) {
    std::snprintf(Game->SavedGame, sizeof Game->SavedGame, "%s", path.c_str());
    Game->RunGame();
    return PulseUntilRunning();
  }

  // A save archive of the members given (name, bytes), in the save folder.
  static std::string WriteSave(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& members) {
    char folder[kMaxPathSize] = "";
    EXPECT_TRUE(GetFolderName(FolderProgram, folder));
    CreateFolder((std::string(folder) + "save").c_str());
    ArchiveWriter writer(SavePath(name).c_str());
    for (const auto& [member, bytes] : members) {
      EXPECT_TRUE(writer.AddBytes(member.c_str(), bytes));
    }
    EXPECT_TRUE(writer.Close());
    return SavePath(name);
  }
};

}  // namespace game_testing
