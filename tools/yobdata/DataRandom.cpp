/*
 * A seeded xorshift32 generator whose seed can come from an FNV-1a hash of a name, so equal names
 * always give equal sequences.
 */
#include "tools/yobdata/DataRandom.h"

DataRandom DataRandom::ForName(const char* name) {
  uint32_t hash = 2166136261u;
  for (const char* character = name; *character != 0; ++character) {
    hash = (hash ^ static_cast<uint8_t>(*character)) * 16777619u;
  }
  return DataRandom(hash);
}

uint32_t DataRandom::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

int32_t DataRandom::Below(int32_t range) {
  return range <= 0 ? 0 : static_cast<int32_t>(Next() % static_cast<uint32_t>(range));
}

// The top 16 bits less 32768, divided by 32768, run from -1.0 up to 32767/32768.
double DataRandom::Signed() { return static_cast<double>(static_cast<int32_t>(Next() >> 16) - 32768) / 32768.0; }
