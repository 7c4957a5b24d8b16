/*
 * Writes the compound archive corpus. Some archives are made through the archive's own create,
 * append, update and close functions. Others are copies of a small built archive with header or
 * directory words overwritten, bytes cut off, or clashing names. WriteArchive adds entries in
 * order and reports any failed step on stderr instead of stopping.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/Seeds.h"
#include "platform/FileSystem.h"
#include "runtime/Compound.h"
#include "runtime/Files.h"
#include "tests/runtime/CompoundArchiveSupport.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Fails if any step fails. An empty entry skips the write but still passes its size of 0 to
// UpdateCompound.
bool AddEntry(CompoundHandle compound, const std::string& name, const std::string& bytes) {
  uint32_t offset = 0;
  const FileHandle file = AppendCompound(compound, name.c_str(), offset);
  uint32_t written = 0;
  return file != nullptr && (bytes.empty() || WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), written)) &&
         UpdateCompound(compound, static_cast<uint32_t>(bytes.size()));
}

// An archive written through the archive's own functions.
void WriteArchive(const std::filesystem::path& folder, const std::string& fileName, const Entries& entries) {
  const std::filesystem::path path = folder / fileName;
  // Any file left from an earlier run is removed before the archive is created.
  std::filesystem::remove(path);
  const std::string name = platform::GameFileName(path.string());
  const CompoundHandle compound = CreateCompound(name.c_str());
  bool written = compound != nullptr;
  for (const auto& [entryName, bytes] : entries) {
    // After the first failure no further entries are added, but the archive is still closed.
    written = written && AddEntry(compound, entryName, bytes);
  }
  if (compound == nullptr || !CloseCompound(compound) || !written) {
    std::fprintf(stderr, "Cannot write the seed %s\n", fileName.c_str());
  }
}


}  // namespace

void WriteCompoundSeeds(const std::filesystem::path& folder) {
  WriteArchive(folder, "written-three.lmp", {{"b.dat", "second entry"}, {"A.dat", "first"}, {"c.dat", "third"}});
  // An entry larger than a page puts the directory and the entry behind it
  // beyond the first read of a listed reading.
  std::string large(5000, '\0');
  for (size_t at = 0; at < large.size(); ++at) {
    // The bytes cycle through the 23 letters a to w.
    large[at] = static_cast<char>('a' + at % 23);
  }
  WriteArchive(folder, "written-beyond-first-page.lmp", {{"head.dat", "head"}, {"large.dat", large}, {"tail.dat", "tail"}});
  WriteArchive(folder, "written-empty.lmp", {});
  // The name is 55 characters long, one below the 56-byte name field.
  WriteArchive(folder, "written-long-name.lmp", {{std::string(55, 'n'), "x"}, {"empty.dat", ""}});
  const std::string two = AsText(compound_test::BuildArchive({{"one.dat", "11"}, {"two.dat", "2222"}}));
  // The directory starts at byte 18 and its first entry's offset and size
  // follow the 56-byte name.
  WriteSeed(folder, "damaged-directory-past-end.lmp", WithWord(two, 4, 0x7FFFFFF0));
  // 0xFFFFFFC0 is a multiple of 64, the 56-byte name plus two words; 65 is not.
  WriteSeed(folder, "damaged-directory-size.lmp", WithWord(two, 8, 0xFFFFFFC0));
  WriteSeed(folder, "damaged-directory-size-odd.lmp", WithWord(two, 8, 65));
  // Byte 18 + 60 is the first entry's size word, and byte 18 + 56 its offset word.
  WriteSeed(folder, "damaged-entry-past-end.lmp", WithWord(two, 18 + 60, 0xFFFFFFFF));
  WriteSeed(folder, "damaged-entry-in-header.lmp", WithWord(two, 18 + 56, 2));
  WriteSeed(folder, "damaged-cut-short.lmp", two.substr(0, two.size() - 10));
  WriteSeed(folder, "damaged-signature.lmp", "PACX" + two.substr(4));
  WriteSeed(folder, "damaged-header-only.lmp", "PACK");
  WriteSeed(folder, "damaged-same-names.lmp",
            AsText(compound_test::BuildArchive({{"same.dat", "1"}, {"SAME.DAT", "2"}, {"", "3"}})));
  std::string unterminated = two;
  // All 56 name bytes of the first entry become z, which leaves the name with no terminator.
  for (size_t at = 18; at < 18 + 56; ++at) {
    unterminated[at] = 'z';
  }
  WriteSeed(folder, "damaged-name-unterminated.lmp", unterminated);
}
