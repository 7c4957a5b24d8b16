#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The lobby's text messages "1" to "9" that travel between the server and
// its clients: the bytes the server writes, and the bounded reading of what
// arrives from a peer. A message is a text and its NUL; a "4" carries the
// settings block raw from byte 11, and the picture messages "6" and "7"
// their payload from byte 8 (YGPictureExchange reads those).

constexpr size_t kLobbyTextSize = 260;       // the sender's buffer
constexpr size_t kLobbyNameLimit = 259;      // longest name or level a reader keeps
constexpr size_t kLevelNameLimit = 64;       // longest level name a peer may announce
constexpr size_t kSettingsBlockOffset = 11;  // where a "4" message's block starts
constexpr int32_t kGameTypeCount = 4;        // game types 0..3 of the menus' table
constexpr int32_t kLobbySlotCount = 4;

// ---- Writing ----

// "1 %d %d %s": the player number a joining client plays, the seed of the
// program's generator and the client's name.
std::vector<char> FormatUpdateLevel(int32_t player, uint32_t seed, const char* name);
// "2 %d %s": the game type and the level to play.
std::vector<char> FormatLevel(int32_t gameType, const char* level);
// "3 %d %s": a lobby slot's name; every blank from the fifth character on
// travels as "|", so a name keeps its blanks through the reader's "%s".
std::vector<char> FormatSlotName(int32_t slot, const char* name);
// "4 %d %d" and the block from byte 11; empty without a block, with size 0
// or with a block that does not fit the buffer.
std::vector<char> FormatGameTypeSettings(int32_t gameType, const uint8_t* block, uint32_t size);
// "5 P" when pausing, "5 R" when resuming.
std::vector<char> FormatPauseState(bool pausing);
// "9 %1d": the player the server kicked.
std::vector<char> FormatKick(int32_t player);

// ---- Reading ----

struct LobbyMessage {
  char kind = 0;         // the first character
  int32_t number = 0;    // "1", "9": player; "2", "4": game type; "3": slot
  int32_t seed = 0;      // "1"
  bool hasName = false;  // "1", "2", "3": a name followed the numbers
  size_t nameLength = 0; // the name's length before any cut
  std::string name;      // "1": name; "2": level; "3": slot name with its blanks back
  std::vector<uint8_t> block;  // "4": the settings block
  char pause = 0;              // "5": the third character
};

// Reads one message of a peer. Names and levels are cut at 259 characters
// (nameLength tells what came);
// a "1" must name a player of the slot table, a "3" a slot 0..3, a "2" or
// "4" a game type 0..3, a "2"'s level a bare file name of the level folder
// (at most 64 characters, no folder separator, drive colon or ".."), a "4" a block of exactly settingsSize bytes that
// lies within the text, a "5" must hold three bytes. The picture messages
// "6" and "7" and the unused "8" come back with their kind only. False for
// anything else, with the reason in `refusal`.
bool ReadLobbyMessage(const char* text, uint32_t length, uint32_t settingsSize, LobbyMessage& message,
                      std::string& refusal);

// A level name that names a file inside the level folder and nowhere else.
bool IsBareLevelName(const std::string& name, size_t arrivedLength);

// The lobby slot 0..3 of a player number of the slot table, -1 for any
// other number.
int32_t PlayerSlotIndex(int32_t player);
