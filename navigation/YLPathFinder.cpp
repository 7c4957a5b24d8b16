#include "navigation/YLPathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "base/DebugFormat.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"

namespace {

// The middle of a border in the given map: the signed integer halving of the
// sum of its vertices' coordinates. False when a vertex is missing.
bool BorderMidpoint(const YLSectors& sectors, const YLSectorBorder& border, int32_t& x,
                    int32_t& y) {
  const YLVertex* first = sectors.GetVertex(border.A);
  const YLVertex* second = sectors.GetVertex(border.B);
  if (first == nullptr || second == nullptr) {
    return false;
  }
  x = static_cast<int32_t>((static_cast<int64_t>(first->X) + second->X) / 2);
  y = static_cast<int32_t>((static_cast<int64_t>(first->Y) + second->Y) / 2);
  return true;
}

// Whether a crossing at (x, y) reached from `from` may cost less from the
// start than the existing node: false when even the lower bound of its cost,
// the larger of the two coordinate steps (no root is shorter), reaches the
// existing cost. The bound is saturated as the costs are.
bool MayBeCheaper(const YLPathPlanNode& from, int32_t x, int32_t y,
                  const YLPathPlanNode& existing) {
  const int64_t dx = std::llabs(static_cast<int64_t>(x) - from.x);
  const int64_t dy = std::llabs(static_cast<int64_t>(y) - from.y);
  const int64_t bound =
      std::min<int64_t>(from.costFromStart + std::max(dx, dy), std::numeric_limits<int32_t>::max());
  return existing.costFromStart > bound;
}

// Where an open node of f totalCost goes in an open list of descending f:
// a binary search probing the middle of the whole list and then of the half
// left puts it directly behind the first node of equal f that a probe
// meets, so a newer node is usually taken first; with no equal f, behind
// every larger f and before every smaller.
template <typename Entry, typename Cost>
inline size_t OpenListPlace(const Entry* entries, size_t count, Cost totalCost) {
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(count) - 1;
  while (low <= high) {
    // Both ends are at least 0 here: the halving needs no sign.
    const int32_t middle = static_cast<int32_t>(static_cast<uint32_t>(low + high) >> 1);
    const Cost probed = entries[middle].totalCost;
    if (probed == totalCost) {
      return static_cast<size_t>(middle) + 1;
    }
    if (probed > totalCost) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<size_t>(low);
}

// Puts an entry into an open list of count entries at place; the list has
// room for one more.
template <typename Entry>
inline void InsertOpenEntry(Entry* entries, size_t count, size_t place, const Entry& entry) {
  std::memmove(entries + place + 1, entries + place, (count - place) * sizeof(Entry));
  entries[place] = entry;
}

}  // namespace

YLPathFinder::YLPathFinder() = default;

YLPathFinder::~YLPathFinder() = default;

void YLPathFinder::Attach(YLKnowledgeMap* knowledgeMap) {
  Reset();
  map = knowledgeMap;
}

void YLPathFinder::Reset() {
  for (std::unique_ptr<YLPath>& path : cache) {
    path.reset();
  }
  vehiclePath.reset();
}

void YLPathFinder::RestoreRoutes(std::unique_ptr<YLPath> (&routes)[kCacheSize],
                                 std::unique_ptr<YLPath> vehicle) {
  for (int32_t slot = 0; slot < kCacheSize; ++slot) {
    cache[slot] = std::move(routes[slot]);
  }
  vehiclePath = std::move(vehicle);
}

const YLPath* YLPathFinder::GetCachedPath(int32_t slot) const {
  return slot >= 0 && slot < kCacheSize ? cache[slot].get() : nullptr;
}

// ---- The map ----

const YLSectors* YLPathFinder::SectorMap() const {
  return map != nullptr ? map->GetSectors() : nullptr;
}

uint8_t YLPathFinder::SectorUnder(int32_t x, int32_t y) const {
  return map != nullptr ? static_cast<uint8_t>(map->GetSector(x, y)) : kNoSector;
}

YLSector* YLPathFinder::SectorWithId(uint8_t id) const {
  const YLSectors* sectors = SectorMap();
  return sectors != nullptr && id != kNoSector ? sectors->GetSector(id) : nullptr;
}

int32_t YLPathFinder::LookUpBorderIndex(const YLSectors& sectors, YLSectorBorder* border) {
  const auto isIndexOf = [&](uint32_t id) {
    return id < static_cast<uint32_t>(sectors.GetBorderCount()) &&
           sectors.GetBorder(static_cast<int32_t>(id)) == border;
  };
  // A border not yet asked for learns its index from the current map; when
  // that is this map, every later search takes the quick way.
  if (GetCurrentSectorMap() == &sectors && isIndexOf(border->GetID())) {
    return static_cast<int32_t>(border->ID);
  }
  return sectors.IndexOfBorder(border);
}

// ---- Queries and the cache ----

YLPathPlanNode* YLPathFinder::FindPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t slot = FindCached(kCacheSize, SectorUnder(x1, y1), SectorUnder(x2, y2));
  if (slot >= 0) {
    MoveToFront(slot);
    YLPath& path = *cache[0];
    path.first->x = x1;
    path.first->y = y1;
    path.last->x = x2;
    path.last->y = y2;
    return path.GetFirst();
  }
  std::unique_ptr<YLPath> path = GuardedSearch(x1, y1, x2, y2, SearchRules{}, "exception in A*\n");
  if (path == nullptr) {
    return nullptr;
  }
  PushFront(std::move(path), kCacheSize);
  return cache[0]->GetFirst();
}

