// The game object's save games: a compound archive of the header "save",
// the logic's state "cogito", the computer-player controller "MasterMind",
// the bot list "BotList", a single-player game's pending "orders" and the
// decals on the ground, "gore".

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoFileStream.h"
#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGGoreMap.h"
#include "game/YGPendingOrders.h"
#include "game/YGSavedGore.h"
#include "game/YGLevel.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGYobbozerzLevel.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGSavegameData.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"
#include "runtime/tClock.h"

namespace {

using FileStreamPointer = std::unique_ptr<LumoFileStream, tObjectDestroyer>;

constexpr size_t kPathSize = 260;

// "save\<name>.lmp" under the start-up folder; false when it does not fit.
bool SavePath(const char* name, char* path) {
  char folder[kPathSize] = "";
  char saves[kPathSize] = "";
  if (!GetFolderName(FolderProgram, folder) || !AppendToPath(folder, "save", saves)) {
    return false;
  }
  CreateFolder(saves);
  char file[kPathSize] = "";
  const int written = std::snprintf(file, sizeof file, "%s.lmp", name != nullptr ? name : "");
  return written > 0 && written < static_cast<int>(sizeof file) && AppendToPath(saves, file, path);
}

// The 10 bytes of the clock, little-endian as the game stores them.
bool WriteClock(LumoStream& stream, const tClock& clock) {
  const uint8_t bytes[10] = {static_cast<uint8_t>(clock.Year & 0xFF),
                             static_cast<uint8_t>(clock.Year >> 8),
                             clock.Month,
                             clock.Day,
                             clock.DayOfWeek,
                             clock.Hour,
                             clock.Minute,
                             clock.Second,
                             static_cast<uint8_t>(clock.Milliseconds & 0xFF),
                             static_cast<uint8_t>(clock.Milliseconds >> 8)};
  return stream.WriteBlock(bytes, sizeof bytes);
}

// The view's left and top: where a loaded game puts it again.
void ViewCorner(int32_t& left, int32_t& top) {
  left = 0;
  top = 0;
  if (View != nullptr && View->ViewPort != nullptr) {
    left = View->ViewPort->origin.x;
    top = View->ViewPort->origin.y;
  }
}

// One member of a save being written: appended, written by write on the
// stream, and sized by where the file now stands.
void WriteMember(CompoundHandle archive, LumoFileStream& stream, const char* member, const char* path,
                 const std::function<bool()>& write) {
  uint32_t offset = 0;
  if (AppendCompound(archive, member, offset) == nullptr || stream.OpenCompoundEntry(archive) != archive) {
    DebugPrint("(INT) Couldn't append %s to %s\n", member, path);
    throw YGSavegameException();
  }
  if (!write() || stream.IsFailed()) {
    DebugPrint("(INT) Couldn't write %s to game %s\n", member, path);
    throw YGSavegameException();
  }
  const int32_t end = SeekFile(GetCompoundFile(archive), 0, SeekModeCurrent);
  if (end < 0 || static_cast<uint32_t>(end) < offset ||
      !UpdateCompound(archive, static_cast<uint32_t>(end) - offset)) {
    DebugPrint("(INT) Couldn't write %s to game %s\n", member, path);
    throw YGSavegameException();
  }
}

// One line of a save's header: the characters up to its line feed, carriage
// returns dropped. A line that ends without its line feed, or that does not
// fit the buffer, is a fault of the member: a header cut short must not
// load under whatever its first bytes spell.
void ReadHeaderLine(LumoStream& stream, char* line, size_t capacity, const char* path) {
  size_t stored = 0;
  char character = '\0';
  for (;;) {
    if (!stream.ReadBlock(&character, 1) || character == '\0') {
      DebugPrint("(INT) Couldn't read save from game %s\n", path);
      throw YGSavegameException();
    }
    if (character == '\n') {
      break;
    }
    if (character == '\r') {
      continue;
    }
    if (stored + 1 >= capacity) {
      DebugPrint("(INT) Couldn't read save from game %s\n", path);
      throw YGSavegameException();
    }
    line[stored++] = character;
  }
  line[stored] = '\0';
}

// The header "save": the level name, the number, the description and the
// view's corner, each of them whole.
void ReadHeader(CompoundHandle archive, const char* path, char* levelName, size_t levelNameSize, int& viewX,
                int& viewY) {
  FileStreamPointer stream(new LumoFileStream);
  char description[YGGame::kTextSize] = "";
  char view[YGGame::kTextSize] = "";
  uint32_t number = 0;
  if (stream->OpenCompoundEntry(archive) != archive) {
    DebugPrint("(INT) Couldn't read save from game %s\n", path);
    throw YGSavegameException();
  }
  ReadHeaderLine(*stream, levelName, levelNameSize, path);
  if (levelName[0] == '\0' || !stream->ReadCardinal(number)) {
    DebugPrint("(INT) Couldn't read save from game %s\n", path);
    throw YGSavegameException();
  }
  ReadHeaderLine(*stream, description, sizeof description, path);
  ReadHeaderLine(*stream, view, sizeof view, path);
  if (std::sscanf(view, "%d%d", &viewX, &viewY) != 2) {
    DebugPrint("(INT) Couldn't read save from game %s\n", path);
    throw YGSavegameException();
  }
}

}  // namespace

