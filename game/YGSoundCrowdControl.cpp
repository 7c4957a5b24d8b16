/*
 * A sprite without pictures that keeps its fight crowds as child nodes. AddFighter finds or makes
 * a crowd for a unit, plays the move's sound in the crowd's slot for that move when the slot is
 * idle, and adds a frame to the crowd's countdown. Each frame every crowd steps and is either
 * kept, with its loop placed, or destroyed. The loop sound is held through a reference, so its
 * release clears the watched pointer and, when they match, the global one too.
 */
#include "game/YGSoundCrowdControl.h"

#include "base/DebugFormat.h"
#include "game/YG2DSoundNode.h"
#include "game/YGFightCrowd.h"
#include "game/YGThing.h"
#include "game/YGThingResource.h"
#include "logic/core/ThingInfo.h"

YGSoundCrowdControl* SoundCrowdControl = nullptr;

YGSoundCrowdControl::YGSoundCrowdControl() = default;

YGSoundCrowdControl::~YGSoundCrowdControl() {
  // Clears the global only while it still names this control, so a later control is left in place.
  if (SoundCrowdControl == this) {
    SoundCrowdControl = nullptr;
  }
}

const char* YGSoundCrowdControl::GetClassName() const { return "YGSoundCrowdControl"; }

void YGSoundCrowdControl::OnPopulate() {
  LumoSprite::OnPopulate();
  AppendSequence(kFramesPerPulse, -1);
  // The loop pointer is reset here, so WatchLoop does nothing until a loop sound is set.
  FightLoopSound = nullptr;
}

void YGSoundCrowdControl::OnFree() {
  if (WatchedLoop != nullptr) {
    RemoveReference(WatchedLoop);
    WatchedLoop = nullptr;
  }
  LumoSprite::OnFree();
}

void YGSoundCrowdControl::OnAbortReferenceTo(LumoObject* other) {
  LumoSprite::OnAbortReferenceTo(other);
  // Only the watched loop matters; FightLoopSound is cleared only when it is that same object,
  // which leaves a different loop alone.
  if (other != nullptr && other == WatchedLoop) {
    WatchedLoop = nullptr;
    if (static_cast<LumoObject*>(FightLoopSound) == other) {
      FightLoopSound = nullptr;
    }
  }
}

void YGSoundCrowdControl::WatchLoop() {
  // Nothing to do without a loop or when it is already watched; otherwise the old reference is
  // dropped before the new one is taken.
  if (FightLoopSound == nullptr || static_cast<LumoObject*>(FightLoopSound) == WatchedLoop) {
    return;
  }
  if (WatchedLoop != nullptr) {
    RemoveReference(WatchedLoop);
    WatchedLoop = nullptr;
  }
  // WatchedLoop is set only when the reference was taken, so OnFree never removes one it does not
  // hold.
  if (AddReference(FightLoopSound) != nullptr) {
    WatchedLoop = FightLoopSound;
  }
}

YGFightCrowd* YGSoundCrowdControl::FirstCrowd() const {
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    if (auto* crowd = dynamic_cast<YGFightCrowd*>(item)) {
      return crowd;
    }
  }
  return nullptr;
}

YGFightCrowd* YGSoundCrowdControl::NextCrowd(const YGFightCrowd* crowd) {
  // Starts after the given crowd and skips children that are not crowds.
  for (LumoNode* item = crowd != nullptr ? crowd->next : nullptr; item != nullptr; item = item->next) {
    if (auto* next = dynamic_cast<YGFightCrowd*>(item)) {
      return next;
    }
  }
  return nullptr;
}

YGFightCrowd* YGSoundCrowdControl::FindCrowd(const YGThing* view) const {
  // Membership is checked across all crowds first, so a unit stays in its crowd even when another
  // crowd's centre is nearer.
  for (YGFightCrowd* crowd = FirstCrowd(); crowd != nullptr; crowd = NextCrowd(crowd)) {
    if (crowd->HasMember(view)) {
      return crowd;
    }
  }
  // Assumes view and its Info are non-null; AddFighter checks both before calling.
  const int64_t x = view->Info->X;
  const int64_t y = view->Info->Y;
  for (YGFightCrowd* crowd = FirstCrowd(); crowd != nullptr; crowd = NextCrowd(crowd)) {
    const int64_t dx = x - crowd->CrowdCentreX;
    const int64_t dy = y - crowd->CrowdCentreY;
    // The reach grows with the crowd: e.g. 2 members give 3 * 2 + 3 = 9, so a unit joins when its
    // squared distance is under 81.
    const int64_t reach = 3 * int64_t{crowd->MemberCount()} + 3;
    if (dy * dy + dx * dx < reach * reach) {
      // The first crowd in range takes the unit, not the nearest one.
      crowd->AddMember(const_cast<YGThing*>(view));
      return crowd;
    }
  }
  return nullptr;
}

void YGSoundCrowdControl::AddFighter(YGThing* view, int32_t moveId) {
  if (view == nullptr || view->Info == nullptr) {
    return;
  }
  YGFightCrowd* crowd = FindCrowd(view);
  if (crowd == nullptr) {
    crowd = new YGFightCrowd;
    Append(crowd);
    crowd->SetFramesPerPulse(kFramesPerPulse);
    crowd->AddMember(view);
    WatchLoop();
  }
  LumoSoundNode* moveSound = view->Resource != nullptr ? view->Resource->GetMoveSound(moveId) : nullptr;
  auto* sound = dynamic_cast<YG2DSoundNode*>(moveSound);
  // Only moves 0 to kSlots - 1 with a 2D sound play; any other move still lengthens the crowd's
  // life below.
  if (sound != nullptr && moveId >= 0 && moveId < YGFightCrowd::kSlots) {
    YG2DSoundNode* playing = crowd->Slot(moveId);
    if (playing == nullptr || !playing->IsPlaying()) {
      crowd->SetSlot(moveId, sound);
      // Cell coordinates are scaled by 20 and 10 for the play position; e.g. cell 3, 4 plays at
      // 60, 40.
      sound->PlayAt(view->Info->X * 20, view->Info->Y * 10, 1.0f, nullptr);
    }
  }
  crowd->Countdown += 1;
}

void YGSoundCrowdControl::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  YGFightCrowd* crowd = FirstCrowd();
  while (crowd != nullptr) {
    // Taken first: a crowd that is over goes.
    YGFightCrowd* next = NextCrowd(crowd);
    if (crowd->Step()) {
      crowd->PlaceLoop();
    } else {
      DestroyObject(crowd);
    }
    crowd = next;
  }
}
