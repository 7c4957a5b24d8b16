// The rival gangs after their fights: they move on, stay in the level and
// at their work.

#include <gtest/gtest.h>

#include <string>

#include "SeasonChecks.h"
#include "SeasonTables.h"

namespace season_testing {

void CheckRivalsStayAndMove(const SeasonRunSeen& run) {
  const Counts& counts = run.counts;
  const RivalWatch& rivals = counts.rivals;
  // An answer to an attack ends and gives its units back to their
  // objective; a gang set on money or trouble keeps moving; a gang after
  // money does not beat a downed unit (one out for trouble may kick).
  EXPECT_LE(rivals.longestUnderAttack, kStandUnderAttackBound)
      << "a rival standing in an attack, unit " << rivals.longestUnderAttackUnit;
  EXPECT_LE(rivals.longestStillInAttack, kStandStillInAttackBound)
      << "a rival standing still in an attack, unit " << rivals.longestStillInAttackUnit;
  // Nor on its feet on one cell, in an attack task on any frame of the
  // stand, over any stretch of the run.
  EXPECT_LE(rivals.longestOnCellInAttack, kStandUnderAttackBound)
      << "a rival on its feet on one cell in an attack, unit " << rivals.longestOnCellInAttackUnit;
  if (run.money || run.trouble) {
    EXPECT_LE(rivals.longestOnCell, kStandOnCellBound)
        << "a rival on one cell, unit " << rivals.longestOnCellUnit;
    // The rivals stay in the level and at their work: every whole window
    // played has a rival free and an objective task of theirs.
    for (size_t window = 0; (window + 1) * kRivalWindow <= static_cast<size_t>(counts.framesPlayed);
         ++window) {
      const Counts::RivalWindow& seen = counts.rivalWindows.at(window);
      EXPECT_GT(seen.mostFree, 0) << "no rival free in the window from frame "
                                  << window * kRivalWindow;
      EXPECT_GT(seen.objectiveTasks, 0)
          << "no objective task of the rivals in the window from frame " << window * kRivalWindow;
    }
  }
  if (run.money) {
    EXPECT_LE(rivals.lyingHits[kHitByRival], kLyingHitBound)
        << "unit-frames of rivals hitting units lying down";
  }
  // No unit of any side hits a unit lying dead.
  EXPECT_LE(rivals.deadHits[kHitByHuman] + rivals.deadHits[kHitByRival] +
                rivals.deadHits[kHitByPolice],
            kDeadHitBound)
      << "unit-frames hitting dead units by the human side " << rivals.deadHits[kHitByHuman]
      << ", the rivals " << rivals.deadHits[kHitByRival] << ", the police "
      << rivals.deadHits[kHitByPolice] << " (of them on units dead since an earlier frame "
      << rivals.deadHitsAfterFall[kHitByHuman] << ", " << rivals.deadHitsAfterFall[kHitByRival]
      << " and " << rivals.deadHitsAfterFall[kHitByPolice] << ")";
}

}  // namespace season_testing