bool ReadGameEntry(const char* member, CompoundHandle archive, std::unique_ptr<uint8_t[]>& block, uint32_t& size) {
  char archiveName[kPathSize] = "";
  GetCompoundName(archive, archiveName);
  uint32_t offset = 0;
  uint32_t memberSize = 0;
  if (archive == nullptr || LookupCompound(archive, member, offset, memberSize) == nullptr) {
    DebugPrint("(INT) Couldn't find %s in game %s\n", member, archiveName);
    throw YGSavegameException();
  }
  block.reset();
  size = 0;
  FileStreamPointer stream(new LumoFileStream);
  // The archive checked every member against its file when it was opened:
  // the size is no more than the file holds.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[memberSize > 0 ? memberSize : 1]);
  if (!bytes || stream->OpenCompoundEntry(archive) != archive ||
      (memberSize > 0 && !stream->ReadBlock(bytes.get(), memberSize))) {
    DebugPrint("(INT) Couldn't read %s from game %s\n", member, archiveName);
    throw YGSavegameException();
  }
  block = std::move(bytes);
  size = memberSize;
  return true;
}

bool YGGame::SaveGame(uint32_t number, const char* description, const char* name) {
  char path[kPathSize] = "";
  if (!SavePath(name, path)) {
    DebugPrint("(INT) Couldn't open game %s for writing\n", name != nullptr ? name : "");
    return false;
  }
  return SaveGameTo(path, number, description);
}

namespace {

// What a player has selected, in the order its selection orders are saved.
// The logic keeps a selection sorted by id, but the local player's info
// panel shows the units in the order they were picked, and the loaded
// game's panel lists them as its selection orders arrive: the local
// player's units go in the panel's order, so the loaded game shows them as
// the saved one did. The logic's selection is the same either way.
std::vector<int32_t> SelectedInSavedOrder(int32_t player) {
  std::vector<int32_t> selected;
  for (int32_t index = 0; index < GetSelectionCount(player); ++index) {
    selected.push_back(GetSelectedID(player, index));
  }
  const auto* level = dynamic_cast<const YGGameLevel*>(GameLevel);
  if (level == nullptr || player != LoadedLocalPlayer()) {
    return selected;
  }
  const std::vector<int32_t>& shown = level->SelectionIds;
  const auto shownAt = [&](int32_t id) { return std::find(shown.begin(), shown.end(), id) - shown.begin(); };
  std::stable_sort(selected.begin(), selected.end(),
                   [&](int32_t first, int32_t second) { return shownAt(first) < shownAt(second); });
  return selected;
}

// The "orders" member of a save: a selection order for each thing a player
// has selected (the first of each player's replacing what the player has
// selected), then the orders sent and not yet applied.
std::vector<uint8_t> PendingOrders() {
  std::vector<std::unique_ptr<COrderPackage, void (*)(COrderPackage*)>> selections;
  for (int32_t player = 0; player <= GetPlayerCount(); ++player) {
    bool first = true;
    for (const int32_t id : SelectedInSavedOrder(player)) {
      selections.emplace_back(GenerateSelectionOrder(player, id, !first, true), DeleteOrderPackage);
      first = false;
    }
  }
  std::vector<const COrderPackage*> orders;
  for (const auto& selection : selections) {
    if (selection != nullptr) {
      orders.push_back(selection.get());
    }
  }
  for (const COrderPackage* queued : CommsQueued()) {
    orders.push_back(queued);
  }
  return pending_orders::Encode(orders);
}

}  // namespace

