// Text orders as the chat line writes them, and short or damaged ones.

#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"

void WriteChatOrderSeeds(const std::filesystem::path& folder) {
  // The length-taking constructor keeps the trailing NUL in its 13 bytes, while the plain literals
  // stop at their first NUL. The damaged seeds cut a chat order short or give a player that is not
  // a digit.
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"written-chat.bin", std::string("S 2 [Ann] hi")},
      {"written-chat-with-nul.bin", std::string("S 3 [Bob] go\0", 13)},
      {"written-continue.bin", std::string("C")},
      {"written-pause.bin", std::string("P")},
      {"damaged-short-chat.bin", std::string("S 2 ")},
      {"damaged-no-player.bin", std::string("S x [Ann] hi")},
      {"damaged-one-byte.bin", std::string("S")},
  };
  for (const auto& [name, bytes] : seeds) {
    WriteSeed(folder, name, bytes);
  }
}
