#include "game/YGGame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBKnowledgeListener.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskListener.h"
#include "framework/LumoEngine.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/CommsFrontEnd.h"
#include "game/OrderRefusals.h"
#include "game/YGEventListener.h"
#include "game/YGGameLevel.h"
#include "game/YGGameNetwork.h"
#include "game/YGLevel.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuNotice.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/OrderKinds.h"

YGGame* Game = nullptr;
ycOrderCallBacks GameOrderCallBacks = {StartGameFromComms, Comms::AcceptOrder};

namespace {

// The menus' page of the front end's main menu, where a game that cannot
// start returns.
constexpr int32_t kMainMenuPage = 5;
// The lobby's in-game page, where a player running away is announced.
constexpr int32_t kInGameLobbyPage = 21;

// Runs one step; a fault is logged with the text and passed on.
template <typename Step>
void Guarded(const char* text, Step&& step) {
  try {
    step();
  } catch (...) {
    DebugPrint("%s", text);
    throw;
  }
}

// Drops a level that is not current now, or lets the next switch destroy
// the current one.
void DropLevel(LumoLevel* level) {
  if (level == nullptr) {
    return;
  }
  if (Engine != nullptr && Engine->Level == level) {
    level->SetCloseMode(LumoEngine::CloseDestroy);
  } else {
    DestroyObject(level);
  }
}

}  // namespace

// ---- Slots ----

int32_t GetSlotPlayer(int32_t slot) {
  static constexpr int32_t kSlotPlayers[8] = {1, 2, 4, 5, 6, 7, 8, 9};
  return slot >= 0 && slot < 8 ? kSlotPlayers[slot] : 0;
}

// ---- The game object ----

YGGame::YGGame() { Game = this; }

YGGame::~YGGame() {
  EventListener.reset();
  KnowledgeListener.reset();
  TaskListener.reset();
}

int32_t YGGame::StartSinglePlayer() {
  StopNetworkGame();
  SinglePlayer = true;
  LocalPlayer = 1;
  return 1;
}

bool YGGame::EndSinglePlayer() {
  SinglePlayer = false;
  return true;
}

void YGGame::StartGame() {
  Guarded("(INT) Unhandled exception during YGGame::StartGame\n", [&] {
    if (Server && MenuLevel != nullptr) {
      SendLevel(MenuLevel->GameType, LevelName);
    }
    GameOrderCallBacks.start = StartGameFromComms;
    GameOrderCallBacks.accept = Comms::AcceptOrder;
    if (SearchCommand != nullptr) {
      DestroyObject(SearchCommand);
      SearchCommand = nullptr;
    }
    if (!Client) {
      CommsRun(&GameOrderCallBacks);
    }
    Leaving = false;
    Quitting = false;
    GameEnded = false;
    ClientEnded = false;
  });
}

bool YGGame::RunGame() {
  Guarded("(INT)Unhandled exception during YGGame::RunGame()\n", [&] {
    KeptLoadedLevel = false;
    const char* path = SavedGame[0] != '\0' ? SavedGame : LevelFile;
    if (!LoadGame(path)) {
      // Nothing was loaded, so no level would ever follow: back to the
      // menus instead of waiting there for it.
      DebugPrint("(INT) Couldn't start game %s, back to the menus\n", path);
      YGMenuNotice::TellGameRefused(SavedGame[0] != '\0');
      StartMenu(false, 0, 0, kMainMenuPage);
      return;
    }
    LogicStart();
    // The logic's map went with its reset; the next map event hands the
    // loader the new one.
    if (LevelLoader != nullptr) {
      LevelLoader->SetKnowledgeMap(nullptr);
    }
    // A kept level is loaded already: the game level that Restart asked
    // for follows at once. Switching to the loader would populate it again
    // and read the whole archive anew.
    if (!KeptLoadedLevel && Engine != nullptr && LevelLoader != nullptr) {
      Engine->RequestLevel(LevelLoader);
    }
  });
  return true;
}

void YGGame::RegisterListeners() {
  if (!EventListener) {
    EventListener.reset(new YGEventListener);
  }
  LogicListener(EventListener.get());
  if (!SinglePlayer) {
    return;
  }
  if (!KnowledgeListener) {
    KnowledgeListener.reset(new YBKnowledgeListener);
  }
  if (!TaskListener) {
    TaskListener.reset(new YBTaskListener);
  }
}

