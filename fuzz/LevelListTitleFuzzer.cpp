// The title a level list shows for a level archive: the input's first byte
// chooses whether the rest is the archive's "save" or "level" member. Every
// title is within the line bound and upper-cased.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "game/menus/LevelListTitle.h"
#include "game/menus/YGSavegameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const char* memberName = (data[0] & 1) != 0 ? "level" : "save";
  const std::string member(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string archive = FuzzArchiveOf({{memberName, member}, {"map", "x"}});
  const std::string name =
      WriteFuzzFile("mp0.lmp", reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
  std::string title;
  FuzzRequire(ReadLevelListTitle(name.c_str(), "mp0", title), "the archive opens");
  FuzzRequire(title.size() < static_cast<size_t>(kSaveHeadLineSize), "the title is within the line bound");
  for (char character : title) {
    FuzzRequire(std::toupper(static_cast<unsigned char>(character)) == static_cast<unsigned char>(character),
                "the title is upper-cased");
  }
  return 0;
}
