#pragma once

#include <cstdint>

#include "framework/LumoSprite.h"

class YGFightCrowd;
class YGThing;

// Turns fighting units into crowd noise: a sprite without pictures whose
// children after its own sequence are the fight crowds (YGFightCrowd). A
// fighter joins the first crowd it is in, or the first whose centre is
// nearer than 3 cells per member plus 3, or a new crowd.
class YGSoundCrowdControl : public LumoSprite {
 public:
  static constexpr uint32_t kFramesPerPulse = 24;

  YGSoundCrowdControl();
  // Forgets the program-wide pointers when they name this control or the
  // loop it watched.
  ~YGSoundCrowdControl() override;

  const char* GetClassName() const override;
  // Its own sequence; no crowd loop yet.
  void OnPopulate() override;
  // Every crowd steps: a crowd that goes on places the loop at its centre,
  // one that is over is destroyed.
  void OnSelectFrame() override;
  // Lets go of the loop sound it watches.
  void OnFree() override;
  // The loop sound freed with its sound list is forgotten program-wide.
  void OnAbortReferenceTo(LumoObject* other) override;

  // A unit's fight move (11, 12 or 13) with its sound: the unit joins a
  // crowd; the move's sound plays at the unit's cell unless that crowd's
  // sound of the move still plays; the crowd lives one frame longer.
  void AddFighter(YGThing* view, int32_t moveId);

  // The crowds, first to last.
  YGFightCrowd* FirstCrowd() const;
  static YGFightCrowd* NextCrowd(const YGFightCrowd* crowd);

 private:
  YGFightCrowd* FindCrowd(const YGThing* view) const;
  void WatchLoop();
  LumoObject* WatchedLoop = nullptr;  // the loop sound this control refers to
};

// The running level's crowd control, made and freed with the level.
extern YGSoundCrowdControl* SoundCrowdControl;
