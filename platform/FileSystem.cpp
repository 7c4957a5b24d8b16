#include "platform/FileSystem.h"
#include "platform/Testing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::string cdFolder;

char LowerAscii(char character) {
  return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

char UpperAscii(char character) {
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

bool IsDriveLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string JoinPath(const std::string& folder, const std::string& component) {
  if (folder.empty()) {
    return component;
  }
  if (folder.back() == '/') {
    return folder + component;
  }
  return folder + "/" + component;
}

// ---- Folder listings ----
//
// A name not spelt as on disk is found by reading its folder. A program that
// creates thousands of files in one folder, each under a name it has not
// written before, would read the whole folder for each of them. So the
// entries of the folders read are kept, and the system tells this process of
// every change to those folders (inotify): entries added, removed or renamed
// by anyone, this process included, are applied to the kept entries as they
// are reported, and a folder whose reports are lost (deleted, unmounted, the
// queue overflowed) is read again at its next look-up. Without inotify, and
// on network file systems, every look-up reads the folder as before.

// The entries of one folder, by their lower-case form; each holds the
// spellings present, in byte order, so the first is the one a look-up takes.
struct tKeptFolder {
  int watch = -1;
  uint64_t lastUse = 0;
  std::map<std::string, std::set<std::string>> entries;
};

struct tFolderKey {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const tFolderKey&) const = default;
};

class FolderListings {
 public:
  ~FolderListings() {
    if (notifications_ >= 0) {
      close(notifications_);
    }
  }

  // The spelling on disk of the entry of folder that equals component when
  // case is ignored; empty when none does, or the folder cannot be read.
  std::optional<std::string> Find(const std::string& folder, const std::string& component) {
    std::lock_guard<std::mutex> lock(mutex_);
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      return std::nullopt;
    }
    const tFolderKey key{status.st_dev, status.st_ino};
    if (!Watching()) {
      return ReadFolder(folder, nullptr) ? Best(scratch_, component) : std::nullopt;
    }
    ApplyReports();
    auto kept = folders_.find(key);
    if (kept == folders_.end()) {
      kept = Keep(folder, key);
      if (kept == folders_.end()) {
        return ReadFolder(folder, nullptr) ? Best(scratch_, component) : std::nullopt;
      }
    }
    kept->second.lastUse = ++uses_;
    return Best(kept->second.entries, component);
  }

 private:
  // Folders kept at once; the least recently used goes first.
  static constexpr size_t kMaxKeptFolders = 64;

  using tEntries = std::map<std::string, std::set<std::string>>;

  static std::string Lower(const std::string& name) {
    std::string lower = name;
    for (char& character : lower) {
      character = LowerAscii(character);
    }
    return lower;
  }

  static std::optional<std::string> Best(const tEntries& entries, const std::string& component) {
    const auto found = entries.find(Lower(component));
    if (found == entries.end() || found->second.empty()) {
      return std::nullopt;
    }
    return *found->second.begin();
  }

  static void Add(tEntries& entries, const std::string& name) {
    if (name != "." && name != "..") {
      entries[Lower(name)].insert(name);
    }
  }

  static void Remove(tEntries& entries, const std::string& name) {
    const auto found = entries.find(Lower(name));
    if (found != entries.end()) {
      found->second.erase(name);
      if (found->second.empty()) {
        entries.erase(found);
      }
    }
  }

  // Reads a folder's entries into into (scratch_ when null).
  bool ReadFolder(const std::string& folder, tEntries* into) {
    tEntries& entries = into != nullptr ? *into : scratch_;
    entries.clear();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
      return false;
    }
    while (const dirent* entry = readdir(listing)) {
      Add(entries, entry->d_name);
    }
    closedir(listing);
    return true;
  }

  // Opens the report queue for this process: a child forked without a new
  // program must not take its parent's reports.
  bool Watching() {
    if (notifications_ >= 0 && owner_ == getpid()) {
      return true;
    }
    if (notifications_ >= 0) {
      close(notifications_);
    }
    folders_.clear();
    owner_ = getpid();
    notifications_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return notifications_ >= 0;
  }

  // Starts watching a folder, then reads it: a change made while it is read
  // is reported as well and applied over the listing, which leaves the same
  // entries as the folder has.
  std::map<tFolderKey, tKeptFolder>::iterator Keep(const std::string& folder, const tFolderKey& key) {
    if (IsRemote(folder)) {
      return folders_.end();
    }
    if (folders_.size() >= kMaxKeptFolders) {
      ForgetLeastUsed();
    }
    const int watch = inotify_add_watch(notifications_, folder.c_str(),
                                        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                            IN_DELETE_SELF | IN_ONLYDIR);
    if (watch < 0) {
      return folders_.end();
    }
    // The system gives a folder one watch however it is reached.
    for (auto kept = folders_.begin(); kept != folders_.end(); ++kept) {
      if (kept->second.watch == watch) {
        return kept;
      }
    }
    tKeptFolder kept;
    kept.watch = watch;
    if (!ReadFolder(folder, &kept.entries)) {
      inotify_rm_watch(notifications_, watch);
      ApplyReports();
      return folders_.end();
    }
    folders_.emplace(key, std::move(kept));
    ApplyReports();  // may have dropped it again (the folder went meanwhile)
    return folders_.find(key);
  }

  // A network file system reports only the changes made on this machine, so
  // its folders are read at every look-up as before.
  static bool IsRemote(const std::string& folder) {
    struct statfs system;
    if (statfs(folder.c_str(), &system) != 0) {
      return true;
    }
    constexpr uint32_t kRemoteKinds[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x01021997,  // 9P
        0x00C36400,  // Ceph
        0x5346414F,  // AFS
        0x73757245,  // Coda
    };
    const auto kind = static_cast<uint32_t>(system.f_type);
    return std::find(std::begin(kRemoteKinds), std::end(kRemoteKinds), kind) != std::end(kRemoteKinds);
  }

  void ForgetLeastUsed() {
    auto oldest = folders_.begin();
    for (auto kept = folders_.begin(); kept != folders_.end(); ++kept) {
      if (kept->second.lastUse < oldest->second.lastUse) {
        oldest = kept;
      }
    }
    const int watch = oldest->second.watch;
    folders_.erase(oldest);
    inotify_rm_watch(notifications_, watch);
    ApplyReports();  // drops the removal's own report with the rest
  }

  tKeptFolder* FolderOfWatch(int watch) {
    for (auto& [key, kept] : folders_) {
      if (kept.watch == watch) {
        return &kept;
      }
    }
    return nullptr;
  }

  void ForgetWatch(int watch) {
    for (auto kept = folders_.begin(); kept != folders_.end(); ++kept) {
      if (kept->second.watch == watch) {
        inotify_rm_watch(notifications_, watch);
        folders_.erase(kept);
        return;
      }
    }
  }

  // Applies every change reported so far.
  void ApplyReports() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t length = read(notifications_, buffer, sizeof buffer);
      if (length <= 0) {
        return;  // nothing more waits (or the queue cannot be read: see below)
      }
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof(inotify_event);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        if (at > length) {
          break;
        }
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
          ForgetAll();
          continue;
        }
        if ((event.mask & (IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED)) != 0) {
          ForgetWatch(event.wd);
          continue;
        }
        tKeptFolder* kept = FolderOfWatch(event.wd);
        if (kept == nullptr || event.len == 0) {
          continue;
        }
        const std::string entry(name, strnlen(name, event.len));
        if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
          Add(kept->entries, entry);
        } else if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
          Remove(kept->entries, entry);
        }
      }
    }
  }

  void ForgetAll() {
    for (const auto& [key, kept] : folders_) {
      inotify_rm_watch(notifications_, kept.watch);
    }
    folders_.clear();
  }

  std::mutex mutex_;
  int notifications_ = -1;
  pid_t owner_ = 0;
  uint64_t uses_ = 0;
  std::map<tFolderKey, tKeptFolder> folders_;
  tEntries scratch_;
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