bool YGGame::SaveGameTo(const char* path, uint32_t number, const char* description) {
  char temporary[kPathSize] = "";
  if (path == nullptr ||
      std::snprintf(temporary, sizeof temporary, "%s.tmp", path) >= static_cast<int>(sizeof temporary)) {
    DebugPrint("(INT) Couldn't open game %s for writing\n", path != nullptr ? path : "");
    return false;
  }
  // The save is written beside the old one and takes its place only when
  // every member is in it: a save that fails leaves the old file whole.
  CompoundPointer archive;
  FileStreamPointer stream;
  // The archive is built beside the temporary and takes its name only when
  // closed whole: a temporary that was never made is not removed, which
  // would only log a failed delete.
  const auto removeTemporary = [&] {
    if (CheckFile(temporary)) {
      RemoveFile(temporary);
    }
  };
  const auto discard = [&] {
    stream.reset();
    archive.reset();
    removeTemporary();
  };
  try {
    archive.reset(CreateCompound(temporary));
    if (!archive) {
      DebugPrint("(INT) Couldn't open game %s for writing\n", path);
      throw YGSavegameException();
    }
    stream.reset(new LumoFileStream);
    WriteMember(archive.get(), *stream, "save", path, [&] {
      int32_t left = 0;
      int32_t top = 0;
      ViewCorner(left, top);
      char view[64] = "";
      std::snprintf(view, sizeof view, "%d %d", static_cast<int>(left), static_cast<int>(top));
      tClock clock{};
      GetLocalClock(&clock);
      return stream->WriteText(LevelName, true) && stream->WriteCardinal(number) &&
             stream->WriteText(description != nullptr ? description : "", true) && stream->WriteText(view, true) &&
             WriteClock(*stream, clock);
    });
    WriteMember(archive.get(), *stream, "cogito", path, [&] { return LogicSave(stream.get()); });
    // A game without computer players has neither: its save loads without
    // their state.
    // The controller's class record is older than its criminal records and
    // its play state: a record of the class's own version leaves them out,
    // and the loaded game would forget every crime, crew and answer. It is
    // written with the version of its newest property.
    if (LevelLoader != nullptr && LevelLoader->MasterMind) {
      WriteMember(archive.get(), *stream, "MasterMind", path,
                  [&] { return LevelLoader->MasterMind->SaveObject(stream.get(), kVersion_1_6_0_13); });
    }
    if (LevelLoader != nullptr && LevelLoader->BotList) {
      WriteMember(archive.get(), *stream, "BotList", path,
                  [&] { return LevelLoader->BotList->SaveObject(stream.get(), 0); });
    }
    // The orders the last frame sent are applied at the next one: the
    // loaded game applies them then too, after orders that select again
    // what each player had selected (the logic's load empties every
    // selection). A save without them (an older one, or a game with other
    // players) loads without.
    if (SinglePlayer) {
      const std::vector<uint8_t> orders = PendingOrders();
      WriteMember(archive.get(), *stream, "orders", path, [&] {
        return stream->WriteBlock(orders.data(), static_cast<uint32_t>(orders.size()));
      });
    }
    // The blood and debris on the ground; a game with gore switched off has
    // none, and its save loads with a clean ground as an older one does.
    if (GoreMap != nullptr) {
      const std::vector<uint8_t> gore = saved_gore::Encode(saved_gore::Collect(GoreMap));
      WriteMember(archive.get(), *stream, "gore", path, [&] {
        return stream->WriteBlock(gore.data(), static_cast<uint32_t>(gore.size()));
      });
    }
    stream.reset();
    if (!CloseCompound(archive.release()) || !ReplaceFileWith(temporary, path)) {
      DebugPrint("(INT) Couldn't write game %s\n", path);
      removeTemporary();
      return false;
    }
    NoteSavesChanged();
    return true;
  } catch (const YGSavegameException&) {
    discard();
    return false;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during saving of game %s\n", path);
    discard();
    throw;
  }
}

