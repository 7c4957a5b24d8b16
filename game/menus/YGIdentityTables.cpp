/*
 * Holds the identity tables: team names by badge index, the local player's colour entry for each
 * shirt group, and the opponent's entry for each shirt group and campaign level.
 */
#include "game/menus/YGIdentityTables.h"

#include <algorithm>

const char* const kTeamNames[kTeamNameCount] = {
    "FC YOBBOZER",  "ROZAV BOYS",   "BACCHUS",     "EVIL SIDE",     "AVENGERS SV",  "VICTORY FIGHT",
    "BEER BOMBERS", "EVIL EYE",     "HOLY YOBBOZER", "FC JAH",      "RUFF RIDERS",  "SMASHERS",
    "LUMO BREW",    "THE BASHERS",  "PURPLE KILL", "ULTRA BOYS",    "GREEN MANIACS", "STORM TROOP",
    "SCIENCE SIDE", "SQUARE PLAY",  "ULTRAS STAR", "YY-SIDE",
};

const int32_t kShirtGroupColours[kShirtGroupCount] = {1, 2, 4, 5, 6, 7};

const int32_t kOpponentColours[kShirtGroupCount][kShirtGroupLevels] = {
    {5, 2, 2, 2, 5, 4, 7, 2, 6, 4, 2},  //
    {5, 1, 1, 1, 5, 4, 7, 5, 6, 4, 5},  //
    {5, 2, 1, 1, 5, 5, 7, 2, 6, 5, 1},  //
    {4, 2, 1, 1, 4, 4, 7, 2, 6, 4, 1},  //
    {5, 2, 1, 1, 5, 4, 7, 2, 7, 4, 1},  //
    {5, 2, 1, 1, 5, 4, 6, 2, 6, 4, 5},
};

// Clamping before dividing keeps every result in 0..5. Shirt 30 is taken as 23, and 23 / 4 gives
// group 5; shirt -2 is taken as 0, giving group 0.
int32_t ShirtGroup(int32_t shirt) { return std::clamp(shirt, 0, kShirtCount - 1) / kShirtsPerGroup; }