YLPathPlanNode* YLPathFinder::FindPathLimited(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                              int32_t maximumLength, bool selector) {
  const int32_t slot = FindCachedLimited(SectorUnder(x1, y1), x2, y2);
  if (slot >= 0) {
    MoveToFront(slot);
    YLPath& path = *cache[0];
    path.first->x = x1;
    path.first->y = y1;
    return path.GetFirst();
  }
  // Searched from the goal, so the special crossings and the length that
  // allows them are measured from the goal's side.
  const SearchRules rules{SearchKind::Limited, maximumLength, selector, 0, 0};
  std::unique_ptr<YLPath> path = GuardedSearch(x2, y2, x1, y1, rules, "exception in A*\n");
  if (path == nullptr) {
    return nullptr;
  }
  path->Reverse();
  PushFront(std::move(path), kLimitedCacheSize);
  return cache[0]->GetFirst();
}

YLPathPlanNode* YLPathFinder::FindVehiclePath(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (vehiclePath != nullptr) {
    sparePath = std::move(vehiclePath);
  }
  const SearchRules rules{SearchKind::Vehicle, 0, false, 0, 0};
  vehiclePath = GuardedSearch(x1, y1, x2, y2, rules, "exception in A* for vehicles\n");
  return vehiclePath != nullptr ? vehiclePath->GetFirst() : nullptr;
}

int32_t YLPathFinder::FindCached(int32_t slots, uint8_t startSector, uint8_t endSector) const {
  if (map == nullptr) {
    return -1;
  }
  for (int32_t slot = 0; slot < slots && cache[slot] != nullptr; ++slot) {
    if (cache[slot]->StartSector(*map) == startSector &&
        cache[slot]->EndSector(*map) == endSector) {
      return slot;
    }
  }
  return -1;
}

int32_t YLPathFinder::FindCachedLimited(uint8_t startSector, int32_t goalX, int32_t goalY) const {
  if (map == nullptr) {
    return -1;
  }
  for (int32_t slot = 0; slot < kLimitedCacheSize && cache[slot] != nullptr; ++slot) {
    const YLPath& path = *cache[slot];
    if (path.StartSector(*map) == startSector && path.last->x == goalX && path.last->y == goalY) {
      return slot;
    }
  }
  return -1;
}

void YLPathFinder::MoveToFront(int32_t slot) {
  std::unique_ptr<YLPath> path = std::move(cache[slot]);
  for (int32_t index = slot; index > 0; --index) {
    cache[index] = std::move(cache[index - 1]);
  }
  cache[0] = std::move(path);
}

void YLPathFinder::PushFront(std::unique_ptr<YLPath> path, int32_t slots) {
  if (cache[slots - 1] != nullptr) {
    sparePath = std::move(cache[slots - 1]);
  }
  MoveToFront(slots - 1);
  cache[0] = std::move(path);
}

// ---- The search ----

std::unique_ptr<YLPath> YLPathFinder::GuardedSearch(int32_t fromX, int32_t fromY, int32_t toX,
                                                    int32_t toY, const SearchRules& rules,
                                                    const char* failureMessage) {
  try {
    return Search(fromX, fromY, toX, toY, rules);
  } catch (...) {
    DebugPrint("%s", failureMessage);
    return nullptr;
  }
}

void YLPathFinder::BeginSearch() {
  poolCount = 0;
  openList.clear();
  const size_t borderCount = static_cast<size_t>(SectorMap()->GetBorderCount());
  if (borderStates.size() < borderCount) {
    borderStates.resize(borderCount, BorderState{nullptr, 0, NodeState::Open});
  }
  if (crossingStates.size() < borderCount) {
    crossingStates.resize(borderCount, CrossingState{0, -1, 0, 0, 0});
  }
  if (layoutOpen.size() < borderCount + kOpenWindow + 1) {
    layoutOpen.resize(borderCount + kOpenWindow + 1);
  }
  layoutOpenCount = 0;
  ++searchStamp;
  if (searchStamp == 0) {
    // After 2^32 searches the stamps start again from a clean slate.
    for (BorderState& state : borderStates) {
      state.stamp = 0;
    }
    for (CrossingState& state : crossingStates) {
      state.stamp = 0;
    }
    searchStamp = 1;
  }
}

