#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The members of a save game as the SaveGame fuzz target takes them: for
// "save", "cogito", "MasterMind", "BotList", "orders" and "gore" in turn, a 32-bit
// little-endian length and that many bytes; the length 0xFFFFFFFF leaves the
// member out, and a length beyond the input takes what is left. Missing
// trailing members are left out.

inline const char* const kSaveGameMembers[6] = {"save", "cogito", "MasterMind", "BotList", "orders", "gore"};
constexpr size_t kSaveGameMemberCount = 6;
constexpr uint32_t kMissingMember = 0xFFFFFFFFu;

// Splits an input into the six members (none for a member left out).
inline std::vector<std::optional<std::string>> SplitSaveGameMembers(const uint8_t* data, size_t size) {
  std::vector<std::optional<std::string>> members(kSaveGameMemberCount);
  size_t at = 0;
  for (auto& member : members) {
    if (size - at < 4) {
      break;
    }
    const uint32_t length = uint32_t{data[at]} | (uint32_t{data[at + 1]} << 8) | (uint32_t{data[at + 2]} << 16) |
                            (uint32_t{data[at + 3]} << 24);
    at += 4;
    if (length == kMissingMember) {
      continue;
    }
    const size_t taken = length < size - at ? length : size - at;
    member = std::string(reinterpret_cast<const char*>(data + at), taken);
    at += taken;
  }
  return members;
}

// The input of a save's members (none for a member to leave out).
inline std::string JoinSaveGameMembers(const std::vector<std::optional<std::string>>& members) {
  std::string bytes;
  for (const auto& member : members) {
    const uint32_t length = member ? static_cast<uint32_t>(member->size()) : kMissingMember;
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((length >> shift) & 0xFF);
    }
    if (member) {
      bytes += *member;
    }
  }
  return bytes;
}
