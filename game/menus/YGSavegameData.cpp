/*
 * Reads the head of a saved game's archive entry "save" into a list entry. The head is a
 * level-name line, a four-byte big-endian level number, a description line, a view line and a
 * clock. ReadFile opens the archive by path and ReadListed reads the entry through a folder
 * handle. Both parse with ParseSavegameHead and build the entry with EntryOfHead, which uppercases
 * the texts. SaveFileProfile splits a save's file name into profile and number. A counter lets
 * callers see that the saves changed.
 */
#include "game/menus/YGSavegameData.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoFileStream.h"
#include "base/TextUtils.h"

namespace {

// The head never needs more: three bounded lines, the number and the clock.
constexpr uint32_t kHeadReadLimit = 3 * kSaveHeadLineSize + 4 + sizeof(tClock);

// Complete means a terminator was found, Cut means the bytes ended first, and TooLong means no
// terminator came within kSaveHeadLineSize bytes.
enum class LineResult { Complete, Cut, TooLong };

// One text line of the head as the game's line reader takes it: carriage
// returns dropped, a line feed or a NUL ends it.
LineResult TakeLine(const std::vector<uint8_t>& bytes, size_t& at, std::string& line) {
  line.clear();
  // The limit counts bytes taken, carriage returns included, so a line keeps at most
  // kSaveHeadLineSize - 1 characters before its terminator.
  const size_t limit = at + kSaveHeadLineSize;
  while (at < bytes.size()) {
    if (at >= limit) {
      return LineResult::TooLong;
    }
    const char character = static_cast<char>(bytes[at++]);
    if (character == '\n' || character == '\0') {
      return LineResult::Complete;
    }
    if (character != '\r') {
      line.push_back(character);
    }
  }
  return LineResult::Cut;
}

// The name becomes a folder name under the level folder when the save is
// loaded: it must name one folder there and nothing else.
bool IsSafeFolderName(const std::string& name) {
  // Rejects empty names, any separator or colon, and any "..", so the name cannot leave or go
  // deeper than the level folder.
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// The clock as the game stores it: 16-bit fields little-endian.
tClock DecodeClock(const uint8_t* bytes) {
  // Reads ten bytes: the year, six one-byte fields and the milliseconds.
  tClock clock{};
  clock.Year = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  clock.Month = bytes[2];
  clock.Day = bytes[3];
  clock.DayOfWeek = bytes[4];
  clock.Hour = bytes[5];
  clock.Minute = bytes[6];
  clock.Second = bytes[7];
  clock.Milliseconds = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  return clock;
}

const char* FileNameOrEmpty(const char* fileName) { return fileName != nullptr ? fileName : ""; }

std::string UpperCopy(const std::string& text) {
  std::string copy = text;
  for (char& character : copy) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return copy;
}

}  // namespace

// The name must be "Save", then kSaveNameDigits digits, then ".lmp", without regard to case;
// anything else answers -1.
int32_t SaveFileProfile(const char* fileName, int32_t* number) {
  if (fileName == nullptr || std::strlen(fileName) != 4 + kSaveNameDigits + 4 ||
      CompareNoCase(std::string(fileName, 4).c_str(), "Save") != 0 ||
      CompareNoCase(fileName + 4 + kSaveNameDigits, ".lmp") != 0) {
    return -1;
  }
  int32_t digits[kSaveNameDigits] = {};
  for (int32_t index = 0; index < kSaveNameDigits; ++index) {
    const char character = fileName[4 + index];
    if (character < '0' || character > '9') {
      return -1;
    }
    digits[index] = character - '0';
  }
  // The first three digits give the profile and the next three the number; "Save012034.lmp" gives
  // profile 12 and number 34.
  if (number != nullptr) {
    *number = digits[3] * 100 + digits[4] * 10 + digits[5];
  }
  return digits[0] * 100 + digits[1] * 10 + digits[2];
}

namespace {

// The head's fields from its first bytes (at most kHeadReadLimit).
bool ParseSavegameHead(const std::vector<uint8_t>& bytes, const char* name, tSavegameHead& head) {

  size_t at = 0;
  LineResult result = TakeLine(bytes, at, head.SaveName);
  if (result == LineResult::Complete) {
    if (bytes.size() - at < 4) {
      result = LineResult::Cut;
    } else {
      // Big-endian: bytes 00 00 01 02 give 258, and a high first byte turns negative through the
      // cast, which the range check below rejects.
      const uint32_t number = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                              (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
      head.LevelNumber = static_cast<int32_t>(number);
      at += 4;
      result = TakeLine(bytes, at, head.Description);
    }
  }
  if (result == LineResult::Cut) {
    DebugPrint("(INT) Saved game %s has a head cut short, not listed\n", name);
    return false;
  }
  if (result == LineResult::TooLong) {
    DebugPrint("(INT) Saved game %s has a line over %d characters, not listed\n", name, kSaveHeadLineSize - 1);
    return false;
  }
  if (head.LevelNumber < 0 || head.LevelNumber >= kSaveLevelCount) {
    DebugPrint("(INT) Saved game %s has level number %d, not listed\n", name, head.LevelNumber);
    return false;
  }
  if (!IsSafeFolderName(head.SaveName)) {
    DebugPrint("(INT) Saved game %s has a level name that is no folder name, not listed\n", name);
    return false;
  }
  // The view line is not needed; a clock behind a cut or overlong one
  // counts as cut.
  std::string view;
  // A missing clock still lists the save; ClockRead tells EntryOfHead to use the current time
  // instead.
  head.ClockRead = TakeLine(bytes, at, view) == LineResult::Complete && bytes.size() - at >= sizeof(tClock);
  if (head.ClockRead) {
    head.SavedAt = DecodeClock(bytes.data() + at);
  }
  return true;
}

}  // namespace

bool ReadSavegameHead(CompoundHandle archive, const char* fileName, tSavegameHead& head) {
  const char* name = FileNameOrEmpty(fileName);
  uint32_t offset = 0;
  uint32_t size = 0;
  if (archive == nullptr || LookupCompound(archive, "save", offset, size) == nullptr) {
    DebugPrint("(INT) Saved game %s has no head, not listed\n", name);
    return false;
  }
  // Only the head is read, never more than kHeadReadLimit; the vector is then cut to the count
  // actually read, so a short entry parses as cut.
  std::vector<uint8_t> bytes(size < kHeadReadLimit ? size : kHeadReadLimit);
  std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
  uint32_t count = 0;
  if (stream->OpenCompoundEntry(archive) != archive ||
      (!bytes.empty() && !stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), count))) {
    DebugPrint("(INT) Saved game %s cannot be read, not listed\n", name);
    return false;
  }
  bytes.resize(count);
  return ParseSavegameHead(bytes, name, head);
}

