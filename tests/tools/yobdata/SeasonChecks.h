#pragma once

// The checks and the report of one season level's run, by concern: the
// rivals staying and moving, the police answering the loots, the computer
// players' manners and the season's goals.

#include <cstdint>
#include <string>

#include "SeasonWatches.h"

namespace season_testing {

// A level's run as its checks see it: the level, the frames asked for,
// what its rival gang is set on, and what the run counted.
struct SeasonRunSeen {
  std::string level;
  int32_t frames = 0;
  bool money = false;
  bool trouble = false;
  const Counts& counts;
};

// Prints the run's counts and records them as the test's properties.
void ReportSeasonRun(const SeasonRunSeen& run);
// The rivals stand neither in an attack nor on one cell too long, stay in
// the level and at their work, and a gang after money beats no one down.
void CheckRivalsStayAndMove(const SeasonRunSeen& run);
// The rivals loot the buildings they are after, and the police come to
// each one looted.
void CheckPoliceAnswerLoots(const SeasonRunSeen& run);
// The police last the level: an officer on his feet at the end of every
// window, and arrests in every window after the first.
void CheckPoliceStay(const SeasonRunSeen& run);
// The computer players' orders and tasks, the level's end and the season's
// goals.
void CheckMannersAndGoals(const SeasonRunSeen& run);

}  // namespace season_testing
