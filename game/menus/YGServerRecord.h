#pragma once

#include <cstdint>
#include <vector>

#include "game/YCommsRecords.h"
#include "network/HostData.h"

// One server the menus know of: what the network search delivered, its
// dotted address, and whether the player typed it in and whether it
// answered the last search.
struct YGServerRecord {
  static constexpr int32_t kAddressSize = 16;  // at most 15 characters and NUL

  ycServerRecord Search;
  char Address[kAddressSize] = "";
  bool TypedIn = false;
  bool Seen = false;
  // The found host, kept with the record: the search that found it frees
  // its own once its answers are read. Joining goes by this copy.
  HostData Host{};
  bool HasHost = false;

  // The found server's record and its host; the typed-in and seen flags
  // are the caller's.
  static YGServerRecord Found(const ycServerRecord& search);
  // The search record to join the server by, pointing at the kept host;
  // false when the server never answered.
  bool JoinRecord(ycServerRecord& record);

  // A typed-in, unseen record for the four numbers of an address.
  static YGServerRecord TypedInAddress(const uint8_t (&numbers)[4]);
  // The four numbers of the dotted address, each 0..255; false for any
  // other text.
  static bool ParseAddress(const char* text, uint8_t (&numbers)[4]);
};
