#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/LumoObject.h"

class YLThing;

// One part of the logic map: the list of placed things kept sorted by
// position, which the proximity searches walk. The list holds the position
// the map gave each thing (a move updates it before the thing's record
// follows), and ties on a cell are ordered by id, so the order never depends
// on the order in which things were placed.
//
// Beside the list the sector keeps where each column's run of entries
// starts, updated by every insertion, removal and move, so a search of a box
// goes straight to each of its columns instead of walking every entry of
// the strip above and below it: the strip grows with the map's height, the
// box does not. Within each column it keeps where each band of kBandRows
// rows starts, so the search starts at the band of the box's top row
// instead of searching the column's whole run: the run, too, grows with
// the map's height.
class CMapSector : public LumoObject {
 public:
  // One placed thing at the position the map keeps for it.
  struct Entry {
    int32_t x;
    int32_t y;
    int32_t tid;
    YLThing* thing;
  };

  CMapSector();
  ~CMapSector() override;

  const char* GetClassName() const override;

  const std::vector<Entry>& GetThings() const { return things; }
  int32_t GetThingCount() const { return static_cast<int32_t>(things.size()); }
  // The first entry whose x is at least x (the count when none).
  int32_t LowerBound(int32_t x) const;
  // The first entry whose x is above x (the count when none).
  int32_t UpperBound(int32_t x) const;
  // The entry of exactly this key; -1 when none.
  int32_t Find(int32_t x, int32_t y, int32_t tid) const;
  // Puts an entry at its sorted place; answers its index.
  int32_t Insert(const Entry& entry);
  void EraseAt(int32_t index);
  // Gives the entry at index a new position and moves it to its sorted
  // place; answers its new index.
  int32_t MoveEntry(int32_t index, int32_t x, int32_t y);
  void Clear();
  // The column index: element c is the first entry whose x is at least c,
  // for c from 0 to the size less one; the columns from that last one up
  // to kIndexedColumns hold no entry.
  std::span<const int32_t> GetColumnStarts() const { return columnStarts; }

  // Columns from 0 up to this bound get a start in the column index; a thing
  // placed left of 0 or at this bound or beyond (a level file may place one
  // anywhere) is found by a binary search of the list instead.
  static constexpr int32_t kIndexedColumns = 1 << 15;

  // The rows of a band, and the bands a column keeps at most: rows from 0
  // up to kBandRows * kIndexedBands fall in their own band, a row below 0
  // in the first, a row at or past that bound in the last.
  static constexpr int32_t kBandRows = 16;
  static constexpr int32_t kIndexedBands = 256;
  static constexpr int32_t BandOf(int32_t y) {
    return y < 0 ? 0 : (y / kBandRows < kIndexedBands ? y / kBandRows : kIndexedBands - 1);
  }
  // The band index of an indexed column (one below the column index's last
  // start): offset b is the number of the column's entries in a band below
  // b (so the first is 0), and every entry of the column lies in a band
  // below the offsets' count, which grows with the column's lowest entry.
  std::span<const int32_t> GetBandOffsets(int32_t column) const {
    return bandOffsets[static_cast<size_t>(column)];
  }

  // Values the sector carries beside its list; zero from construction and
  // never streamed (the class has no persistent property).
  int32_t FirstValues[4] = {};
  int32_t SecondValues[8] = {};
  uint8_t ByteValue = 0;
  int32_t ThirdValues[8] = {};

 private:
  // Where an entry of that key stands or would be inserted: the search
  // stays within its column's run.
  std::vector<Entry>::const_iterator PlaceOf(const Entry& key) const;
  // Extends the column index past column (when it is below
  // kIndexedColumns): no entry stands in the columns it gains.
  void CoverColumn(int32_t column);
  // Makes an indexed column's band index count at least band + 1 bands
  // (band is below kIndexedBands); the offsets gained count its whole run.
  void CoverBand(int32_t column, int32_t band);
  // Adds delta to the offsets of the column's bands after band, when the
  // column is indexed: an entry of that band came or went.
  void CountInBands(int32_t column, int32_t band, int32_t delta);
  // Adds delta to the start of every indexed column after `after` up to
  // `through` (both may lie outside the index): the entries of the columns
  // between moved by delta places.
  void ShiftColumnStarts(int64_t after, int64_t through, int32_t delta);

  std::vector<Entry> things;
  // columnStarts[c] is the number of entries whose x is below c, for c from
  // 0 to columnStarts.size() - 1; no entry stands at an x from that last
  // column up to kIndexedColumns, so the last start holds for every column
  // up to that bound.
  std::vector<int32_t> columnStarts = {0};
  // The band offsets of each indexed column.
  std::vector<std::vector<int32_t>> bandOffsets;
};
