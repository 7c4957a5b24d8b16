/*
 * Keeps one process-wide table of folder names and turns folders into sorted listings.
 * StartFolders fills the table from the configuration's [Source] section, and StopFolders empties
 * it; the getters and SetFolderName read and change that table in between. OpenFolder reads a
 * folder into a heap tFolderRecord and keeps the folder open. ReadFolder moves a cursor through
 * the records, and the per-file getters answer for the entry under that cursor, looking it up
 * through the open folder. CloseFolder frees the record. SetFileMask leaves a mask that only the
 * next OpenFolder uses. The drive functions map the letters A to Z to volume kinds through the
 * platform layer.
 */
#include "runtime/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/DebugFormat.h"
#include "base/TextUtils.h"
#include "platform/FileSystem.h"
#include "runtime/Config.h"
#include "runtime/DebugLevelGate.h"
#include "runtime/FileNames.h"
#include "runtime/FileTypes.h"
#include "runtime/FolderTemporaries.h"
#include "runtime/Files.h"
#include "runtime/ListedFiles.h"

// The listing behind a FolderHandle. The entries are sorted and current indexes into them, while
// the open DIR supplies the descriptor that fstatat, faccessat and OpenFileInFolder resolve names
// against; the destructor closes that DIR.
struct tFolderRecord {
  struct Entry {
    std::string name;
    uint32_t flags = 0;  // without kFileFlagReadOnly, asked for when wanted
    bool found = false;  // the file could be looked at when listed
    tFileStamp stamp;
  };
  std::vector<Entry> entries;
  // OpenFolder hands out entry 0 itself, and ReadFolder increments before it copies, so current
  // starts at 0.
  size_t current = 0;
  // The folder stays open while listed, so its files are looked at and
  // opened by the names found there.
  DIR* folder = nullptr;
  // The mapped path that was opened, which ListedTemporary joins to a temporary's name.
  std::string linuxPath;
  // The names ending in ".tmp" or ".new" whatever the mask, ordered for
  // FindTemporaryIn.
  std::vector<std::string> temporaries;

  tFolderRecord() = default;
  // Copying is deleted because two records holding one DIR would both close it.
  tFolderRecord(const tFolderRecord&) = delete;
  tFolderRecord& operator=(const tFolderRecord&) = delete;
  ~tFolderRecord() {
    if (folder != nullptr) {
      closedir(folder);
    }
  }
};

namespace {

// One volume per letter A to Z; drive index 0 is 'A'.
constexpr int32_t kVolumeCount = 26;
constexpr int32_t kFirstFolderType = FolderDefault;
constexpr int32_t kLastFolderType = FolderCompound;

// paths is indexed by type minus FolderDefault, so FolderDefault (-2) uses slot 0 and
// FolderCompound (6) uses slot 8. A fileMask of -1 means no mask is pending.
struct FolderState {
  std::array<std::string, kLastFolderType - kFirstFolderType + 1> paths;
  std::string configurationName;
  std::string globalCompoundName;
  int32_t fileMask = -1;

  std::string& Path(int32_t type) { return paths[static_cast<size_t>(type - kFirstFolderType)]; }
};

// Shared by every function here; StopFolders resets it by assigning a fresh FolderState.
FolderState foldersState;

bool IsKnownType(int32_t type) { return type >= kFirstFolderType && type <= kLastFolderType; }

// An empty path stays empty rather than becoming "\", and "C:\Game" becomes "C:\Game\".
std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') {
    path += '\\';
  }
  return path;
}

