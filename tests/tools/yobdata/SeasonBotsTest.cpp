// The season's levels played by their computer players alone, with no
// input from player 1, as the game runs its single-player frames (the
// controller, the bots, their orders through the comms gate, the logic). What the computer players
// get done is counted per level: the loots of the rival gangs (a building's money taken by a gang:
// the building is wrecked, its money falls and the gang's rises by as much in the same frame; by
// the kinds of building looted, held to shops, pubs and homes and never the police station or a
// toilet), the arrests (a unit taken into custody), the fights between a gang and the police (a
// unit starting an attack on the other side), the tasks that objectives' crews carried to their
// end, and the longest time a unit of a computer player (not a supporter, who follows its leader)
// stood in no task, or in a finished one, while its player had an objective that wanted units (one
// that proposes a move of some weight). A second run of the level in a child process must agree
// with the first frame by frame.
//
// Beside them the table reports what a player sees of the computer
// players' manners: how long the police take to reach a looted building's
// sector after its alarm (held to a bound under the soak), computer units
// that die inside a building their own side breaks open, a crew's heading
// switched back and forth between the same two sectors (held to a bound in
// every run: a crew with something to loot in reach loots before it moves
// on, and one on its way keeps its heading), and, without a bound yet, the
// nearest an officer comes to each looted building within 400 frames of its
// alarm, the same order sent to the same units within 16 frames, and tasks
// made again unchanged; orders sent again to units already carrying them
// out (as their present step shows) are held to none. How the rival
// gangs play on after their fights is held to bounds in every run: the
// longest a rival stands in an attack with no fight of its own, the longest
// one stands on one cell, and the unit-frames each side spends hitting
// units lying knocked out. Beside the time on one cell the report gives,
// without a bound yet, the time on one cell on its feet: a unit knocked
// out lies where it fell for about 500 frames, which no computer player
// shortens.
//
// The rivals stay in the level: on a level where a gang loots or makes
// trouble, every 2,500-frame window has a rival free (not in custody, not
// down for good) and an objective task taken up by one of the gang's
// crews. No order goes to a unit in custody. The most switches of an
// officer between the self-defence's flee and attack groups within 160
// frames are reported. The police last beside rivals that come back: on
// those levels every whole window ends with an officer free on his feet,
// and every window after the first has an arrest. No unit of any side
// hits a unit lying dead. On every looting level each fall of a
// building's money (the falls that follow the first loot as the money
// comes back included) has an officer within 8 cells of the building
// within 400 frames, and on every level no rival stands on its feet on one
// cell for more than 400 frames where it was in an attack task on any
// frame of the stand, whatever its step, over the whole length played.
// (The lengths played and the bounds: SeasonTables.h.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "SeasonChecks.h"
#include "SeasonRun.h"
#include "SeasonTables.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

using season_testing::Counts;
using season_testing::SeasonBots;

TEST_P(SeasonBots, ComputerPlayersPlayTheLevelTheSameWayTwice) {
  const std::string& name = Level().description.name;
  const int32_t frames = season_testing::SeasonFramesToPlay(name);
  const std::filesystem::path childRun = testing_support::TestFolder() / "child-run.bin";
  // The child plays its copy of the game at the same time.
  const pid_t child = testing_support::StartInChild([&] {
    const Counts counts = Play(frames);
    season_testing::WriteFingerprints(childRun, counts.fingerprints);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_GE(child, 0);
  const Counts counts = Play(frames);
  ASSERT_EQ(testing_support::WaitForChild(child), 0);
  const std::vector<uint64_t> other = season_testing::ReadFingerprints(childRun);
  ASSERT_EQ(other.size(), counts.fingerprints.size());
  for (size_t index = 0; index < other.size(); ++index) {
    ASSERT_EQ(other[index], counts.fingerprints[index]) << "the runs part at entry " << index;
  }
  const season_testing::SeasonRunSeen run{name, frames, HasObjective("YBObjectiveMoney"),
                                          HasObjective("YBObjectiveTrouble"), counts};
  season_testing::ReportSeasonRun(run);
  season_testing::CheckRivalsStayAndMove(run);
  season_testing::CheckPoliceAnswerLoots(run);
  season_testing::CheckPoliceStay(run);
  season_testing::CheckMannersAndGoals(run);
}

// The goals name every kind, and the test suite checks one of each; no goal
// lies beyond the end of its level.
TEST(SeasonGoals, NameEveryKindOfGoalAndLieWithinTheirLevels) {
  using namespace season_testing;
  for (size_t kind = 0; kind < kSeasonGoalKinds; ++kind) {
    EXPECT_TRUE(std::any_of(
        std::begin(kSeasonGoals), std::end(kSeasonGoals),
        [&](const SeasonGoal& goal) { return goal.goal == kind && goal.check == kInTestSuite; }))
        << kSeasonGoalNames[kind];
  }
  for (const SeasonGoal& goal : kSeasonGoals) {
    const SeasonEnding* ending = EndingOf(goal.level);
    EXPECT_TRUE(ending == nullptr || goal.by < ending->by)
        << goal.level << ": " << kSeasonGoalNames[goal.goal];
  }
  EXPECT_TRUE(std::any_of(std::begin(kIdleRuns), std::end(kIdleRuns),
                          [](const SeasonIdleRun& run) { return run.frames > kIdleBound; }));
}

std::string SeasonLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return levels::SampleLevels()[info.param].description.name;
}

// The season's levels: the network level, the last, is left out.
INSTANTIATE_TEST_SUITE_P(EverySeasonLevel, SeasonBots,
                         ::testing::Range<size_t>(0, levels::SampleLevels().size() - 1),
                         SeasonLevelName);

// The watches only look: the level played under them and played as the
// game plays it, in a child process, go through the same logic states.
// A watch that changed what the computer players decide (a question whose
// answer also cleared a list the search reads) would part the two runs.
// Under the soak only, over the first kWatchedFrames frames: `make test`
// does not even set its levels up.
class SeasonWatching : public SeasonBots {};

TEST_P(SeasonWatching, WatchingTheComputerPlayersChangesNothingTheyDo) {
  constexpr int32_t kWatchedFrames = 5000;
  const int32_t frames =
      std::min(kWatchedFrames, season_testing::SeasonFramesToPlay(Level().description.name));
  const std::filesystem::path childRun = testing_support::TestFolder() / "unwatched-run.bin";
  const pid_t child = testing_support::StartInChild([&] {
    season_testing::WriteFingerprints(childRun, PlayUnwatched(frames));
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_GE(child, 0);
  const Counts counts = Play(frames);
  ASSERT_EQ(testing_support::WaitForChild(child), 0);
  const std::vector<uint64_t> unwatched = season_testing::ReadFingerprints(childRun);
  ASSERT_EQ(unwatched.size(), counts.stateHashes.size());
  for (size_t index = 0; index < unwatched.size(); ++index) {
    ASSERT_EQ(unwatched[index], counts.stateHashes[index])
        << "the runs part by frame " << index * season_testing::kStateHashEvery;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EverySeasonLevel, SeasonWatching,
    ::testing::Range<size_t>(0, season_testing::SeasonSoak() ? levels::SampleLevels().size() - 1 : 0),
    SeasonLevelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SeasonWatching);

}  // namespace
