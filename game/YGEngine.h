#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoEngine.h"
#include "runtime/Information.h"

class YGEngine;

// The game's engine, made by ConstructGame and cleared by DestructGame.
extern YGEngine* GameEngine;

// The game program's engine: populating it makes the game object and the
// menu level and switches to the menus; freeing it frees the game object.
class YGEngine : public LumoEngine {
 public:
  YGEngine();
  ~YGEngine() override;

  const char* GetClassName() const override { return "YGEngine"; }
  // The start banner, the default font, 24 frames a pulse, the game object
  // and the menu level, which becomes current at the next pass.
  void OnPopulate() override;
  // Frees the game object and clears its pointer.
  void OnFree() override;

  // Keys are watched on their way to the widgets: the key held down now,
  // and the characters of a key that switched the menu's page, which are
  // not typed into the page it switched to.
  bool OnKeyDown(tInputEvent* event) override;
  bool OnKeyUp(tInputEvent* event) override;
  bool OnKeyPress(tInputEvent* event) override;
  // A frame ends every swallowing: a key's characters follow its key down
  // before the next frame.
  void DoSelectFrame() override;
  // Called while a key down is handled: that key's characters are dropped
  // until it is let go, another key goes down or the next frame.
  void SwallowHeldKey();

  int32_t HeldKey = 0;      // the key whose key down is handled now; 0 none
  int32_t SwallowedKey = 0; // 0 none
};

// ---- Program entry ----

// The construct callback of the run-time system: the engine, populated.
// False only when the engine cannot be made.
bool ConstructGame();
// The destruct callback: deletes the engine.
void DestructGame();

// The program's entry: informs the run-time system, starts it with the
// game's start record and runs it. A start that fails answers its code
// and runs nothing.
tRTSResult WinMain(void* instance, void* previousInstance, const char* commandLine, int32_t showMode);
// The command line of the program's arguments (without the program's own
// name), joined by blanks.
std::string JoinCommandLine(int argc, const char* const* argv);

// The game's start record: the window class name and title, the
// configuration "LumoYobbieDemo.ini".
constexpr const char* kGameTitle = "Yobbozers - Terrace rampage";
constexpr const char* kGameConfiguration = "LumoYobbieDemo.ini";