// The entry of folder whose name equals component when case is ignored; the
// exact spelling wins, otherwise the first match in byte order, so the choice
// never depends on the order in which the system lists the folder.
std::optional<std::string> FindComponent(const std::string& folder, const std::string& component) {
  if (Exists(JoinPath(folder, component))) {
    return component;
  }
  return Listings().Find(folder.empty() ? "." : folder, component);
}

// Splits a name at backslashes, dropping empty components.
std::vector<std::string> SplitComponents(const std::string& rest) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) {
      end = rest.size();
    }
    if (end > start) {
      components.push_back(rest.substr(start, end - start));
    }
    start = end + 1;
  }
  return components;
}

// Drops the last component of path, never going above root; a relative path
// that has nothing left to drop climbs with "..".
std::string ParentOf(const std::string& path, const std::string& root) {
  if (root.empty() && (path.empty() || path == ".." || path.ends_with("/.."))) {
    return JoinPath(path, "..");
  }
  if (path.size() <= root.size()) {
    return root;
  }
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return root;
  }
  const std::string parent = path.substr(0, slash);
  return parent.size() < root.size() ? root : parent;
}

// Walks the components below a root, resolving "." and ".." by name and every
// other component against what is on disk.
std::string ResolveComponents(const std::string& root, const std::vector<std::string>& components) {
  std::string path = root;
  for (const std::string& component : components) {
    if (component == ".") {
      continue;
    }
    if (component == "..") {
      path = ParentOf(path, root);
      continue;
    }
    const std::optional<std::string> found = FindComponent(path, component);
    path = JoinPath(path, found ? *found : component);
  }
  return path;
}

