#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Folders.h"

// Reading the files a folder listing (OpenFolder) found, for the run-time's
// own readers. The listing keeps its folder open and knows each file's name
// as spelt on disk, so a file is opened there by that name: no game name is
// mapped again, component by component, for each of a thousand files.

// Opens a file of an open folder (a descriptor) by its name there, as
// OpenFile opens one for reading that others may read but not write; on
// failure logs and remembers the error as OpenFile does (name is the game
// name the log shows) and gives -1. The caller closes the descriptor.
int OpenFileInFolder(int folder, const char* leaf, const char* name);

// Reads up to count bytes from a position without moving the descriptor;
// fewer only at the end of the file. False on a read error.
bool ReadFileAt(int descriptor, void* buffer, size_t count, uint64_t position, size_t& countRead);

// The listing's current file opened as OpenFileInFolder does; -1 without one.
int OpenListedFile(FolderHandle folder, const char* name);

// The Linux path of the entry of the listing's folder named leaf, found as
// FindTemporaryNoCase finds one (exact spelling first, else the first in
// byte order differing only in case) among the names the listing saw,
// whatever its mask; only names ending in ".tmp" or ".new" are found.
std::optional<std::string> ListedTemporary(FolderHandle folder, const std::string& leaf);
