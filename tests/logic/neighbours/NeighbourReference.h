#pragma once

// The neighbour search as a plain walk of the map's whole sorted list: what
// the map's searches must answer, the same ids in the same order, however
// they find them. The map's column and band indexes are checked against the
// list too.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "logic/core/CMap.h"
#include "logic/core/CMapSector.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/YLThing.h"
#include "navigation/YLKnowledgeMap.h"

namespace neighbour_testing {

inline bool ReferenceAlive(const YLThing* thing) {
  return thing->Info != nullptr && (thing->Info->Status & StatusAlive) != 0;
}

// Every living listed thing within r of (x, y) on both axes but the skipped
// one, in list order.
inline std::vector<int32_t> ReferenceBox(const CMap& map, int32_t x, int32_t y, int32_t r, const YLThing* skipped) {
  std::vector<int32_t> ids;
  const CMapSector* sector = map.GetSector(0);
  if (sector == nullptr || r < 0) {
    return ids;
  }
  for (const CMapSector::Entry& entry : sector->GetThings()) {
    if (int64_t{entry.x} >= int64_t{x} - r && int64_t{entry.x} <= int64_t{x} + r &&
        int64_t{entry.y} >= int64_t{y} - r && int64_t{entry.y} <= int64_t{y} + r && entry.thing != skipped &&
        ReferenceAlive(entry.thing)) {
      ids.push_back(entry.tid);
    }
  }
  return ids;
}

// The blocked codes of the thing's occupied neighbour cells, then the box.
inline std::vector<int32_t> ReferenceObstacles(const CMap& map, const YLThing* thing, int32_t r) {
  static constexpr int32_t kNeighbours[][3] = {{-1, -1, 7}, {0, -1, 0}, {1, -1, 1}, {-1, 0, 6},
                                               {1, 0, 2},   {-1, 1, 5}, {0, 1, 4},  {1, 1, 3}};
  std::vector<int32_t> ids;
  const int32_t x = thing->Info->X;
  const int32_t y = thing->Info->Y;
  if (const YLKnowledgeMap* grid = map.GetStratMap()) {
    for (const auto& neighbour : kNeighbours) {
      // Past the ends of the coordinates is off the grid.
      const int64_t cellX = int64_t{x} + neighbour[0];
      const int64_t cellY = int64_t{y} + neighbour[1];
      if (cellX < INT32_MIN || cellX > INT32_MAX || cellY < INT32_MIN || cellY > INT32_MAX ||
          grid->IsOccupied(static_cast<int32_t>(cellX), static_cast<int32_t>(cellY))) {
        ids.push_back(CMap::kBlockedCode + neighbour[2]);
      }
    }
  }
  const std::vector<int32_t> box = ReferenceBox(map, x, y, r, thing);
  ids.insert(ids.end(), box.begin(), box.end());
  return ids;
}

inline std::vector<int32_t> IdsOf(const tCollection<int32_t>& list) {
  return std::vector<int32_t>(list.items, list.items + list.count);
}

// The indexes as the list gives them: each column start the number of
// entries left of its column, no entry in the columns past the index up to
// its bound, and each band offset of an indexed column the number of the
// column's entries in a lower band, with no entry in a band past the count.
inline ::testing::AssertionResult IndexesMatchList(const CMapSector& sector) {
  const auto& things = sector.GetThings();
  const auto starts = sector.GetColumnStarts();
  if (starts.empty()) {
    return ::testing::AssertionFailure() << "the column index is empty";
  }
  // The list is sorted by x: the entries left of each column are counted
  // on from the last column's.
  int32_t before = 0;
  for (size_t column = 0; column < starts.size(); ++column) {
    while (static_cast<size_t>(before) < things.size() &&
           int64_t{things[static_cast<size_t>(before)].x} < static_cast<int64_t>(column)) {
      ++before;
    }
    if (starts[column] != before) {
      return ::testing::AssertionFailure() << "column " << column << " starts at " << starts[column] << ", the list at "
                                           << before;
    }
  }
  for (const CMapSector::Entry& entry : things) {
    if (entry.x >= static_cast<int64_t>(starts.size()) - 1 && entry.x < CMapSector::kIndexedColumns) {
      return ::testing::AssertionFailure() << "thing " << entry.tid << " at column " << entry.x
                                           << " past the index of " << starts.size() << " starts";
    }
  }
  for (size_t column = 0; column + 1 < starts.size(); ++column) {
    const auto offsets = sector.GetBandOffsets(static_cast<int32_t>(column));
    if (offsets.size() > static_cast<size_t>(CMapSector::kIndexedBands)) {
      return ::testing::AssertionFailure() << "column " << column << " has " << offsets.size() << " bands";
    }
    // The run is sorted by row: the entries below each band are counted on
    // from the band before's.
    int32_t below = starts[column];
    for (size_t band = 0; band < offsets.size(); ++band) {
      while (below < starts[column + 1] &&
             static_cast<size_t>(CMapSector::BandOf(things[static_cast<size_t>(below)].y)) < band) {
        ++below;
      }
      if (offsets[band] != below - starts[column]) {
        return ::testing::AssertionFailure() << "column " << column << " band " << band << " starts at "
                                             << offsets[band] << ", the list at " << below - starts[column];
      }
    }
    if (starts[column + 1] > starts[column] &&
        static_cast<size_t>(CMapSector::BandOf(things[static_cast<size_t>(starts[column + 1]) - 1].y)) >=
            offsets.size()) {
      return ::testing::AssertionFailure() << "column " << column << " has a thing past its " << offsets.size()
                                           << " bands";
    }
  }
  return ::testing::AssertionSuccess();
}

// The radii the logic searches with (the perception's and the bricks' 20,
// a container's and the hard core's smaller ones) and the edges: none, one
// cell, and more than the map.
inline constexpr int32_t kCheckedRadii[] = {0, 1, 7, 20, 300};

// Every listed thing's CollectObstacles at each radius, and a box around
// each as ThingsInBox answers it, against the reference; each thing's
// place in the list is found by its key. Adds a failure naming the frame
// for the first difference and stops there.
inline void ExpectSearchesAsReference(const CMap& map, const std::string& where,
                                      const std::vector<int32_t>& radii = {std::begin(kCheckedRadii),
                                                                           std::end(kCheckedRadii)}) {
  const CMapSector* sector = map.GetSector(0);
  ASSERT_NE(sector, nullptr) << where;
  ASSERT_TRUE(IndexesMatchList(*sector)) << where;
  tCollection<int32_t> list;
  const std::vector<CMapSector::Entry> things = sector->GetThings();
  for (size_t index = 0; index < things.size(); ++index) {
    const CMapSector::Entry& entry = things[index];
    ASSERT_EQ(sector->Find(entry.x, entry.y, entry.tid), static_cast<int32_t>(index)) << where;
    if (entry.thing->Info == nullptr) {
      continue;
    }
    for (const int32_t r : radii) {
      map.CollectObstacles(entry.thing, r, list);
      ASSERT_EQ(IdsOf(list), ReferenceObstacles(map, entry.thing, r))
          << where << ": thing " << entry.tid << " at " << entry.thing->Info->X << "," << entry.thing->Info->Y
          << " r " << r;
    }
    // A box off the thing's cell, so boxes whose middle holds nothing are
    // asked too.
    const auto x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{entry.x} + static_cast<int64_t>(index % 7) - 3,
                                                             INT32_MIN, INT32_MAX));
    const auto y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{entry.y} + static_cast<int64_t>(index % 5) - 2,
                                                             INT32_MIN, INT32_MAX));
    const int32_t r = static_cast<int32_t>(index % 23);
    map.ThingsInBox(x, y, r, 0, list);
    ASSERT_EQ(IdsOf(list), ReferenceBox(map, x, y, r, nullptr)) << where << ": box at " << x << "," << y << " r " << r;
  }
}

}  // namespace neighbour_testing