std::unique_ptr<YLPath> YLPathFinder::Search(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                             SearchRules rules) {
  rules.startX = fromX;
  rules.startY = fromY;
  const YLSectors* sectors = SectorMap();
  const uint8_t goalSector = SectorUnder(toX, toY);
  if (sectors == nullptr || goalSector == kNoSector) {
    return nullptr;
  }
  const uint8_t startSectorId = SectorUnder(fromX, fromY);
  if (rules.kind != SearchKind::Limited && !readMapDirectly && startSectorId != goalSector &&
      SectorWithId(startSectorId) != nullptr && LayoutReady(*sectors)) {
    std::unique_ptr<YLPath> route;
    CheckMemo();
    memoKey = MemoKey{fromX, fromY, toX, toY, startSectorId, goalSector, rules.kind};
    memoPlace = FindMemoSlot();
    if (const MemoSlot* known = memoPlace; known != nullptr && known->stamp == memoStamp) {
      // As the search would: a fresh pool, the nodes of the route alone.
      poolCount = 0;
      if (known->found) {
        MakeLayoutRoute(memoSteps.data() + known->first, known->count, fromX, fromY, toX, toY,
                        route);
      }
      return route;
    }
    if (SearchLayout(fromX, fromY, toX, toY, startSectorId, goalSector, rules.kind, route) !=
        LayoutAnswer::Unsupported) {
      return route;
    }
  }
  return SearchWithNodes(*sectors, fromX, fromY, toX, toY, startSectorId, goalSector, rules);
}

std::unique_ptr<YLPath> YLPathFinder::SearchWithNodes(const YLSectors& sectorMap, int32_t fromX,
                                                      int32_t fromY, int32_t toX, int32_t toY,
                                                      uint8_t startSectorId, uint8_t goalSector,
                                                      const SearchRules& rules) {
  const YLSectors* sectors = &sectorMap;
  BeginSearch();
  YLPathPlanNode* start = MakeNode(nullptr, fromX, fromY);
  if (start == nullptr) {
    return nullptr;
  }
  start->limitedCrossing = rules.kind == SearchKind::Limited ? 1 : 0;
  const YLSector* startSector = SectorWithId(startSectorId);
  // Outside every sector, or already in the goal's: the straight line.
  if (startSector == nullptr || startSectorId == goalSector) {
    return FinishRoute(start, toX, toY);
  }
  for (int32_t index = 0; index < startSector->GetBorderCount(); ++index) {
    if (!OfferCrossing(*sectors, start, startSector->GetBorder(index), startSectorId, toX, toY,
                       rules)) {
      return nullptr;
    }
  }
  // The flag a border needs to be crossed; the limited search decides per
  // crossing.
  const uint8_t requiredFlag = rules.kind == SearchKind::Foot      ? BorderPassable
                               : rules.kind == SearchKind::Vehicle ? BorderVehicles
                                                                   : 0;
  while (!openList.empty()) {
    const uint32_t slot = openList.back().slot;
    openList.pop_back();
    borderStates[slot].state = NodeState::Closed;
    YLPathPlanNode* current = borderStates[slot].node;
    if (current->border->Touches(goalSector)) {
      return FinishRoute(current, toX, toY);
    }
    const YLSector* into = current->NextSector();
    const YLSector* cameFrom = current->PreviousSector();
    if (into == nullptr || into->Borders == nullptr) {
      continue;
    }
    for (tNode* entry = into->Borders->first; entry != nullptr; entry = entry->next) {
      YLSectorBorder* border = YLSector::BorderOfNode(entry);
      if (border == nullptr) {
        continue;
      }
      // Its own border, a border of the sector it came from, and one the
      // rules do not let it cross are passed over; the tests are combined
      // without branches, since their outcome follows no pattern.
      const bool passedOver =
          (border == current->border) |
          ((cameFrom != nullptr) & ((border->Left == cameFrom) | (border->Right == cameFrom))) |
          ((requiredFlag != 0) & ((border->Left == nullptr) | (border->Right == nullptr) |
                                  ((border->Passable & requiredFlag) == 0)));
      if (passedOver) {
        continue;
      }
      const int32_t index = BorderIndex(*sectors, border);
      if (index >= 0 && !OfferIndexedCrossing(*sectors, current, border, static_cast<size_t>(index),
                                              -1, toX, toY, rules)) {
        return nullptr;
      }
    }
  }
  return nullptr;
}

// ---- The layout copy and the search over it ----

bool YLPathFinder::LayoutReady(const YLSectors& sectors) {
  if (layoutMap != &sectors || layoutEdits != GetSectorLayoutEdits()) {
    layoutUsable = BuildLayout(sectors);
  }
  if (layoutUsable && layoutFlagEdits != GetBorderFlagEdits()) {
    RefreshLayoutFlags();
  }
  return layoutUsable;
}

void YLPathFinder::RefreshLayoutFlags() {
  // Taken first: a change made while the flags are copied is seen next time.
  layoutFlagEdits = GetBorderFlagEdits();
  for (LayoutEntry& entry : layoutEntries) {
    entry.flags = layoutBorders[entry.index].border->Passable;
  }
  ++layoutGeneration;
}

const YLPathFinder::LiveRows& YLPathFinder::LiveRowsFor(SearchKind kind) {
  LiveRows& rows = liveRows[kind == SearchKind::Foot ? 0 : 1];
  if (rows.generation == layoutGeneration) {
    return rows;
  }
  const uint8_t requiredFlag = kind == SearchKind::Foot ? BorderPassable : BorderVehicles;
  rows.items.clear();
  rows.first.clear();
  rows.first.reserve(layoutRowFirst.size());
  for (size_t row = 0; row + 1 < layoutRowFirst.size(); ++row) {
    rows.first.push_back(static_cast<uint32_t>(rows.items.size()));
    for (uint32_t at = layoutRowFirst[row]; at < layoutRowFirst[row + 1]; ++at) {
      const LayoutStepItem& item = layoutRowItems[at];
      if ((layoutEntries[item.entry].flags & requiredFlag) != 0) {
        rows.items.push_back(item);
      }
    }
  }
  rows.first.push_back(static_cast<uint32_t>(rows.items.size()));
  rows.generation = layoutGeneration;
  return rows;
}

