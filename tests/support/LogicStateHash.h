#pragma once

#include <cstdint>

#include "base/LumoMemoryStream.h"
#include "logic/core/LogicLifecycle.h"

namespace testing_support {

// 64-bit FNV-1a of the bytes the running logic saves now; 0 when the save
// fails. Two logics in the same state give the same hash.
inline uint64_t LogicStateHash() {
  LumoMemoryStream stream;
  if (!stream.OpenNew(65536, 1, 0) || stream.SetGrowth(65536) == 0 || !LogicSave(&stream)) {
    return 0;
  }
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t index = 0; index < stream.position; ++index) {
    hash = (hash ^ stream.buffer[index]) * 1099511628211ull;
  }
  return hash;
}

}  // namespace testing_support
