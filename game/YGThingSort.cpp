#include "game/YGThingSort.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <utility>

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

// The first composite, in composite order, whose zone claims a sprite,
// found without asking every composite. A composite claims a sprite of its
// thing's Z that it has behind it (inside its box: from the left limit to
// the right one, from its top edge to its bottom edge) or that stands left
// of its left limit and not below its top edge. A grid over the pixels of
// each Z answers from a table of the smallest index whose zone covers a cell
// whole, and tests one by one only the composites whose left limit falls in
// the sprite's grid column, whose top edge falls in its grid row, or whose
// box overlaps its cell.
class ZoneIndex {
 public:
  void Build(const std::vector<YGSortComposite*>& composites);
  // The index of the first claiming composite, -1 when none claims it.
  int32_t FirstClaim(const YGSortKeys& keys) const;

 private:
  static constexpr int64_t kCellWidth = 128;  // pixels
  static constexpr int64_t kCellHeight = 128;
  static constexpr int32_t kNone = INT32_MAX;

  struct Zone {
    int32_t index;  // in the composite list
    int64_t left;   // the left limit, 9 pixels before the footprint
    int64_t top;
  };
  // The composites with a footprint whose thing has one Z.
  struct Group {
    int32_t z = 0;
    std::vector<Zone> zones;
    int64_t originX = 0;  // the smallest left limit
    int64_t originY = 0;  // the smallest top edge
    int64_t lastX = 0;    // the largest right limit
    int64_t lastY = 0;    // the largest bottom edge
    int64_t columns = 0;
    int64_t rows = 0;
    std::vector<int32_t> wholeCells;  // per cell, the first composite covering it whole
    // Per column (row): the composites whose left limit (top edge) lies in it.
    std::vector<uint32_t> columnFirst;
    std::vector<int32_t> columnZones;
    std::vector<uint32_t> rowFirst;
    std::vector<int32_t> rowZones;
    // Per cell: the composites whose box overlaps it.
    std::vector<uint32_t> cellFirst;
    std::vector<int32_t> cellZones;

    int64_t ColumnOf(int64_t x) const { return x < originX ? 0 : (x - originX) / kCellWidth; }
    int64_t RowOf(int64_t y) const { return y < originY ? 0 : (y - originY) / kCellHeight; }
  };

  // Lists of composite indices per slot, in composite order, from (slot,
  // index) pairs already in that order.
  static void Gather(std::vector<std::pair<int64_t, int32_t>>& pairs, int64_t slots, std::vector<uint32_t>& first,
                     std::vector<int32_t>& items);
  void BuildGroup(Group& group) const;

  const std::vector<YGSortComposite*>* list = nullptr;
  std::vector<Group> groups;
};

void ZoneIndex::Gather(std::vector<std::pair<int64_t, int32_t>>& pairs, int64_t slots, std::vector<uint32_t>& first,
                       std::vector<int32_t>& items) {
  first.assign(static_cast<size_t>(slots) + 1, 0);
  for (const auto& [slot, index] : pairs) {
    ++first[static_cast<size_t>(slot) + 1];
  }
  for (size_t slot = 1; slot < first.size(); ++slot) {
    first[slot] += first[slot - 1];
  }
  items.resize(pairs.size());
  std::vector<uint32_t> next(first.begin(), first.end() - 1);
  for (const auto& [slot, index] : pairs) {
    items[next[static_cast<size_t>(slot)]++] = index;
  }
}

void ZoneIndex::Build(const std::vector<YGSortComposite*>& composites) {
  list = &composites;
  groups.clear();
  for (size_t index = 0; index < composites.size(); ++index) {
    const YGSortComposite* composite = composites[index];
    if (!composite->HasFootprint()) {
      continue;
    }
    const int32_t z = composite->ThingZ();
    auto group = std::find_if(groups.begin(), groups.end(), [z](const Group& each) { return each.z == z; });
    if (group == groups.end()) {
      groups.emplace_back();
      group = groups.end() - 1;
      group->z = z;
    }
    const int64_t x0 = composite->OriginX();
    const int64_t y0 = composite->OriginY();
    group->zones.push_back({static_cast<int32_t>(index), x0 + composite->MinX - 9, y0 + composite->MinY});
  }
  for (Group& group : groups) {
    BuildGroup(group);
  }
}

