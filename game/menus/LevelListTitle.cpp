#include "game/menus/LevelListTitle.h"

#include <cctype>
#include <memory>
#include <vector>

#include "base/LumoFileStream.h"
#include "game/menus/YGSavegameData.h"
#include "runtime/Compound.h"

namespace {

// The first bytes of a member, enough for lines lines of the bound.
std::vector<uint8_t> ReadMemberStart(CompoundHandle archive, const char* member, int32_t lines) {
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive, member, offset, size) == nullptr) {
    return {};
  }
  const uint32_t limit = static_cast<uint32_t>(lines) * kSaveHeadLineSize;
  std::vector<uint8_t> bytes(size < limit ? size : limit);
  std::unique_ptr<LumoFileStream, tObjectDestroyer> stream(new LumoFileStream);
  uint32_t count = 0;
  if (stream->OpenCompoundEntry(archive) != archive ||
      (!bytes.empty() && !stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), count))) {
    return {};
  }
  bytes.resize(count);
  return bytes;
}

// One line as the game's line reader gives it: carriage returns dropped, a
// line feed or a NUL ends it, at most 1,023 characters kept (the rest of a
// longer line is passed over).
std::string TakeLine(const std::vector<uint8_t>& bytes, size_t& at) {
  std::string line;
  while (at < bytes.size()) {
    const char character = static_cast<char>(bytes[at++]);
    if (character == '\n' || character == '\0') {
      break;
    }
    if (character != '\r' && line.size() < static_cast<size_t>(kSaveHeadLineSize - 1)) {
      line.push_back(character);
    }
  }
  return line;
}

}  // namespace

bool ReadLevelListTitle(const char* path, const char* archiveName, std::string& title) {
  CompoundPointer archive(OpenCompound(path != nullptr ? path : "", false));
  if (!archive) {
    return false;
  }
  title = archiveName != nullptr ? archiveName : "";
  uint32_t offset = 0;
  uint32_t size = 0;
  if (LookupCompound(archive.get(), "save", offset, size) != nullptr) {
    const std::vector<uint8_t> bytes = ReadMemberStart(archive.get(), "save", 1);
    size_t at = 0;
    title = TakeLine(bytes, at);
  } else if (LookupCompound(archive.get(), "level", offset, size) != nullptr) {
    const std::vector<uint8_t> bytes = ReadMemberStart(archive.get(), "level", 2);
    size_t at = 0;
    TakeLine(bytes, at);
    title = TakeLine(bytes, at);
    if (title.empty()) {
      title = "<NO NAME>";
    }
  }
  for (char& character : title) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return true;
}
