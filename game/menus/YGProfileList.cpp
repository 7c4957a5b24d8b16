#include "game/menus/YGProfileList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/DebugFormat.h"
#include "base/LumoMemoryStream.h"
#include "framework/LumoEngine.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileListPage.h"
#include "runtime/CdAudio.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"

namespace {

constexpr const char* kProfilesName = "Profiles";
constexpr const char* kDefaultPlayerName = YGProfileList::kDefaultPlayerName;
constexpr const char* kDefaultTeamName = "FC YOBBOZERS";
constexpr const char* kMissingName = "ERROR";
constexpr const char* kShortName = "LAMER";
// A profile file is a few hundred bytes a profile; anything past this is not
// one, and is not read into memory.
constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

// The text without the blanks it ends with (none: empty).
std::string WithoutTrailingBlanks(const char* text) {
  std::string trimmed = text != nullptr ? text : "";
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  return trimmed;
}

// Guards SelectProfile against being called again from what it runs.
bool selectingProfile = false;

// The slider's 0..100 from a mixer reading of -100..0.
int32_t SliderFromMixer(int32_t reading) { return std::clamp(reading + 100, 0, 100); }

// The whole file, or nothing; exists tells whether there was a file, and
// denied whether it was one this user may not read.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes, bool& exists, bool& denied) {
  exists = false;
  denied = false;
  if (!CheckFile(name.c_str())) {
    return true;
  }
  // A file that is there but cannot be opened (no permission, another
  // handle holding it) is a file that was not read, not a missing one.
  exists = true;
  FileHandle file = OpenFile(name.c_str(), FileModeRead, OpenModeExisting, ShareModeDenyWrite);
  if (file == nullptr) {
    denied = IsPermissionError(GetFileError());
    return false;
  }
  const int32_t size = SeekFile(file, 0, SeekModeEnd);
  bool read = size >= 0 && size <= kMaxFileSize && SeekFile(file, 0, SeekModeStart) == 0;
  if (read) {
    bytes.resize(static_cast<size_t>(size));
    read = size == 0 || ReadFileExactly(file, bytes.data(), static_cast<uint32_t>(size));
  }
  CloseFile(file);
  return read;
}

// Counts the non-space characters of a text.
size_t VisibleCharacters(const char* text) {
  size_t count = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    count += *at != ' ' ? 1 : 0;
  }
  return count;
}

bool SameText(const char* first, const char* second) {
  if (first == nullptr || second == nullptr) {
    return first == second;
  }
  return std::strcmp(first, second) == 0;
}

}  // namespace

YGProfileList::YGProfileList() : Profiles(new (std::nothrow) LumoList) {}

YGProfileList::~YGProfileList() = default;

const char* YGProfileList::GetClassName() const { return "YGProfileList"; }

void YGProfileList::DoFree() {
  RowsShown = false;
  Current = nullptr;
  Profiles.reset();
  YGScrollCell::DoFree();
}

std::string YGProfileList::GetFileName() const {
  if (!FileName.empty()) {
    return FileName;
  }
  char name[kMaxPathSize] = "";
  if (!AbsoluteFileName(FolderProgram, kProfilesName, -1, name)) {
    return kProfilesName;
  }
  return name;
}

bool YGProfileList::TakeLoadedList(LumoObject* loaded) {
  auto* list = dynamic_cast<LumoList*>(loaded);
  if (list == nullptr || std::strcmp(list->GetClassName(), "LumoList") != 0) {
    DebugPrint("(PRF) YGProfileList::Load() The file holds a %s, not a list of profiles\n",
               DebugClassName(loaded));
    DestroyObject(loaded);
    return false;
  }
  const bool foreignItem = list->VisitItems([](LumoNode* item) {
    return dynamic_cast<YGProfileData*>(item) == nullptr;
  });
  if (foreignItem) {
    DebugPrint("(PRF) YGProfileList::Load() The list holds items that are not profiles\n");
    DestroyObject(loaded);
    return false;
  }
  Profiles.reset(list);
  return true;
}