void ZoneIndex::BuildGroup(Group& group) const {
  const std::vector<YGSortComposite*>& composites = *list;
  group.originX = INT64_MAX;
  group.originY = INT64_MAX;
  group.lastX = INT64_MIN;
  group.lastY = INT64_MIN;
  for (const Zone& zone : group.zones) {
    const YGSortComposite& composite = *composites[static_cast<size_t>(zone.index)];
    group.originX = std::min(group.originX, zone.left);
    group.originY = std::min(group.originY, zone.top);
    group.lastX = std::max(group.lastX, int64_t{composite.OriginX()} + composite.MaxX + 14);
    group.lastY = std::max(group.lastY, int64_t{composite.OriginY()} + composite.MaxY);
  }
  // One row more than the bottom edge needs: a top edge's row counts the
  // rows it covers whole, which can reach one past it.
  group.columns = group.ColumnOf(group.lastX) + 1;
  group.rows = group.RowOf(group.lastY) + 2;
  const size_t cells = static_cast<size_t>(group.columns * group.rows);
  group.wholeCells.assign(cells, kNone);
  std::vector<std::pair<int64_t, int32_t>> columnPairs;
  std::vector<std::pair<int64_t, int32_t>> rowPairs;
  std::vector<std::pair<int64_t, int32_t>> cellPairs;
  for (const Zone& zone : group.zones) {
    const YGSortComposite& composite = *composites[static_cast<size_t>(zone.index)];
    // The columns left of the one holding the left limit lie wholly before
    // it; the rows before the one the top edge ends lie wholly above it.
    const int64_t column = (zone.left - group.originX) / kCellWidth;
    const int64_t row = (zone.top - group.originY + 1) / kCellHeight;
    columnPairs.emplace_back(column, zone.index);
    rowPairs.emplace_back(row, zone.index);
    if (column > 0 && row > 0) {
      int32_t& whole = group.wholeCells[static_cast<size_t>((column - 1) * group.rows + row - 1)];
      whole = std::min(whole, zone.index);
    }
    const int64_t right = int64_t{composite.OriginX()} + composite.MaxX + 14;
    const int64_t bottom = int64_t{composite.OriginY()} + composite.MaxY;
    for (int64_t boxColumn = group.ColumnOf(zone.left); boxColumn <= group.ColumnOf(right); ++boxColumn) {
      for (int64_t boxRow = group.RowOf(zone.top); boxRow <= group.RowOf(bottom); ++boxRow) {
        cellPairs.emplace_back(boxColumn * group.rows + boxRow, zone.index);
      }
    }
  }
  // A cell is covered whole by every composite that covers a cell to its
  // right and below it whole.
  for (int64_t column = group.columns - 1; column >= 0; --column) {
    for (int64_t row = group.rows - 1; row >= 0; --row) {
      int32_t& whole = group.wholeCells[static_cast<size_t>(column * group.rows + row)];
      if (column + 1 < group.columns) {
        whole = std::min(whole, group.wholeCells[static_cast<size_t>((column + 1) * group.rows + row)]);
      }
      if (row + 1 < group.rows) {
        whole = std::min(whole, group.wholeCells[static_cast<size_t>(column * group.rows + row + 1)]);
      }
    }
  }
  Gather(columnPairs, group.columns, group.columnFirst, group.columnZones);
  Gather(rowPairs, group.rows, group.rowFirst, group.rowZones);
  Gather(cellPairs, static_cast<int64_t>(cells), group.cellFirst, group.cellZones);
}

int32_t ZoneIndex::FirstClaim(const YGSortKeys& keys) const {
  const Group* group = nullptr;
  for (const Group& each : groups) {
    if (each.z == keys.z) {
      group = &each;
      break;
    }
  }
  const int64_t x = keys.x;
  const int64_t y = keys.y;
  // Every zone ends at the right limits and the bottom edges.
  if (group == nullptr || x > group->lastX || y > group->lastY) {
    return -1;
  }
  const std::vector<YGSortComposite*>& composites = *list;
  const int64_t column = group->ColumnOf(x);
  const int64_t row = group->RowOf(y);
  int32_t first = group->wholeCells[static_cast<size_t>(column * group->rows + row)];
  // Left of the left limit and not below the top edge.
  const auto before = [&](int32_t index) {
    const YGSortComposite& composite = *composites[static_cast<size_t>(index)];
    return x < int64_t{composite.OriginX()} + composite.MinX - 9 && y <= int64_t{composite.OriginY()} + composite.MinY;
  };
  const auto behind = [&](int32_t index) { return composites[static_cast<size_t>(index)]->IsBehind(keys); };
  // The first of a slot's zones, in list order, that comes before the one
  // found so far and claims the sprite, if any does.
  const auto earlier = [&first](const std::vector<uint32_t>& starts, const std::vector<int32_t>& zones, size_t slot,
                                const auto& claims) {
    for (uint32_t item = starts[slot]; item < starts[slot + 1]; ++item) {
      const int32_t index = zones[item];
      if (index >= first) {
        return;
      }
      if (claims(index)) {
        first = index;
        return;
      }
    }
  };
  earlier(group->columnFirst, group->columnZones, static_cast<size_t>(column), before);
  earlier(group->rowFirst, group->rowZones, static_cast<size_t>(row), before);
  earlier(group->cellFirst, group->cellZones, static_cast<size_t>(column * group->rows + row), behind);
  return first == kNone ? -1 : first;
}

}  // namespace

