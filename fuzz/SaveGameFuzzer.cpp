// A save game: the fuzzer fills the members "save", "cogito", "MasterMind",
// "BotList", "orders" and "gore" (see SaveGameMembers.h), which are written
// into a compound archive as a save holds them. The game object loads it as
// a save game is loaded from the menus, and the level loader makes the
// computer players from the controller and bot list blocks read, as the
// game does when the logic starts. A load succeeds only when the archive
// has its "cogito" (and a whole "save" header, which a cut one fails, and
// orders and gore that read whole), and no block is larger than the input
// that held it; computer players that do not load are made not at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/YBBotList.h"
#include "bot/YBMasterMind.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDisplay.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/SaveGameMembers.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGPendingOrders.h"
#include "game/YGSavedGore.h"
#include "game/YGLevel.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"

namespace {

YGGame& TheGame() {
  static YGGame* const game = [] {
    StartFuzzDisplay();
    auto* made = new YGGame;
    Game = made;
    made->StartSinglePlayer();
    return made;
  }();
  return *game;
}

// The members written through the run-time's own archive writer.
bool WriteSave(const std::string& name, const std::vector<std::optional<std::string>>& members) {
  CompoundHandle archive = CreateCompound(name.c_str());
  if (archive == nullptr) {
    return false;
  }
  FileHandle file = GetCompoundFile(archive);
  for (size_t index = 0; index < members.size(); ++index) {
    if (!members[index]) {
      continue;
    }
    uint32_t offset = 0;
    const std::string& bytes = *members[index];
    FuzzRequire(AppendCompound(archive, kSaveGameMembers[index], offset) != nullptr, "a member is appended");
    file = GetCompoundFile(archive);
    FuzzRequire(bytes.empty() || WriteFileExactly(file, bytes.data(), static_cast<uint32_t>(bytes.size())),
                "a member is written");
    // An empty member is abandoned: the archive stores none.
    UpdateCompound(archive, static_cast<uint32_t>(bytes.size()));
  }
  return CloseCompound(archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  YGGame& game = TheGame();
  const std::vector<std::optional<std::string>> members = SplitSaveGameMembers(data, size);
  const std::string name = FuzzFileName("Save.lmp");
  RemoveFile(name.c_str());
  FuzzRequire(WriteSave(name, members), "the save archive is written");

  const bool hasLogic = members[1] && !members[1]->empty();
  const bool loaded = game.LoadGame(name.c_str());
  FuzzRequire(!loaded || hasLogic, "a save without its logic never loads");
  std::vector<ycPackagePointer> orders;
  // An empty orders member is written as none, and a save without orders
  // loads.
  FuzzRequire(!loaded || !members[4] || members[4]->empty() ||
                  pending_orders::Decode(reinterpret_cast<const uint8_t*>(members[4]->data()),
                                         static_cast<uint32_t>(members[4]->size()), "fuzz", orders),
              "a save whose orders are unreadable never loads");
  std::vector<saved_gore::Decal> gore;
  // So is an empty gore member: the save loads with a clean ground.
  FuzzRequire(!loaded || !members[5] || members[5]->empty() ||
                  saved_gore::Decode(reinterpret_cast<const uint8_t*>(members[5]->data()),
                                     static_cast<uint32_t>(members[5]->size()), "fuzz", gore),
              "a save whose gore is unreadable never loads");
  FuzzRequire(loaded || game.SavedGore.empty(), "a refused save leaves no gore to show");
  FuzzRequire(!loaded || game.SavedGore == gore, "a loaded save's gore is its member's");
  FuzzRequire(game.LogicBlockSize <= size && game.ComputerPlayerBlockSize <= size && game.BotBlockSize <= size,
              "no block is larger than the input");
  if (loaded) {
    FuzzRequire(game.LogicBlockSize == members[1]->size(), "the logic block is the member whole");
    FuzzRequire(LevelLoader != nullptr && GameLevel != nullptr, "a loaded save prepares its loader and level");
    const bool made = LevelLoader->CreateBots(game.ComputerPlayerBlock.get(), game.ComputerPlayerBlockSize,
                                              game.BotBlock.get(), game.BotBlockSize);
    FuzzRequire(LevelLoader->BotList != nullptr, "the computer players have a bot list");
    // A controller or bot list that does not load leaves none of them: the
    // game refuses the load rather than play on with them stripped.
    FuzzRequire(made || (LevelLoader->MasterMind == nullptr && LevelLoader->BotList->Count == 0),
                "computer players that do not load leave nothing behind");
    FuzzRequire(!made || (LevelLoader->MasterMind != nullptr) == (game.ComputerPlayerBlockSize > 0 ||
                                                                  LevelLoader->ComputerPlayerBlockSize > 0),
                "a controller block gives a controller");
    if (LevelLoader->MasterMind) {
      FuzzRequire(LevelLoader->MasterMind->GetBots() == LevelLoader->BotList.get(),
                  "the controller has the bot list");
    }
  }
  return 0;
}
