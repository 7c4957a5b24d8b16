#include "logic/core/CMapSector.h"

#include <algorithm>

#include "base/LumoClass.h"

namespace {

LumoClassOf<CMapSector> classOfCMapSector(kVersion_1_6_0_6, "CMapSector", "LumoObject");

bool Before(const CMapSector::Entry& first, const CMapSector::Entry& second) {
  if (first.x != second.x) {
    return first.x < second.x;
  }
  if (first.y != second.y) {
    return first.y < second.y;
  }
  return first.tid < second.tid;
}

}  // namespace

CMapSector::CMapSector() = default;
CMapSector::~CMapSector() = default;

const char* CMapSector::GetClassName() const { return "CMapSector"; }

int32_t CMapSector::LowerBound(int32_t x) const {
  if (x >= 0 && x <= kIndexedColumns) {
    const auto last = static_cast<int32_t>(columnStarts.size()) - 1;
    return columnStarts[static_cast<size_t>(std::min(x, last))];
  }
  const auto found =
      std::lower_bound(things.begin(), things.end(), x, [](const Entry& entry, int32_t key) { return entry.x < key; });
  return static_cast<int32_t>(found - things.begin());
}

int32_t CMapSector::UpperBound(int32_t x) const {
  if (x >= -1 && x < kIndexedColumns - 1) {
    return LowerBound(x + 1);
  }
  const auto found =
      std::upper_bound(things.begin(), things.end(), x, [](int32_t key, const Entry& entry) { return key < entry.x; });
  return static_cast<int32_t>(found - things.begin());
}

void CMapSector::Clear() {
  things.clear();
  columnStarts.assign(1, 0);
}

// The index then reaches the column after, so the invariant holds with an
// entry placed in the column.
void CMapSector::CoverColumn(int32_t column) {
  const auto last = static_cast<int32_t>(columnStarts.size()) - 1;
  if (column >= last && column < kIndexedColumns) {
    columnStarts.resize(static_cast<size_t>(column) + 2, columnStarts.back());
  }
}

void CMapSector::ShiftColumnStarts(int64_t after, int64_t through, int32_t delta) {
  const int64_t last = static_cast<int64_t>(columnStarts.size()) - 1;
  const int64_t first = std::max<int64_t>(after + 1, 0);
  const int64_t end = std::min(through, last);
  for (int64_t column = first; column <= end; ++column) {
    columnStarts[static_cast<size_t>(column)] += delta;
  }
}

std::vector<CMapSector::Entry>::const_iterator CMapSector::PlaceOf(const Entry& key) const {
  return std::lower_bound(things.begin() + LowerBound(key.x), things.begin() + UpperBound(key.x), key, Before);
}

int32_t CMapSector::Find(int32_t x, int32_t y, int32_t tid) const {
  const Entry key{x, y, tid, nullptr};
  const auto found = PlaceOf(key);
  if (found == things.end() || found->x != x || found->y != y || found->tid != tid) {
    return -1;
  }
  return static_cast<int32_t>(found - things.begin());
}

int32_t CMapSector::Insert(const Entry& entry) {
  const auto index = PlaceOf(entry) - things.cbegin();
  things.insert(things.begin() + index, entry);
  CoverColumn(entry.x);
  ShiftColumnStarts(entry.x, INT64_MAX, 1);
  return static_cast<int32_t>(index);
}

void CMapSector::EraseAt(int32_t index) {
  const int32_t x = things[static_cast<size_t>(index)].x;
  things.erase(things.begin() + index);
  ShiftColumnStarts(x, INT64_MAX, -1);
}

// The entry slides forward or backward to its new place; the entries between
// shift by one.
int32_t CMapSector::MoveEntry(int32_t index, int32_t x, int32_t y) {
  Entry moved = things[static_cast<size_t>(index)];
  const int32_t oldX = moved.x;
  moved.x = x;
  moved.y = y;
  // The place is found among the list as it stands, the entry still at its
  // old one; then the columns between the old x and the new one gain the
  // entry or lose it.
  const auto place = things.begin() + (PlaceOf(moved) - things.cbegin());
  CoverColumn(x);
  if (x > oldX) {
    ShiftColumnStarts(oldX, x, -1);
  } else if (x < oldX) {
    ShiftColumnStarts(x, oldX, 1);
  }
  auto at = things.begin() + index;
  if (place > at) {
    std::rotate(at, at + 1, place);
    *(place - 1) = moved;
    return static_cast<int32_t>(place - things.begin() - 1);
  }
  std::rotate(place, at, at + 1);
  *place = moved;
  return static_cast<int32_t>(place - things.begin());
}
