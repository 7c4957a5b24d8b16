#include "game/interface/TipLocations.h"

namespace {

struct tKnownTip {
  int32_t Level;
  int32_t Tip;
  tTipPoints Points;
};

// Every tip not listed here points nowhere.
constexpr tKnownTip kKnownTips[] = {
    {0, 1, {72, 72, -1, -1}},
    {0, 3, {30, 6, 10, 48}},
};

}  // namespace

tTipPoints GetTipPoints(int32_t level, int32_t tip) {
  if (level < 0 || level >= kTipLevels || tip < 0 || tip >= kTipsPerLevel) {
    return {};
  }
  for (const tKnownTip& known : kKnownTips) {
    if (known.Level == level && known.Tip == tip) {
      return known.Points;
    }
  }
  return {};
}
