#pragma once

#include "base/Random.h"

// The program's own random generator, for its effects, sounds and other
// draws that the logic never sees. The logic draws from the base library's
// generator (the free functions), so the program's draws never move it. The
// engine seeds this one from the system up-time when it is made; a network
// client takes the server's seed into it.
RandomGenerator& ProgramRandom();
