/*
 * Reads and writes the text a server announces, with "~" between fields: a listing check on its
 * first character, a parser that splits out at most four fields from a bounded buffer, and a
 * formatter that builds the same four fields. The formatter blanks every "~" in the title, so a
 * parse of its output finds the title as one field.
 */
#include "game/menus/ServerInfoText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/menus/YGGameTypeTable.h"

namespace {

// The network library's name field: 255 characters and a NUL.
constexpr size_t kMostDescription = 255;

}  // namespace

bool IsListedServerInfo(const char* text) {
  return text != nullptr && text[0] != '\0' && text[0] != '0' && text[0] != ' ';
}

tServerInfo ParseServerInfo(const char* text, size_t capacity) {
  tServerInfo info;
  if (text == nullptr) {
    return info;
  }
  // strnlen stops at capacity, so a buffer with no NUL inside it is never read past its end.
  const size_t length = strnlen(text, capacity);
  std::vector<std::string> fields(1);
  for (size_t at = 0; at < length; ++at) {
    // Once the fourth field is open, further "~" stay in its text: "a~b~2~c~d" gives Players
    // "c~d".
    if (text[at] == '~' && fields.size() < 4) {
      fields.emplace_back();
    } else {
      fields.back() += text[at];
    }
  }
  // Fields the text lacked read empty: "L~Map" gives an empty contest text and an empty Players.
  fields.resize(4);
  info.LevelCharacter = fields[0];
  info.LevelName = fields[1];
  info.Players = fields[3];
  // "%d" of the contest, as strtol reads it: leading blanks, a sign, digits.
  const char* start = fields[2].c_str();
  char* end = nullptr;
  errno = 0;
  const long contest = std::strtol(start, &end, 10);
  // end == start means no digits were read, and errno catches an overflow (ERANGE). "2x" reads 2;
  // "-1", "7" and "" leave Contest at -1.
  if (end != start && errno == 0 && contest >= 0 && contest < YGGameTypeTable::kTypeCount) {
    info.Contest = static_cast<int32_t>(contest);
  }
  return info;
}

std::string FormatServerInfo(char levelCharacter, const char* title, int32_t gameType,
                             const char* last) {
  std::string tail = "~" + std::to_string(gameType) + "~" + (last != nullptr ? last : "");
  std::string name = title != nullptr ? title : "";
  for (char& character : name) {
    if (character == '~') {
      character = ' ';
    }
  }
  // The level character and its "~" take 2 characters. With game type 2 and last "3", the tail
  // "~2~3" is 4 characters, so the title keeps at most 249.
  const size_t room = kMostDescription - 2 - tail.size();
  if (name.size() > room) {
    name.resize(room);
  }
  return std::string(1, levelCharacter) + "~" + name + tail;
}
