#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/LumoList.h"

class LumoGraphicList;
class LumoGraphicNode;
class LumoSequenceList;
class YGCachedSequence;
class YGResourceMove;

// Owns what is made on demand while a level runs: the graphics of colour
// variants (in its own graphic list) and one YGCachedSequence per variant
// sequence list, with the byte counts of both. The game level makes one and
// makes it program-wide; colour variants are made only while one is. A
// variant is made once for its (move, sequence, colour) and shared by every
// sprite that shows it; one that no sprite shows any more is kept for the
// next, within a budget of bytes.
class YGDynamicResourceController : public LumoList {
 public:
  YGDynamicResourceController();
  ~YGDynamicResourceController() override;

  const char* GetClassName() const override;
  // Frees the cached sequences (and with them their lists and graphics)
  // before the graphic list goes.
  void DoFree() override;
  // Both byte counts become 0.
  void OnClear() override;
  // A cached sequence that joins the list is indexed by its list.
  void DoAttach(LumoNode* item) override;
  // Forgets the first unused node when it leaves the list, and its index.
  void DoDetach(LumoNode* item) override;

  // The program-wide controller, or null.
  static YGDynamicResourceController* Current();
  // Makes this the program-wide controller (it stops being one when freed).
  void MakeCurrent();

  // A new black graphic of that size from the own graphic list; null (the
  // node deleted) when it got no surface.
  LumoGraphicNode* CreateGraphic(int32_t width, int32_t height);
  // Appends a node for the list made for (move, sequence, colour), count 0.
  YGCachedSequence* CreateCachedSequence(LumoSequenceList* list, YGResourceMove* move, int32_t sequence,
                                         int32_t colour);
  // The node of a list, null when the list was not made here. Every
  // animation change of a coloured unit asks this, so it is a look-up in an
  // index by list, not a walk of the nodes.
  YGCachedSequence* FindCachedSequence(const LumoSequenceList* list);
  // Puts a node under its list (its Data) in the index, unless its list is
  // there already; takes it out again. A node calls Unindex before its Data
  // changes.
  void Index(YGCachedSequence* node);
  void Unindex(YGCachedSequence* node);
  // Runs after a node lost its last reference: while the unused nodes
  // hold more than kUnusedBudget bytes, the one unused longest is freed
  // (with its list and graphics; made again when next shown).
  void Trim();
  // A move dropped row `sequence`: its nodes above that row move down one.
  void RowRemoved(const YGResourceMove* move, int32_t sequence);

  // A node's users came and went: the unused bytes follow its count.
  void Used(YGCachedSequence* node);
  void Unused(YGCachedSequence* node);

  // The bytes of unused variants kept for their next showing. Each variant
  // shown once and then kept would grow the store for as long as a level
  // runs (a town's units show a new move, direction and colour now and
  // then), so past this the longest unused go; a variant is costly to make
  // in the middle of a frame, so a few hundred of the usual size stay.
  static constexpr int64_t kUnusedBudget = int64_t{2} << 20;

  std::unique_ptr<LumoGraphicList, tObjectDestroyer> GraphicList;
  int64_t SequenceBytes = 0;  // sum of frames x 56 + 64
  int64_t GraphicBytes = 0;   // sum of width x height x 2
  int64_t UnusedBytes = 0;    // the bytes of the unused nodes in the list
  uint64_t Releases = 0;      // nodes that fell unused, ever
  YGCachedSequence* FirstUnused = nullptr;

 private:
  // The nodes by their lists' addresses. Only looked up, never walked, so
  // its order never shows; an entry whose node's Data no longer matches
  // counts as absent.
  std::unordered_map<uintptr_t, YGCachedSequence*> nodesByList;
};

LUMO_OBJECT_KIND(YGDynamicResourceController, kResourceControllerKind);
