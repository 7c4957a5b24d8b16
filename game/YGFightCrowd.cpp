/*
 * Groups fighting units into a crowd whose shared looping sound grows louder as the crowd grows
 * and fades out after the fighting stops. Members are referenced YGThing pointers kept in a data
 * list. AddMember and Step keep a mean cell position in CrowdCentreX/Y, which PlaceLoop applies to
 * the loop. Each Step call drops members that are gone or have finished fighting, and returns
 * false once the crowd should end. The loop is one global shared by every crowd, while each crowd
 * references its own per-move slot sounds.
 */
#include "game/YGFightCrowd.h"

#include "framework/LumoEngine.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSoundList.h"
#include "game/YG2DSoundNode.h"
#include "game/YGThing.h"
#include "logic/core/ThingInfo.h"

YG2DSoundNode* FightLoopSound = nullptr;

namespace {

YGThing* FightCrowdMemberOf(const tNode* entry) {
  return reinterpret_cast<YGThing*>(static_cast<const tDataNode*>(entry)->data);
}

void SetLoopFactor(float factor) {
  if (FightLoopSound != nullptr) {
    FightLoopSound->SetFactor(factor);
  }
}

}  // namespace

YGFightCrowd::YGFightCrowd() : CrowdMembers(new tDataList) {
  // Only a crowd made while the global is still null looks up and sets up the loop; later crowds
  // reuse that same sound.
  if (FightLoopSound == nullptr) {
    LumoSoundList* sounds =
        Engine != nullptr && Engine->Level != nullptr ? Engine->Level->SoundList.get() : nullptr;
    // Without the loop, crowds still play their fight sounds.
    FightLoopSound = sounds != nullptr ? dynamic_cast<YG2DSoundNode*>(sounds->GetLoaded("FightLoop")) : nullptr;
    if (FightLoopSound != nullptr) {
      FightLoopSound->SetRepeats(-1);
    }
  }
  if (FightLoopSound != nullptr) {
    // The loop pointer becomes this node's data, tying the crowd to the shared loop.
    SetData(reinterpret_cast<uintptr_t>(FightLoopSound));
    FightLoopSound->PlayAt(0, 0, 0.0f, nullptr);
  }
}

const char* YGFightCrowd::GetClassName() const { return "YGFightCrowd"; }

void YGFightCrowd::OnFree() {
  // DropMember is used so that each removal also releases the view's reference.
  while (CrowdMembers && CrowdMembers->first != nullptr) {
    DropMember(CrowdMembers->first);
  }
  CrowdMembers.reset();
  // Setting each slot to null releases its sound's reference.
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    SetSlot(slot, nullptr);
  }
  LumoSequenceList::OnFree();
}

void YGFightCrowd::OnAbortReferenceTo(LumoObject* other) {
  LumoSequenceList::OnAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  // As for the member entries below, the ended reference is not removed again; the slot is only
  // cleared.
  for (YG2DSoundNode*& slot : FightSlots) {
    if (other == slot) {
      slot = nullptr;
    }
  }
  if (!CrowdMembers) {
    return;
  }
  // The view's reference has ended already: only its entries go.
  tNode* entry = CrowdMembers->first;
  // next is read first because the entry may be deleted, and every entry naming the view is
  // removed, duplicates included.
  while (entry != nullptr) {
    tNode* next = entry->next;
    if (static_cast<LumoObject*>(FightCrowdMemberOf(entry)) == other) {
      CrowdMembers->Remove(entry);
      delete entry;
    }
    entry = next;
  }
}

void YGFightCrowd::DropMember(tNode* entry) {
  YGThing* view = FightCrowdMemberOf(entry);
  CrowdMembers->Remove(entry);
  delete entry;
  // A null view held no reference, so there is nothing to release.
  if (view != nullptr) {
    RemoveReference(view);
  }
}

