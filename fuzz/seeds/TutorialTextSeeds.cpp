// Seeds of the training level's texts: written files as the data tool makes
// them, and damaged ones.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"

namespace {

// Gives count lines "TEXT n" each closed by ending, with n counting from 0. Numbered(2, "\n") is
// "TEXT 0\nTEXT 1\n", and a count of zero or less gives an empty string.
std::string Numbered(int32_t count, const char* ending) {
  std::string text;
  for (int32_t line = 0; line < count; ++line) {
    text += "TEXT " + std::to_string(line) + ending;
  }
  return text;
}

}  // namespace

void WriteTutorialTextSeeds(const std::filesystem::path& folder) {
  // In damaged-nul.txt, the explicit length of 19 keeps the NULs inside the literal, along with
  // its closing one.
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"written-texts.txt", "// The training level\r\n" + Numbered(32, "\r\n")},
      {"written-gaps.txt", "WELCOME\r\n// a note\r\n\r\nSELECT A UNIT\r\n\r\n"},
      {"damaged-too-many.txt", Numbered(50, "\n")},
      {"damaged-long-line.txt", std::string(3000, 'L') + "\nSHORT\n" + std::string(1023, 'M')},
      {"damaged-nul.txt", std::string("ONE\0TWO\n\0\0//\0THREE", 19)},
      {"damaged-bare-returns.txt", std::string(200, '\r') + "//" + std::string(40, '\n')},
  };
  // A seed that fails is reported by WriteSeed, and the rest are still written.
  for (const auto& [name, bytes] : seeds) {
    WriteSeed(folder, name, bytes);
  }
}