bool YGProfileList::LoadFile(const std::string& name, bool& damaged, bool& denied) {
  damaged = false;
  std::vector<uint8_t> bytes;
  bool exists = false;
  if (!ReadWholeFile(name, bytes, exists, denied)) {
    DebugPrint("(PRF) YGProfileList::Load() Cannot read %s (%s)\n", name.c_str(), FileErrorText(GetFileError()));
    // A file this user may not read is not known to be damaged: it stays
    // where it is, as it is.
    damaged = exists && !denied;
    return false;
  }
  if (!exists || bytes.empty()) {
    return false;
  }
  damaged = true;
  LumoMemoryStream stream;
  if (!stream.OpenBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 0)) {
    return false;
  }
  LumoObject* loaded = LoadObject(&stream, nullptr);
  if (loaded == nullptr) {
    DebugPrint("(PRF) YGProfileList::Load() %s does not load\n", name.c_str());
    stream.Close();
    return false;
  }
  if (!TakeLoadedList(loaded)) {
    stream.Close();
    return false;
  }
  damaged = false;
  int32_t index = 0;
  if (!stream.ReadInteger(index)) {
    index = 0;
  }
  stream.Close();
  Current = dynamic_cast<YGProfileData*>(Profiles->At(index));
  return true;
}

bool YGProfileList::KeepBackup(const std::string& name, std::string& kept) {
  // The damaged file is set aside under the backup name, not copied: a copy
  // of whatever size the file has (gigabytes, if that is what lies there)
  // would cost as much disk and time again, and the file's bytes are kept
  // just the same.
  char backupName[kMaxPathSize] = "";
  if (!BackupFileName(name.c_str(), -1, backupName) || !RenameFile(name.c_str(), backupName)) {
    DebugPrint("(PRF) YGProfileList::Load() Damaged %s could not be kept\n", name.c_str());
    return false;
  }
  DebugPrint("(PRF) YGProfileList::Load() Damaged %s kept as %s\n", name.c_str(), backupName);
  kept = backupName;
  return true;
}

uintptr_t YGProfileList::Load() {
  Current = nullptr;
  KeepUnreadFile = false;
  StartNotice.clear();
  const std::string name = GetFileName();
  bool damaged = false;
  bool denied = false;
  if (!LoadFile(name, damaged, denied)) {
    // A file that was not read and could not be kept either is never
    // written over: its profiles would be lost for good.
    std::string kept;
    if (damaged && !KeepBackup(name, kept)) {
      KeepUnreadFile = true;
      StartNotice = "The profiles file is damaged and could not be set aside: it is left as it is, not written "
                    "over.";
    } else if (damaged) {
      const size_t slash = kept.find_last_of("/\\");
      StartNotice = "The profiles file was damaged: it is kept as " +
                    (slash == std::string::npos ? kept : kept.substr(slash + 1)) + ", and a new one is begun.";
    }
    // Nor is one the player may not read: set aside, his profiles would
    // be gone until he named the file back; left in place, they are all
    // there once he lets the game read it.
    if (denied) {
      KeepUnreadFile = true;
      DebugPrint("(PRF) YGProfileList::Load() %s may not be read: it is left where it is and not written over; "
                 "let the game read it to have its profiles again\n",
                 name.c_str());
      StartNotice = "The profiles file may not be read: it is left as it is. Let the game read it to have your "
                    "profiles again.";
    }
    if (Host != nullptr) {
      Host->SetPlayerNameText(kDefaultPlayerName);
    }
    Profiles.reset(new (std::nothrow) LumoList);
    Current = nullptr;
    return 0;
  }
  YGProfileData fallback;
  SetCreatedValues(fallback);
  Profiles->VisitItems([&fallback](LumoNode* item) {
    auto* profile = static_cast<YGProfileData*>(item);
    if (profile->KeepInRange(fallback)) {
      DebugPrint("(PRF) YGProfileList::Load() Profile %s had values out of range; defaults taken\n",
                 DebugText(profile->PlayerName));
    }
    if (profile->PlayerName == nullptr) {
      profile->SetPlayerName(kMissingName);
    }
    if (profile->TeamName == nullptr) {
      profile->SetTeamName(kMissingName);
    }
    return false;
  });
  HandCurrentToHost();
  return 1;
}

