// Compound archives: the input is the archive file. An archive that opens
// has every entry looked up by the name its directory gives and read whole
// (opening checked that every entry lies inside the file). Opened for
// changing, it takes a new entry and a deletion and is packed on closing;
// the packed archive must open again with the entries it kept. Read from a
// folder listing, one entry at a time as the load page reads saves, each
// entry must give what the opened archive gives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"

namespace {

// The entries' names in directory order, each read whole.
std::vector<std::string> ReadEveryEntry(CompoundHandle compound) {
  std::vector<std::string> names;
  const int32_t count = GetCompoundCount(compound);
  std::vector<uint8_t> data;
  for (int32_t index = 0; index < count; ++index) {
    char name[kCompoundNameSize] = {};
    GetCompoundInfo(compound, index, name);
    names.emplace_back(name);
    uint32_t offset = 0;
    uint32_t size = 0;
    const FileHandle file = LookupCompound(compound, name, offset, size);
    if (file == nullptr) {
      continue;  // a later entry of the same name in another case, or an empty name
    }
    data.resize(size);
    uint32_t read = 0;
    FuzzRequire(size == 0 || (ReadFile(file, data.data(), size, read) && read == size),
                "an entry of an opened archive reads whole");
  }
  return names;
}

// The first bytes (at most limit) of an entry as the opened archive reads
// them, with what the listed reading must answer.
tListedEntryResult ReadOpened(const std::string& name, const char* entryName, uint32_t limit,
                              std::vector<uint8_t>& bytes) {
  bytes.clear();
  const CompoundHandle compound = OpenCompound(name.c_str(), false);
  if (compound == nullptr) {
    return tListedEntryResult::NoArchive;
  }
  uint32_t offset = 0;
  uint32_t size = 0;
  tListedEntryResult result = tListedEntryResult::NoEntry;
  if (const FileHandle file = LookupCompound(compound, entryName, offset, size); file != nullptr) {
    bytes.resize(size < limit ? size : limit);
    uint32_t read = 0;
    FuzzRequire(bytes.empty() || (ReadFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), read) &&
                                  read == bytes.size()),
                "an entry of an opened archive reads");
    result = tListedEntryResult::Read;
  }
  CloseCompound(compound);
  return result;
}

// Lists the scratch folder and reads each entry named (and one no archive
// has) of the archive's file found there, with a small, a page's and an
// unbounded limit, comparing with the opened archive.
void CompareListedReading(const std::string& name, const char* fileName, std::vector<std::string> entryNames) {
  static const bool folderSet = SetFolderName(FolderCompound, FuzzFileName("").c_str());
  FuzzRequire(folderSet, "the scratch folder can be listed");
  char listed[kMaxPathSize] = {};
  const FolderHandle folder = OpenFolder(FolderCompound, nullptr, listed);
  FuzzRequire(folder != nullptr, "the scratch folder lists");
  bool found = std::string(listed) == fileName;
  while (!found && ReadFolder(folder, listed)) {
    found = std::string(listed) == fileName;
  }
  FuzzRequire(found, "the listing finds the archive");
  entryNames.emplace_back("fuzz-absent.dat");
  std::vector<uint8_t> opened;
  std::vector<uint8_t> read;
  for (const std::string& entryName : entryNames) {
    for (const uint32_t limit : {16u, 4096u, 0xFFFFFFFFu}) {
      const tListedEntryResult expected = ReadOpened(name, entryName.c_str(), limit, opened);
      const tListedEntryResult result = ReadListedCompoundEntry(folder, name.c_str(), entryName.c_str(), limit, read);
      FuzzRequire(result == expected, "the listed reading finds what opening finds");
      FuzzRequire(read == opened, "the listed reading gives the entry's bytes");
    }
  }
  CloseFolder(folder);
}

// Appends an entry, deletes the first one and packs by closing.
bool ChangeArchive(const std::string& name) {
  const CompoundHandle compound = OpenCompound(name.c_str(), true);
  if (compound == nullptr) {
    return false;
  }
  uint32_t offset = 0;
  const FileHandle file = AppendCompound(compound, "fuzz-added.dat", offset);
  if (file != nullptr) {
    const char bytes[] = "added";
    uint32_t written = 0;
    WriteFile(file, bytes, sizeof bytes, written);
    UpdateCompound(compound, written);
  }
  char first[kCompoundNameSize] = {};
  if (GetCompoundCount(compound) > 0 && GetCompoundInfo(compound, 0, first) >= 0 && first[0] != '\0') {
    DeleteCompound(compound, first);
  }
  FuzzRequire(CloseCompound(compound), "a changed archive closes");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = WriteFuzzFile("Fuzz.lmp", data, size);
  std::vector<std::string> entryNames;
  if (const CompoundHandle compound = OpenCompound(name.c_str(), false); compound != nullptr) {
    entryNames = ReadEveryEntry(compound);
    CloseCompound(compound);
  }
  CompareListedReading(name, "Fuzz.lmp", entryNames);
  if (ChangeArchive(name)) {
    const CompoundHandle packed = OpenCompound(name.c_str(), false);
    FuzzRequire(packed != nullptr, "a packed archive opens");
    ReadEveryEntry(packed);
    CloseCompound(packed);
  }
  return 0;
}
