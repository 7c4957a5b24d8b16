#pragma once

#include <cstdint>

// The data tool's own generator (xorshift32), seeded per item from the
// item's name, so one item's noise never depends on what was made before it.
class DataRandom {
 public:
  explicit DataRandom(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
  // Seeded from a name (FNV-1a).
  static DataRandom ForName(const char* name);

  uint32_t Next();
  // 0 .. range - 1; 0 for an empty range.
  int32_t Below(int32_t range);
  // -1.0 .. 1.0, in steps of 2^-15.
  double Signed();

 private:
  uint32_t state;
};
