/*
 * Owns the cached sequences as list children and finds each by its Data key (a list's address) in
 * nodesByList. It keeps running byte totals: SequenceBytes, GraphicBytes, and UnusedBytes for
 * nodes whose Count is kUnused. Used and Unused move a node's bytes out of and into the unused
 * total. Trim then destroys unused nodes, the longest released first, until that total is within
 * kUnusedBudget. Current returns the controller that last called MakeCurrent, and the destructor
 * and DoFree clear it.
 */
#include "game/YGDynamicResourceController.h"

#include <new>

#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/ResourceForms.h"
#include "game/YGCachedSequence.h"
#include "runtime/Graphics.h"

namespace {

YGDynamicResourceController* currentController = nullptr;

// The bytes of the graphics of a list's frames, as CreateGraphic counts them.
int64_t FrameGraphicBytes(LumoSequenceList* list) {
  int64_t bytes = 0;
  list->VisitItems([&](LumoNode* item) {
    const auto* frame = dynamic_cast<LumoSequenceNode*>(item);
    const LumoGraphicNode* graphic = frame != nullptr ? frame->Graphic() : nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (graphic != nullptr && graphic->Data != 0) {
      GetGraphicSize(graphic->Graphic(), width, height);
    }
    // Two bytes a pixel, so a 32x16 frame counts 1024; frames without a usable graphic count 0.
    bytes += static_cast<int64_t>(width) * height * 2;
    return false;
  });
  return bytes;
}

int64_t NodeBytes(const YGCachedSequence* node) { return node->SequenceBytes + node->GraphicBytes; }

}  // namespace

YGDynamicResourceController::YGDynamicResourceController() : GraphicList(new LumoGraphicList) {
  AddKind(kResourceControllerKind);
}

YGDynamicResourceController::~YGDynamicResourceController() {
  if (currentController == this) {
    currentController = nullptr;
  }
  RemoveKind(kResourceControllerKind);
}

const char* YGDynamicResourceController::GetClassName() const { return "YGDynamicResourceController"; }

void YGDynamicResourceController::DoFree() {
  // The pointer is cleared before Clear so it never names a controller that is being emptied.
  if (currentController == this) {
    currentController = nullptr;
  }
  Clear();
  GraphicList.reset();
  LumoList::DoFree();
}

void YGDynamicResourceController::OnClear() {
  LumoList::OnClear();
  SequenceBytes = 0;
  GraphicBytes = 0;
}

void YGDynamicResourceController::DoAttach(LumoNode* item) {
  LumoList::DoAttach(item);
  if (auto* cached = KindCast<YGCachedSequence>(item)) {
    Index(cached);
    // A node attached while already unused brings its bytes into the unused total; DoDetach takes
    // them out again.
    if (cached->Count == YGCachedSequence::kUnused) {
      UnusedBytes += NodeBytes(cached);
    }
  }
}

void YGDynamicResourceController::DoDetach(LumoNode* item) {
  if (auto* cached = KindCast<YGCachedSequence>(item)) {
    Unindex(cached);
    if (cached->Count == YGCachedSequence::kUnused) {
      UnusedBytes -= NodeBytes(cached);
    }
  }
  if (item != nullptr && item == FirstUnused) {
    // When the first unused node leaves, the mark moves to the next sibling, or to null when that
    // sibling is not a cached sequence.
    FirstUnused = KindCast<YGCachedSequence>(item->next);
  }
  LumoList::DoDetach(item);
}

YGDynamicResourceController* YGDynamicResourceController::Current() { return currentController; }

void YGDynamicResourceController::MakeCurrent() { currentController = this; }

LumoGraphicNode* YGDynamicResourceController::CreateGraphic(int32_t width, int32_t height) {
  if (!GraphicList || width <= 0 || height <= 0) {
    return nullptr;
  }
  LumoGraphicNode* graphic = GraphicList->GetBlankGraphic(width, height);
  if (graphic == nullptr) {
    return nullptr;
  }
  // A blank graphic without data is destroyed, and the caller gets null.
  if (graphic->Data == 0) {
    DestroyObject(graphic);
    return nullptr;
  }
  // For example, 64x32 adds 4096, the same count FrameGraphicBytes uses.
  GraphicBytes += static_cast<int64_t>(width) * height * 2;
  return graphic;
}

