#include "game/YGThingSort.h"

#include <algorithm>

#include "base/LumoList.h"
#include "framework/LumoSprite.h"
#include "game/YGAppearance.h"

namespace {

template <typename T>
int32_t ThingSortOrder(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A stable merge sort that only ever reads inside its ranges, whatever its
// comparison answers: the draw order mixes rules for composites and sprites
// that need not be transitive, which the library sorts do not allow.
template <typename T, typename Compare>
void MergeSort(std::vector<T>& items, std::vector<T>& buffer, Compare&& compare) {
  const size_t count = items.size();
  buffer.resize(count);
  for (size_t width = 1; width < count; width *= 2) {
    for (size_t low = 0; low < count; low += 2 * width) {
      const size_t middle = std::min(low + width, count);
      const size_t high = std::min(low + 2 * width, count);
      size_t left = low;
      size_t right = middle;
      size_t out = low;
      while (left < middle && right < high) {
        buffer[out++] = compare(items[right], items[left]) < 0 ? items[right++] : items[left++];
      }
      while (left < middle) {
        buffer[out++] = items[left++];
      }
      while (right < high) {
        buffer[out++] = items[right++];
      }
    }
    items.swap(buffer);
  }
}

}  // namespace

YGThingSort::YGThingSort() = default;

YGThingSort::~YGThingSort() {
  for (YGSortComposite* composite : composites) {
    delete composite;
  }
}

bool YGThingSort::Contains(const LumoSprite* sprite) const {
  if (HolderOf(sprite) != nullptr || FindComposite(sprite) != nullptr) {
    return true;
  }
  return std::any_of(sortList.begin(), sortList.end(), [&](const Entry& entry) { return entry.sprite == sprite; });
}

void YGThingSort::Insert(LumoSprite* sprite) {
  if (sprite != nullptr) {
    sortList.push_back({sprite, nullptr});
  }
}

void YGThingSort::EraseFromSortList(const void* element) {
  auto found = std::find_if(sortList.begin(), sortList.end(), [&](const Entry& entry) {
    return entry.sprite == element || entry.composite == element;
  });
  if (found != sortList.end()) {
    sortList.erase(found);
  }
}

void YGThingSort::Remove(LumoSprite* sprite) {
  if (sprite == nullptr) {
    return;
  }
  if ((sprite->Flags & kSortHeldFlag) != 0) {
    if (YGSortComposite* holder = HolderOf(sprite)) {
      auto& members = holder->Members;
      members.erase(std::remove(members.begin(), members.end(), sprite), members.end());
    }
    sprite->Flags &= ~kSortHeldFlag;
    return;
  }
  EraseFromSortList(sprite);
}

YGSortComposite* YGThingSort::AddComposite(YGAppearance* own) {
  auto* composite = new YGSortComposite(own);
  composite->Members.push_back(own);
  own->Flags |= kSortOwnAppearanceFlag;
  composites.push_back(composite);
  sortList.push_back({nullptr, composite});
  return composite;
}

void YGThingSort::RemoveComposite(YGSortComposite* composite) {
  if (composite == nullptr) {
    return;
  }
  for (LumoSprite* member : composite->Members) {
    if (member == composite->Own) {
      continue;
    }
    member->Flags &= ~kSortHeldFlag;
    Insert(member);
  }
  if (composite->Own != nullptr) {
    composite->Own->Flags &= ~kSortOwnAppearanceFlag;
  }
  EraseFromSortList(composite);
  composites.erase(std::remove(composites.begin(), composites.end(), composite), composites.end());
  delete composite;
}

YGSortComposite* YGThingSort::FindComposite(const LumoSprite* appearance) const {
  for (YGSortComposite* composite : composites) {
    if (composite->Own == appearance) {
      return composite;
    }
  }
  return nullptr;
}

YGSortComposite* YGThingSort::HolderOf(const LumoSprite* sprite) const {
  if (sprite == nullptr || (sprite->Flags & kSortHeldFlag) == 0) {
    return nullptr;
  }
  for (YGSortComposite* composite : composites) {
    if (std::find(composite->Members.begin(), composite->Members.end(), sprite) != composite->Members.end()) {
      return composite;
    }
  }
  return nullptr;
}

YGThingSort::Keyed YGThingSort::KeyOf(const Entry& entry) const {
  Keyed keyed;
  keyed.entry = entry;
  if (const YGSortComposite* composite = entry.composite) {
    keyed.keys.x = composite->OriginX();
    keyed.keys.y = composite->OriginY() + (composite->HasFootprint() ? composite->MinY : 0);
    keyed.keys.z = composite->ThingZ();
    keyed.identity = SortIdentity(composite);
    keyed.position =
        static_cast<int32_t>(std::find(composites.begin(), composites.end(), composite) - composites.begin());
    return keyed;
  }
  keyed.keys = SortKeysOf(*entry.sprite);
  keyed.identity = SortIdentity(entry.sprite);
  for (size_t index = 0; index < composites.size(); ++index) {
    if (composites[index]->IsInZone(keyed.keys)) {
      keyed.claimedBy = static_cast<int32_t>(index);
      break;
    }
  }
  return keyed;
}

int32_t YGThingSort::CompareDrawOrder(const Keyed& a, const Keyed& b) {
  const YGSortComposite* ca = a.entry.composite;
  const YGSortComposite* cb = b.entry.composite;
  if (ca != nullptr && cb != nullptr) {
    return YGSortComposite::Compare(*ca, *cb);
  }
  // A composite goes after a sprite that a composite up to and including it
  // in the composite list claims by its zone.
  if (ca != nullptr && b.claimedBy >= 0 && b.claimedBy <= a.position) {
    return 1;
  }
  if (cb != nullptr && a.claimedBy >= 0 && a.claimedBy <= b.position) {
    return -1;
  }
  if (int32_t order = ThingSortOrder(a.keys.z, b.keys.z)) {
    return order;
  }
  if (int32_t order = ThingSortOrder(a.keys.y, b.keys.y)) {
    return order;
  }
  if (int32_t order = ThingSortOrder(a.keys.x, b.keys.x)) {
    return order;
  }
  return ThingSortOrder(a.identity, b.identity);
}

void YGThingSort::Sort() {
  for (YGSortComposite* composite : composites) {
    for (LumoSprite* member : composite->Members) {
      if (member != composite->Own) {
        member->Flags &= ~kSortHeldFlag;
        sortList.push_back({member, nullptr});
      }
    }
    composite->RebuildFootprint();
  }
  std::vector<YGSortComposite*> sortedComposites = composites;
  std::vector<YGSortComposite*> compositeBuffer;
  MergeSort(sortedComposites, compositeBuffer,
            [](const YGSortComposite* a, const YGSortComposite* b) { return YGSortComposite::Compare(*a, *b); });
  composites.swap(sortedComposites);

  // From the last element to the first: a sprite standing behind a
  // composite's thing joins that composite.
  if (!composites.empty()) {
    for (size_t index = sortList.size(); index-- > 0;) {
      LumoSprite* sprite = sortList[index].sprite;
      if (sprite == nullptr) {
        continue;
      }
      const YGSortKeys keys = SortKeysOf(*sprite);
      for (YGSortComposite* composite : composites) {
        if (composite->IsBehind(keys)) {
          composite->Members.push_back(sprite);
          sprite->Flags |= kSortHeldFlag;
          sortList.erase(sortList.begin() + static_cast<std::ptrdiff_t>(index));
          break;
        }
        if (composite->IsInZone(keys)) {
          break;
        }
      }
    }
  }
  std::vector<LumoSprite*> memberBuffer;
  for (YGSortComposite* composite : composites) {
    MergeSort(composite->Members, memberBuffer,
              [](const LumoSprite* a, const LumoSprite* b) { return CompareSprites(*a, *b); });
  }
  keyed.clear();
  keyed.reserve(sortList.size());
  for (const Entry& entry : sortList) {
    keyed.push_back(KeyOf(entry));
  }
  MergeSort(keyed, mergeBuffer, CompareDrawOrder);
  for (size_t index = 0; index < keyed.size(); ++index) {
    sortList[index] = keyed[index].entry;
  }
}

void YGThingSort::DetachAll(LumoList& layer) {
  detached.clear();
  std::vector<LumoNode*> children;
  for (LumoNode* child = layer.first; child != nullptr; child = child->next) {
    children.push_back(child);
  }
  // Only sprites are drawn in order; anything else keeps its place.
  for (LumoNode* child : children) {
    if (auto* sprite = KindCast<LumoSprite>(child)) {
      layer.Remove(sprite);
      detached.push_back(sprite);
    }
  }
}

void YGThingSort::AppendInOrder(LumoList& layer) {
  VisitDrawOrder([&](LumoSprite* sprite) {
    if (sprite->parent == nullptr) {
      layer.Append(sprite);
    }
  });
  // Once everything stands in order, each appearance takes its shadow, mark
  // and body parts to stand directly before it.
  VisitDrawOrder([&](LumoSprite* sprite) {
    if ((sprite->Flags & kSortAppearanceFlag) != 0) {
      if (auto* appearance = KindCast<YGAppearance>(sprite)) {
        appearance->AttachSprites();
      }
    }
  });
  LumoNode* firstDrawn = layer.first;
  for (LumoSprite* sprite : detached) {
    if (sprite->parent == nullptr) {
      if (firstDrawn != nullptr) {
        layer.InsertBefore(firstDrawn, sprite);
      } else {
        layer.Append(sprite);
      }
    }
  }
  detached.clear();
}