std::string ToBackslashes(std::string text) {
  for (char& character : text) {
    if (character == '/') {
      character = '\\';
    }
  }
  return text;
}

std::optional<std::string> WorkingFolder() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) {
    return std::nullopt;
  }
  return std::string(buffer);
}

}  // namespace

bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t index = 0; index < a.size(); ++index) {
    if (LowerAscii(a[index]) != LowerAscii(b[index])) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> MapFileName(const char* name) {
  if (name == nullptr || std::strlen(name) > kMaxFileNameLength) {
    return std::nullopt;
  }
  const std::string text = ToBackslashes(name);
  std::string root;
  std::string rest = text;
  if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':') {
    switch (GetDriveKind(text[0])) {
      case DriveKind::Fixed:
        root = "/";
        break;
      case DriveKind::Cd:
        root = cdFolder;
        break;
      case DriveKind::Absent:
        return std::nullopt;
    }
    rest = text.substr(2);
  } else if (text.rfind("\\\\", 0) == 0) {
    return std::nullopt;  // network names have no place on this machine
  } else if (!text.empty() && text[0] == '\\') {
    root = "/";
  }
  std::string path = ResolveComponents(root, SplitComponents(rest));
  if (path.empty()) {
    path = ".";
  }
  return path;
}

std::string GameFileName(const std::string& linuxPath) {
  std::string absolute = linuxPath;
  if (absolute.empty() || absolute[0] != '/') {
    const std::optional<std::string> working = WorkingFolder();
    if (!working) {
      return {};
    }
    absolute = JoinPath(*working, linuxPath);
  }
  std::string result = "C:\\";
  std::string rest = absolute;
  if (!cdFolder.empty() && (absolute == cdFolder || absolute.rfind(cdFolder + "/", 0) == 0)) {
    result = "D:\\";
    rest = absolute.substr(cdFolder.size());
  }
  for (const std::string& component : SplitComponents(ToBackslashes(rest))) {
    if (result.back() != '\\') {
      result += '\\';
    }
    result += component;
  }
  return result;
}

std::string CurrentFolderName() {
  const std::optional<std::string> working = WorkingFolder();
  if (!working) {
    return {};
  }
  std::string name = GameFileName(*working);
  if (name.back() != '\\') {
    name += '\\';
  }
  if (name.size() > kMaxFileNameLength) {
    return {};
  }
  return name;
}

DriveKind GetDriveKind(char letter) {
  switch (UpperAscii(letter)) {
    case 'C':
      return DriveKind::Fixed;
    case 'D':
      return (!cdFolder.empty() && IsFolder(cdFolder)) ? DriveKind::Cd : DriveKind::Absent;
    default:
      return DriveKind::Absent;
  }
}

void SetCdFolder(const std::string& linuxFolder) {
  cdFolder = linuxFolder;
  while (cdFolder.size() > 1 && cdFolder.back() == '/') {
    cdFolder.pop_back();
  }
  if (!cdFolder.empty() && cdFolder[0] != '/') {
    if (const std::optional<std::string> working = WorkingFolder()) {
      cdFolder = JoinPath(*working, cdFolder);
    }
  }
}

const std::string& GetCdFolder() { return cdFolder; }

}  // namespace platform

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::function<void(const std::string&)>& SyncObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

bool IsLetterOrDigit(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9');
}

}  // namespace

bool SyncPath(const std::string& linuxPath) {
  if (SyncObserver()) {
    SyncObserver()(linuxPath);
  }
  const int descriptor = open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced;
}

bool ReplaceFile(const std::string& fromLinuxPath, const std::string& toLinuxPath) {
  if (!SyncPath(fromLinuxPath) || std::rename(fromLinuxPath.c_str(), toLinuxPath.c_str()) != 0) {
    return false;
  }
  // The rename is done; a folder that cannot be synced (some file systems
  // refuse it) does not undo it.
  SyncPath(FolderOf(toLinuxPath));
  return true;
}

void RemoveStaleTemporaries(const std::string& linuxPath) {
  const std::string folder = FolderOf(linuxPath);
  const std::string prefix = linuxPath.substr(linuxPath.find_last_of('/') + 1) + ".";
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    bool pattern = true;
    for (size_t at = prefix.size(); at < name.size(); ++at) {
      pattern = pattern && IsLetterOrDigit(name[at]);
    }
    if (pattern) {
      stale.push_back(JoinPath(folder, name));
    }
  }
  closedir(listing);
  for (const std::string& path : stale) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      unlink(path.c_str());
    }
  }
}

}  // namespace platform

namespace platform::testing {

void SetSyncObserver(std::function<void(const std::string& linuxPath)> observer) {
  SyncObserver() = std::move(observer);
}

}  // namespace platform::testing
