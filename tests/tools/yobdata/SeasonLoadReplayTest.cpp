// A season game saved while its computer players are in the middle of
// something (an answer to an attack, a crew on its way back to a loot an
// answer broke off, the police in pairs) and loaded again as the load page
// loads it, beside the game that was never saved. The situations are found
// by the state of play from a frame on, not at fixed frames, so a change to
// a level's data moves them without losing them; one run of a level serves
// all of its save points.
//
// The loaded game's first frame leaves the logic exactly as the unsaved
// game's: the orders the last frame before the save sent are applied in it,
// and each player's selection is back (the logic's load empties it). The
// test suite loads two saves, one with orders waiting and one with the
// police in pairs; YOB_SOAK=1 every point.
//
// That the loaded game then plays on alike, state and orders, for 1,000
// frames is the disabled test below: the computer players' tasks start
// again after a load and give their units orders anew (see the README).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadedGameReplay.h"
#include "SeasonSavePoints.h"
#include "game/CommsFrontEnd.h"
#include "support/SoakLength.h"

namespace {

using yobdata_testing::ReplaySavePoint;

// Frames played and compared after each load.
constexpr int32_t kComparedFrames = 1000;
// No situation is looked for past this frame.
constexpr int32_t kLastFrame = 3000;

struct ReplayLevel {
  const char* level;
  // The points the test suite saves at (none: the level is soak only).
  std::vector<ReplaySavePoint> points;
  // Points the soak adds.
  std::vector<ReplaySavePoint> soakPoints;
};

// Orders the last frame sent wait for the next one.
bool OrdersWaiting(YBMasterMind& /*controller*/) { return !CommsQueued().empty(); }

const std::vector<ReplayLevel>& ReplayLevels() {
  using yobdata_testing::AnswerRuns;
  using yobdata_testing::GoingBackToLoot;
  using yobdata_testing::PoliceInPairs;
  static const std::vector<ReplayLevel> levels = {
      {"Level4",
       {},
       {{"Level4Answer", 1000, AnswerRuns},
        {"Level4BackToLoot", 1200, GoingBackToLoot},
        {"Level4LateAnswer", 2000, AnswerRuns}}},
      {"Level6", {}, {{"Level6Answer", 1000, AnswerRuns}, {"Level6PolicePairs", 1500, PoliceInPairs}}},
      {"Level11",
       {{"Level11OrdersWaiting", 100, OrdersWaiting}, {"Level11PolicePairs", 0, PoliceInPairs}},
       {{"Level11Answer", 1300, AnswerRuns}, {"Level11LateAnswer", 2000, AnswerRuns}}},
  };
  return levels;
}

class SeasonLoadReplay : public yobdata_testing::LoadedGameReplay,
                         public ::testing::WithParamInterface<ReplayLevel> {
 protected:
  size_t LevelIndex() const override { return IndexOf(GetParam().level); }

  // The level's points of this run; all of them with `whole`.
  std::vector<ReplaySavePoint> Points(bool whole) const {
    std::vector<ReplaySavePoint> points = GetParam().points;
    if (whole || testing_support::SoakLength(0, 1) == 1) {
      points.insert(points.end(), GetParam().soakPoints.begin(), GetParam().soakPoints.end());
    }
    return points;
  }
};

TEST_P(SeasonLoadReplay, TheLoadedGamesFirstFrameLeavesTheStateOfTheGameNeverSaved) {
  const std::vector<ReplaySavePoint> points = Points(false);
  if (points.empty()) {
    GTEST_SKIP() << GetParam().level << " is loaded under the soak only";
  }
  ASSERT_NO_FATAL_FAILURE(PlayAndSave(points, 1, kLastFrame));
  for (const ReplaySavePoint& point : points) {
    if (savedAt.count(point.name) != 0) {
      EXPECT_EQ(LoadAndCompare(point, 1, false), 1) << point.name << " saved at frame " << savedAt[point.name];
    }
  }
}

TEST_P(SeasonLoadReplay, DISABLED_ALoadedGamePlaysOnAsTheGameNeverSaved) {
  const std::vector<ReplaySavePoint> points = Points(true);
  ASSERT_NO_FATAL_FAILURE(PlayAndSave(points, kComparedFrames, kLastFrame));
  for (const ReplaySavePoint& point : points) {
    if (savedAt.count(point.name) != 0) {
      EXPECT_EQ(LoadAndCompare(point, kComparedFrames, true), kComparedFrames)
          << point.name << " saved at frame " << savedAt[point.name];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SavePoints, SeasonLoadReplay, ::testing::ValuesIn(ReplayLevels()),
                         [](const ::testing::TestParamInfo<ReplayLevel>& info) {
                           return std::string(info.param.level);
                         });

}  // namespace