void YGProfileList::HandCurrentToHost() {
  if (Current == nullptr || Host == nullptr) {
    return;
  }
  Host->SetMenuColours(Current->MainColor, Current->MenuColor);
  Host->SetPlayerNameText(Current->PlayerName);
  Host->SetIconPictures(Current->PlayerIcon, Current->TeamIcon);
  Host->SetTypedAddresses(Current->Addresses);
}

bool YGProfileList::FileBytes(std::vector<uint8_t>& bytes) {
  if (!Profiles) {
    return false;
  }
  if (Current != nullptr && Host != nullptr) {
    Current->SetAddresses(Host->GetTypedAddresses());
  }
  LumoMemoryStream record;
  if (!record.OpenNew(4096, 1, 0) || record.SetGrowth(64u * 1024u) == 0 || !SaveToStream(&record)) {
    DebugPrint("(PRF) YGProfileList::Save() Cannot write the profiles\n");
    return false;
  }
  bytes.assign(record.buffer, record.buffer + record.position);
  return true;
}

bool YGProfileList::WriteFileWhole(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string temporaryName = name + ".tmp";
  FileHandle file = OpenFile(temporaryName.c_str(), FileModeWrite, OpenModeCreate, ShareModeExclusive);
  if (file == nullptr) {
    DebugPrint("(PRF) YGProfileList::Save() Cannot open %s\n", temporaryName.c_str());
    return false;
  }
  const bool written = bytes.empty() || WriteFileExactly(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!CloseFile(file) || !written || !ReplaceFileWith(temporaryName.c_str(), name.c_str())) {
    RemoveFile(temporaryName.c_str());
    DebugPrint("(PRF) YGProfileList::Save() Cannot write %s; the old file stays\n", name.c_str());
    return false;
  }
  return true;
}

bool YGProfileList::Save() {
  std::vector<uint8_t> bytes;
  if (!FileBytes(bytes)) {
    return false;
  }
  const std::string name = GetFileName();
  if (KeepUnreadFile) {
    DebugPrint("(PRF) YGProfileList::Save() %s was not read and has no backup; it is not written over\n",
               name.c_str());
    return false;
  }
  return WriteFileWhole(name, bytes);
}

// ---- Removing a profile with its saves ----
//
// A removed profile's saves are deleted and the later profiles' saves
// renamed, since a save's name carries its profile's index. Neither the
// renaming nor "Profiles" may go ahead of the other: a profile list that
// still holds the removed profile would own the next profile's saves, and
// one without it would hand the removed profile's saves to the next one.
// So "Profiles" is written at once, and beside it a removal note, written
// first, that holds the removed index and the bytes "Profiles" was given.
// A start that finds the note with "Profiles" holding those bytes finishes
// the renaming; one that finds "Profiles" otherwise knows that nothing was
// renamed yet and drops the note.

std::string YGProfileList::GetRemovalNoteName() const { return GetFileName() + ".removal"; }

