/*
 * Builds the seeds of a saved game's head. GameSaveHead starts a small logic and has a game object
 * save to a temporary file. It then reads the "save" member back out of that compound archive,
 * pins its last ten bytes, and tears the game and logic down again. HeadWithLevel lays out a head
 * by hand around a chosen name and level number, and the writer uses both for written, shortened
 * and out-of-range inputs.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/LumoFileStream.h"
#include "fuzz/LogicGame.h"
#include "fuzz/seeds/Seeds.h"
#include "game/YGGame.h"
#include "logic/core/LogicLifecycle.h"
#include "runtime/Compound.h"
#include "tools/LevelArchiveWriter.h"

namespace {

// The "save" member of a save the game object writes of a small running
// logic; empty when it could not be made.
std::string GameSaveHead() {
  StartSmallLogic(0);
  std::unique_ptr<YGGame> game(new YGGame);
  // The global Game points at this object while it saves, and it is set back to null before the
  // object is freed.
  Game = game.get();
  std::snprintf(game->LevelName, sizeof game->LevelName, "%s", "Level3");
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "yob-head-seed.lmp";
  // Drive-letter form with backslashes: a temp folder of /tmp gives "C:\tmp\yob-head-seed.lmp".
  std::string path = "C:" + file.string();
  for (char& character : path) {
    character = character == '/' ? '\\' : character;
  }
  std::string head;
  if (game->SaveGameTo(path.c_str(), 2, "A day at the seaside")) {
    if (CompoundHandle archive = OpenCompound(path.c_str(), false)) {
      uint32_t offset = 0;
      uint32_t size = 0;
      if (LookupCompound(archive, "save", offset, size) != nullptr) {
        std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
        head.assign(size, '\0');
        // If the stream opens some other entry or the read comes up short, the head is cleared so
        // no zeros are left in it; a zero-size member skips the read.
        if (stream->OpenCompoundEntry(archive) != archive || (size > 0 && !stream->ReadBlock(head.data(), size))) {
          head.clear();
        }
      }
      CloseCompound(archive);
    }
  }
  // The clock is the moment of saving: fixed here, so the seed is the same
  // on every run.
  if (head.size() >= 10) {
    // A head shorter than ten bytes is kept as read.
    head.replace(head.size() - 10, 10, std::string("\xEA\x07\x0C\x0C\x06\x0A\x00\x00\x00\x00", 10));
  }
  std::error_code error;
  std::filesystem::remove(file, error);
  Game = nullptr;
  game.reset();
  LogicStop();
  return head;
}

// A head as the game lays it out, with another level number.
std::string HeadWithLevel(const std::string& name, uint32_t level) {
  std::string head = name + "\r\n";
  // The level goes out high byte first, unlike WithWord: 11 gives 00 00 00 0B.
  for (int shift = 24; shift >= 0; shift -= 8) {
    head.push_back(static_cast<char>((level >> shift) & 0xFF));
  }
  return head + "SEED\r\n0 0\r\n" + std::string("\xEA\x07\x0C\x0C\x06\x0A\x00\x00\x00\x00", 10);
}

}  // namespace

void WriteSavegameHeadSeeds(const std::filesystem::path& folder) {
  const std::string head = GameSaveHead();
  WriteSeed(folder, "game-written", head);
  // The cut drops four of the ten clock bytes, so it is made only from a head longer than the
  // clock.
  if (head.size() > 10) {
    WriteSeed(folder, "clock-cut", head.substr(0, head.size() - 4));
  }
  WriteSeed(folder, "cut-after-name", "Level3\r\n");
  WriteSeed(folder, "level-eleven", HeadWithLevel("Level3", 11));
  // All four bytes are 0xFF, which a signed 32-bit read takes as -1.
  WriteSeed(folder, "level-negative", HeadWithLevel("Level3", 0xFFFFFFFFu));
  WriteSeed(folder, "name-leaves-folder", HeadWithLevel("..\\x", 1));
  WriteSeed(folder, "long-name", HeadWithLevel(std::string(1500, 'L'), 1));
  WriteSeed(folder, "empty", "");
}

void WriteLevelListTitleSeeds(const std::filesystem::path& folder) {
  tLevelArchive level;
  level.Title = "Yobbozers level";
  level.Description = "Down by the docks";
  level.Players.push_back({"Player", 3, 4, 1000, ""});
  WriteSeed(folder, "level-text", "\x01" + LevelTextBytes(level));
  level.Description.clear();
  WriteSeed(folder, "level-no-name", "\x01" + LevelTextBytes(level));
  level.Description = std::string(2000, 'd');
  WriteSeed(folder, "level-long-name", "\x01" + LevelTextBytes(level));
  WriteSeed(folder, "save-head", std::string(1, '\0') + HeadWithLevel("Saved level", 4));
  WriteSeed(folder, "save-unended", std::string(1, '\0') + std::string(1200, 's'));
}