YGThingSort::YGThingSort() = default;

YGThingSort::~YGThingSort() {
  for (YGSortComposite* composite : composites) {
    delete composite;
  }
}

void YGThingSort::AddPlace(const Entry& entry) {
  sortList.push_back(entry);
  ++listings[ElementOf(entry)].places;
}

bool YGThingSort::Listed(const void* element) const {
  const auto found = listings.find(element);
  return found != listings.end() && found->second.places > found->second.leaving;
}

void YGThingSort::DropPlace(const void* element) const {
  const auto found = listings.find(element);
  if (found != listings.end() && --found->second.places == 0) {
    listings.erase(found);
  }
}

void YGThingSort::Settle() const {
  if (leavers.empty()) {
    return;
  }
  // A quick no for most elements: a bit for each leaver's address.
  std::array<uint64_t, 16> filter{};
  const auto slot = [](const void* element) { return (reinterpret_cast<uintptr_t>(element) >> 4) & 1023; };
  for (const void* element : leavers) {
    filter[slot(element) / 64] |= uint64_t{1} << (slot(element) % 64);
  }
  size_t kept = 0;
  for (const Entry& entry : sortList) {
    const void* element = ElementOf(entry);
    if ((filter[slot(element) / 64] & (uint64_t{1} << (slot(element) % 64))) != 0 &&
        std::binary_search(leavers.begin(), leavers.end(), element, std::less<const void*>())) {
      const auto found = listings.find(element);
      if (found != listings.end() && found->second.leaving > 0) {
        --found->second.leaving;
        DropPlace(element);
        continue;
      }
    }
    sortList[kept++] = entry;
  }
  sortList.resize(kept);
  leavers.clear();
}

bool YGThingSort::Contains(const LumoSprite* sprite) const {
  if (HolderOf(sprite) != nullptr || FindComposite(sprite) != nullptr) {
    return true;
  }
  return sprite != nullptr && Listed(sprite);
}

void YGThingSort::Insert(LumoSprite* sprite) {
  if (sprite != nullptr) {
    AddPlace({sprite, nullptr});
  }
}

