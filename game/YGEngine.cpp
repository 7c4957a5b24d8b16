/*
 * Builds the game's engine and starts the run-time system. WinMain fills a start record and hands
 * the runtime ConstructGame and DestructGame as its callbacks. Constructing populates the engine,
 * which makes the game object and the menu level and requests that level. While a key down is
 * dispatched, HeldKey names its code, so SwallowHeldKey can mark that key. OnKeyPress then drops
 * the key's characters until it goes up, another key goes down or DoSelectFrame runs. OnFree
 * deletes the game object before the base engine frees the rest.
 */
#include "game/YGEngine.h"

#include <new>

#include "base/DebugFormat.h"
#include "game/YGGame.h"
#include "game/YGLevel.h"
#include "game/menus/YGMenuLevel.h"
#include "runtime/RTS.h"

YGEngine* GameEngine = nullptr;

namespace {

// The menus run at 24 frames a pulse.
constexpr uint32_t kMenuFramesPerPulse = 24;

// The run-time system keeps the start record for the life of the process.
std::string& CommandLine() {
  static std::string line;
  return line;
}

tStartRecord& StartRecord() {
  static tStartRecord record{};
  return record;
}

}  // namespace

YGEngine::YGEngine() = default;

YGEngine::~YGEngine() {
  if (GameEngine == this) {
    GameEngine = nullptr;
  }
}

void YGEngine::OnPopulate() {
  LumoEngine::OnPopulate();
  DebugPrint("Starting Yobbozers Demo - Compiled on %s %s\n", __DATE__, __TIME__);
  CreateDefaultFont();
  SetFramesPerPulse(kMenuFramesPerPulse);
  GameLevel = nullptr;
  if (Game == nullptr) {
    new YGGame;  // stores itself as the game object
  }
  auto* menu = new YGMenuLevel;
  MenuLevel = menu;
  Append(menu);
  RequestLevel(menu);
}

bool YGEngine::OnKeyDown(tInputEvent* event) {
  if (event == nullptr) {
    return LumoEngine::OnKeyDown(event);
  }
  // Any other key going down ends the swallowing, but a repeat of the swallowed key keeps it.
  if (event->Code != SwallowedKey) {
    SwallowedKey = 0;
  }
  // The outer value is restored afterwards, so a key down dispatched inside another one hands
  // HeldKey back to the outer key.
  const int32_t outer = HeldKey;
  HeldKey = event->Code;
  const bool handled = LumoEngine::OnKeyDown(event);
  HeldKey = outer;
  return handled;
}

bool YGEngine::OnKeyUp(tInputEvent* event) {
  if (event != nullptr && event->Code == SwallowedKey) {
    SwallowedKey = 0;
  }
  return LumoEngine::OnKeyUp(event);
}

void YGEngine::DoSelectFrame() {
  SwallowedKey = 0;
  LumoEngine::DoSelectFrame();
}

void YGEngine::SwallowHeldKey() { SwallowedKey = HeldKey; }

bool YGEngine::OnKeyPress(tInputEvent* event) {
  // The character belongs to the key that switched the page: it was meant
  // for the page before.
  if (SwallowedKey != 0) {
    return true;
  }
  return LumoEngine::OnKeyPress(event);
}

void YGEngine::OnFree() {
  // The game object goes with the engine; nothing may find it afterwards.
  delete Game;
  Game = nullptr;
  LumoEngine::OnFree();
}

// ---- Program entry ----

bool ConstructGame() {
  auto* engine = new (std::nothrow) YGEngine;
  if (engine == nullptr) {
    return false;
  }
  GameEngine = engine;
  PopulateObject(engine);
  return true;
}

void DestructGame() {
  if (Engine != nullptr) {
    DestroyEngine();
  }
  GameEngine = nullptr;
}

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int index = 1; index < argc; ++index) {
    if (argv[index] == nullptr) {
      continue;
    }
    if (!line.empty()) {
      line += ' ';
    }
    line += argv[index];
  }
  return line;
}

tRTSResult WinMain(void* instance, void*, const char* commandLine, int32_t showMode) {
  InformRTS(&EngineInformation);
  // The string is a function-local static because the record keeps only its c_str pointer.
  // Reassigning the string while the runtime runs would leave that pointer dangling.
  CommandLine() = commandLine != nullptr ? commandLine : "";
  tStartRecord& record = StartRecord();
  record.instance = instance;
  record.commandLine = CommandLine().c_str();
  record.showMode = showMode;
  record.className = kGameTitle;
  record.windowTitle = kGameTitle;
  record.configurationName = kGameConfiguration;
  record.defaultDebugMode = static_cast<tDebugMode>(0);
  const tRTSResult result = InitializeRTS(&record, ConstructGame, DestructGame);
  if (result != RTSSuccess) {
    return result;
  }
  return RunRTS();
}