bool YGGame::StartLogic() {
  bool started = true;
  Guarded("(INT) Unhandled     exception during YGGame::StartGame\n", [&] {
    if (ExtensionPanel != nullptr) {
      ExtensionPanel->ShowTimer();
    }
    RegisterListeners();
    OrderRefusals::Forget();
    if (LevelLoader != nullptr) {
      LevelLoader->LocalPlayer = LocalPlayer;
    }
    if (SinglePlayer && LevelLoader != nullptr) {
      LogicListener(KnowledgeListener.get());
      if (!LevelLoader->CreateBots(ComputerPlayerBlock.get(), ComputerPlayerBlockSize, BotBlock.get(),
                                   BotBlockSize)) {
        // A game without its computer players' state would play on with
        // them stripped: back to the menus, as for a logic that does not
        // load.
        DebugPrint("(INT) Couldn't load the computer players of level %s, back to the menus\n", LevelName);
        YGMenuNotice::TellGameRefused(SavedGame[0] != '\0');
        DropComputerPlayers();
        LogicBlock.reset();
        LogicBlockSize = 0;
        started = false;
        StartMenu(false, 0, 0, kMainMenuPage);
        return;
      }
      KnowledgeListener->SetBots(LevelLoader->BotList.get());
      KnowledgeListener->SetController(LevelLoader->MasterMind.get());
      LogicListener(TaskListener.get());
      TaskListener->SetBots(LevelLoader->BotList.get());
      if (LevelLoader->BotList) {
        for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
          if (auto* bot = dynamic_cast<YBBot*>(item)) {
            bot->SetBroadcast([](COrderPackage* package) { CommsSend(package); });
          }
        }
      }
    }

    // The logic's state: the game's own block (a save, or a level read by
    // LoadGame), else the one the loader read from the level.
    uint8_t* block = LogicBlock.get();
    uint32_t size = LogicBlockSize;
    if (block == nullptr && LevelLoader != nullptr) {
      block = LevelLoader->LogicBlock.get();
      size = LevelLoader->LogicBlockSize;
    }
    bool loaded = false;
    if (block != nullptr) {
      LumoMemoryStream stream;
      if (stream.OpenBuffer(block, size, 1, 0)) {
        // A damaged state may also end in a fault: the game cannot run
        // either way.
        try {
          loaded = LogicLoad(&stream);
        } catch (...) {
          DebugPrint("(INT)Unhandled exception during LogicLoad(...)\n");
          loaded = false;
        }
        stream.Close();
      }
    }
    LogicBlock.reset();
    LogicBlockSize = 0;
    if (loaded && SinglePlayer && LevelLoader != nullptr && LevelLoader->MasterMind) {
      // The loaded logic has told the controller of the map and every
      // thing: a save's crews and answers take the place of those made.
      LevelLoader->MasterMind->RestorePlay();
    }
    if (!loaded) {
      // A game without its state would run an empty world: back to the
      // menus instead.
      DebugPrint("(INT) Couldn't load the logic of level %s, back to the menus\n", LevelName);
      YGMenuNotice::TellGameRefused(SavedGame[0] != '\0');
      started = false;
      StartMenu(false, 0, 0, kMainMenuPage);
      return;
    }

    // The start view is a view's left and top; the start position a cell,
    // whose centre the view is put on.
    // Both come from files: the sums are kept in range.
    if (StartViewX == -1 && LevelLoader != nullptr) {
      int32_t cellX = -1;
      int32_t cellY = -1;
      LevelLoader->GetStartPosition(LevelLoader->LocalPlayer, cellX, cellY);
      StartViewX = ClampToInt32(int64_t{cellX} * 20 + 10 - GameScreenWidth / 2);
      StartViewY = ClampToInt32(int64_t{cellY} * 10 + 5 - GameScreenHeight / 2);
    }
    if (YGGameLevel* level = RunningGameLevel()) {
      level->ScrollTo(ClampToInt32(int64_t{StartViewX} + GameScreenWidth / 2),
                      ClampToInt32(int64_t{StartViewY} + GameScreenHeight / 2));
    }
    if (MenuLevel != nullptr) {
      MenuLevel->SetupMultiPlayerLogic();
    }
  });
  return started;
}

void YGGame::DropComputerPlayers() {
  if (KnowledgeListener) {
    KnowledgeListener->SetController(nullptr);
    KnowledgeListener->SetBots(nullptr);
  }
  if (TaskListener) {
    TaskListener->SetBots(nullptr);
  }
  if (LevelLoader != nullptr) {
    // The controller refers to the bots: it goes first.
    LevelLoader->MasterMind.reset();
    LevelLoader->BotList.reset();
  }
}

void YGGame::Restart() {
  Guarded("(INT)Unhandled exception during YGGame::Restart()\n", [&] {
    DropLevel(GameLevel);
    GameLevel = nullptr;
    auto* level = new YGGameLevel;
    GameLevel = level;
    if (Engine != nullptr) {
      Engine->Append(level);
      Engine->RequestLevel(level);
    }
    StartViewX = -1;
    StartViewY = -1;
  });
}

