#pragma once

#include <cstdint>

class LumoSequenceList;
class LumoSequenceNode;
class LumoSprite;

// Looks of the game screen's small sprites: frames of named graphics whose
// magenta pixels are see-through, so both drawing and the pixel hit tests
// of the buttons, icons and arrows skip them.

// Interface sequences run at the game's 24 frames a pulse.
constexpr uint32_t kInterfaceFramesPerPulse = 24;

// Appends the named graphic as a frame placed at (left, top) from the
// sprite, keyed in magenta; null when the level's graphic list lacks it
// (the look stays empty then).
LumoSequenceNode* AppendInterfaceFrame(LumoSequenceList* sequence, const char* name, int32_t left, int32_t top,
                                       uint32_t duration);
// A new sequence of the sprite with one such frame; null when the sprite
// cannot make a sequence. A missing graphic gives an empty sequence.
LumoSequenceList* AppendInterfaceLook(LumoSprite& sprite, const char* name, int32_t left, int32_t top,
                                      int32_t repeats);

// Runs an operation of the game screen; a failure is logged by report (a
// line "(INT) Unhandled exception during " with the class, the operation
// and its arguments) and passed on to the caller.
template <typename Report, typename Step>
decltype(auto) InterfaceGuarded(Report&& report, Step&& step) {
  try {
    return step();
  } catch (...) {
    report();
    throw;
  }
}

// Holds one lock of the running game level's pointer shape while the mouse
// rests on a sprite: entering takes it, leaving gives it back, and neither
// is done twice, so a leave without an enter never unlocks another's lock.
class tPointerLockHold {
 public:
  void Take();
  void Release();
  bool Held() const { return held; }

 private:
  bool held = false;
};