void YGThingSort::EraseFromSortList(const void* element) {
  const auto found = listings.find(element);
  if (found == listings.end() || found->second.places <= found->second.leaving) {
    return;
  }
  ++found->second.leaving;
  const auto at = std::lower_bound(leavers.begin(), leavers.end(), element, std::less<const void*>());
  if (at == leavers.end() || *at != element) {
    leavers.insert(at, element);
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
  AddPlace({nullptr, composite});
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
  // Out of the list at once: the composite is deleted here, and nothing
  // may read it from the list afterwards.
  EraseFromSortList(composite);
  Settle();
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
  Settle();
  for (YGSortComposite* composite : composites) {
    for (LumoSprite* member : composite->Members) {
      if (member != composite->Own) {
        member->Flags &= ~kSortHeldFlag;
        AddPlace({member, nullptr});
      }
    }
    composite->RebuildFootprint();
  }
  std::vector<YGSortComposite*> sortedComposites = composites;
  std::vector<YGSortComposite*> compositeBuffer;
  MergeSort(sortedComposites, compositeBuffer,
            [](const YGSortComposite* a, const YGSortComposite* b) { return YGSortComposite::Compare(*a, *b); });
  composites.swap(sortedComposites);
  // Each composite's place in the composite list, by its address.
  std::vector<std::pair<const YGSortComposite*, int32_t>> positions;
  positions.reserve(composites.size());
  for (size_t index = 0; index < composites.size(); ++index) {
    positions.emplace_back(composites[index], static_cast<int32_t>(index));
  }
  const auto byAddress = [](const std::pair<const YGSortComposite*, int32_t>& a,
                           const std::pair<const YGSortComposite*, int32_t>& b) {
    return std::less<const YGSortComposite*>()(a.first, b.first);
  };
  std::sort(positions.begin(), positions.end(), byAddress);
  ZoneIndex zones;
  zones.Build(composites);

  // A sprite standing behind the first composite whose zone claims it joins
  // that composite; the others keep their order and the claim.
  keyed.clear();
  keyed.reserve(sortList.size());
  for (const Entry& entry : sortList) {
    Keyed item;
    item.entry = entry;
    if (const YGSortComposite* composite = entry.composite) {
      item.keys.x = composite->OriginX();
      item.keys.y = composite->OriginY() + (composite->HasFootprint() ? composite->MinY : 0);
      item.keys.z = composite->ThingZ();
      item.identity = SortIdentity(composite);
      const auto found = std::lower_bound(positions.begin(), positions.end(), std::pair{composite, 0}, byAddress);
      item.position = found != positions.end() && found->first == composite ? found->second
                                                                            : static_cast<int32_t>(composites.size());
      keyed.push_back(item);
      continue;
    }
    item.keys = SortKeysOf(*entry.sprite);
    item.identity = SortIdentity(entry.sprite);
    item.claimedBy = zones.FirstClaim(item.keys);
    if (item.claimedBy >= 0) {
      YGSortComposite* claimant = composites[static_cast<size_t>(item.claimedBy)];
      if (claimant->IsBehind(item.keys)) {
        claimant->Members.push_back(entry.sprite);
        entry.sprite->Flags |= kSortHeldFlag;
        DropPlace(entry.sprite);
        continue;
      }
    }
    keyed.push_back(item);
  }
  std::vector<LumoSprite*> memberBuffer;
  for (YGSortComposite* composite : composites) {
    MergeSort(composite->Members, memberBuffer,
              [](const LumoSprite* a, const LumoSprite* b) { return CompareSprites(*a, *b); });
  }
  SortDrawOrder();
  sortList.resize(keyed.size());
  for (size_t index = 0; index < keyed.size(); ++index) {
    sortList[index] = keyed[order[index]].entry;
  }
}

// The merge sort of the work list in the draw order, on its indices: the
// same merges as MergeSort makes, each answering as MergeSort's would. Two
// sprites compare by their keys alone, a total order, so a block of the
// first passes that holds no composite comes out of them sorted by its
// keys, however it is sorted: such blocks are sorted by insertion, which is
// quick on a list still in last frame's order. And a merge only ever puts a
// sprite after another that does not go before it, so the sprites of a
// merged run between two composites stand in key order: where both heads
// are sprites, the later merges search that stretch of one run for the
// first element the other's head goes before, rather than asking element by
// element. A composite is compared one by one, as its order need not be
// transitive.
void YGThingSort::SortDrawOrder() {
  constexpr size_t kBlock = 64;  // elements; a power of two, as the passes' runs are
  const size_t count = keyed.size();
  order.resize(count);
  orderBuffer.resize(count);
  compositePlaces.clear();
  for (size_t index = 0; index < count; ++index) {
    order[index] = static_cast<uint32_t>(index);
    if (keyed[index].entry.composite != nullptr) {
      compositePlaces.push_back(static_cast<uint32_t>(index));
    }
  }
  const auto goesBefore = [this](uint32_t a, uint32_t b) { return CompareDrawOrder(keyed[a], keyed[b]) < 0; };
  const auto isComposite = [this](uint32_t index) { return keyed[index].entry.composite != nullptr; };
  // Two sprites' order, as CompareDrawOrder gives it.
  const auto spriteBefore = [this](uint32_t a, uint32_t b) {
    const Keyed& first = keyed[a];
    const Keyed& second = keyed[b];
    if (first.keys.z != second.keys.z) {
      return first.keys.z < second.keys.z;
    }
    if (first.keys.y != second.keys.y) {
      return first.keys.y < second.keys.y;
    }
    if (first.keys.x != second.keys.x) {
      return first.keys.x < second.keys.x;
    }
    return first.identity < second.identity;
  };

  // The first passes, block by block.
  size_t composite = 0;
  for (size_t low = 0; low < count; low += kBlock) {
    const size_t high = std::min(low + kBlock, count);
    while (composite < compositePlaces.size() && compositePlaces[composite] < low) {
      ++composite;
    }
    if (composite == compositePlaces.size() || compositePlaces[composite] >= high) {
      for (size_t place = low + 1; place < high; ++place) {
        const uint32_t index = order[place];
        size_t to = place;
        for (; to > low && spriteBefore(index, order[to - 1]); --to) {
          order[to] = order[to - 1];
        }
        order[to] = index;
      }
      continue;
    }
    for (size_t width = 1; width < kBlock && width < high - low; width *= 2) {
      for (size_t first = low; first < high; first += 2 * width) {
        const size_t middle = std::min(first + width, high);
        const size_t last = std::min(first + 2 * width, high);
        size_t left = first;
        size_t right = middle;
        size_t out = first;
        while (left < middle && right < last) {
          orderBuffer[out++] = goesBefore(order[right], order[left]) ? order[right++] : order[left++];
        }
        while (left < middle) {
          orderBuffer[out++] = order[left++];
        }
        while (right < last) {
          orderBuffer[out++] = order[right++];
        }
      }
      std::copy(orderBuffer.begin() + static_cast<std::ptrdiff_t>(low),
                orderBuffer.begin() + static_cast<std::ptrdiff_t>(high),
                order.begin() + static_cast<std::ptrdiff_t>(low));
    }
  }
  compositePlaces.clear();
  for (size_t place = 0; place < count; ++place) {
    if (isComposite(order[place])) {
      compositePlaces.push_back(static_cast<uint32_t>(place));
    }
  }

  // The first place in [begin, end) where a test that turns from false to
  // true there holds; end when it never does.
  const auto firstHolding = [](size_t begin, size_t end, const auto& holds) {
    size_t firstUnknown = begin;
    size_t probe = begin;
    size_t reach = 1;
    while (probe < end && !holds(probe)) {
      firstUnknown = probe + 1;
      probe += reach;
      reach *= 2;
    }
    size_t low = firstUnknown;
    size_t high = std::min(probe, end);
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (holds(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  };
  for (size_t width = kBlock; width < count; width *= 2) {
    nextCompositePlaces.clear();
    composite = 0;  // into compositePlaces, the first at or after the pair
    for (size_t low = 0; low < count; low += 2 * width) {
      const size_t middle = std::min(low + width, count);
      const size_t high = std::min(low + 2 * width, count);
      while (composite < compositePlaces.size() && compositePlaces[composite] < low) {
        ++composite;
      }
      size_t leftComposite = composite;
      size_t rightComposite = composite;
      while (rightComposite < compositePlaces.size() && compositePlaces[rightComposite] < middle) {
        ++rightComposite;
      }
      // The end of the stretch of sprites from a place of a run.
      const auto stretchEnd = [this](size_t& cursor, size_t from, size_t end) {
        while (cursor < compositePlaces.size() && compositePlaces[cursor] < from) {
          ++cursor;
        }
        return cursor < compositePlaces.size() && compositePlaces[cursor] < end ? size_t{compositePlaces[cursor]}
                                                                               : end;
      };
      size_t left = low;
      size_t right = middle;
      size_t out = low;
      // The elements from a place of a run to another go out as they stand,
      // the composites among them noted at their new places.
      const auto takeRun = [&](size_t& cursor, size_t& from, size_t end) {
        while (cursor < compositePlaces.size() && compositePlaces[cursor] < from) {
          ++cursor;
        }
        for (; cursor < compositePlaces.size() && compositePlaces[cursor] < end; ++cursor) {
          nextCompositePlaces.push_back(static_cast<uint32_t>(out + compositePlaces[cursor] - from));
        }
        std::copy(order.begin() + static_cast<std::ptrdiff_t>(from), order.begin() + static_cast<std::ptrdiff_t>(end),
                  orderBuffer.begin() + static_cast<std::ptrdiff_t>(out));
        out += end - from;
        from = end;
      };
      while (left < middle && right < high) {
        const uint32_t a = order[left];
        const uint32_t b = order[right];
        if (isComposite(a) || isComposite(b)) {
          if (goesBefore(b, a)) {
            takeRun(rightComposite, right, right + 1);
          } else {
            takeRun(leftComposite, left, left + 1);
          }
        } else if (!goesBefore(b, a)) {
          const size_t end = stretchEnd(leftComposite, left, middle);
          takeRun(leftComposite, left,
                  firstHolding(left + 1, end, [&](size_t place) { return goesBefore(b, order[place]); }));
        } else {
          const size_t end = stretchEnd(rightComposite, right, high);
          takeRun(rightComposite, right,
                  firstHolding(right + 1, end, [&](size_t place) { return !goesBefore(order[place], a); }));
        }
      }
      takeRun(leftComposite, left, middle);
      takeRun(rightComposite, right, high);
    }
    order.swap(orderBuffer);
    compositePlaces.swap(nextCompositePlaces);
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