char LowerAscii(char character) {
  return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// "*" and "?" wildcards, ignoring case.
bool MatchesMask(const char* name, const char* mask) {
  // Works recursively. A "*" tries every suffix of the name, the empty one last, against the rest
  // of the mask. For example, "*.txt" against "a.TXT" fails on "a.TXT" and then matches ".TXT"
  // letter by letter, ignoring case.
  if (*mask == '\0') {
    return *name == '\0';
  }
  if (*mask == '*') {
    for (const char* rest = name;; ++rest) {
      if (MatchesMask(rest, mask + 1)) {
        return true;
      }
      if (*rest == '\0') {
        return false;
      }
    }
  }
  if (*name == '\0') {
    return false;
  }
  return (*mask == '?' || LowerAscii(*mask) == LowerAscii(*name)) && MatchesMask(name + 1, mask + 1);
}

// The buffer must hold kMaxPathSize characters. A name that long or longer is refused so that its
// terminator still fits, and the copy includes the terminator.
bool CopyName(const std::string& name, char* buffer) {
  if (buffer == nullptr || name.size() >= kMaxPathSize) {
    return false;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

// The kind and the stamp of a listed file, from the one look the listing
// takes at it anyway; whether it may be written is asked only when wanted.
tFolderRecord::Entry EntryOf(int folder, const char* name, const timespec& now) {
  // The entry starts as not found, with normal flags and a zero stamp. It is returned that way if
  // fstatat fails, so the name still shows up in the listing.
  tFolderRecord::Entry entry{name, kFileFlagNormal, false, {}};
  struct stat status;
  // A flags value of 0 follows symbolic links, so a link to a folder is flagged kFileFlagFolder.
  if (fstatat(folder, name, &status, 0) != 0) {
    return entry;
  }
  entry.found = true;
  entry.flags = S_ISDIR(status.st_mode) ? kFileFlagFolder : kFileFlagNormal;
  entry.stamp.Size = static_cast<uint64_t>(status.st_size);
  entry.stamp.Inode = static_cast<uint64_t>(status.st_ino);
  entry.stamp.Device = static_cast<uint64_t>(status.st_dev);
  entry.stamp.Modified = TimeNanoseconds(status.st_mtim);
  entry.stamp.Changed = TimeNanoseconds(status.st_ctim);
  // A change just before the listing may share its times with one just
  // after it.
  entry.stamp.Settled = StampHasSettled(status.st_ctim, now) && StampHasSettled(status.st_mtim, now);
  return entry;
}

// Lists the entries of a folder that match the mask into listing, ordered by
// name ignoring case (then by bytes), so a listing never depends on the
// order on disk.
void ListFolder(const std::string& folderName, const char* mask, tFolderRecord& listing) {
  // An empty folder name lists the current folder. If mapping or opendir fails, the listing stays
  // empty and OpenFolder returns null.
  const std::optional<std::string> path = platform::MapFileName(
      folderName.empty() ? "." : folderName.c_str());
  if (!path) {
    return;
  }
  listing.folder = opendir(path->c_str());
  if (listing.folder == nullptr) {
    return;
  }
  listing.linuxPath = *path;
  const int folder = dirfd(listing.folder);
  // The time is taken once, before reading, so every entry's Settled flag is judged against the
  // same moment.
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* item = readdir(listing.folder)) {
    const char* name = item->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
      continue;
    }
    // The two tests are independent. A ".tmp" name is kept in temporaries even when the mask
    // leaves it out of entries.
    if (MatchesMask(name, mask)) {
      listing.entries.push_back(EntryOf(folder, name, now));
    }
    if (IsTemporaryName(name)) {
      listing.temporaries.emplace_back(name);
    }
  }
  // Names that are equal ignoring case are ordered by bytes, so "README" sorts before "Readme"
  // because 'E' (0x45) is below 'e' (0x65).
  std::sort(listing.entries.begin(), listing.entries.end(), [](const auto& a, const auto& b) {
    const int order = CompareNoCase(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
  });
  SortTemporaryNames(listing.temporaries);
}

bool IsSetting(const std::string& value, const char* word) {
  return CompareNoCase(value.c_str(), word) == 0;
}

std::string ReadSource(ConfigurationHandle configuration, const char* key) {
  // The buffer starts empty, so a key the call leaves unwritten reads as "".
  char buffer[kMaxPathSize] = "";
  ReadConfigurationStr(configuration, "Source", key, buffer, sizeof buffer);
  return buffer;
}

// A shared or default folder that does not exist is dropped; an empty one
// becomes the program folder.
std::string ConfirmedFolder(const std::string& configured) {
  // Falls back to the program folder, so StartFolders must set FolderProgram before calling this.
  if (configured.empty() || !CheckFile(configured.c_str())) {
    return foldersState.Path(FolderProgram);
  }
  return WithBackslash(configured);
}

// The CD folder may be given as a Linux path or as a name on drive C:.
void ApplyCdFolder(const std::string& configured) {
  // A name like "D:\Cd" is mapped to a Linux path first; if the mapping fails, the CD folder is
  // set to "".
  if (configured.size() >= 2 && configured[1] == ':') {
    const std::optional<std::string> path = platform::MapFileName(configured.c_str());
    platform::SetCdFolder(path ? *path : "");
    return;
  }
  platform::SetCdFolder(configured);
}

std::string FindCdRoot() {
  // Returns the first letter reporting a CD, as in "D:\", or "" when no drive does.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (GetDriveVolume(letter) == VolumeCdRom) {
      return std::string(1, letter) + ":\\";
    }
  }
  return {};
}