bool YGProfileList::CommitRemoval(int32_t index) {
  std::vector<uint8_t> bytes;
  const std::string name = GetFileName();
  if (!KeepUnreadFile && FileBytes(bytes)) {
    std::vector<uint8_t> note = {static_cast<uint8_t>(static_cast<uint32_t>(index) >> 24),
                                 static_cast<uint8_t>(static_cast<uint32_t>(index) >> 16),
                                 static_cast<uint8_t>(static_cast<uint32_t>(index) >> 8),
                                 static_cast<uint8_t>(static_cast<uint32_t>(index))};
    note.insert(note.end(), bytes.begin(), bytes.end());
    if (WriteFileWhole(GetRemovalNoteName(), note)) {
      if (WriteFileWhole(name, bytes)) {
        return true;
      }
      RemoveFile(GetRemovalNoteName().c_str());
    }
  }
  // The saves stay as they are, and so must "Profiles": the removed profile
  // comes back at the next start with its own saves.
  DebugPrint("(PRF) YGProfileList::CommitRemoval() Profile %d could not be removed from %s; it stays there\n",
             static_cast<int>(index), name.c_str());
  KeepUnreadFile = true;
  return false;
}

int32_t YGProfileList::PendingRemoval() {
  const std::string noteName = GetRemovalNoteName();
  std::vector<uint8_t> note;
  bool exists = false;
  bool noteDenied = false;
  if (!ReadWholeFile(noteName, note, exists, noteDenied) || !exists) {
    return -1;
  }
  std::vector<uint8_t> profiles;
  bool profilesExist = false;
  bool profilesDenied = false;
  const bool profilesRead = ReadWholeFile(GetFileName(), profiles, profilesExist, profilesDenied);
  int32_t index = -1;
  if (note.size() > 4) {
    index = static_cast<int32_t>((uint32_t{note[0]} << 24) | (uint32_t{note[1]} << 16) | (uint32_t{note[2]} << 8) |
                                 uint32_t{note[3]});
  }
  if (index >= 0 && profilesRead && profilesExist && std::equal(note.begin() + 4, note.end(), profiles.begin(),
                                                                  profiles.end())) {
    DebugPrint("(PRF) YGProfileList::Load() The removal of profile %d is finished\n", static_cast<int>(index));
    return index;
  }
  DebugPrint("(PRF) YGProfileList::Load() The removal of a profile never reached %s; dropped\n",
             GetFileName().c_str());
  RemoveFile(noteName.c_str());
  return -1;
}

void YGProfileList::EndRemoval() { RemoveFile(GetRemovalNoteName().c_str()); }

bool YGProfileList::SaveToStream(LumoStream* stream) {
  return Profiles && stream != nullptr && Profiles->SaveObject(stream, 0) && stream->WriteInteger(IndexOfCurrent());
}

void YGProfileList::SetCreatedValues(YGProfileData& profile) {
  profile.SetPlayerName(kDefaultPlayerName);
  profile.SetTeamName(kDefaultTeamName);
  profile.PlayerIcon = 0;
  profile.TeamIcon = 0;
  profile.MainColor = 0;
  profile.MenuColor = 8;
  profile.MaximumSeason = 0;
  profile.MasterVol = SliderFromMixer(GetMasterVolume());
  profile.MusicVol = SliderFromMixer(GetCDAudioVolume());
  profile.EffectsVol = 100;
  profile.GameSpeed = 50;
  profile.ScrollSpeed = 31;
  profile.Shadows = false;
  profile.Gore = true;
  profile.Connection = 0;
}

YGProfileData* YGProfileList::CreateProfile() {
  if (!Profiles) {
    return nullptr;
  }
  auto* profile = new (std::nothrow) YGProfileData;
  if (profile == nullptr) {
    return nullptr;
  }
  SetCreatedValues(*profile);
  Profiles->Append(profile);
  SetRange(VirtualWidth, Profiles->Count, kRowHeight, kRowsLess);
  bool selected = false;
  if (RowsShown) {
    if (YGProfileListPage* row = BuildRow(profile)) {
      row->Select();
      selected = true;
    }
  }
  if (!selected) {
    SelectProfile(profile);
  }
  // The new player types a name first.
  if (Host != nullptr) {
    Host->FocusPlayerName();
  }
  return profile;
}

