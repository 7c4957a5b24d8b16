/*
 * Saves one profile list at several stages into a growing memory stream and writes each stage as a
 * seed: empty, with one profile, with three profiles and a selected middle one, and with no
 * current profile. A half-length cut of the three-profile bytes is written as a damaged seed. All
 * stages share the one list, so each seed keeps the changes made before it.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/LumoMemoryStream.h"
#include "fuzz/seeds/Seeds.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"

namespace {

std::string FileBytes(YGProfileList& list) {
  LumoMemoryStream stream;
  // The stream starts at 1024 bytes and grows by 1024; a failure to open, to set growth or to save
  // gives an empty result.
  if (!stream.OpenNew(1024, 1, 0) || stream.SetGrowth(1024) == 0 || !list.SaveToStream(&stream)) {
    return {};
  }
  // Only the bytes up to the stream's position are kept.
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

}  // namespace

void WriteProfileListSeeds(const std::filesystem::path& folder) {
  std::unique_ptr<YGProfileList, tObjectDestroyer> list(new YGProfileList);
  WriteSeed(folder, "written-empty.bin", FileBytes(*list));

  YGProfileData* first = list->CreateProfile();
  // Eight address bytes.
  first->SetAddresses({192, 168, 1, 10, 10, 0, 0, 1});
  WriteSeed(folder, "written-one.bin", FileBytes(*list));

  YGProfileData* second = list->CreateProfile();
  list->RenameCurrent("A B C", "");
  second->SetLevelName("MNLEVEL03");
  second->Level = 3;
  second->MaximumSeason = 4;
  second->MainColor = 5;
  second->MenuColor = 2;
  second->PlayerIcon = 23;
  second->TeamIcon = -1;
  second->Shadows = true;
  second->Gore = false;
  second->Connection = 2;
  list->CreateProfile();
  // Selects the second of the three profiles as current.
  list->SelectProfile(second);
  const std::string three = FileBytes(*list);
  WriteSeed(folder, "written-three.bin", three);
  // Cut inside the second profile, and a first address count past the end.
  WriteSeed(folder, "damaged-cut.bin", three.substr(0, three.size() / 2));
  // Current is cleared directly, with no call through the list.
  list->Current = nullptr;
  WriteSeed(folder, "written-none-current.bin", FileBytes(*list));
}
