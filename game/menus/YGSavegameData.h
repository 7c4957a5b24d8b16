#pragma once

#include <cstdint>
#include <string>

#include "base/tList.h"
#include "runtime/Compound.h"
#include "runtime/Folders.h"
#include "runtime/tClock.h"

// Save files are "Save" + three digits of the profile's index + three digits
// of the slot number, with the compound extension.
constexpr int32_t kSaveNameDigits = 6;
constexpr int32_t kSaveProfileLimit = 1000;  // three digits
constexpr int32_t kSaveNumberLimit = 1000;
// Level numbers index the season's tables of 11 levels.
constexpr int32_t kSaveLevelCount = 11;
// The head's text lines are read with this bound (terminator included).
constexpr int32_t kSaveHeadLineSize = 1024;

// The profile index of a file name of the exact form "Save" + six digits +
// ".lmp" (any case), or -1 for any other name. number receives the slot.
int32_t SaveFileProfile(const char* fileName, int32_t* number = nullptr);

// Counts the changes the game makes to the save folder: a save written,
// removed or renamed. A listing read at one count still holds while the
// count stays, so the saved-game list need not read every head again.
void NoteSavesChanged();
uint64_t SavesChangeCount();

// What the head of a save's "save" member holds.
struct tSavegameHead {
  std::string SaveName;     // the level the game was saved on
  int32_t LevelNumber = 0;  // 0..10
  std::string Description;
  tClock SavedAt{};
  bool ClockRead = false;  // false: the clock was cut short
};

// Reads the head of the archive's "save" member. A member that is missing,
// cut before the end of the description, has a line longer than the bound,
// a level number outside 0..10 or a save name that is empty or could leave
// the level folder ("\", "/", ":" or "..") is refused with a log line naming
// the file. The texts are returned as stored.
bool ReadSavegameHead(CompoundHandle archive, const char* fileName, tSavegameHead& head);

// One listed saved game; every text is an upper-cased copy.
class YGSavegameData : public tNode {
 public:
  const char* GetClassName() const override;

  // The entry of the file at path, or null when the file does not open or
  // its head is refused (logged). A cut clock reads as the current time.
  static YGSavegameData* ReadFile(const char* fileName, const char* path);
  // The same for a folder listing's current file, read where the listing
  // found it (see ReadListedCompoundEntry); path is its game name.
  static YGSavegameData* ReadListed(FolderHandle folder, const char* fileName, const char* path);

  std::string FileName;
  std::string Path;
  std::string SaveName;
  std::string Description;
  int32_t LevelNumber = 0;
  tClock SavedAt{};
  bool ClockCut = false;  // SavedAt is the time of the reading
};
