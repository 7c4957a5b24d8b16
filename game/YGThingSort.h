#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/YGSortComposite.h"

class LumoList;
class LumoSprite;
class YGAppearance;

// The thing layer's draw order: the sort list of sprites and composites,
// and the composite list. Every frame the composites take the sprites that
// stand behind their things, and everything is sorted so that things further
// back are drawn first.
class YGThingSort {
 public:
  // One element of the sort list: a sprite, or a composite (which draws its
  // members in their order).
  struct Entry {
    LumoSprite* sprite = nullptr;
    YGSortComposite* composite = nullptr;
  };

  YGThingSort();
  ~YGThingSort();
  YGThingSort(const YGThingSort&) = delete;
  YGThingSort& operator=(const YGThingSort&) = delete;

  // Into the sort list (its place is found by the next frame's sort).
  void Insert(LumoSprite* sprite);
  // Out of the sort list, or out of the composite that holds it (bit 27
  // cleared). A composite's own appearance is not removed this way.
  void Remove(LumoSprite* sprite);
  // A composite for a large thing's appearance (bit 28 set on it), in both
  // lists; its footprint is built by the next frame.
  YGSortComposite* AddComposite(YGAppearance* own);
  // The other members go back into the sort list, the composite leaves both
  // lists and is deleted; the own appearance is left to the caller.
  void RemoveComposite(YGSortComposite* composite);
  // The composite whose own appearance this is, or null.
  YGSortComposite* FindComposite(const LumoSprite* appearance) const;
  // The composite holding a sprite, or null.
  YGSortComposite* HolderOf(const LumoSprite* sprite) const;

  // The frame's sort: composites give their sprites back and rebuild their
  // footprints; the composite list is sorted; the sort list is walked from
  // last to first and each sprite is taken by the first composite it stands
  // behind (a zone that claims it ends the search); then members and the
  // sort list are sorted.
  void Sort();
  // Every sprite in drawing order (a composite gives its members).
  template <typename Visit>
  void VisitDrawOrder(Visit&& visit) const {
    Settle();
    for (const Entry& entry : sortList) {
      if (entry.composite != nullptr) {
        for (LumoSprite* member : entry.composite->Members) {
          visit(member);
        }
      } else {
        visit(entry.sprite);
      }
    }
  }
  // Takes every child out of the layer (kept for ArrangeLayer).
  void DetachAll(LumoList& layer);
  // Appends the sprites in drawing order; every thing appearance re-attaches
  // its companions. A child taken out that is in no sort structure goes back
  // first (drawn beneath), so nothing leaves the layer unnoticed.
  void AppendInOrder(LumoList& layer);

  const std::vector<Entry>& SortList() const {
    Settle();
    return sortList;
  }
  const std::vector<YGSortComposite*>& Composites() const { return composites; }
  bool Contains(const LumoSprite* sprite) const;

  // The draw order of two entries given each entry's keys and the index of
  // the first composite whose zone claims it (composites: their own index).
  struct Keyed {
    Entry entry;
    YGSortKeys keys;
    uintptr_t identity = 0;
    int32_t claimedBy = -1;  // sprites: first claiming composite, -1 none
    int32_t position = -1;   // composites: index in the composite list
  };
  static int32_t CompareDrawOrder(const Keyed& a, const Keyed& b);

 private:
  // How often an element (a sprite or a composite) stands in the sort list,
  // and how many of those places, the first ones, it has left since the list
  // was last settled.
  struct Listing {
    uint32_t places = 0;
    uint32_t leaving = 0;
  };

  // The sort list holds everything in the layer, seen or not, and things
  // join and leave it every frame: a sprite leaving only counts here, and
  // the list drops its first places in one walk before it is next read,
  // which leaves the list as erasing each at once would have.
  mutable std::vector<Entry> sortList;
  std::vector<YGSortComposite*> composites;  // owned
  std::vector<Keyed> keyed;                  // the frame's work list
  // The draw order's merge: indices into the work list, and where the
  // composites stand among them.
  std::vector<uint32_t> order;
  std::vector<uint32_t> orderBuffer;
  std::vector<uint32_t> compositePlaces;
  std::vector<uint32_t> nextCompositePlaces;
  std::vector<LumoSprite*> detached;
  // Looked up by element, never walked, so its order shows nowhere.
  mutable std::unordered_map<const void*, Listing> listings;
  mutable std::vector<const void*> leavers;  // elements with places to leave, sorted

  static const void* ElementOf(const Entry& entry) {
    return entry.sprite != nullptr ? static_cast<const void*>(entry.sprite) : static_cast<const void*>(entry.composite);
  }
  void SortDrawOrder();
  void AddPlace(const Entry& entry);
  void DropPlace(const void* element) const;
  bool Listed(const void* element) const;
  // Drops the places left since the last walk.
  void Settle() const;
  void EraseFromSortList(const void* element);
};
