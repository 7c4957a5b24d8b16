#pragma once

// What the season's levels are played for, how long, and to what bounds:
// the goals each level's computer players meet, the levels that end by
// design, the windows the rivals are counted in and the bounds of their
// manners. `make test` plays each level as long as its goals checked there
// need (most levels a short run; the levels that reach a loot, an arrest,
// a fight, a finished objective task and the idle bound soonest, and one
// looting level for two of the rivals' windows, in test entries of their
// own); YOB_SOAK=1 plays 20,000 frames of every level and checks every
// goal. A level that ends by design before then says so in the ending
// table, and its goals lie before its end.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace season_testing {

// Frames of each level: the whole 20,000 under the soak; in the test suite
// a short run, or as long as the goals checked there need.
constexpr int32_t kSeasonShortFrames = 96;
constexpr int32_t kSeasonSoakFrames = 20000;
bool SeasonSoak();

// A logic frame comes within this many pulses of the engine.
constexpr int32_t kPulsesPerFrame = 100;
// Status bit of a unit in custody, which the arrest task waits for.
constexpr uint32_t kInCustody = 0x400;
// The supporters' unit types.
inline bool IsSupporter(int32_t type) {
  return type == 0 || type == 3;
}
// The logic state is hashed this often; the computer players' units every
// frame.
constexpr int32_t kStateHashEvery = 50;
// While its player has work, no unit of a computer player stands idle for
// longer.
constexpr int32_t kIdleBound = 1000;
// No crew's heading switches more often between the same two sectors in a
// level.
constexpr int32_t kSwitchBound = 3;
// The bounds of counts that add up over a level (the sector switches
// above, the repeated orders below) are set for this many frames, the
// soak's length before the rivals' windows came: they are checked over the
// level's first frames as long, and the whole run's counts reported.
constexpr int32_t kCountedBoundFrames = 5000;
// Frames: no rival stands longer in an attack without fighting, nor on
// one cell on a level where its gang is after money or trouble; and the
// unit-frames the rivals of a money level spend hitting units lying down.
constexpr int32_t kStandUnderAttackBound = 400;
// Of that, on one cell: a rival waits so long at most before it hits,
// goes for another target or leaves the attack.
constexpr int32_t kStandStillInAttackBound = 86;
constexpr int32_t kStandOnCellBound = 1500;
constexpr int32_t kLyingHitBound = 24;
// The unit-frames any side's units (the rivals, the police and the idle
// player's own, which no computer player orders) spend on an attack step
// against a unit lying dead, on any level: none. The logic ends every fight
// with a unit at the end of the frame it dies in, the frame of the fall
// included, whatever gave the order; a blow under way plays out aimed at
// no one. (Before, the step lasted until the attacker's next free frame:
// up to 34 unit-frames over the soak's frames on the trouble level, 23 of
// the idle player's own units on the stadium level.)
constexpr int32_t kDeadHitBound = 0;

// What the computer players get done.
enum SeasonGoalKind : size_t {
  kGoalLoot,
  kGoalArrest,
  kGoalFight,
  kGoalObjectiveTask,
  kSeasonGoalKinds
};
constexpr const char* kSeasonGoalNames[kSeasonGoalKinds] = {
    "a loot", "an arrest", "a gang-police fight", "a finished objective task"};

// The windows the rivals' presence is counted in, and the levels the test
// suite plays for whole windows of it.
constexpr int32_t kRivalWindow = 2500;
struct SeasonWindowRun {
  const char* level;
  int32_t frames;
};
constexpr SeasonWindowRun kWindowRuns[] = {{"Level6", 2 * kRivalWindow}};
// An officer's switches between fleeing and fighting are counted within
// this many frames; once he has chosen he holds the choice a while, so at
// most this many fall within them.
constexpr int32_t kFleeFightWindow = 160;
constexpr int32_t kFleeFightBound = 2;

// The season's goals: by the frame given, the level's computer players have
// done the thing at least once. Across the season they name each kind, so
// the soak checks a loot by a rival gang, an arrest by the police, a fight
// between a gang and the police and an objective task finished. The goals
// marked for the test suite are checked by `make test` too, which plays
// their levels that long: one goal of each kind, where it comes soonest.
enum SeasonCheck : bool { kSoakOnly = false, kInTestSuite = true };
struct SeasonGoal {
  const char* level;
  SeasonGoalKind goal;
  int32_t by;
  SeasonCheck check = kSoakOnly;
};
constexpr SeasonGoal kSeasonGoals[] = {
    // The training level's rivals hold their square and its police guard
    // the bank: they keep out of each other's way.
    {"Level1", kGoalObjectiveTask, 500},
    // The season's first arrest, and the test suite's, with a fight on the
    // way; the soak sees arrests on four more levels. The rivals' trouble
    // ends only once every visitor they fight is down, which the visitors'
    // fans, standing up for each other, hold off for most of the level: the
    // finished objective tasks come from the other levels.
    {"Level2", kGoalArrest, 1000, kInTestSuite},
    {"Level2", kGoalFight, 800, kInTestSuite},
    {"Level3", kGoalLoot, 1500},
    {"Level3", kGoalObjectiveTask, 700},
    {"Level3", kGoalArrest, 2400},
    // The high street's third pair of officers holds the rivals' first
    // break-in off a little longer.
    {"Level4", kGoalLoot, 2000},
    {"Level4", kGoalObjectiveTask, 1000},
    {"Level4", kGoalArrest, 2000},
    {"Level5", kGoalObjectiveTask, 1400},
    // The test suite's loot.
    {"Level6", kGoalLoot, 1100, kInTestSuite},
    {"Level6", kGoalObjectiveTask, 750, kInTestSuite},
    // The rivals go first to the yards whose shops hold money, the far
    // ones; the police catch them at their third building.
    {"Level6", kGoalArrest, 2400},
    // The police and the rivals meet on the market square within the
    // shortest run.
    {"Level7", kGoalFight, 96, kInTestSuite},
    {"Level9", kGoalObjectiveTask, 1500},
    {"Level10", kGoalObjectiveTask, 440},
    {"Level11", kGoalLoot, 1500},
    {"Level11", kGoalObjectiveTask, 700},
    {"Level11", kGoalArrest, 2050},
};

