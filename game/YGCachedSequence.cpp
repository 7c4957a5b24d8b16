#include "game/YGCachedSequence.h"

#include "base/DebugFormat.h"
#include "framework/LumoSequenceList.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGResourceMove.h"

const char* YGCachedSequence::GetClassName() const { return "YGCachedSequence"; }

YGDynamicResourceController* YGCachedSequence::Controller() const {
  return KindCast<YGDynamicResourceController>(parent);
}

void YGCachedSequence::Bind(LumoSequenceList* list, YGResourceMove* move, int32_t sequence, int32_t colour) {
  if (list != nullptr && AddReference(list) != nullptr) {
    Data = reinterpret_cast<uintptr_t>(list);
  }
  if (move != nullptr && AddReference(move) != nullptr) {
    Move = move;
  }
  SequenceIndex = sequence;
  Color = colour;
  Count = 0;
}

YGCachedSequence::YGCachedSequence() { AddKind(kCachedSequenceKind); }

YGCachedSequence::~YGCachedSequence() {
  // A node deleted without being freed must not stay in its controller's
  // index.
  if (YGDynamicResourceController* controller = Controller()) {
    controller->Unindex(this);
  }
  RemoveKind(kCachedSequenceKind);
}

void YGCachedSequence::DoFree() {
  if (YGDynamicResourceController* controller = Controller()) {
    controller->Unindex(this);
  }
  LumoSequenceList* list = Sequence();
  YGResourceMove* move = Move;
  // The entry is reset only while it still holds this node's list: a row
  // the move dropped or replaced belongs to someone else now.
  if (move != nullptr && list != nullptr && move->GetStoredSequence(SequenceIndex, Color) == list) {
    move->ResetSequence(SequenceIndex, Color);
  }
  if (Sequence() != nullptr) {
    RemoveReference(Sequence());
  }
  if (Move != nullptr) {
    RemoveReference(Move);
  }
  Data = 0;
  Move = nullptr;
  Freeing = true;
  LumoNode::DoFree();
}

void YGCachedSequence::OnAbortReferenceTo(LumoObject* other) {
  LumoNode::OnAbortReferenceTo(other);
  if (other != nullptr && reinterpret_cast<uintptr_t>(other) == Data) {
    if (YGDynamicResourceController* controller = Controller()) {
      controller->Unindex(this);
    }
    Data = 0;
  }
  if (other != nullptr && other == Move) {
    Move = nullptr;
  }
}

void YGCachedSequence::Reference() {
  const bool wasUnused = Count == kUnused;
  Count = Count > 0 ? Count + 1 : 1;
  YGDynamicResourceController* controller = Controller();
  if (controller == nullptr) {
    return;
  }
  if (wasUnused) {
    controller->Used(this);
  }
  if (controller->FirstUnused == this) {
    controller->FirstUnused = KindCast<YGCachedSequence>(next);
  }
  MoveToBack();
  if (controller->FirstUnused == nullptr) {
    controller->FirstUnused = this;
  }
}

void YGCachedSequence::Dereference() {
  // Freeing a node runs the object's own dereferencing, the slot this name
  // takes over: while the node is freed the call drops the references others
  // hold to it, and leaves the users' count alone, which no user dropped.
  if (Freeing) {
    LumoNode::Dereference();
    return;
  }
  if (Count < 1) {
    DebugPrint("(RES) Cached sequence dereferenced more than referenced\n");
    return;
  }
  --Count;
  if (Count != 0) {
    return;
  }
  Count = kUnused;
  YGDynamicResourceController* controller = Controller();
  if (controller == nullptr) {
    return;
  }
  controller->Unused(this);
  if (controller->FirstUnused == nullptr) {
    controller->FirstUnused = this;
  } else if (controller->FirstUnused != this) {
    MoveBefore(controller->FirstUnused);
  }
  controller->Trim();
}
