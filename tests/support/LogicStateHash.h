#pragma once

#include <cstddef>
#include <cstdint>

#include "base/LumoMemoryStream.h"
#include "logic/core/LogicLifecycle.h"

namespace testing_support {

// 64-bit FNV-1a of bytes.
inline uint64_t HashBytes(const uint8_t* bytes, size_t count) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t index = 0; index < count; ++index) {
    hash = (hash ^ bytes[index]) * 1099511628211ull;
  }
  return hash;
}

// The hash of the bytes the running logic saves now; 0 when the save
// fails. Two logics in the same state give the same hash, and so does the
// logic member of a save written in that state.
inline uint64_t LogicStateHash() {
  // A test hashes frame after frame of one game, whose saves stay near one
  // size: one stream serves every call, written again from its start, so a
  // frame's hash neither allocates nor clears a save's worth of memory.
  constexpr uint32_t kGrowth = 65536;
  static LumoMemoryStream stream;
  if (!stream.IsOpen() && (!stream.OpenNew(kGrowth, 1, 0) || stream.SetGrowth(kGrowth) == 0)) {
    return 0;
  }
  if (stream.SetPosition(0) != 0 || !LogicSave(&stream)) {
    // A failed save leaves the stream in error: the next call starts afresh.
    stream.Close();
    return 0;
  }
  return HashBytes(stream.buffer, stream.position);
}

}  // namespace testing_support