bool YGGame::LoadGame(const char* path) {
  const char* name = path != nullptr ? path : "";
  CompoundPointer archive;
  try {
    if (MenuLevel != nullptr) {
      MenuLevel->UpdatePlayerColours();
    }
    // Nothing of an earlier load stays behind a load that fails.
    FreeBlocks();
    SavedGore.clear();
    archive.reset(OpenCompound(name, false));
    if (!archive) {
      DebugPrint("(INT) Couldn't open savegame %s for reading\n", name);
      throw YGSavegameException();
    }
    char levelName[kTextSize] = "";
    std::snprintf(levelName, sizeof levelName, "%s", LevelName);
    int viewX = -1;
    int viewY = -1;
    uint32_t offset = 0;
    uint32_t size = 0;
    if (LookupCompound(archive.get(), "save", offset, size) != nullptr) {
      ReadHeader(archive.get(), name, levelName, sizeof levelName, viewX, viewY);
    }
    ReadGameEntry("cogito", archive.get(), LogicBlock, LogicBlockSize);
    // The computer players' members and the orders are left out of a game
    // without computer players, a level and an older save: a member that is
    // there is read whole, or the load fails.
    const auto readOptional = [&](const char* member, std::unique_ptr<uint8_t[]>& block, uint32_t& blockSize) {
      if (LookupCompound(archive.get(), member, offset, size) != nullptr) {
        ReadGameEntry(member, archive.get(), block, blockSize);
      }
    };
    readOptional("MasterMind", ComputerPlayerBlock, ComputerPlayerBlockSize);
    readOptional("BotList", BotBlock, BotBlockSize);
    std::unique_ptr<uint8_t[]> orderBlock;
    uint32_t orderBlockSize = 0;
    readOptional("orders", orderBlock, orderBlockSize);
    std::vector<ycPackagePointer> orders;
    if (orderBlock != nullptr && !pending_orders::Decode(orderBlock.get(), orderBlockSize, name, orders)) {
      FreeBlocks();
      throw YGSavegameException();
    }
    // The same for the ground's decals: a save older than the member loads
    // with a clean ground, a damaged member fails the load whole.
    std::vector<saved_gore::Decal> gore;
    if (LookupCompound(archive.get(), "gore", offset, size) != nullptr) {
      std::unique_ptr<uint8_t[]> goreBlock;
      uint32_t goreBlockSize = 0;
      readOptional("gore", goreBlock, goreBlockSize);
      if (goreBlock == nullptr || !saved_gore::Decode(goreBlock.get(), goreBlockSize, name, gore)) {
        FreeBlocks();
        throw YGSavegameException();
      }
    }
    archive.reset();

    KeptLoadedLevel = LevelLoader != nullptr && LevelLoader->LevelName != nullptr &&
                      std::strcmp(LevelLoader->LevelName, levelName) == 0;
    // A kept loader's computer players go while the logic's records they
    // hold still exist (the game's start resets the logic).
    if (KeptLoadedLevel) {
      DropComputerPlayers();
    }
    std::snprintf(LevelName, sizeof LevelName, "%s", levelName);
    Restart();
    if (!KeptLoadedLevel) {
      if (LevelLoader != nullptr) {
        YGLevel* old = LevelLoader;
        LevelLoader = nullptr;
        DestroyObject(old);
      }
      auto* loader = new YGLevel;
      LevelLoader = loader;
      if (Engine != nullptr) {
        Engine->Append(loader);
      }
      loader->SetLevelName(levelName);
      loader->SetLevelFilePath(LevelFile);
      loader->SinglePlayer = SinglePlayer;
      loader->SetCloseMode(LumoEngine::ClosePause);
      if (Engine != nullptr) {
        Engine->RequestLevel(loader);
      }
    }
    // Nothing of the game played so far goes on in the loaded one: the
    // orders its last frame sent, and those its bots sent as their tasks
    // were stopped, are dropped.
    if (SinglePlayer) {
      CommsDropQueued();
      // The saved game's selections and last orders are applied at the
      // loaded game's first frame, as the orders would have been at the
      // saved game's next.
      for (ycPackagePointer& order : orders) {
        CommsSend(order.release());
      }
    }
    SavedGore = std::move(gore);
    StartViewX = viewX;
    StartViewY = viewY;
    return true;
  } catch (const YGSavegameException&) {
    archive.reset();
    FreeBlocks();
    return false;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during loading of game %s\n", name);
    throw;
  }
}