bool YLPathFinder::BuildLayout(const YLSectors& sectors) {
  // Taken first: an edit made while the copy is built leaves it stale.
  layoutMap = &sectors;
  layoutEdits = GetSectorLayoutEdits();
  layoutBorders.clear();
  layoutEntries.clear();
  layoutFirst.clear();

  // The sectors by address, to give each side its index in the map; an
  // address held twice makes the copy unusable (the order by address only
  // serves the look-up, never a decision).
  std::vector<std::pair<const YLSector*, int32_t>> sectorIndexes;
  for (int32_t index = 0; index < sectors.GetSectorCount(); ++index) {
    if (const YLSector* sector = sectors.GetSector(index); sector != nullptr) {
      sectorIndexes.emplace_back(sector, index);
    }
  }
  std::sort(sectorIndexes.begin(), sectorIndexes.end());
  for (size_t index = 1; index < sectorIndexes.size(); ++index) {
    if (sectorIndexes[index].first == sectorIndexes[index - 1].first) {
      return false;
    }
  }
  // The index of a side; -1 for none, -2 for a sector the map does not hold.
  const auto sideIndex = [&](const YLSector* side) -> int32_t {
    if (side == nullptr) {
      return -1;
    }
    const auto found =
        std::lower_bound(sectorIndexes.begin(), sectorIndexes.end(), side,
                         [](const std::pair<const YLSector*, int32_t>& entry,
                            const YLSector* wanted) { return entry.first < wanted; });
    return found != sectorIndexes.end() && found->first == side ? found->second : -2;
  };

  std::vector<const YLSectorBorder*> borderAddresses;
  layoutBorders.reserve(static_cast<size_t>(sectors.GetBorderCount()));
  for (int32_t index = 0; index < sectors.GetBorderCount(); ++index) {
    YLSectorBorder* border = sectors.GetBorder(index);
    LayoutBorder item{border, 0, 0, -1, -1, -1, -1, -1, -1};
    if (border != nullptr) {
      borderAddresses.push_back(border);
      BorderMidpoint(sectors, *border, item.midX, item.midY);
      item.left = sideIndex(border->Left);
      item.right = sideIndex(border->Right);
      if (item.left == -2 || item.right == -2) {
        return false;
      }
      item.leftId = border->Left != nullptr ? border->Left->ID.Get() : -1;
      item.rightId = border->Right != nullptr ? border->Right->ID.Get() : -1;
    }
    layoutBorders.push_back(item);
  }
  std::sort(borderAddresses.begin(), borderAddresses.end());
  if (std::adjacent_find(borderAddresses.begin(), borderAddresses.end()) != borderAddresses.end()) {
    return false;
  }

  layoutFirst.reserve(static_cast<size_t>(sectors.GetSectorCount()) + 1);
  for (int32_t index = 0; index < sectors.GetSectorCount(); ++index) {
    layoutFirst.push_back(static_cast<uint32_t>(layoutEntries.size()));
    const YLSector* sector = sectors.GetSector(index);
    const tDataList* list = sector != nullptr ? sector->Borders.Get() : nullptr;
    for (const tNode* node = list != nullptr ? list->first : nullptr; node != nullptr;
         node = node->next) {
      YLSectorBorder* border = YLSector::BorderOfNode(node);
      // Both searches pass over an empty node and a border outside the map.
      const int32_t borderIndex = border != nullptr ? BorderIndex(sectors, border) : -1;
      if (borderIndex < 0) {
        continue;
      }
      // A crossing from this sector enters from its Left when that is this
      // sector, else from its Right; a border that touches neither is not
      // modelled.
      const bool fromLeft = border->Left == sector;
      if (!fromLeft && border->Right != sector) {
        return false;
      }
      const LayoutBorder& item = layoutBorders[static_cast<size_t>(borderIndex)];
      int32_t midX = 0;
      int32_t midY = 0;
      if (item.left < 0 || item.right < 0 || !BorderMidpoint(sectors, *border, midX, midY)) {
        continue;  // a wall, or a border without its ends: never crossed
      }
      layoutEntries.push_back(LayoutEntry{static_cast<uint32_t>(borderIndex), midX, midY,
                                          static_cast<uint8_t>(fromLeft ? 1 : 0), 0});
    }
  }
  layoutFirst.push_back(static_cast<uint32_t>(layoutEntries.size()));
  BuildLayoutSteps();
  RefreshLayoutFlags();
  return true;
}

int32_t YLPathFinder::LayoutStep(uint32_t slot, const LayoutBorder& border, int32_t cameFrom,
                                 const LayoutEntry& entry) const {
  const LayoutBorder& listed = layoutBorders[entry.index];
  if ((entry.index == slot) | (listed.left == cameFrom) | (listed.right == cameFrom)) {
    return -1;
  }
  return YLPathPlanNode::Distance(border.midX, border.midY, entry.midX, entry.midY);
}

