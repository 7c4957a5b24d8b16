// The buildings the rivals loot, and the police answering each loot.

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

}  // namespace season_testing
