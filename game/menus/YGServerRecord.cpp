/*
 * Makes server records in two ways: from a typed dotted address, or from a network search result.
 * Found keeps its own copy of the host and nulls the search record's host pointer. JoinRecord
 * later points a copy of the search record at that kept host.
 */
#include "game/menus/YGServerRecord.h"

#include <cstdio>
#include <cstring>

YGServerRecord YGServerRecord::TypedInAddress(const uint8_t (&numbers)[4]) {
  YGServerRecord record;
  std::snprintf(record.Address, sizeof record.Address, "%d.%d.%d.%d", numbers[0], numbers[1], numbers[2],
                numbers[3]);
  std::memcpy(record.Search.address, record.Address, sizeof record.Search.address);
  record.TypedIn = true;
  record.Seen = false;
  return record;
}

bool YGServerRecord::ParseAddress(const char* text, uint8_t (&numbers)[4]) {
  if (text == nullptr) {
    return false;
  }
  int values[4] = {};
  int consumed = 0;
  if (std::sscanf(text, "%d.%d.%d.%d%n", &values[0], &values[1], &values[2], &values[3], &consumed) != 4 ||
      text[consumed] != '\0') {
    return false;
  }
  for (int index = 0; index < 4; ++index) {
    if (values[index] < 0 || values[index] > 255) {
      return false;
    }
    numbers[index] = static_cast<uint8_t>(values[index]);
  }
  return true;
}

YGServerRecord YGServerRecord::Found(const ycServerRecord& search) {
  YGServerRecord record;
  record.Search = search;
  // The stored record keeps no pointer into the search's memory. Host holds the copy.
  record.Search.host = nullptr;
  CopyField(record.Address, sizeof record.Address, search.address);
  if (search.host != nullptr) {
    record.Host = *search.host;
    record.HasHost = true;
  }
  return record;
}

bool YGServerRecord::JoinRecord(ycServerRecord& record) {
  if (!HasHost) {
    return false;
  }
  record = Search;
  // The caller's record points into this YGServerRecord, so it is valid only as long as this
  // record lives.
  record.host = &Host;
  return true;
}
