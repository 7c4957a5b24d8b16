#pragma once

#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Finding the temporary files an archive leaves beside itself
// ("<archive>.tmp", "<archive>.new") when a process is killed.
//
// A temporary is looked up as the file-name mapping looks up any file: the
// exact spelling first, otherwise the first entry in byte order whose name
// differs from it only in case. Listing the folder for every archive opened
// would make reading N archives of one folder cost N x N, so the folder's
// names ending in ".tmp" or ".new" (whatever their case) are listed once and
// kept while the folder stays unchanged: the same folder, the same
// modification and change times, and a modification time old enough that a
// later change cannot share it.

// The Linux path of the entry of linuxFolder named leaf, ignoring case, or
// empty when there is none. Only names ending in ".tmp" or ".new" (in any
// case) are looked up; others are never found.
std::optional<std::string> FindTemporaryNoCase(const std::string& linuxFolder,
                                               const std::string& leaf);

// Whether a name ends in ".tmp" or ".new", in any case.
bool IsTemporaryName(const std::string& name);
// Orders temporary names for FindTemporaryIn.
void SortTemporaryNames(std::vector<std::string>& names);
// The name among names (temporary names ordered by SortTemporaryNames) that
// a look-up of leaf takes, as FindTemporaryNoCase takes it; empty when none.
std::optional<std::string> FindTemporaryIn(const std::vector<std::string>& names, const std::string& leaf);

// Drops the kept listing, for a caller that has just changed the folder.
void ForgetFolderTemporaries();

// A time as nanoseconds since the epoch.
int64_t TimeNanoseconds(const timespec& time);
// Whether a change stamped at a file or folder time is old enough at now
// that a later change cannot share the stamp. A file system stamps changes
// with its own coarse clock: local Linux file systems tick at 10 ms or
// finer; one whose times carry no nanoseconds may count in steps of whole
// seconds (two on the oldest ones).
bool StampHasSettled(const timespec& stamp, const timespec& now);
