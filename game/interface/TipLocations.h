#pragma once

#include <cstdint>
#include <string>

// Where on the minimap the training tips of the single-player levels point:
// for each level (0-10) and tip (0-20) a first and a second point, -1 where
// a point is missing. The values belong to the levels' data; the table
// holds those known and grows with the sample levels.
struct tTipPoints {
  int32_t FirstX = -1;
  int32_t FirstY = -1;
  int32_t SecondX = -1;
  int32_t SecondY = -1;

  bool HasFirst() const { return FirstX != -1 && FirstY != -1; }
  bool HasSecond() const { return SecondX != -1 && SecondY != -1; }
};

constexpr int32_t kTipLevels = 11;
constexpr int32_t kTipsPerLevel = 21;

// The points of a level's tip. A level or tip outside the table (both come
// from level data) has no points.
tTipPoints GetTipPoints(int32_t level, int32_t tip);

// The picture (and voice) key of a level's tip, "trlvl<level + 1>-<tip>",
// but for the tips that share another level's picture and speech.
std::string TipPictureKey(int32_t level, int32_t tip);