// A media folder starts as the program folder; "CDROM" moves it to the CD's
// media folder (when there is a CD) and "Shared" to the shared folder.
void PlaceMediaFolder(tFolderType type, const std::string& setting, const char* logFormat) {
  std::string& folder = foldersState.Path(type);
  // The program folder is the starting value. The "CDROM" and "Shared" tests ignore case, and
  // "CDROM" without a detected CD keeps the program folder.
  folder = foldersState.Path(FolderProgram);
  if (IsSetting(setting, "CDROM") && !foldersState.Path(FolderCdRom).empty()) {
    folder = foldersState.Path(FolderCdRom) + "Media\\";
  } else if (IsSetting(setting, "Shared")) {
    folder = foldersState.Path(FolderShared);
  }
  DebugPrint(logFormat, folder.c_str());
}

}  // namespace

tVolume GetDriveVolume(char letter) {
  // Every platform kind other than Fixed and Cd, including any it adds, is answered as
  // VolumeNoRoot.
  switch (platform::GetDriveKind(letter)) {
    case platform::DriveKind::Fixed:
      return VolumeFixed;
    case platform::DriveKind::Cd:
      return VolumeCdRom;
    default:
      return VolumeNoRoot;
  }
}

bool GetFolderName(tFolderType type, char* buffer) {
  // Unknown types fail, and so do folders left empty, such as FolderRoot when GetRootName failed
  // or FolderCdRom without a CD.
  if (!IsKnownType(type) || foldersState.Path(type).empty()) {
    return false;
  }
  return CopyName(foldersState.Path(type), buffer);
}

bool SetFolderName(tFolderType type, const char* path) {
  // Only FolderDefault and types 3 to 6 qualify; Shared, Root, Program and CdRom are refused.
  const bool settable = type == FolderDefault || (type >= FolderGraphic && type <= FolderCompound);
  if (!settable || path == nullptr) {
    return false;
  }
  // The backslash is added before the length check, so it counts toward kMaxPathSize.
  const std::string folder = WithBackslash(path);
  if (folder.size() >= kMaxPathSize) {
    return false;
  }
  foldersState.Path(type) = folder;
  // Only the default folder is persisted, and only once StartFolders has stored a configuration
  // name. The table is already changed even when the write fails.
  if (type == FolderDefault && !foldersState.configurationName.empty()) {
    ConfigurationHandle configuration = OpenConfiguration(foldersState.configurationName.c_str(), false);
    const bool written = WriteConfigurationStr(configuration, "Source", "Default", folder.c_str());
    CloseConfiguration(configuration);
    return written;
  }
  return true;
}

// kind is ignored. A known but unset folder passes "" to AppendToPath.
bool AbsoluteFileName(tFolderType type, const char* name, int32_t /*kind*/, char* buffer) {
  if (!IsKnownType(type)) {
    return false;
  }
  return AppendToPath(foldersState.Path(type).c_str(), name, buffer);
}

FolderHandle OpenFolder(tFolderType type, const char* subFolder, char* buffer) {
  // The mask is taken and reset before any check, so even a failing call uses it up.
  const int32_t maskKind = foldersState.fileMask;
  foldersState.fileMask = -1;
  if (buffer == nullptr) {
    DebugPrint("OpenFolder() Null pointer to the filename buffer specified\n");
    return nullptr;
  }
  // An unknown type lists subFolder on its own, and with no subFolder it lists the current folder.
  std::string folder = IsKnownType(type) ? foldersState.Path(type) : std::string();
  if (subFolder != nullptr) {
    folder += subFolder;
  }
  // A trailing ':' is left alone, so "C:" is not turned into "C:\".
  if (!folder.empty() && folder.back() != '\\' && folder.back() != ':') {
    folder += '\\';
  }
  const char* extension = GetFileTypeExtension(maskKind);
  // An extension such as "bmp" gives the mask "*.bmp", and no extension gives "*".
  const std::string mask = extension == nullptr ? "*" : std::string("*.") + extension;
  auto listing = std::make_unique<tFolderRecord>();
  ListFolder(folder, mask.c_str(), *listing);
  // An empty listing, or a first name too long to copy, frees the record through the unique_ptr,
  // so an empty folder never yields a handle.
  if (listing->entries.empty() || !CopyName(listing->entries.front().name, buffer)) {
    if (DebugLevelAtLeast(3)) {
      DebugPrint("OpenFolder() Cannot open folder (Type=%i, Folder=%s, Mask=%s)\n", type,
                 folder.c_str(), mask.c_str());
    }
    return nullptr;
  }
  // The caller owns the record from here on and must pass it to CloseFolder.
  return listing.release();
}

