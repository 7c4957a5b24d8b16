// The computer players' orders and tasks, the level's end and the goals
// the season's levels meet.

#include <gtest/gtest.h>

#include <string>

#include "SeasonChecks.h"
#include "SeasonTables.h"

namespace season_testing {

void CheckMannersAndGoals(const SeasonRunSeen& run) {
  const Counts& counts = run.counts;
  const SeasonEnding* ending = EndingOf(run.level);
  // Reported, not yet bounded: an officer without rounds facing more
  // attackers than his crew still goes back and forth (a known fault).
  EXPECT_EQ(counts.ordersToCustody, 0) << "orders to units in custody";
  EXPECT_LE(counts.mostFleeFightSwitches, kFleeFightBound)
      << "switches between fleeing and fighting within " << kFleeFightWindow << " frames, officer "
      << counts.mostFleeFightUnit;
  // Only a level whose ending the table names ends early, and by its frame.
  if (ending == nullptr) {
    EXPECT_FALSE(counts.ended) << "the level ended at frame " << counts.framesPlayed;
  } else if (run.frames > ending->by) {
    EXPECT_TRUE(counts.ended && counts.framesPlayed <= ending->by)
        << "the level should have ended by frame " << ending->by << " (" << ending->why
        << "); played " << counts.framesPlayed;
  }
  EXPECT_LE(counts.longestIdle, kIdleBound);
  EXPECT_EQ(counts.deathsInOwnBreak, 0)
      << "computer units killed inside a building their own side broke open";
  EXPECT_EQ(counts.ordersResent, 0) << "orders sent to units already carrying them out";
  EXPECT_LE(counts.ordersRepeatedBounded, kRepeatBound)
      << "the same order to the same units within " << kRepeatWindow << " frames";
  EXPECT_LE(counts.ordersRepeated, kRepeatRunBound)
      << "the same order to the same units within " << kRepeatWindow << " frames over the whole run";
  EXPECT_LE(counts.mostSwitchesBounded, kSwitchBound)
      << "switches of a crew's heading between the same two sectors within " << kCountedBoundFrames
      << " frames";
  for (const SeasonGoal& goal : kSeasonGoals) {
    if (run.level != goal.level || run.frames <= goal.by) {
      continue;
    }
    const int32_t first = counts.first[goal.goal];
    EXPECT_TRUE(first >= 0 && first <= goal.by)
        << kSeasonGoalNames[goal.goal] << " by frame " << goal.by << ", first at " << first;
  }
}

}  // namespace season_testing
