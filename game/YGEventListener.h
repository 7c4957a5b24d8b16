#pragma once

#include <cstdint>

#include "logic/core/YLEventListener.h"

// The game program's listener of the logic: it turns what happens in the
// world into thing views, animations, speech, markers, panel values, gore,
// projectiles and the end of the game. The game object makes it and
// registers it when the logic starts. The local player is the level
// loader's local player number.
class YGEventListener : public YLEventListener {
 public:
  YGEventListener();

  const char* GetClassName() const override { return "YGEventListener"; }

  // ---- Events ----

  // The logic's knowledge map goes to the level loader.
  void EventMap(const void* grid) override;
  // The local player's game ended: a single-player game shows the won or
  // lost page at once; a game with others counts down on the game level.
  void EventGameOver(int32_t player, int32_t won, void* passThrough) override;
};
