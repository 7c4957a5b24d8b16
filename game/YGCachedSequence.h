#pragma once

#include <cstdint>

#include "base/LumoNode.h"

class LumoSequenceList;
class YGDynamicResourceController;
class YGResourceMove;

// One colour variant made on demand: its sequence list (the node's Data,
// referenced), the move, sequence index and colour it was made for, and a
// reference count; -1234 marks a node whose last reference was dropped. Its
// bytes and the moment it fell unused let the controller keep the unused
// variants within a budget.
class YGCachedSequence : public LumoNode {
 public:
  static constexpr int32_t kUnused = -1234;

  YGCachedSequence();
  ~YGCachedSequence() override;

  const char* GetClassName() const override;
  // Resets the variant's entry in its move, which deletes the list.
  void DoFree() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // Keeps (move, sequence, colour) and refers to the move and the list.
  void Bind(LumoSequenceList* list, YGResourceMove* move, int32_t sequence, int32_t colour);
  // One more user: the node goes to the end of the controller's list.
  void Reference();
  // One user less; the last one leaves the count at kUnused and the node
  // before the first unused one. More than referenced is logged and ignored.
  // While the node is freed it is the object's own dereferencing instead.
  void Dereference() override;

  LumoSequenceList* Sequence() const { return reinterpret_cast<LumoSequenceList*>(Data); }
  YGDynamicResourceController* Controller() const;

  YGResourceMove* Move = nullptr;
  int32_t SequenceIndex = 0;
  int32_t Color = 0;
  int32_t Count = 0;
  // Its list's and its graphics' bytes, counted when it was made.
  int64_t SequenceBytes = 0;
  int64_t GraphicBytes = 0;
  // The controller's release count when its last user let go.
  uint64_t ReleasedAt = 0;

 private:
  bool Freeing = false;  // set by DoFree
};

LUMO_OBJECT_KIND(YGCachedSequence, kCachedSequenceKind);
