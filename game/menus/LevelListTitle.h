#pragma once

#include <string>

// The title a level list shows for a level archive: the first line of its
// "save" member, else the second line of its "level" member ("<NO NAME>"
// when empty), else the archive's own name; upper-cased, each line read
// within 1,024 bytes. False when the archive does not open.
bool ReadLevelListTitle(const char* path, const char* archiveName, std::string& title);