void YGProfileList::SelectProfile(YGProfileData* profile) {
  if (selectingProfile || profile == nullptr) {
    return;
  }
  selectingProfile = true;
  if (Current != nullptr && Host != nullptr) {
    Current->SetAddresses(Host->GetTypedAddresses());
  }
  Current = profile;
  if (Host != nullptr) {
    Host->SetTypedAddresses(Current->Addresses);
    Host->SetMenuColours(Current->MainColor, Current->MenuColor);
    Host->SetPlayerNameText(Current->PlayerName);
    Host->MarkProfileChanged();
    // Shown again in the profile's colours (a show that selects again
    // finds the guard set).
    Host->ShowIdentityAgain();
    Host->SetIconPictures(Current->PlayerIcon, Current->TeamIcon);
    Host->ShowProfileNames(Current);
    Host->EnableConfirm();
  }
  selectingProfile = false;
}

void YGProfileList::RenameCurrent(const char* name, const char* team) {
  if (Current == nullptr) {
    return;
  }
  // Names are kept without trailing blanks: a blank typed last (or a key's
  // character that slipped in) would make "ROZAV " another name.
  const std::string trimmedName = WithoutTrailingBlanks(name);
  const std::string trimmedTeam = WithoutTrailingBlanks(team);
  const char* typedName = trimmedName.c_str();
  const char* typedTeam = trimmedTeam.c_str();
  if (SameText(typedName, Current->PlayerName) && SameText(typedTeam, Current->TeamName)) {
    return;
  }
  const bool nameChanged = !SameText(typedName, Current->PlayerName);
  if (*typedName == '\0') {
    Current->SetPlayerName(kDefaultPlayerName);
  } else if (VisibleCharacters(typedName) < 3 || typedName[0] == ' ') {
    Current->SetPlayerName(kShortName);
  } else {
    Current->SetPlayerName(typedName);
    if (StrLength(Current->PlayerName) > static_cast<size_t>(YGProfileData::kMaxNameLength)) {
      Current->PlayerName[YGProfileData::kMaxNameLength] = '\0';
    }
  }
  Current->SetTeamName(*typedTeam == '\0' ? kDefaultTeamName : typedTeam);
  if (StrLength(Current->TeamName) > static_cast<size_t>(YGProfileData::kMaxNameLength)) {
    Current->TeamName[YGProfileData::kMaxNameLength] = '\0';
  }
  // The rows show the new name.
  if (RowsShown) {
    PreventAnimation();
    ForceAnimation();
  }
  if (nameChanged && Host != nullptr) {
    Host->FocusTeamName();
  }
}

void YGProfileList::ShowTypedName(const char* name) {
  YGProfileListPage* row = RowsShown ? RowOf(Current) : nullptr;
  if (row != nullptr) {
    row->ShowName(name != nullptr && *name != '\0' ? name : kDefaultPlayerName);
  }
}

// Without a profile left, Current is cleared: it must never point at the
// removed profile, which the save at exit would otherwise write into.
void YGProfileList::RemoveAt(int32_t index) {
  if (!Profiles) {
    return;
  }
  LumoNode* removed = Profiles->RemoveAt(index);
  if (removed == nullptr) {
    return;
  }
  if (removed == Current) {
    Current = nullptr;
  }
  // Its row must not outlive it.
  DisposeRow(RowOf(static_cast<YGProfileData*>(removed)));
  if (Engine != nullptr) {
    Engine->DisposeObject(removed);
  } else {
    DestroyObject(removed);
  }
  auto* first = static_cast<YGProfileData*>(Profiles->first);
  if (YGProfileListPage* row = RowOf(first)) {
    row->Select();
  } else if (first != nullptr) {
    SelectProfile(first);
  } else {
    Current = nullptr;
  }
}

int32_t YGProfileList::IndexOfCurrent() const {
  if (!Profiles || Current == nullptr) {
    return -1;
  }
  return Profiles->IndexOf(Current);
}