void YLPathFinder::BuildLayoutSteps() {
  layoutRowItems.clear();
  layoutRowFirst.clear();
  const size_t sectorCount = layoutFirst.size() - 1;
  size_t most = 0;
  for (size_t sector = 0; sector < sectorCount; ++sector) {
    const size_t count = layoutFirst[sector + 1] - layoutFirst[sector];
    most += count * count;
  }
  if (most > kMostLayoutSteps) {
    return;  // every row stays -1: the search works the steps out as it goes
  }
  layoutRowFirst.reserve(layoutEntries.size() + 1);
  for (size_t sector = 0; sector < sectorCount; ++sector) {
    const uint32_t first = layoutFirst[sector];
    const uint32_t end = layoutFirst[sector + 1];
    for (uint32_t row = first; row != end; ++row) {
      layoutRowFirst.push_back(static_cast<uint32_t>(layoutRowItems.size()));
      const uint32_t slot = layoutEntries[row].index;
      LayoutBorder& border = layoutBorders[slot];
      // A crossing into this sector comes from the border's other side; a
      // border with this sector on both sides comes from it.
      const int32_t self = static_cast<int32_t>(sector);
      if (border.left == self && border.rowInLeft < 0) {
        border.rowInLeft = static_cast<int32_t>(row);
      }
      if (border.right == self && border.rowInRight < 0) {
        border.rowInRight = static_cast<int32_t>(row);
      }
      const int32_t cameFrom = border.right == self ? border.left : border.right;
      for (uint32_t column = first; column != end; ++column) {
        const int32_t step = LayoutStep(slot, border, cameFrom, layoutEntries[column]);
        if (step >= 0) {
          layoutRowItems.push_back(LayoutStepItem{column, step});
        }
      }
    }
  }
  layoutRowFirst.push_back(static_cast<uint32_t>(layoutRowItems.size()));
}

YLPathFinder::LayoutAnswer YLPathFinder::SearchLayout(int32_t fromX, int32_t fromY, int32_t toX,
                                                      int32_t toY, uint8_t startSectorId,
                                                      uint8_t goalSector, SearchKind kind,
                                                      std::unique_ptr<YLPath>& route) {
  BeginSearch();
  const uint32_t stamp = searchStamp;
  const uint8_t requiredFlag = kind == SearchKind::Foot ? BorderPassable : BorderVehicles;
  CrossingState* states = crossingStates.data();
  const LayoutEntry* entries = layoutEntries.data();
  const LiveRows& rows = LiveRowsFor(kind);
  const auto saturated = [](int64_t sum) {
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  };

  // The crossings out of the start sector, each entered from it by its id.
  for (uint32_t at = layoutFirst[startSectorId]; at < layoutFirst[startSectorId + 1u]; ++at) {
    const LayoutEntry& entry = entries[at];
    if ((entry.flags & requiredFlag) == 0) {
      continue;
    }
    const LayoutBorder& border = layoutBorders[entry.index];
    uint8_t entersFromLeft = 0;
    if (border.leftId == startSectorId) {
      entersFromLeft = 1;
    } else if (border.rightId != startSectorId) {
      return LayoutAnswer::Unsupported;  // the side is unknown: logged there
    }
    CrossingState& state = states[entry.index];
    if (state.stamp == stamp) {
      return LayoutAnswer::Unsupported;  // listed twice: logged there
    }
    const int32_t cost = YLPathPlanNode::Distance(fromX, fromY, entry.midX, entry.midY);
    const int32_t estimate = YLPathPlanNode::Distance(entry.midX, entry.midY, toX, toY);
    state = CrossingState{stamp, -1, cost, 0, entersFromLeft};
    InsertLayoutOpen(cost, estimate, entry.index);
  }

  while (layoutOpenCount > 0) {
    --layoutOpenCount;
    const uint32_t slot = layoutOpen[layoutOpenCount].slot;
    CrossingState& current = states[slot];
    current.closed = 1;
    const LayoutBorder& border = layoutBorders[slot];
    if (border.leftId == goalSector || border.rightId == goalSector) {
      return FinishLayoutRoute(slot, fromX, fromY, toX, toY, route);
    }
    // Either side as likely: picked by index, not by a guessed branch.
    const size_t fromLeft = current.entersFromLeft != 0 ? 1 : 0;
    const int32_t sides[2] = {border.left, border.right};
    const int32_t into = sides[fromLeft];
    const int32_t cameFrom = sides[1 - fromLeft];
    if (into < 0) {
      continue;
    }
    const int32_t fromCost = current.costFromStart;
    // One onward crossing: the border of entry, a step from this one's
    // middle; false when the search gives up.
    const auto offer = [&](const LayoutEntry& entry, int32_t step) {
      const int32_t cost = saturated(static_cast<int64_t>(step) + fromCost);
      CrossingState& state = states[entry.index];
      if (state.stamp == stamp) {
        // Met before: it takes the new way when that costs less from the
        // start (see OfferSeenBorder, whose lower bound only spares the
        // root that the step has already taken).
        if (cost < state.costFromStart) {
          if (current.previous == static_cast<int32_t>(entry.index)) {
            return false;  // a refused link: logged there
          }
          state.previous = static_cast<int32_t>(slot);
          state.entersFromLeft = entry.entersFromLeft;
          if (state.closed != 0) {
            state.costFromStart = cost;
          }
        }
        return true;
      }
      const int32_t estimate = YLPathPlanNode::Distance(entry.midX, entry.midY, toX, toY);
      state = CrossingState{stamp, static_cast<int32_t>(slot), cost, 0, entry.entersFromLeft};
      InsertLayoutOpen(cost, estimate, entry.index);
      return true;
    };
    // The borders of the sector it enters, from this border's row of
    // steps, which leaves out its own border, those of the sector it came
    // from and those the rules do not let it cross; worked out here when
    // the sector does not list the border or there are no rows.
    const int32_t rowsIn[2] = {border.rowInLeft, border.rowInRight};
    const int32_t row = rowsIn[fromLeft];
    if (row >= 0) {
      const LayoutStepItem* item = rows.items.data() + rows.first[static_cast<size_t>(row)];
      const LayoutStepItem* itemsEnd = rows.items.data() + rows.first[static_cast<size_t>(row) + 1];
      for (; item != itemsEnd; ++item) {
        if (!offer(entries[item->entry], item->step)) {
          return LayoutAnswer::Unsupported;
        }
      }
      continue;
    }
    const uint32_t end = layoutFirst[static_cast<size_t>(into) + 1];
    for (uint32_t at = layoutFirst[static_cast<size_t>(into)]; at < end; ++at) {
      const int32_t step = LayoutStep(slot, border, cameFrom, entries[at]);
      if (step >= 0 && (entries[at].flags & requiredFlag) != 0 && !offer(entries[at], step)) {
        return LayoutAnswer::Unsupported;
      }
    }
  }
  RememberRoute(false);
  return LayoutAnswer::NoRoute;
}

