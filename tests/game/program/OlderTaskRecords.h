#pragma once

// A "MasterMind" record as builds wrote it before each class of a task kept
// its play fields in a section of its own: every task's play record with
// its tag and its sections' counts taken out, the values one after the
// other. A task's record is an identifier list in the object stream
// (big-endian): its count, then the tag, then each section's count and
// values.

#include <cstdint>
#include <string>
#include <vector>

#include "bot/YBTask.h"

namespace game_testing {

inline int32_t BigEndianAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t index = 0; index < 4; ++index) {
    value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
  }
  return static_cast<int32_t>(value);
}

inline void PutBigEndian(std::string& bytes, int32_t value) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFFu));
  }
}

// The record with every task record made flat; `flattened` counts them.
inline std::string WithFlatTaskRecords(const std::string& record, int32_t& flattened) {
  flattened = 0;
  std::string out;
  size_t at = 0;
  while (at < record.size()) {
    if (at + 8 <= record.size() && BigEndianAt(record, at + 4) == YBPlayFields::kSectionedTag) {
      const int32_t count = BigEndianAt(record, at);
      // The sections fill the count's values after the tag exactly.
      std::vector<int32_t> values;
      size_t place = at + 8;
      int32_t left = count - 1;
      bool whole = count >= 1;
      while (whole && left > 0 && place + 4 <= record.size()) {
        const int32_t size = BigEndianAt(record, place);
        whole = size >= 0 && size < left && place + 4 + 4 * static_cast<size_t>(size) <= record.size();
        for (int32_t index = 0; whole && index < size; ++index) {
          values.push_back(BigEndianAt(record, place + 4 + 4 * static_cast<size_t>(index)));
        }
        place += 4 + 4 * static_cast<size_t>(whole ? size : 0);
        left -= whole ? size + 1 : 0;
      }
      if (whole && left == 0) {
        PutBigEndian(out, static_cast<int32_t>(values.size()));
        for (const int32_t value : values) {
          PutBigEndian(out, value);
        }
        ++flattened;
        at = place;
        continue;
      }
    }
    out.push_back(record[at]);
    ++at;
  }
  return out;
}

}  // namespace game_testing
