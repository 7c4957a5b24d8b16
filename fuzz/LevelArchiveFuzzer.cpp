// A level archive: the input is written as a file and opened as a compound
// archive, as the level loader opens a level. Its "map" and "level" members
// are read by the loader's readers (the level text reading each player's
// state member), then the archive is made current and its members are
// walked into the interface lists as the loader walks the global archive.
// An input that is no archive is read whole as a "map" member and as a
// level text instead. A map is never larger than the bytes that held it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/LumoFileStream.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoSoundList.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDisplay.h"
#include "fuzz/FuzzFiles.h"
#include "game/YGLevel.h"
#include "runtime/Compound.h"

namespace {

YGLevel& Loader() {
  static YGLevel* const loader = [] {
    StartFuzzDisplay();
    return new YGLevel;
  }();
  return *loader;
}

void CheckMap(const YGLevel& loader, size_t bytes) {
  const int64_t cells = int64_t{loader.GetMapWidth()} * loader.GetMapHeight();
  // The header is 6 bytes and each cell 2; a map that failed to read has
  // no cells, whatever the bytes.
  FuzzRequire(cells == 0 || cells * 2 + 6 <= static_cast<int64_t>(bytes), "a map holds no more cells than its bytes");
  FuzzRequire(cells == 0 || loader.Map != nullptr, "a map with cells has its array");
  FuzzRequire(loader.PlayerCount >= 0 && loader.PlayerCount <= YGLevel::kMaxPlayers, "at most eight players");
}

void ReadWhole(YGLevel& loader, const uint8_t* data, size_t size) {
  LumoMemoryStream stream;
  // The stream holds the input and nothing more (an empty input gets one
  // zero byte, as a memory stream is never empty), so a map read from it
  // has no cell from past the input's end.
  FuzzRequire(stream.OpenNew(std::max<uint32_t>(static_cast<uint32_t>(size), 1), 1, 0), "a memory stream opens");
  if (size > 0) {
    FuzzRequire(stream.WriteBlock(data, static_cast<uint32_t>(size)), "the input is written");
  }
  stream.SetPosition(0);
  loader.ReadMap(&stream);
  CheckMap(loader, size);
  stream.SetPosition(0);
  loader.ReadLevelText(&stream, nullptr);
  CheckMap(loader, size);
}

void ReadArchive(YGLevel& loader, CompoundHandle archive, size_t size) {
  LumoFileStream stream;
  uint32_t offset = 0;
  uint32_t memberSize = 0;
  if (LookupCompound(archive, "map", offset, memberSize) != nullptr && stream.OpenCompoundEntry(archive) == archive) {
    loader.ReadMap(&stream);
    CheckMap(loader, memberSize);
  }
  stream.Close();
  if (LookupCompound(archive, "level", offset, memberSize) != nullptr && stream.OpenCompoundEntry(archive) == archive) {
    loader.ReadLevelText(&stream, archive);
    for (int32_t player = 0; player < YGLevel::kMaxPlayers; ++player) {
      FuzzRequire(loader.BotBlockSizes[player] <= size, "a state block is no larger than the archive");
    }
  }
  stream.Close();
  CompoundHandle previous = GetCompound();
  SetCompound(archive);
  loader.LoadInterface(archive);
  SetCompound(previous);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  YGLevel& loader = Loader();
  loader.InterfaceGraphics.reset();
  loader.InterfaceSounds.reset();
  const std::string name = WriteFuzzFile("Level.lmp", data, size);
  CompoundHandle archive = OpenCompound(name.c_str(), false);
  if (archive == nullptr) {
    ReadWhole(loader, data, size);
    return 0;
  }
  ReadArchive(loader, archive, size);
  FuzzRequire(GetCompound() != archive, "the archive walked is no longer current");
  CloseCompound(archive);
  return 0;
}
