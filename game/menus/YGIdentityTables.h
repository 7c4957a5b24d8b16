#pragma once

#include <cstdint>

// The identity page's tables: the team names that go with the team
// badges, and the side colours that the chosen shirt gives a single-player
// game.

constexpr int32_t kShirtCount = 24;  // shirts 0..23
constexpr int32_t kTeamNameCount = 22;
// The team name of a profile whose badge is none (or cannot be shown).
constexpr const char* kNoBadgeTeamName = "YOBBOZERS INC.";

// Team names by team badge index.
extern const char* const kTeamNames[kTeamNameCount];

// Six shirt colour groups of four shirts each (shirt / 4).
constexpr int32_t kShirtGroupCount = 6;
constexpr int32_t kShirtsPerGroup = 4;
constexpr int32_t kShirtGroupLevels = 11;  // the campaign levels
// The local player's entry of the player colour table, by shirt group.
extern const int32_t kShirtGroupColours[kShirtGroupCount];
// The opponent's entry by shirt group and campaign level index (0..10).
extern const int32_t kOpponentColours[kShirtGroupCount][kShirtGroupLevels];

// The shirt group of a shirt; a shirt outside 0..23 is taken as the
// nearest one.
int32_t ShirtGroup(int32_t shirt);
