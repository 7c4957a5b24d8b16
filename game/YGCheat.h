#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class YGThing;

// The cheat box: a one-line page of the running game level. Letters typed
// with Control in a single-player game collect here; when the last ones spell
// a cheat word, its cheat runs and the page shows "Cheat <word>". Cheats act
// through the logic's cheat entry points and on the records of the local
// player's selected units.
class YGCheat : public LumoPage {
 public:
  static constexpr int32_t kTextSize = 260;  // the typed text with its NUL
  static constexpr int32_t kCheatCount = 18;
  static constexpr int32_t kTipCount = 18;   // the tip counter wraps to 0 here
  static constexpr int32_t kMaxRings = 100;  // how far cheat 9 looks for free cells
  // The cheat words, lower case, by index.
  static const char* const kWords[kCheatCount];

  // The program-wide pointer forgets a box that goes.
  ~YGCheat() override;

  const char* GetClassName() const override { return "YGCheat"; }
  // The tip counter starts again at 0.
  void OnPopulate() override;
  // The page makes no sound of its own.
  void DoPlaySound() override {}

  // Takes a key pressed with Control: only "A".."Z" (65-90) are kept. When
  // the typed text ends with a cheat word (in table order, case-blind), that
  // cheat runs and the text is cleared.
  void OnKey(int32_t key);
  // Runs the cheat of that index on the map cell under the pointer; nothing
  // while the box is not enabled or for an index outside the table.
  void RunCheat(int32_t index);

  // ---- Fields ----

  char Text[kTextSize] = "";
  uint8_t Enabled = 0;  // set by the game level that made the box
  int32_t TipCounter = 0;

 private:
  // The map cell under the mouse pointer.
  static void PointedCell(int32_t& x, int32_t& y);
  // Plays the level's sound of that name when the level has one.
  static void PlayLevelSound(const char* name);
  // The local player's selected unit views, in thing-id order.
  template <typename Visit>
  static void ForEachSelectedUnit(Visit&& visit);

  static void CreateSquad(int32_t x, int32_t y);
  static void CreateCrowd(int32_t x, int32_t y);
  static void GatherSelection(int32_t x, int32_t y);
  // Hands the tip of that number to the extension panel.
  static void QueueTip(int32_t tip);
};

// The running game level's cheat box, null while there is none.
extern YGCheat* CheatBox;
