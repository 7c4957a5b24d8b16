#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text a server announces itself with: "%c~%s~%d~%c", the level
// character, the level's title, the game type and the number of occupied
// slots. It arrives from any machine on the network, so it is read field
// by field within its bounds: a missing field reads empty, and a game type
// that is not a number of the game-type table reads as none (-1).

struct tServerInfo {
  std::string LevelCharacter;
  std::string LevelName;
  int32_t Contest = -1;  // 0..3, -1 when the text names none of the table's
  std::string Players;
};

// Whether the server list shows a server of this text: not an empty one,
// nor one that begins with "0" or a blank (a server whose game started).
bool IsListedServerInfo(const char* text);
tServerInfo ParseServerInfo(const char* text, size_t capacity);

// The description a server announces: levelCharacter, the title with a
// blank for every "~" (the field separator), the game type and the last
// field; kept within the network library's 255 characters by cutting the
// title.
std::string FormatServerInfo(char levelCharacter, const char* title, int32_t gameType,
                             const char* last);
