#include "runtime/FolderTemporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/TextUtils.h"
#include "platform/FileSystem.h"

namespace {

// A listing is kept only when the folder's last modification had settled
// when the listing started.
struct tFolderState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified = {};
  timespec changed = {};
};

struct tTemporaryListing {
  bool kept = false;
  std::string folder;
  tFolderState state;
  std::vector<std::string> names;  // in SortTemporaryNames order
};

tTemporaryListing listing;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameState(const tFolderState& a, const tFolderState& b) {
  return a.device == b.device && a.inode == b.inode && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

std::optional<tFolderState> StateOf(const std::string& folder) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return std::nullopt;
  }
  tFolderState state;
  state.device = status.st_dev;
  state.inode = status.st_ino;
  state.modified = status.st_mtim;
  state.changed = status.st_ctim;
  return state;
}

bool EndsWithNoCase(const std::string& name, const char* suffix) {
  const std::string tail = suffix;
  return name.size() >= tail.size() &&
         platform::SameNameNoCase(name.substr(name.size() - tail.size()), tail);
}

// Lists the folder's temporary names into listing; it is kept for later
// lookups only when the folder had settled before the listing began.
bool ListFolder(const std::string& folder) {
  listing.kept = false;
  listing.names.clear();
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::optional<tFolderState> state = StateOf(folder);
  if (!state) {
    return false;
  }
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) {
    return false;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (IsTemporaryName(name)) {
      listing.names.push_back(name);
    }
  }
  closedir(entries);
  SortTemporaryNames(listing.names);
  listing.folder = folder;
  listing.state = *state;
  // Adding, removing or renaming an entry from now on must move the
  // folder's modification time.
  listing.kept = StampHasSettled(state->modified, now);
  return true;
}

bool ListingHolds(const std::string& folder) {
  if (!listing.kept || listing.folder != folder) {
    return false;
  }
  const std::optional<tFolderState> state = StateOf(folder);
  return state && SameState(*state, listing.state);
}

std::string JoinPath(const std::string& folder, const std::string& leaf) {
  return (folder.empty() || folder.back() == '/') ? folder + leaf : folder + "/" + leaf;
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
  return EndsWithNoCase(name, ".tmp") || EndsWithNoCase(name, ".new");
}

namespace {

// Ignoring case, then by bytes: the spellings of one name lie together, in
// byte order.
bool TemporaryOrder(const std::string& a, const std::string& b) {
  const int order = CompareNoCase(a.c_str(), b.c_str());
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

void SortTemporaryNames(std::vector<std::string>& names) { std::sort(names.begin(), names.end(), TemporaryOrder); }

std::optional<std::string> FindTemporaryIn(const std::vector<std::string>& names, const std::string& leaf) {
  // The exact spelling when it is there, else the first of the spellings
  // that differ from it only in case: the one the mapping would take.
  if (std::binary_search(names.begin(), names.end(), leaf, TemporaryOrder)) {
    return leaf;
  }
  const auto first = std::lower_bound(names.begin(), names.end(), leaf, [](const std::string& name, const std::string& sought) {
    return !platform::SameNameNoCase(name, sought) && TemporaryOrder(name, sought);
  });
  if (first == names.end() || !platform::SameNameNoCase(*first, leaf)) {
    return std::nullopt;
  }
  return *first;
}

std::optional<std::string> FindTemporaryNoCase(const std::string& linuxFolder,
                                               const std::string& leaf) {
  if (!IsTemporaryName(leaf)) {
    return std::nullopt;
  }
  if (!ListingHolds(linuxFolder)) {
    const std::string exact = JoinPath(linuxFolder, leaf);
    struct stat status;
    if (lstat(exact.c_str(), &status) == 0) {
      return exact;
    }
    if (!ListFolder(linuxFolder)) {
      return std::nullopt;
    }
  }
  const std::optional<std::string> found = FindTemporaryIn(listing.names, leaf);
  if (!found) {
    return std::nullopt;
  }
  return JoinPath(linuxFolder, *found);
}

int64_t TimeNanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + static_cast<int64_t>(time.tv_nsec);
}

bool StampHasSettled(const timespec& stamp, const timespec& now) {
  constexpr int64_t kFineSettleNanoseconds = 100'000'000;
  constexpr int64_t kCoarseSettleNanoseconds = 3'000'000'000;
  const int64_t settle = stamp.tv_nsec == 0 ? kCoarseSettleNanoseconds : kFineSettleNanoseconds;
  return TimeNanoseconds(now) - TimeNanoseconds(stamp) > settle;
}

void ForgetFolderTemporaries() {
  listing.kept = false;
  listing.names.clear();
}