// The idle bound holds over the whole of every level under the soak; the
// test suite plays these levels past the bound so that it can fail there.
struct SeasonIdleRun {
  const char* level;
  int32_t frames;
};
constexpr SeasonIdleRun kIdleRuns[] = {{"Level6", kIdleBound + 100}};

// The levels that end by design before the soak's frames are played: the
// frame the end comes by at the latest, and why. Every other level plays
// all its frames.
struct SeasonEnding {
  const char* level;
  int32_t by;
  const char* why;
};
// Two of the rivals' levels end by design for a player who does nothing:
// on the high street the looting rivals, reinforced as the police jail
// them, reach the score limit; on the stadium level the rivals' trouble is
// on player 1's own square, where the idle gang's leader goes down. Where
// the idle gang's fans are drawn into the fights around them (the trouble
// level, Condemned row, the shopping street, the final), the police may
// bring in its leader in a long game and so end the level; which of these
// games ends so, and when, turns on small changes to the fights. Since
// fights with the dead end the frame their target falls, the trouble level
// ends so at about frame 7,800 and Condemned row at about 14,300, while
// the final, which ended so by frame 7,400, plays the soak's 20,000 frames.
// These levels may end by then; their goals lie before.
constexpr SeasonEnding kSeasonEndings[] = {
    {"Level2", kSeasonSoakFrames, "lost: the police bring in player 1's leader"},
    {"Level3", kSeasonSoakFrames, "lost: the police bring in player 1's leader"},
    {"Level4", 10000, "lost: the looting rivals reach the score limit"},
    {"Level6", kSeasonSoakFrames, "lost: the police bring in player 1's leader"},
    {"Level7", 4200, "won: player 1 survives to the end"},
    {"Level9", 1600, "closing time: the best score wins"},
    {"Level10", 2500, "lost: the rivals down player 1's leader on its own square"},
    {"Level11", kSeasonSoakFrames, "lost: the police bring in player 1's leader"},
};
const SeasonEnding* EndingOf(const std::string& level);

// How the police of the looting levels answer the alarms of the buildings
// a gang loots, over the soak's frames: the longest from a looted
// building's alarm to an officer in its sector, and how many looted
// buildings no officer reaches after their alarm. On every level where a
// gang loots, the police reach each looted building within the same bound.
constexpr int32_t kPoliceAnswerBound = 400;
constexpr const char* kLootingLevels[] = {"Level3", "Level4", "Level6", "Level11"};

// How near the police come to a looted building after its alarm: the
// nearest any officer stands to its entrance within kPoliceNearWindow
// frames of the alarm. Entering the building's sector is not enough: a
// sector is wide, and officers that turn back at its edge never see the
// looters.
constexpr int32_t kPoliceNearWindow = 400;
constexpr int32_t kPoliceNearCells = 8;

// Orders sent again by the plainest reading: the same order (its kind and
// payload, the queue flag included) to the same selection of units within
// kRepeatWindow frames of the last time it went to them. A goto renewed
// every round to units walking to that cell, or an order to an officer
// lying knocked out, counts here whatever the bot believes the units do;
// in a network game each goes to every peer.
constexpr int32_t kRepeatWindow = 16;
// At most this many such repeats a level: a few come of units the bot
// cannot tell from ones that put the order aside.
constexpr int32_t kRepeatBound = 40;
// At most this many over the whole run, at any length the test plays: the
// rivals' tug with their own tempers (an attack put aside for a flight, a
// walk stalled) still renews orders in long games, but no loot the logic
// ends at once and no order sent twice before the logic took it up.
constexpr int32_t kRepeatRunBound = 100;

// The kinds of building the rival gangs loot, by the keyword's letters
// before its number ("Shop" for "Shop02-Grocer"). They are after the shops
// (the gun shop and the coffee shop among them), the pubs and the homes;
// they keep off the police's own station and the public toilet, which holds
// nothing worth a break-in.
std::string BuildingKindOf(const std::string& keyword);
constexpr const char* kKindsLootedFor[] = {"Shop", "Weapon", "Dope", "Pub", "Home"};
constexpr const char* kKindsKeptOff[] = {"PDept", "Public"};
int32_t CountOfKinds(const std::map<std::string, int32_t>& kinds,
                     const std::vector<std::string>& wanted);
std::string KindsText(const std::map<std::string, int32_t>& kinds);

// The frames a level plays in this run.
int32_t SeasonFramesToPlay(const std::string& level);

}  // namespace season_testing