void YGProfileList::SetColours(int32_t mainColour, int32_t menuColour) {
  if (Current != nullptr) {
    Current->MainColor = mainColour;
    Current->MenuColor = menuColour;
  }
}

void YGProfileList::SetIcons(int32_t playerIcon, int32_t teamIcon) {
  if (Current != nullptr) {
    Current->PlayerIcon = playerIcon;
    Current->TeamIcon = teamIcon;
  }
}

void YGProfileList::OnPopulate() {
  YGScrollCell::OnPopulate();
  Load();
}

void YGProfileList::OnFree() {
  if (SaveWhenFreed) {
    SaveWhenFreed = false;
    Save();
  }
  YGScrollCell::OnFree();
}

// ---- Rows ----

void YGProfileList::OnForceAnimation() {
  YGScrollCell::OnForceAnimation();
  Show();
}

void YGProfileList::OnPreventAnimation() {
  Hide();
  YGScrollCell::OnPreventAnimation();
}

void YGProfileList::Show() {
  if (!Profiles) {
    return;
  }
  if (MenuLevel != nullptr && MenuLevel->MenuBar[BarIdentify] != nullptr) {
    MenuLevel->MenuBar[BarIdentify]->Hold();
  }
  // Shown again, the list builds its rows anew.
  Hide();
  if (Profiles->Count == 0) {
    CreateProfile();
    // Selecting the new profile may have shown the page, and the list,
    // again: its rows go, so one set is built.
    Hide();
  }
  RowCount = 0;
  Profiles->VisitItems([this](LumoNode* item) {
    BuildRow(static_cast<YGProfileData*>(item));
    return false;
  });
  RowsShown = true;
  // A loaded list may hold more rows than the view: the bar follows them.
  SetRange(VirtualWidth, Profiles->Count, kRowHeight, kRowsLess);
  if (Host != nullptr) {
    Host->ClearNameFields();
  }
  if (Profiles->Count == 1) {
    SelectProfile(static_cast<YGProfileData*>(Profiles->first));
  }
  if (YGProfileListPage* row = RowOf(Current)) {
    row->Select();
  }
}

void YGProfileList::Hide() {
  RowsShown = false;
  std::vector<YGProfileListPage*> rows;
  VisitItems([&rows](LumoNode* item) {
    if (auto* row = dynamic_cast<YGProfileListPage*>(item)) {
      rows.push_back(row);
    }
    return false;
  });
  for (YGProfileListPage* row : rows) {
    DisposeRow(row);
  }
}

YGProfileListPage* YGProfileList::BuildRow(YGProfileData* profile) {
  auto* row = new (std::nothrow) YGProfileListPage;
  if (row == nullptr) {
    return nullptr;
  }
  if (Append(row) == nullptr) {
    DestroyObject(row);
    return nullptr;
  }
  row->DefineRow(this, profile, RowCount++);
  row->ForceAnimation();
  return row;
}

void YGProfileList::DisposeRow(YGProfileListPage* row) {
  if (row == nullptr) {
    return;
  }
  // Its pages go with it; the row itself leaves the list now.
  row->PreventAnimation();
  row->Profile = nullptr;
  if (Engine != nullptr) {
    Engine->DisposeObject(row);
  } else {
    DestroyObject(row);
  }
}

void YGProfileList::UnselectRows() {
  VisitItems([](LumoNode* item) {
    if (auto* row = dynamic_cast<YGProfileListPage*>(item)) {
      row->Unselect();
    }
    return false;
  });
}

YGProfileListPage* YGProfileList::RowOf(const YGProfileData* profile) {
  YGProfileListPage* found = nullptr;
  if (profile == nullptr) {
    return nullptr;
  }
  VisitItems([&](LumoNode* item) {
    auto* row = dynamic_cast<YGProfileListPage*>(item);
    if (row != nullptr && row->Profile == profile) {
      found = row;
      return true;
    }
    return false;
  });
  return found;
}