const char* YGSavegameData::GetClassName() const { return "YGSavegameData"; }

namespace {

// Only ever incremented; a caller can compare two readings of SavesChangeCount to see that the
// saves changed between them.
uint64_t savesChangeCount = 0;

}  // namespace

void NoteSavesChanged() { ++savesChangeCount; }

uint64_t SavesChangeCount() { return savesChangeCount; }

namespace {

// The entry of a head read whole; a cut clock reads as the current time.
YGSavegameData* EntryOfHead(const char* fileName, const char* path, const tSavegameHead& head) {
  auto* data = new YGSavegameData;
  data->FileName = UpperCopy(FileNameOrEmpty(fileName));
  data->Path = UpperCopy(FileNameOrEmpty(path));
  data->SaveName = UpperCopy(head.SaveName);
  data->Description = UpperCopy(head.Description);
  data->LevelNumber = head.LevelNumber;
  if (head.ClockRead) {
    data->SavedAt = head.SavedAt;
  } else {
    // ClockCut marks that this time is the time of listing, not the time of saving.
    GetLocalClock(&data->SavedAt);
    data->ClockCut = true;
  }
  return data;
}

}  // namespace

YGSavegameData* YGSavegameData::ReadFile(const char* fileName, const char* path) {
  // An archive that does not open answers null without a log line, as does NoArchive in
  // ReadListed.
  CompoundPointer archive(OpenCompound(path, false));
  if (!archive) {
    return nullptr;
  }
  tSavegameHead head;
  if (!ReadSavegameHead(archive.get(), fileName, head)) {
    return nullptr;
  }
  return EntryOfHead(fileName, path, head);
}

YGSavegameData* YGSavegameData::ReadListed(FolderHandle folder, const char* fileName, const char* path) {
  const char* name = FileNameOrEmpty(fileName);
  std::vector<uint8_t> bytes;
  // Every outcome but Read ends here with null; only missing and unreadable heads are logged.
  switch (ReadListedCompoundEntry(folder, path, "save", kHeadReadLimit, bytes)) {
    case tListedEntryResult::Read:
      break;
    case tListedEntryResult::NoArchive:
      return nullptr;
    case tListedEntryResult::NoEntry:
      DebugPrint("(INT) Saved game %s has no head, not listed\n", name);
      return nullptr;
    case tListedEntryResult::Unreadable:
      DebugPrint("(INT) Saved game %s cannot be read, not listed\n", name);
      return nullptr;
  }
  tSavegameHead head;
  if (!ParseSavegameHead(bytes, name, head)) {
    return nullptr;
  }
  return EntryOfHead(fileName, path, head);
}
