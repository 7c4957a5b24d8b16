#include "game/interface/TipLocations.h"

#include <array>
#include <cstddef>
#include <cstdio>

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

// Tips that show another level's picture and speech: level, tip, key.
struct tSharedTip {
  int32_t Level;
  int32_t Tip;
  const char* Key;
};
constexpr tSharedTip kSharedTips[] = {
    {2, 12, "trlvl2-12"}, {3, 1, "trlvl2-12"}, {4, 7, "trlvl2-12"},  {5, 16, "trlvl2-12"},
    {6, 9, "trlvl2-12"},  {7, 10, "trlvl2-12"}, {8, 8, "trlvl2-12"}, {9, 6, "trlvl2-12"},
    {10, 5, "trlvl2-12"}, {4, 12, "trlvl4-15"}, {6, 15, "trlvl3-14"},
};

}  // namespace

tTipPoints GetTipPoints(int32_t level, int32_t tip) {
  // Both numbers come from level data.
  if (level < 0 || level >= kTipLevels || tip < 0 || tip >= kTipsPerLevel) {
    return {};
  }
  return kTipTable[static_cast<size_t>(level)][static_cast<size_t>(tip)];
}

std::string TipPictureKey(int32_t level, int32_t tip) {
  for (const tSharedTip& shared : kSharedTips) {
    if (shared.Level == level && shared.Tip == tip) {
      return shared.Key;
    }
  }
  char key[48] = "";
  std::snprintf(key, sizeof key, "trlvl%d-%d", level + 1, tip);
  return key;
}