void YGFightCrowd::AddMember(YGThing* view) {
  // A view without Info, or whose reference fails, is never added, so every member had Info when
  // it joined.
  if (view == nullptr || view->Info == nullptr || !CrowdMembers || AddReference(view) == nullptr) {
    return;
  }
  const int64_t count = CrowdMembers->count;
  auto* entry = new tDataNode;
  entry->data = reinterpret_cast<uintptr_t>(view);
  CrowdMembers->Append(entry);
  // This is a running mean: a centre of (10, 4) over 2 members plus a view at (13, 7) gives (20 +
  // 13) / 3 = 11 and (8 + 7) / 3 = 5. The 64-bit product avoids overflow.
  const int64_t x = int64_t{CrowdCentreX} * count + view->Info->X;
  const int64_t y = int64_t{CrowdCentreY} * count + view->Info->Y;
  CrowdCentreX = static_cast<int32_t>(x / (count + 1));
  CrowdCentreY = static_cast<int32_t>(y / (count + 1));
}

bool YGFightCrowd::HasMember(const YGThing* view) const {
  for (const tNode* entry = CrowdMembers ? CrowdMembers->first : nullptr; entry != nullptr; entry = entry->next) {
    if (FightCrowdMemberOf(entry) == view) {
      return true;
    }
  }
  return false;
}

int32_t YGFightCrowd::MemberCount() const { return CrowdMembers ? CrowdMembers->count : 0; }

void YGFightCrowd::SetSlot(int32_t moveId, YG2DSoundNode* sound) {
  // Out-of-range ids and re-setting the same sound do nothing, so a slot never references its
  // sound twice.
  if (moveId < 0 || moveId >= kSlots || FightSlots[moveId] == sound) {
    return;
  }
  if (FightSlots[moveId] != nullptr) {
    RemoveReference(FightSlots[moveId]);
    FightSlots[moveId] = nullptr;
  }
  // If AddReference fails, the slot stays empty.
  if (sound != nullptr && AddReference(sound) != nullptr) {
    FightSlots[moveId] = sound;
  }
}

YG2DSoundNode* YGFightCrowd::Slot(int32_t moveId) const {
  return moveId >= 0 && moveId < kSlots ? FightSlots[moveId] : nullptr;
}

bool YGFightCrowd::Step() {
  int64_t sumX = 0;
  int64_t sumY = 0;
  tNode* entry = CrowdMembers ? CrowdMembers->first : nullptr;
  // next is read before DropMember can delete the entry.
  while (entry != nullptr) {
    tNode* next = entry->next;
    YGThing* view = FightCrowdMemberOf(entry);
    if (view == nullptr || view->Info == nullptr || view->LastMoveId == kLeavingMove) {
      DropMember(entry);
    } else {
      sumX += view->Info->X;
      sumY += view->Info->Y;
    }
    entry = next;
  }
  const int32_t members = MemberCount();
  if (members == 0) {
    return false;
  }
  CrowdCentreX = static_cast<int32_t>(sumX / members);
  CrowdCentreY = static_cast<int32_t>(sumY / members);
  // The factor rises toward 1 with size: 1 member gives 1 - 1/1.25 = 0.2, 4 members give 0.5, and
  // 12 give 0.75.
  const float factor = 1.0f - 1.0f / (static_cast<float>(members) * 0.25f + 1.0f);
  for (YG2DSoundNode* sound : FightSlots) {
    if (sound != nullptr && sound->IsPlaying()) {
      SetLoopFactor(factor);
      // While any slot sound plays, the fade is re-armed to members + 10 frames.
      Countdown = members + 10;
      return true;
    }
  }
  Countdown -= 1;
  if (Countdown < 1) {
    SetLoopFactor(0.0f);
    return false;
  }
  // When fading with factor 0.5 and Countdown 3, the loop gets 0.5 - 0.5/3 ≈ 0.33. At Countdown 1
  // it reaches 0, and the next call ends the crowd.
  SetLoopFactor(factor - factor / static_cast<float>(Countdown));
  return true;
}

void YGFightCrowd::PlaceLoop() {
  if (FightLoopSound != nullptr && FightLoopSound->IsPlaying()) {
    // One cell maps to 20 units across and 10 down.
    FightLoopSound->SetPosition2D(CrowdCentreX * 20, CrowdCentreY * 10);
  }
}