YGCachedSequence* YGDynamicResourceController::CreateCachedSequence(LumoSequenceList* list, YGResourceMove* move,
                                                                    int32_t sequence, int32_t colour) {
  auto* node = new YGCachedSequence;
  Append(node);
  node->Bind(list, move, sequence, colour);
  // Index runs again after Bind, because the attach inside Append enters nothing while the node's
  // Data is 0.
  Index(node);
  if (list != nullptr) {
    node->SequenceBytes = ::SequenceBytes(list);
    node->GraphicBytes = FrameGraphicBytes(list);
  }
  // Only the sequence bytes are added here; the node's graphic bytes are taken off GraphicBytes
  // when Trim destroys it.
  SequenceBytes += node->SequenceBytes;
  return node;
}

YGCachedSequence* YGDynamicResourceController::FindCachedSequence(const LumoSequenceList* list) {
  if (list == nullptr) {
    return nullptr;
  }
  const uintptr_t key = reinterpret_cast<uintptr_t>(list);
  const auto found = nodesByList.find(key);
  // The entry must still carry the same key and still be this controller's child, or it counts as
  // not found.
  if (found == nodesByList.end() || found->second->Data != key || found->second->parent != this) {
    return nullptr;
  }
  return found->second;
}

void YGDynamicResourceController::Index(YGCachedSequence* node) {
  if (node == nullptr || node->Data == 0 || node->parent != this) {
    return;
  }
  // A list is bound to one node at a time; a stale entry (its node's list
  // gone, the address used again) gives way.
  YGCachedSequence*& entry = nodesByList[node->Data];
  // A valid entry for the same key is kept, so the first node indexed for a list wins over a later
  // duplicate.
  if (entry == nullptr || entry->Data != node->Data || entry->parent != this) {
    entry = node;
  }
}

void YGDynamicResourceController::Unindex(YGCachedSequence* node) {
  if (node == nullptr || node->Data == 0) {
    return;
  }
  const auto found = nodesByList.find(node->Data);
  // The key is erased only when it points to this node, so unindexing a duplicate leaves the
  // indexed node in place.
  if (found != nodesByList.end() && found->second == node) {
    nodesByList.erase(found);
  }
}

void YGDynamicResourceController::Used(YGCachedSequence* node) { UnusedBytes -= NodeBytes(node); }

void YGDynamicResourceController::Unused(YGCachedSequence* node) {
  // Each release gets a larger stamp: a node released at 3 goes before one released at 7.
  node->ReleasedAt = ++Releases;
  UnusedBytes += NodeBytes(node);
}

void YGDynamicResourceController::Trim() {
  while (UnusedBytes > kUnusedBudget) {
    YGCachedSequence* oldest = nullptr;
    VisitItems([&](LumoNode* item) {
      auto* cached = KindCast<YGCachedSequence>(item);
      if (cached != nullptr && cached->Count == YGCachedSequence::kUnused &&
          (oldest == nullptr || cached->ReleasedAt < oldest->ReleasedAt)) {
        oldest = cached;
      }
      return false;
    });
    // When no node is unused the total cannot fall, so the loop stops.
    if (oldest == nullptr) {
      return;
    }
    SequenceBytes -= oldest->SequenceBytes;
    GraphicBytes -= oldest->GraphicBytes;
    const int64_t before = UnusedBytes;
    // Freeing the node resets its entry in its move, which frees the list
    // and its graphics.
    DestroyObject(oldest);
    // When destroying a node did not lower the unused total, the loop stops rather than go round
    // again.
    if (UnusedBytes >= before) {
      return;
    }
  }
}

void YGDynamicResourceController::RowRemoved(const YGResourceMove* move, int32_t sequence) {
  VisitItems([&](LumoNode* item) {
    auto* cached = KindCast<YGCachedSequence>(item);
    // After sequence 2 of a move is removed, its nodes at 3 and 5 become 2 and 4, and lower
    // indexes stay as they are.
    if (cached != nullptr && cached->Move == move && cached->SequenceIndex > sequence) {
      --cached->SequenceIndex;
    }
    return false;
  });
}
