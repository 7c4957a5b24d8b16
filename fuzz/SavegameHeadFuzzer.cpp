// The head of a saved game as the saved-game list reads it: the input is
// the "save" member of a save archive. A listed save always has a level
// number the season's tables hold, a level name that stays one folder name
// and texts within the line bound.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "game/menus/YGSavegameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string member(reinterpret_cast<const char*>(data), size);
  const std::string archive = FuzzArchiveOf({{"save", member}, {"cogito", "state"}});
  const std::string name = WriteFuzzFile("Save001000.lmp", reinterpret_cast<const uint8_t*>(archive.data()),
                                         archive.size());
  YGSavegameData* entry = YGSavegameData::ReadFile("Save001000.lmp", name.c_str());
  if (entry == nullptr) {
    return 0;
  }
  FuzzRequire(entry->LevelNumber >= 0 && entry->LevelNumber < kSaveLevelCount, "the level number is a season's");
  FuzzRequire(!entry->SaveName.empty() && entry->SaveName.find_first_of("\\/:") == std::string::npos &&
                  entry->SaveName.find("..") == std::string::npos,
              "the level name is one folder name");
  FuzzRequire(entry->SaveName.size() < static_cast<size_t>(kSaveHeadLineSize) &&
                  entry->Description.size() < static_cast<size_t>(kSaveHeadLineSize),
              "the texts are within the line bound");
  FuzzRequire(entry->FileName == "SAVE001000.LMP", "the file name as listed");
  delete entry;
  return 0;
}
