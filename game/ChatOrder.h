#pragma once

#include <cstdint>
#include <string>

// The text orders that travel between the players as orders of kind 0: "C"
// (go on), "P" (pause) and "S" chat lines. A chat payload reads "S", one
// character, the sending player's digit, one more character, then the line;
// the payload carries no terminating NUL.

// The chat line of a payload of that length: the player (1-9) and the text
// from the fifth byte up to the length or a NUL within it. False, logged,
// for a payload shorter than five bytes and for a player character outside
// "1".."9". Reads no byte at or past the length.
bool ReadChatOrder(int32_t length, const void* payload, int32_t& player, std::string& text);