bool YGGame::Clear() {
  if (GameLevel == nullptr) {
    return true;
  }
  LogicStop();
  if (LevelLoader != nullptr) {
    LevelLoader->SetKnowledgeMap(nullptr);
  }
  // The game level goes before the loader whose lists it draws from.
  const bool current = Engine != nullptr && Engine->Level == GameLevel;
  if (current) {
    GameLevel->SetCloseMode(LumoEngine::CloseDestroy);
  } else {
    DestroyObject(GameLevel);
    GameLevel = nullptr;
  }
  if (LevelLoader != nullptr) {
    YGLevel* loader = LevelLoader;
    LevelLoader = nullptr;
    DestroyObject(loader);
  }
  return true;
}

bool YGGame::Stop() {
  Guarded("(INT) Unhandled exception during YGGame::Stop\n", [&] {
    StopNetworkGame();
    SinglePlayer = false;
    CommsDestroy();
    Clear();
    if (Engine != nullptr) {
      Engine->ShowCursor(true);
    }
  });
  return true;
}

bool YGGame::Exit() {
  Guarded("(INT) Unhandled exception during YGGame::\n", [&] {
    StopNetworkGame();
    SinglePlayer = false;
    Clear();
    if (MenuLevel != nullptr) {
      MenuLevel->SetCloseMode(LumoEngine::CloseDestroy);
    }
    DebugPrint("(INT) Yobbozers is exiting\n");
    if (Engine != nullptr) {
      Engine->Terminate();
    }
  });
  return true;
}

bool YGGame::StartMenu(bool keepLevel, int32_t, int32_t, int32_t page) {
  Guarded("(INT) Unhandled exception during YGGame::StartMenu\n", [&] {
    if (MenuLevel == nullptr) {
      return;
    }
    MenuLevel->BeforePageChange();
    YGGameLevel* level = RunningGameLevel();
    if (keepLevel && level != nullptr) {
      // The paused game, seen behind the in-game menu.
      MenuLevel->GameSnapshot = level->TakeSnapshot();
      MenuLevel->ShowBackground(0, true);
    } else {
      MenuLevel->GameSnapshot.reset();
      MenuLevel->ShowBackground(0, false);
    }
    MenuLevel->ShowPage(page);
    if (GameLevel != nullptr) {
      if (keepLevel) {
        GameLevel->SetCloseMode(LumoEngine::ClosePause);
      } else {
        DropLevel(GameLevel);
        GameLevel = nullptr;
      }
    }
    if (Engine != nullptr) {
      // Menus that are current already are not resumed by a switch, so
      // nothing else shows the cursor that a start hid (a level that
      // could not load comes back here).
      if (Engine->Level == MenuLevel && Engine->CursorCount == 0) {
        Engine->ShowCursor(true);
      }
      Engine->RequestLevel(MenuLevel);
    }
  });
  return true;
}

void YGGame::FreeBlocks() {
  LogicBlock.reset();
  LogicBlockSize = 0;
  ComputerPlayerBlock.reset();
  ComputerPlayerBlockSize = 0;
  BotBlock.reset();
  BotBlockSize = 0;
}

// ---- Orders ----

bool SendOrder(COrderPackage* package) {
  if (package == nullptr) {
    return false;
  }
  CommsSend(package);
  return true;
}

void StartGameFromComms() {
  if (Game != nullptr) {
    Game->RunGame();
  }
}

void Comms::AcceptOrder(COrderPackage* package, uint32_t) {
  Guarded("(INT) Unhandled exception during Comms::AcceptOrder\n", [&] {
    if (package == nullptr) {
      return;
    }
    {
      OrderRefusals refusals(*package);
      ::AcceptOrder(package);
      refusals.Tell();
    }
    if (package->Kind != OrderKind::kRunAway || MenuLevel == nullptr || MenuLevel->CurrentPage != kInGameLobbyPage) {
      return;
    }
    // The player who ran away is the payload's first word; the peer's
    // bytes may be short, and the player may have no lobby slot.
    if (package->Length < 4 || package->Data == nullptr) {
      DebugPrint("(INT) Comms::AcceptOrder: a run-away order of %i bytes names no player\n",
                 static_cast<int>(package->Length));
      return;
    }
    const uint8_t* bytes = package->Data.get();
    const auto player = static_cast<int32_t>(uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) |
                                             (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24));
    const int64_t slot = player >= 4 ? int64_t{player} - 2 : int64_t{player} - 1;
    if (slot < 0 || slot >= YGMenuLevel::kSlotCount) {
      DebugPrint("(INT) Comms::AcceptOrder: player %i who ran away has no lobby slot\n", static_cast<int>(player));
      return;
    }
    PlayInterfaceSound("Runaway");
    char line[YGMenuLevel::kNameSize + 32] = "";
    std::snprintf(line, sizeof line, "*** %s DISCONNECTED", MenuLevel->SlotNames[slot]);
    DebugPrint("(INT) %s\n", line);
    if (ExtensionPanel != nullptr) {
      ExtensionPanel->AddChatLine(line, LoadedLocalPlayer());
    }
  });
}
