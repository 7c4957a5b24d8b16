/*
 * Keeps a chant group's members as a list of referenced thing views and derives the group's
 * loudness and crowd centre from them. Each member added is referenced, so a freed view is dropped
 * from the list through OnAbortReferenceTo, while DropMember and OnFree release the references
 * themselves. Both factors rise with the member count toward 1, and ComputeCentre averages the
 * members' cell centres in pixels to place the chant.
 */
#include "game/YGChantNode.h"

#include <cmath>

#include "game/YG2DSoundNode.h"
#include "game/YGThing.h"
#include "logic/core/ThingInfo.h"

namespace {

YGThing* MemberOf(const tNode* entry) {
  return reinterpret_cast<YGThing*>(static_cast<const tDataNode*>(entry)->data);
}

}  // namespace

YGChantNode::YGChantNode(YGThingResource* resource) : CrowdMembers(new tDataList), ChantResource(resource) {}

const char* YGChantNode::GetClassName() const { return "YGChantNode"; }

void YGChantNode::OnFree() {
  // Every member is dropped, releasing its reference, before the list itself is deleted.
  while (CrowdMembers && CrowdMembers->first != nullptr) {
    DropMember(CrowdMembers->first);
  }
  CrowdMembers.reset();
  LumoSequenceList::OnFree();
}

void YGChantNode::OnAbortReferenceTo(LumoObject* other) {
  LumoSequenceList::OnAbortReferenceTo(other);
  if (other == nullptr || !CrowdMembers) {
    return;
  }
  tNode* entry = CrowdMembers->first;
  while (entry != nullptr) {
    // The next entry is taken before this one may be deleted; only the entry goes here, no
    // reference is released.
    tNode* next = entry->next;
    if (static_cast<LumoObject*>(MemberOf(entry)) == other) {
      CrowdMembers->Remove(entry);
      delete entry;
    }
    entry = next;
  }
}

void YGChantNode::DropMember(tNode* entry) {
  // The view is read before its entry is deleted, and its reference is released last.
  YGThing* view = MemberOf(entry);
  CrowdMembers->Remove(entry);
  delete entry;
  RemoveReference(view);
}

void YGChantNode::AddMember(YGThing* view) {
  // A null view, a duplicate or a refused reference adds nothing, so each view is listed at most
  // once.
  if (view == nullptr || !CrowdMembers || HasMember(view) || AddReference(view) == nullptr) {
    return;
  }
  auto* entry = new tDataNode;
  entry->data = reinterpret_cast<uintptr_t>(view);
  CrowdMembers->Append(entry);
}

bool YGChantNode::RemoveMember(const YGThing* view) {
  bool removed = false;
  tNode* entry = CrowdMembers ? CrowdMembers->first : nullptr;
  while (entry != nullptr) {
    tNode* next = entry->next;
    // Every entry matching the view is dropped, not only the first.
    if (MemberOf(entry) == view) {
      DropMember(entry);
      removed = true;
    }
    entry = next;
  }
  return removed;
}

bool YGChantNode::HasMember(const YGThing* view) const {
  for (const tNode* entry = CrowdMembers ? CrowdMembers->first : nullptr; entry != nullptr; entry = entry->next) {
    if (MemberOf(entry) == view) {
      return true;
    }
  }
  return false;
}

int32_t YGChantNode::MemberCount() const { return CrowdMembers ? CrowdMembers->count : 0; }

int32_t YGChantNode::FirstOwner() const {
  const YGThing* view = CrowdMembers && CrowdMembers->first != nullptr ? MemberOf(CrowdMembers->first) : nullptr;
  // 0 when there are no members or the first member has no record.
  return view != nullptr && view->Info != nullptr ? view->Info->Owner : 0;
}

YG2DSoundNode* YGChantNode::ChantSound() const { return dynamic_cast<YG2DSoundNode*>(SoundNode); }

float YGChantNode::JoinFactor(int32_t members) {
  // With n members, 0.8 / (1 + e^-n) + 0.2: 1 member gives about 0.785, 2 about 0.905, approaching
  // 1.
  return 0.8f / (1.0f + std::exp(-static_cast<float>(members))) + 0.2f;
}

float YGChantNode::LeaveFactor(int32_t members) {
  // With n members, 0.5 / (1 + e^-n) + 0.5: 0 left gives 0.75, 1 about 0.866, so leaving never
  // drops below 0.75.
  return 0.5f / (1.0f + std::exp(-static_cast<float>(members))) + 0.5f;
}

void YGChantNode::ApplyJoinFactor() {
  ChantFactor = JoinFactor(MemberCount());
  if (YG2DSoundNode* sound = ChantSound()) {
    sound->SetFactor(ChantFactor);
  }
}

void YGChantNode::ApplyLeaveFactor() {
  ChantFactor = LeaveFactor(MemberCount());
  if (YG2DSoundNode* sound = ChantSound()) {
    sound->SetFactor(ChantFactor);
  }
}

void YGChantNode::ComputeCentre() {
  float sumX = 0.0f;
  float sumY = 0.0f;
  int32_t members = 0;
  for (const tNode* entry = CrowdMembers ? CrowdMembers->first : nullptr; entry != nullptr; entry = entry->next) {
    const YGThing* view = MemberOf(entry);
    if (view == nullptr || view->Info == nullptr) {
      continue;
    }
    // Cell centres in pixels: cells (2, 3) and (4, 5) give (50, 35) and (90, 55), averaging to
    // (70, 45).
    sumX += static_cast<float>(view->Info->X * 20 + 10);
    sumY += static_cast<float>(view->Info->Y * 10 + 5);
    ++members;
  }
  // With no member counted the previous centre is kept.
  if (members > 0) {
    CrowdCentreX = sumX / static_cast<float>(members);
    CrowdCentreY = sumY / static_cast<float>(members);
  }
}