YLPathFinder::LayoutAnswer YLPathFinder::FinishLayoutRoute(uint32_t slot, int32_t fromX,
                                                           int32_t fromY, int32_t toX, int32_t toY,
                                                           std::unique_ptr<YLPath>& route) {
  // The way back; longer than the map has borders only when it runs in a
  // circle.
  routeSlots.clear();
  for (int32_t at = static_cast<int32_t>(slot); at >= 0;
       at = crossingStates[static_cast<size_t>(at)].previous) {
    if (routeSlots.size() >= layoutBorders.size()) {
      return LayoutAnswer::Unsupported;
    }
    routeSlots.push_back(static_cast<uint32_t>(at));
  }
  routeSteps.clear();
  for (auto at = routeSlots.rbegin(); at != routeSlots.rend(); ++at) {
    const CrossingState& state = crossingStates[*at];
    const LayoutBorder& border = layoutBorders[*at];
    routeSteps.push_back(RouteStep{*at, state.costFromStart,
                                   YLPathPlanNode::Distance(border.midX, border.midY, toX, toY),
                                   state.entersFromLeft});
  }
  RememberRoute(true);
  return MakeLayoutRoute(routeSteps.data(), routeSteps.size(), fromX, fromY, toX, toY, route);
}

YLPathFinder::LayoutAnswer YLPathFinder::MakeLayoutRoute(const RouteStep* steps, size_t count,
                                                         int32_t fromX, int32_t fromY, int32_t toX,
                                                         int32_t toY,
                                                         std::unique_ptr<YLPath>& route) {
  YLPathPlanNode* node = MakeNode(nullptr, fromX, fromY);
  for (size_t at = 0; node != nullptr && at < count; ++at) {
    const RouteStep& step = steps[at];
    const LayoutBorder& border = layoutBorders[step.slot];
    YLPathPlanNode* crossing = MakeNode(border.border, border.midX, border.midY);
    if (crossing != nullptr) {
      crossing->previous = node;
      crossing->costFromStart = step.costFromStart;
      crossing->estimate = step.estimate;
      crossing->entersFromLeft = step.entersFromLeft;
    }
    node = crossing;
  }
  route = node != nullptr ? FinishRoute(node, toX, toY) : nullptr;
  return route != nullptr ? LayoutAnswer::Route : LayoutAnswer::NoRoute;
}

// ---- Remembered searches ----

uint64_t YLPathFinder::HashOf(const MemoKey& key) {
  // Mixes the fields as 64-bit words; where a key lands never decides
  // anything.
  uint64_t hash = (static_cast<uint64_t>(static_cast<uint32_t>(key.fromX)) << 32) ^
                  static_cast<uint32_t>(key.fromY);
  hash = (hash ^ (hash >> 31)) * 0x7FB5D329728EA185ull;
  hash ^= (static_cast<uint64_t>(static_cast<uint32_t>(key.toX)) << 32) ^
          static_cast<uint32_t>(key.toY);
  hash = (hash ^ (hash >> 27)) * 0x81DADEF4BC2DD44Dull;
  hash ^= (static_cast<uint64_t>(key.startSector) << 16) ^
          (static_cast<uint64_t>(key.goalSector) << 8) ^ static_cast<uint64_t>(key.kind);
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 29);
}

