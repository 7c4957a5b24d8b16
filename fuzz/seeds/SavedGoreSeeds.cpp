#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/seeds/Seeds.h"
#include "game/YGSavedGore.h"

void WriteSavedGoreSeeds(const std::filesystem::path& folder) {
  // The fuzz level's gore set: step s of a kind is (3 + 2 s) x (1 + s).
  const std::vector<saved_gore::Decal> decals = {
      {590, 390, 13, 6, 7, 0.6f, 1},   // step 5
      {10, 10, 5, 2, 9, 0.15f, 2},     // step 1
      {1000, 700, 21, 10, 12, 1.0f, 1},
      {-5, 795, 9, 4, 20, 0.34f, 2},   // step 3, across the edge
      {595, 392, 13, 6, 8, 0.6f, 1},   // over the first
  };
  const std::string member = AsText(saved_gore::Encode(decals));
  WriteSeed(folder, "written-decals.bin", member);
  WriteSeed(folder, "written-none.bin", AsText(saved_gore::Encode({})));
  // A box of another size than the set's graphic: decoded, not restored.
  WriteSeed(folder, "written-other-box.bin", AsText(saved_gore::Encode({{100, 50, 40, 20, 3, 0.6f, 1}})));
  WriteSeed(folder, "damaged-cut-short.bin", member.substr(0, member.size() - 5));
  WriteSeed(folder, "damaged-version.bin", WithWord(member, 0, 2));
  WriteSeed(folder, "damaged-count.bin", WithWord(member, 4, 0x7FFFFFFFu));
  WriteSeed(folder, "damaged-size.bin", WithWord(member, 8 + 20, 0x7FC00000u));  // NaN
  WriteSeed(folder, "damaged-type.bin", WithWord(member, 8 + 24, 0x10001u));
}
