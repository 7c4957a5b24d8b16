#include "game/interface/TipLocations.h"

#include <array>
#include <cstddef>

namespace {

using tTipTable = std::array<std::array<tTipPoints, kTipsPerLevel>, kTipLevels>;

// Every tip points nowhere but those the levels' data place.
constexpr tTipTable MakeTipTable() {
  tTipTable table{};
  table[0][1] = {72, 72, -1, -1};
  table[0][3] = {30, 6, 10, 48};
  return table;
}

constexpr tTipTable kTipTable = MakeTipTable();

}  // namespace

tTipPoints GetTipPoints(int32_t level, int32_t tip) {
  // Both numbers come from level data.
  if (level < 0 || level >= kTipLevels || tip < 0 || tip >= kTipsPerLevel) {
    return {};
  }
  return kTipTable[static_cast<size_t>(level)][static_cast<size_t>(tip)];
}