void YLPathFinder::CheckMemo() {
  const uint64_t flagEdits = GetBorderFlagEdits();
  if (memoMap == layoutMap && memoLayoutEdits == layoutEdits && memoFlagEdits == flagEdits &&
      memoCount < kMemoRoutes && memoSteps.size() < kMemoSteps) {
    return;
  }
  // A new stamp frees every slot; after 2^32 of them the stamps start
  // again from a clean table.
  ++memoStamp;
  if (memoStamp == 0) {
    for (MemoSlot& slot : memoSlots) {
      slot.stamp = 0;
    }
    memoStamp = 1;
  }
  memoCount = 0;
  memoSteps.clear();
  memoMap = layoutMap;
  memoLayoutEdits = layoutEdits;
  memoFlagEdits = flagEdits;
}

YLPathFinder::MemoSlot* YLPathFinder::FindMemoSlot() {
  if (memoSlots.empty()) {
    try {
      memoSlots.resize(kMemoSlots, MemoSlot{MemoKey{}, 0, 0, 0, false});
    } catch (const std::bad_alloc&) {
      return nullptr;  // nothing is remembered
    }
  }
  const size_t mask = kMemoSlots - 1;
  for (size_t at = static_cast<size_t>(HashOf(memoKey)) & mask;; at = (at + 1) & mask) {
    MemoSlot& slot = memoSlots[at];
    if (slot.stamp != memoStamp || slot.key == memoKey) {
      return &slot;
    }
  }
}

void YLPathFinder::RememberRoute(bool found) {
  MemoSlot* slot = memoPlace;
  if (slot == nullptr || slot->stamp == memoStamp) {
    return;
  }
  try {
    if (found) {
      slot->first = static_cast<uint32_t>(memoSteps.size());
      slot->count = static_cast<uint32_t>(routeSteps.size());
      memoSteps.insert(memoSteps.end(), routeSteps.begin(), routeSteps.end());
    }
  } catch (const std::bad_alloc&) {
    return;  // not remembered: the search runs again when asked again
  }
  slot->key = memoKey;
  slot->found = found;
  slot->stamp = memoStamp;
  ++memoCount;
}

inline bool YLPathFinder::OfferCrossing(const YLSectors& sectors, YLPathPlanNode* from,
                                        YLSectorBorder* border, int32_t enteredFrom, int32_t toX,
                                        int32_t toY, const SearchRules& rules) {
  if (border == nullptr) {
    return true;
  }
  if (rules.kind == SearchKind::Foot && !border->IsPassable()) {
    return true;
  }
  if (rules.kind == SearchKind::Vehicle && !border->IsVehiclePassable()) {
    return true;
  }
  const int32_t index = BorderIndex(sectors, border);
  if (index < 0) {
    return true;
  }
  return OfferIndexedCrossing(sectors, from, border, static_cast<size_t>(index), enteredFrom, toX,
                              toY, rules);
}

inline bool YLPathFinder::OfferIndexedCrossing(const YLSectors& sectors, YLPathPlanNode* from,
                                               YLSectorBorder* border, size_t slot,
                                               int32_t enteredFrom, int32_t toX, int32_t toY,
                                               const SearchRules& rules) {
  if (rules.kind != SearchKind::Limited && enteredFrom < 0 &&
      borderStates[slot].stamp == searchStamp && EntersFromSide(*from, *border)) {
    OfferSeenBorder(*from, slot);
    return true;
  }
  return OfferNewCrossing(sectors, from, border, slot, enteredFrom, toX, toY, rules);
}

bool YLPathFinder::OfferNewCrossing(const YLSectors& sectors, YLPathPlanNode* from,
                                    YLSectorBorder* border, size_t slot, int32_t enteredFrom,
                                    int32_t toX, int32_t toY, const SearchRules& rules) {
  int32_t midX = 0;
  int32_t midY = 0;
  if (!BorderMidpoint(sectors, *border, midX, midY)) {
    return true;
  }
  YLPathPlanNode* node = MakeNode(border, midX, midY);
  if (node == nullptr) {
    return false;
  }
  const bool connected = enteredFrom >= 0 ? node->ConnectPreviousInSector(from, enteredFrom)
                                          : node->ConnectPrevious(from);
  // The limited search's rule reads the cost from the start; the estimate
  // is only wanted for a node that is kept.
  node->costFromStart = node->GetCostFromStart();
  if (!connected || !MayCross(*node, *from, rules)) {
    ReleaseLastNode();
    return true;
  }
  BorderState& state = borderStates[slot];
  if (state.stamp != searchStamp) {
    // Measured from the border's middle, where the node was made: the
    // limited search's rule may have moved its point since.
    node->estimate = YLPathPlanNode::Distance(midX, midY, toX, toY);
    state = BorderState{node, searchStamp, NodeState::Open};
    InsertOpen(node->GetTotalCost(), slot);
    return true;
  }
  // The border has a node already: it takes the new way when that is
  // cheaper. An open node keeps its place in the open list and its costs; a
  // closed one has its costs refreshed. Both nodes stand for the same border
  // and so carry the same estimate (from its middle to the goal): comparing
  // the costs from the start compares their f.
  YLPathPlanNode& existing = *state.node;
  if (node->costFromStart < existing.costFromStart && existing.ConnectPrevious(node->previous) &&
      state.state == NodeState::Closed) {
    existing.RefreshCosts();
  }
  ReleaseLastNode();
  return true;
}

