// The player profiles' file: the input is the bytes of "Profiles". Whatever
// loads must hold only values the menus can use as table indices, and must
// save and load again as the same profiles.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/LumoObject.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"

namespace {

bool InRange(int32_t value, int32_t lowest, int32_t highest) { return value >= lowest && value <= highest; }

bool NameKept(const char* name) {
  return name != nullptr && std::strlen(name) <= static_cast<size_t>(YGProfileData::kMaxNameLength);
}

bool Usable(const YGProfileData& profile) {
  return NameKept(profile.PlayerName) && NameKept(profile.TeamName) &&
         InRange(profile.MainColor, 0, YGProfileData::kColourCount - 1) &&
         InRange(profile.MenuColor, 0, YGProfileData::kColourCount - 1) &&
         InRange(profile.PlayerIcon, 0, YGProfileData::kPlayerIconCount - 1) &&
         InRange(profile.TeamIcon, -1, YGProfileData::kTeamIconLast) &&
         InRange(profile.MaximumSeason, 0, YGProfileData::kSeasonLast) &&
         InRange(profile.MasterVol, 0, YGProfileData::kSliderLast) &&
         InRange(profile.MusicVol, 0, YGProfileData::kSliderLast) &&
         InRange(profile.EffectsVol, 0, YGProfileData::kSliderLast) &&
         InRange(profile.GameSpeed, 0, YGProfileData::kSliderLast) &&
         InRange(profile.ScrollSpeed, 0, YGProfileData::kSliderLast) && profile.AddressCount >= 0 &&
         profile.Addresses.size() == static_cast<size_t>(profile.AddressCount) * 4;
}

// An absent text and an empty one are the same to the menus: a stored text
// that starts with NUL loads as empty and saves back as absent.
bool SameText(const char* first, const char* second) {
  return std::strcmp(first != nullptr ? first : "", second != nullptr ? second : "") == 0;
}

// A name loads back the same, except that an empty one saves as absent and
// the next load names it as a missing name.
bool SameName(const char* first, const char* second) {
  const bool empty = first == nullptr || first[0] == '\0';
  return SameText(first, second) || (empty && second != nullptr && std::strcmp(second, "ERROR") == 0);
}

bool Same(const YGProfileData& first, const YGProfileData& second) {
  return SameName(first.PlayerName, second.PlayerName) && SameName(first.TeamName, second.TeamName) &&
         SameText(first.LevelName, second.LevelName) && first.PlayerIcon == second.PlayerIcon &&
         first.TeamIcon == second.TeamIcon && first.Level == second.Level && first.MainColor == second.MainColor &&
         first.MenuColor == second.MenuColor && first.MaximumSeason == second.MaximumSeason &&
         first.MasterVol == second.MasterVol && first.MusicVol == second.MusicVol &&
         first.EffectsVol == second.EffectsVol && first.GameSpeed == second.GameSpeed &&
         first.ScrollSpeed == second.ScrollSpeed && first.Shadows == second.Shadows && first.Gore == second.Gore &&
         first.Connection == second.Connection && first.Addresses == second.Addresses;
}

using ListPointer = std::unique_ptr<YGProfileList, tObjectDestroyer>;

ListPointer LoadList(const std::string& name) {
  ListPointer list(new YGProfileList);
  list->SetFileName(name);
  list->Load();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = WriteFuzzFile("Profiles", data, size);
  ListPointer first = LoadList(name);
  // A damaged input leaves a backup beside it; the next input starts clean.
  std::error_code error;
  std::filesystem::remove(FuzzFilePath("Profiles_0000"), error);
  FuzzRequire(first->Profiles != nullptr, "a list after loading");
  FuzzRequire(first->Profiles->VisitItems([](LumoNode* item) {
    return !Usable(*static_cast<YGProfileData*>(item));
  }) == false, "every loaded value in range");
  FuzzRequire(first->Save(), "the loaded profiles save");
  ListPointer second = LoadList(name);
  FuzzRequire(second->Profiles->Count == first->Profiles->Count, "the same number of profiles");
  for (int32_t index = 0; index < first->Profiles->Count; ++index) {
    FuzzRequire(Same(*static_cast<YGProfileData*>(first->Profiles->At(index)),
                     *static_cast<YGProfileData*>(second->Profiles->At(index))),
                "a saved profile loads back the same");
  }
  FuzzRequire(second->IndexOfCurrent() == first->IndexOfCurrent(), "the same current profile");
  return 0;
}