bool ReadFolder(FolderHandle folder, char* buffer) {
  if (folder == nullptr) {
    DebugPrint("ReadFolder() Null pointer to the folder specified\n");
    return false;
  }
  if (buffer == nullptr) {
    DebugPrint("ReadFolder() Null pointer to the filename buffer specified\n");
    return false;
  }
  // With 3 entries and current at 2, 2 + 1 >= 3 returns false. current stays on the last entry, so
  // the per-file getters still answer for it.
  if (folder->current + 1 >= folder->entries.size()) {
    return false;
  }
  ++folder->current;
  // current has already advanced when a name too long to copy makes this return false.
  return CopyName(folder->entries[folder->current].name, buffer);
}

void CloseFolder(FolderHandle folder) {
  if (folder == nullptr) {
    DebugPrint("CloseFolder() Null pointer to the folder specified\n");
    return;
  }
  // Taking ownership deletes the record at the end of scope, and its destructor closes the DIR.
  std::unique_ptr<tFolderRecord> owned(folder);
}

int32_t GetFileInfo(FolderHandle folder) {
  if (folder == nullptr || folder->current >= folder->entries.size()) {
    return 0;
  }
  return ExtractFileInfo(folder->entries[folder->current].name.c_str());
}

bool GetFileStamp(FolderHandle folder, tFileStamp& stamp) {
  if (folder == nullptr || folder->current >= folder->entries.size()) {
    return false;
  }
  stamp = folder->entries[folder->current].stamp;
  return true;
}

uint32_t GetFileFlags(FolderHandle folder) {
  if (folder == nullptr || folder->current >= folder->entries.size()) {
    return 0;
  }
  const tFolderRecord::Entry& entry = folder->entries[folder->current];
  // Writability is checked at call time with faccessat on the open folder, using the real IDs
  // because the flags are 0. Entries fstatat could not see never get the bit. A read-only folder
  // answers 0x10 | 0x01 = 0x11.
  if (entry.found && faccessat(dirfd(folder->folder), entry.name.c_str(), W_OK, 0) != 0) {
    return entry.flags | kFileFlagReadOnly;
  }
  return entry.flags;
}

int OpenListedFile(FolderHandle folder, const char* name) {
  if (folder == nullptr || folder->current >= folder->entries.size()) {
    return -1;
  }
  // The current entry is opened by its listed name relative to the still-open folder, not by a
  // rebuilt path.
  return OpenFileInFolder(dirfd(folder->folder), folder->entries[folder->current].name.c_str(), name);
}

std::optional<std::string> ListedTemporary(FolderHandle folder, const std::string& leaf) {
  // Only names that are themselves temporary names are searched for.
  if (folder == nullptr || !IsTemporaryName(leaf)) {
    return std::nullopt;
  }
  const std::optional<std::string> found = FindTemporaryIn(folder->temporaries, leaf);
  if (!found) {
    return std::nullopt;
  }
  // A '/' is inserted unless the path already ends with one, so "/games/data" and "x.tmp" give
  // "/games/data/x.tmp".
  return folder->linuxPath.back() == '/' ? folder->linuxPath + *found : folder->linuxPath + "/" + *found;
}

// A one-shot setting: the next OpenFolder reads it and puts back -1.
void SetFileMask(int32_t kind) { foldersState.fileMask = kind; }

bool CreateFolder(const char* path) {
  const std::optional<std::string> mapped =
      path == nullptr ? std::nullopt : platform::MapFileName(path);
  // mkdir fails when the path already exists, and mode 0755 is further reduced by the umask.
  if (!mapped || mkdir(mapped->c_str(), 0755) != 0) {
    return false;
  }
  return true;
}

int32_t GetVolumeCount() { return kVolumeCount; }