// A border that has a node in this search, offered again on foot or by
// vehicle, from a node whose next sector the border touches. What a fresh
// node would do, without making one: the rules let every such crossing
// pass, the estimate is the existing node's, so the existing node takes the
// new way when it costs less from the start. On foot and by vehicle a node
// stays at the border's middle, where it was made, so its point is the one a
// fresh node would take.
inline void YLPathFinder::OfferSeenBorder(YLPathPlanNode& from, size_t slot) {
  BorderState& state = borderStates[slot];
  YLPathPlanNode& existing = *state.node;
  const int32_t midX = existing.x;
  const int32_t midY = existing.y;
  if (!MayBeCheaper(from, midX, midY, existing)) {
    return;  // not even the shortest conceivable step makes it cheaper
  }
  const int64_t sum = static_cast<int64_t>(YLPathPlanNode::Distance(from.x, from.y, midX, midY)) +
                      from.costFromStart;
  const int32_t cost =
      static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
  if (cost < existing.costFromStart && existing.ConnectPrevious(&from) &&
      state.state == NodeState::Closed) {
    existing.RefreshCosts();
  }
}

bool YLPathFinder::EntersFromSide(const YLPathPlanNode& from, const YLSectorBorder& border) {
  const YLSector* side = from.NextSector();
  // Either side may match as often as the other: no branch to guess.
  return (side != nullptr) & ((border.Left == side) | (border.Right == side));
}

bool YLPathFinder::MayCross(YLPathPlanNode& node, const YLPathPlanNode& from,
                            const SearchRules& rules) const {
  if (rules.kind != SearchKind::Limited) {
    return true;  // the border's bit was tested before the node was made
  }
  node.limitedCrossing = 0;
  if (from.limitedCrossing != 0 && node.StraightensTo(*SectorMap(), rules.startX, rules.startY) &&
      node.costFromStart <= rules.maximumLength && node.border->IsLimitedPassable(rules.selector)) {
    node.limitedCrossing = 1;
    return true;
  }
  return node.border->IsPassable();
}

void YLPathFinder::InsertOpen(int64_t totalCost, size_t slot) {
  const size_t count = openList.size();
  const size_t place = OpenListPlace(openList.data(), count, totalCost);
  openList.emplace_back();
  InsertOpenEntry(openList.data(), count, place, OpenEntry{totalCost, static_cast<uint32_t>(slot)});
}

inline void YLPathFinder::InsertLayoutOpen(int32_t costFromStart, int32_t estimate, uint32_t slot) {
  // Both at most the largest 32-bit value: the sum fits 32 bits unsigned.
  const uint32_t totalCost = static_cast<uint32_t>(costFromStart) + static_cast<uint32_t>(estimate);
  LayoutOpenEntry* entries = layoutOpen.data();
  const size_t place = OpenListPlace(entries, layoutOpenCount, totalCost);
  if (layoutOpenCount - place <= kOpenWindow) {
    // Most entries go within kOpenWindow of the end: the whole window moves
    // one place on (the list has room behind its end), a copy of one size
    // every time, where moving just the entries behind would take a guessed
    // branch on their number.
    LayoutOpenEntry window[kOpenWindow];
    std::memcpy(window, entries + place, sizeof(window));
    std::memcpy(entries + place + 1, window, sizeof(window));
    entries[place] = LayoutOpenEntry{totalCost, slot};
  } else {
    InsertOpenEntry(entries, layoutOpenCount, place, LayoutOpenEntry{totalCost, slot});
  }
  ++layoutOpenCount;
}

std::unique_ptr<YLPath> YLPathFinder::FinishRoute(YLPathPlanNode* reachedFrom, int32_t toX,
                                                  int32_t toY) {
  YLPathPlanNode* goal = MakeNode(nullptr, toX, toY);
  if (goal == nullptr) {
    return nullptr;
  }
  goal->ConnectPrevious(reachedFrom);
  goal->SetEstimate(toX, toY);
  std::unique_ptr<YLPath> path = sparePath != nullptr ? std::move(sparePath) : std::make_unique<YLPath>();
  if (!path->SetFrom(goal, &spareNodes)) {
    return nullptr;
  }
  return path;
}

// ---- The node pool ----

inline YLPathPlanNode* YLPathFinder::MakeNode(YLSectorBorder* border, int32_t x, int32_t y) {
  if (poolCount == GetPoolCapacity() && !BufferAllocate()) {
    return nullptr;
  }
  YLPathPlanNode& node = PoolNode(poolCount);
  ++poolCount;
  node.Reinitialise(border, x, y);
  return &node;
}

void YLPathFinder::ReleaseLastNode() {
  if (poolCount > 0) {
    --poolCount;
  }
}

bool YLPathFinder::BufferAllocate() {
  const int32_t size = GetPoolCapacity() + kPoolGrowth;
  try {
    auto block = std::make_unique<YLPathPlanNode[]>(kPoolGrowth);
    poolNodes.reserve(poolNodes.size() + kPoolGrowth);
    poolBlocks.reserve(poolBlocks.size() + 1);
    for (int32_t index = 0; index < kPoolGrowth; ++index) {
      poolNodes.push_back(&block[index]);
    }
    poolBlocks.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    DebugPrint("YLPathFinder::BufferAllocate null returned by new (size=%d)\n", size);
    return false;
  }
  return true;
}
