// The buildings the rivals loot, the police answering each loot, and the
// police lasting the level beside rivals that come back.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "SeasonChecks.h"
#include "SeasonTables.h"

namespace season_testing {

void CheckPoliceAnswerLoots(const SeasonRunSeen& run) {
  const Counts& counts = run.counts;
  EXPECT_EQ(CountOfKinds(counts.lootedKinds, {std::begin(kKindsKeptOff), std::end(kKindsKeptOff)}),
            0)
      << "looted: " << KindsText(counts.lootedKinds);
  if (counts.lootedBuildings > 0) {
    EXPECT_GT(
        CountOfKinds(counts.lootedKinds, {std::begin(kKindsLootedFor), std::end(kKindsLootedFor)}),
        0)
        << "looted: " << KindsText(counts.lootedKinds);
  }
  for (const char* looting : kLootingLevels) {
    // Every fall of a building's money, the first loot or one as its money
    // came back, has an officer within kPoliceNearCells of the building
    // within kPoliceNearWindow frames, over whatever length the level is
    // played.
    if (run.level == looting) {
      EXPECT_LE(counts.moneyFallSlowest, kPoliceNearWindow)
          << "frames from a fall of a building's money to an officer within " << kPoliceNearCells
          << " cells of it (" << counts.moneyFallsLate << " falls late)";
    }
    if (SeasonSoak() && run.level == looting) {
      EXPECT_GT(counts.lootedBuildings, 0);
      EXPECT_LE(counts.policeSlowest, kPoliceAnswerBound)
          << "frames from a looted building's alarm to the police";
      EXPECT_EQ(counts.policeNeverCame, 0) << "looted buildings the police never reached";
      EXPECT_EQ(counts.policeNeverNear, 0)
          << "looted buildings no officer came within " << kPoliceNearCells << " cells of within "
          << kPoliceNearWindow << " frames of the alarm";
    }
  }
}

void CheckPoliceStay(const SeasonRunSeen& run) {
  if (!run.money && !run.trouble) {
    return;
  }
  // Where the rivals loot or make trouble, and come back as they fall, the
  // police last too: at the end of every whole window played an officer
  // stands free on his feet, and every window after the first has an
  // arrest.
  const Counts& counts = run.counts;
  for (size_t window = 0; (window + 1) * kRivalWindow <= static_cast<size_t>(counts.framesPlayed);
       ++window) {
    const Counts::RivalWindow& seen = counts.rivalWindows.at(window);
    EXPECT_GT(seen.officersOnFeet, 0) << "no officer on his feet at the end of the window from frame "
                                      << window * kRivalWindow << " (alive " << seen.officersAlive
                                      << ")";
    if (window > 0) {
      EXPECT_GT(seen.arrests, 0) << "no arrest in the window from frame " << window * kRivalWindow;
    }
  }
}

}  // namespace season_testing
