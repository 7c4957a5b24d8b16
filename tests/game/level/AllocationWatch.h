#pragma once

#include <cstddef>

namespace level_testing {

// The largest array the program asked for (new[]) since watching began; the
// test program replaces the array forms of new and delete to see them.
void StartWatchingArrays();
std::size_t LargestArraySinceWatching();

}  // namespace level_testing
