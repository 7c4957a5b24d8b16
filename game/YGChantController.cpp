/*
 * Groups chanting units by look and by the owner of each group's first member, and keeps their
 * chants in step. AddChanter and RemoveChanter change a group's members and loudness; StartChant
 * plays a group's chant once at its crowd centre with this controller as receiver, so OnStopSound
 * learns when chants end. OnStopSound only sets RestartChants, and OnSelectFrame, run each frame,
 * destroys empty groups and then restarts every chant from position 0.
 */
#include "game/YGChantController.h"

#include "game/YG2DSoundNode.h"
#include "game/YGChantNode.h"
#include "game/YGThing.h"
#include "game/YGThingResource.h"
#include "logic/core/ThingInfo.h"

YGChantController* ChantController = nullptr;

YGChantController::YGChantController() = default;

YGChantController::~YGChantController() {
  // The global is cleared only while it still names this controller, so another controller's
  // pointer is left in place.
  if (ChantController == this) {
    ChantController = nullptr;
  }
}

const char* YGChantController::GetClassName() const { return "YGChantController"; }

void YGChantController::OnPopulate() {
  LumoSprite::OnPopulate();
  AppendSequence(kFramesPerPulse, -1);
  RestartChants = 0;
}

YGChantNode* YGChantController::FirstGroup() const {
  // Children that are not chant groups, such as the sequence appended in OnPopulate, are skipped.
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    if (auto* group = dynamic_cast<YGChantNode*>(item)) {
      return group;
    }
  }
  return nullptr;
}

YGChantNode* YGChantController::NextGroup(const YGChantNode* group) {
  for (LumoNode* item = group != nullptr ? group->next : nullptr; item != nullptr; item = item->next) {
    if (auto* next = dynamic_cast<YGChantNode*>(item)) {
      return next;
    }
  }
  return nullptr;
}

void YGChantController::StartChant(YGChantNode& group, int32_t position) {
  YG2DSoundNode* chant = group.ChantSound();
  if (chant == nullptr) {
    return;
  }
  group.ComputeCentre();
  chant->SetRepeats(1);
  chant->PlayAt(static_cast<int32_t>(group.CrowdCentreX), static_cast<int32_t>(group.CrowdCentreY),
                group.ChantFactor, this);
  // The position is set after PlayAt, so a new chant joins the others part-way through instead of
  // from its start.
  chant->SetPosition(position);
}

void YGChantController::AddChanter(YGThing* view) {
  // Reset first, so a look that does not chant leaves 0, and a first group starts its chant from
  // position 0.
  SyncPosition = 0;
  YGThingResource* resource = view != nullptr ? view->Resource : nullptr;
  if (resource == nullptr || view->Info == nullptr || resource->Type != kChantingType) {
    return;
  }
  for (YGChantNode* group = FirstGroup(); group != nullptr; group = NextGroup(group)) {
    // Owner is read from the group's first member only, so each group gathers one owner's units of
    // one look.
    if (group->ChantResource == resource && group->FirstOwner() == view->Info->Owner) {
      // A running chant goes on: the newcomer only makes it louder.
      group->AddMember(view);
      group->ApplyJoinFactor();
      return;
    }
    YG2DSoundNode* chant = group->ChantSound();
    // Each group passed without a match overwrites SyncPosition, so a new group starts where the
    // last group's chant stands: groups at 300 and 120 give 120, and a last group without a chant
    // gives 0.
    SyncPosition = chant != nullptr ? chant->Position() : 0;
  }
  auto* group = new YGChantNode(resource);
  Append(group);
  group->SetFramesPerPulse(kFramesPerPulse);
  group->SetData(reinterpret_cast<uintptr_t>(resource->GetMoveSound(kChantMove)));
  group->AddMember(view);
  group->ApplyJoinFactor();
  StartChant(*group, SyncPosition);
}

void YGChantController::RemoveChanter(YGThing* view) {
  if (view == nullptr) {
    return;
  }
  for (YGChantNode* group = FirstGroup(); group != nullptr; group = NextGroup(group)) {
    // Only the first group holding the view is changed; any later group holding it keeps it.
    if (group->ChantResource != view->Resource || !group->HasMember(view)) {
      continue;
    }
    group->RemoveMember(view);
    // The leave factor is taken from the count after removal, and a group left empty is destroyed
    // at once.
    group->ApplyLeaveFactor();
    if (group->MemberCount() == 0) {
      DestroyObject(group);
    }
    return;
  }
}

void YGChantController::OnStopSound(YG2DSoundNode*) {
  for (YGChantNode* group = FirstGroup(); group != nullptr; group = NextGroup(group)) {
    YG2DSoundNode* chant = group->ChantSound();
    // The stopped node itself is not checked, and a group without a chant sound does not hold back
    // the restart.
    if (chant != nullptr && chant->IsPlaying()) {
      return;
    }
  }
  RestartChants = 1;
}

void YGChantController::OnSelectFrame() {
  LumoSprite::OnSelectFrame();
  // A group whose last member's view went (freed with its thing) is over.
  YGChantNode* group = FirstGroup();
  while (group != nullptr) {
    // The next group is fetched before this one is destroyed, since destroying it unlinks it from
    // the children.
    YGChantNode* next = NextGroup(group);
    if (group->MemberCount() == 0) {
      DestroyObject(group);
    }
    group = next;
  }
  if (RestartChants == 0) {
    return;
  }
  RestartChants = 0;
  // Every group restarts at 0 in the same frame, which puts all chants back in step.
  SyncPosition = 0;
  for (group = FirstGroup(); group != nullptr; group = NextGroup(group)) {
    StartChant(*group, 0);
  }
}
