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
  bandOffsets.clear();
}

// The index then reaches the column after, so the invariant holds with an
// entry placed in the column.
void CMapSector::CoverColumn(int32_t column) {
  const auto last = static_cast<int32_t>(columnStarts.size()) - 1;
  if (column >= last && column < kIndexedColumns) {
    columnStarts.resize(static_cast<size_t>(column) + 2, columnStarts.back());
    bandOffsets.resize(static_cast<size_t>(column) + 1);
  }
}

// The count at least doubles, so an entry moving down the column lays its
// index out anew only a few times. Every entry lies in a band below the old
// count: the offset of each band gained is the column's whole run.
void CMapSector::CoverBand(int32_t column, int32_t band) {
  if (column < 0 || static_cast<size_t>(column) >= bandOffsets.size()) {
    return;
  }
  std::vector<int32_t>& offsets = bandOffsets[static_cast<size_t>(column)];
  const auto count = static_cast<int32_t>(offsets.size());
  if (band < count) {
    return;
  }
  const int32_t run = columnStarts[static_cast<size_t>(column) + 1] - columnStarts[static_cast<size_t>(column)];
  offsets.resize(static_cast<size_t>(std::min(std::max(band + 1, 2 * count), kIndexedBands)), run);
  if (count == 0) {
    offsets[0] = 0;
  }
}

void CMapSector::CountInBands(int32_t column, int32_t band, int32_t delta) {
  if (column < 0 || static_cast<size_t>(column) >= bandOffsets.size()) {
    return;
  }
  std::vector<int32_t>& offsets = bandOffsets[static_cast<size_t>(column)];
  for (size_t after = static_cast<size_t>(band) + 1; after < offsets.size(); ++after) {
    offsets[after] += delta;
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

// The index is extended while it still matches the list, then counts the
// entry.
int32_t CMapSector::Insert(const Entry& entry) {
  const int32_t band = BandOf(entry.y);
  CoverColumn(entry.x);
  CoverBand(entry.x, band);
  const auto index = PlaceOf(entry) - things.cbegin();
  things.insert(things.begin() + index, entry);
  ShiftColumnStarts(entry.x, INT64_MAX, 1);
  CountInBands(entry.x, band, 1);
  return static_cast<int32_t>(index);
}

void CMapSector::EraseAt(int32_t index) {
  const int32_t x = things[static_cast<size_t>(index)].x;
  const int32_t y = things[static_cast<size_t>(index)].y;
  things.erase(things.begin() + index);
  ShiftColumnStarts(x, INT64_MAX, -1);
  CountInBands(x, BandOf(y), -1);
}

// The entry slides forward or backward to its new place; the entries between
// shift by one.
int32_t CMapSector::MoveEntry(int32_t index, int32_t x, int32_t y) {
  Entry moved = things[static_cast<size_t>(index)];
  const int32_t oldX = moved.x;
  const int32_t oldBand = BandOf(moved.y);
  const int32_t band = BandOf(y);
  moved.x = x;
  moved.y = y;
  CoverColumn(x);
  CoverBand(x, band);
  // The place is found among the list as it stands, the entry still at its
  // old one; then the columns between the old x and the new one gain the
  // entry or lose it, and the bands of its old column and its new one.
  const auto place = things.begin() + (PlaceOf(moved) - things.cbegin());
  if (x > oldX) {
    ShiftColumnStarts(oldX, x, -1);
  } else if (x < oldX) {
    ShiftColumnStarts(x, oldX, 1);
  }
  if (x != oldX || band != oldBand) {
    CountInBands(oldX, oldBand, -1);
    CountInBands(x, band, 1);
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
