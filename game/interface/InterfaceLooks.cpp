/*
 * Builds interface looks as sequences of one named frame keyed in magenta. It also keeps the
 * running level's pointer-shape lock balanced across a hover, locking and unlocking at most once
 * each.
 */
#include "game/interface/InterfaceLooks.h"

#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "framework/LumoSprite.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"

LumoSequenceNode* AppendInterfaceFrame(LumoSequenceList* sequence, const char* name, int32_t left, int32_t top,
                                       uint32_t duration) {
  if (sequence == nullptr) {
    return nullptr;
  }
  LumoSequenceNode* frame = sequence->AppendNamedFrameAt(name, left, top, duration, false);
  if (frame != nullptr && frame->Graphic() != nullptr) {
    // The source key on the frame's graphic makes the keyed pixels see-through for both drawing
    // and hit tests.
    frame->Graphic()->SetSourceKey(sRGB{255, 0, 255});
  }
  return frame;
}

LumoSequenceList* AppendInterfaceLook(LumoSprite& sprite, const char* name, int32_t left, int32_t top,
                                      int32_t repeats) {
  LumoSequenceList* sequence = sprite.AppendSequence(kInterfaceFramesPerPulse, repeats);
  // The single frame lasts one tick of the sequence.
  AppendInterfaceFrame(sequence, name, left, top, 1);
  return sequence;
}

void tPointerLockHold::Take() {
  if (YGGameLevel* level = RunningGameLevel(); level != nullptr && !held) {
    level->LockPointerShape();
    held = true;
  }
}

void tPointerLockHold::Release() {
  if (YGGameLevel* level = RunningGameLevel(); level != nullptr && held) {
    level->UnlockPointerShape();
  }
  // held is cleared even when no level is running, so a later Take can lock again.
  held = false;
}