tVolume GetVolumeName(int32_t drive, char* buffer) {
  if (drive < 0 || drive >= kVolumeCount || buffer == nullptr) {
    return VolumeUnknown;
  }
  // Drive 0 is 'A' and drive 25 is 'Z'; "X:\" always fits, so the copy's result is not checked.
  const char letter = static_cast<char>('A' + drive);
  CopyName(std::string(1, letter) + ":\\", buffer);
  return GetDriveVolume(letter);
}

tVolume GetDefaultVolumeName(char* buffer) {
  const std::string& folder = foldersState.Path(FolderDefault);
  // Uses the drive letter of a default folder of the form "X:...", and otherwise 'C'. For example,
  // "d:\games\" gives 'D', which is drive 3.
  const char letter = folder.size() >= 2 && folder[1] == ':' ? folder[0] : 'C';
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A')
                                                      : letter;
  // A non-letter before the colon, as in "1:\", gives VolumeUnknown and writes nothing.
  if (upper < 'A' || upper > 'Z') {
    return VolumeUnknown;
  }
  return GetVolumeName(upper - 'A', buffer);
}

bool StartFolders(const char* configurationName, std::string& failure) {
  // Resets first, so a second start begins from an empty table and an empty CD folder.
  StopFolders();
  foldersState.Path(FolderProgram) = platform::CurrentFolderName();
  if (foldersState.Path(FolderProgram).empty()) {
    failure = "Cannot get the program folder\n";
    return false;
  }
  foldersState.configurationName = configurationName != nullptr ? configurationName : "";
  // A null name becomes "". Every key is read before the configuration is closed.
  ConfigurationHandle configuration = OpenConfiguration(foldersState.configurationName.c_str(), false);
  foldersState.globalCompoundName = ReadSource(configuration, "Name");
  const std::string compound = ReadSource(configuration, "Compound");
  const std::string graphic = ReadSource(configuration, "Graphic");
  const std::string sound = ReadSource(configuration, "Sound");
  const std::string movie = ReadSource(configuration, "Movie");
  const std::string shared = ReadSource(configuration, "Shared");
  const std::string defaultFolder = ReadSource(configuration, "Default");
  const std::string audio = ReadSource(configuration, "Audio");
  // The CD folder is applied while the configuration is open, before the drive scan below.
  ApplyCdFolder(ReadSource(configuration, "CDFolder"));
  CloseConfiguration(configuration);

  // Both fall back to the program folder set above when they are unset or missing.
  foldersState.Path(FolderShared) = ConfirmedFolder(shared);
  foldersState.Path(FolderDefault) = ConfirmedFolder(defaultFolder);
  foldersState.Path(FolderCdRom) = FindCdRoot();
  // Without a CD, a graphic, sound or movie setting of "CDROM" or an audio setting of "CD" fails
  // the start. The paths filled so far stay until StopFolders runs.
  if (foldersState.Path(FolderCdRom).empty()) {
    if (IsSetting(graphic, "CDROM") || IsSetting(sound, "CDROM") || IsSetting(movie, "CDROM")) {
      failure = "Cannot detect the CD-ROM drive\n";
      return false;
    }
    if (IsSetting(audio, "CD")) {
      failure = "Cannot detect CD-audio\n";
      return false;
    }
  }
  char root[kMaxPathSize];
  // The root of the default folder's drive, or "" when GetRootName fails.
  foldersState.Path(FolderRoot) = GetRootName(foldersState.Path(FolderDefault).c_str(), root) ? root : "";
  // These run last because PlaceMediaFolder reads the program, CD and shared folders set above.
  PlaceMediaFolder(FolderGraphic, graphic, "Graphic files are read from %s\n");
  PlaceMediaFolder(FolderSound, sound, "Sound files are read from %s\n");
  PlaceMediaFolder(FolderMovie, movie, "Movie files are read from %s\n");
  PlaceMediaFolder(FolderCompound, compound, "Compound files are read from %s\n");
  // The default folder is logged only when the configuration named one.
  if (!defaultFolder.empty()) {
    DebugPrint("Default folder has been set to %s\n", foldersState.Path(FolderDefault).c_str());
  }
  return true;
}

const std::string& GetGlobalCompoundName() { return foldersState.globalCompoundName; }

void StopFolders() {
  // Clears every path and name and sets fileMask back to -1.
  foldersState = FolderState{};
  platform::SetCdFolder("");
}
