// The long game's level: a sample level whose computer players get fresh
// work every so often to the game's end.
#pragma once

#include <cstdint>

#include "tools/yobdata/LevelBuilder.h"

namespace longrun {

// Frames between two of the level's new orders to the gangs.
constexpr int32_t kNewTargetsEvery = 500;

// The level with a trigger every kNewTargetsEvery frames, up to frames,
// that points each gang's objective (those the level gives a rival seat)
// at another of the sectors the level's objectives name, the gangs at
// sectors apart: a gang that has taken its square stands there for good,
// and a long game would then watch a still town. A looting objective goes
// only to the yards the level's looting objectives name, where there is
// something to loot.
levels::LevelDescription WithWorkToTheEnd(const levels::LevelDescription& level, int32_t frames);

}  // namespace longrun
