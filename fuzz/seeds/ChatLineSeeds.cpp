// Seeds of the chat box's received lines: a sender number, then the text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"

namespace {

// Four bytes, least significant first. Sender(2) is 02 00 00 00, and Sender(-1), through the
// unsigned cast, is FF FF FF FF.
std::string Sender(int32_t player) {
  std::string bytes(4, '\0');
  for (int index = 0; index < 4; ++index) {
    bytes[static_cast<size_t>(index)] = static_cast<char>((static_cast<uint32_t>(player) >> (8 * index)) & 0xFFu);
  }
  return bytes;
}

}  // namespace

void WriteChatLineSeeds(const std::filesystem::path& folder) {
  // Each seed is a sender followed by the text with no terminator. The last seed holds the sender
  // alone, and one uses the negative sender -1.
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"written-line.bin", Sender(2) + "[ANN] HI THERE"},
      {"written-own-line.bin", Sender(1) + "[ROZAV] HELLO"},
      {"written-three-lines.bin", Sender(3) + "ONE_TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE"},
      {"written-disconnect.bin", Sender(0) + "*** KEVIN DISCONNECTED"},
      {"damaged-long-word.bin", Sender(9) + std::string(1000, 'W')},
      {"damaged-spaces.bin", Sender(-1) + std::string(300, ' ') + "_" + std::string(300, '_')},
      {"damaged-empty.bin", Sender(2)},
  };
  for (const auto& [name, bytes] : seeds) {
    WriteSeed(folder, name, bytes);
  }
}
