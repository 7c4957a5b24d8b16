#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/ArchiveWriter.h"

class YGResourceSet;

// One player group of the level text.
struct tLevelPlayer {
  std::string TypeWord;  // "Player", "Bot", "Police", ...
  int32_t StartX = 0;    // cells
  int32_t StartY = 0;
  int32_t Third = 1000;  // the third value of the group's position line
  // The computer player's stored state, the member "<type word><number>";
  // none is written when empty.
  std::string State;
};

// Everything a level archive holds, as its writer takes it. Members left
// empty (or unset) are not written, so a test can leave out any of them.
struct tLevelArchive {
  int32_t Width = 0;  // cells
  int32_t Height = 0;
  std::vector<uint16_t> Cells;  // Width x Height tile numbers, row by row
  std::vector<tPicture> Tiles;  // "TILE0000", "TILE0001", ...
  std::optional<tPicture> Minimap;
  // The level text's first two lines (not read by the game) and its
  // background colour.
  std::string Title = "Yobbozers level";
  std::string Description;
  sRGB Background{128, 128, 128};
  std::vector<tLevelPlayer> Players;  // at most eight are read
  YGResourceSet* ResourceSet = nullptr;  // written through its object record
  std::string Cogito;      // the logic state, raw
  std::string MasterMind;  // the computer-player controller's state, raw
  bool WriteMap = true;
  bool WriteLevelText = true;
  // Replace the composed "map" or "level" member when set.
  std::optional<std::string> MapBytes;
  std::optional<std::string> LevelText;
  // Further members, written as given.
  std::vector<std::pair<std::string, std::string>> Members;
};

// The largest side and tile count a "map" member's 16-bit words hold.
constexpr int32_t kMaxMapSide = 65535;

// True when the level's map can be written as it is: its sides and tile
// count fit their words, and it has exactly Width x Height cells.
bool MapFits(const tLevelArchive& level);

// The "map" member: width, height and tile count as big-endian 16-bit
// words, then the cells the same way.
std::string MapMemberBytes(const tLevelArchive& level);
// The "level" member: text lines ending in CR LF.
std::string LevelTextBytes(const tLevelArchive& level);

// Writes the level archive at path (a compound archive). False when any
// member could not be written.
bool WriteLevelArchive(const char* path, const tLevelArchive& level);
