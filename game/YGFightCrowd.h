#pragma once

#include <cstdint>
#include <memory>

#include "base/tList.h"
#include "framework/LumoSequenceList.h"

class YG2DSoundNode;
class YGThing;

// Units fighting near one another: a child of the crowd control whose Data
// is the shared crowd loop. It plays each kind of fight move's sound once at
// a time and keeps the loop's loudness growing with its members, fading
// over some frames after the fighting stops.
class YGFightCrowd : public LumoSequenceList {
 public:
  static constexpr int32_t kSlots = 32;  // one per move id
  // A unit whose last move is this one has stopped fighting.
  static constexpr int32_t kLeavingMove = 18;

  // Takes the loop sound "FightLoop" of the level the first time (set to
  // repeat for ever), makes it its Data and starts it silent at (0, 0).
  YGFightCrowd();

  const char* GetClassName() const override;
  // Lets go of the members and the slot sounds.
  void OnFree() override;
  // A member view that goes leaves the crowd; a slot sound that goes
  // empties its slot.
  void OnAbortReferenceTo(LumoObject* other) override;

  // Appends the view (referenced) and moves the centre to the members'
  // mean cell (whole cells, cut toward zero).
  void AddMember(YGThing* view);
  bool HasMember(const YGThing* view) const;
  int32_t MemberCount() const;
  // The slot's sound becomes this one (referenced).
  void SetSlot(int32_t moveId, YG2DSoundNode* sound);
  YG2DSoundNode* Slot(int32_t moveId) const;
  // One frame: members that stopped fighting leave, the centre follows the
  // rest and the loop's factor follows their count. False when the crowd is
  // over (no member, or the fade ran out).
  bool Step();
  // The loop sound, while it plays, moves to the crowd's centre.
  void PlaceLoop();

  int32_t CrowdCentreX = 0;  // cells
  int32_t CrowdCentreY = 0;
  std::unique_ptr<tDataList, tObjectDestroyer> CrowdMembers;  // data: a YGThing
  int32_t Countdown = 0;  // frames
  YG2DSoundNode* FightSlots[kSlots] = {};

 private:
  // Deletes the member entry and the reference it held.
  void DropMember(tNode* entry);
};

// The crowd loop shared by every crowd; none until the first crowd is made.
extern YG2DSoundNode* FightLoopSound;
