#pragma once

#include <algorithm>
#include <cstdint>

// A 64-bit intermediate (a sum or product of 32-bit coordinates, sizes or
// counts) brought back into 32 bits, saturating rather than wrapping.
inline int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
