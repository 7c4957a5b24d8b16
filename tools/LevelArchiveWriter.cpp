/*
 * Turns a tLevelArchive into a compound archive. The map and level text are composed here unless
 * raw bytes replace them, and then each present member is added through ArchiveWriter in a fixed
 * order. Single Add results are not checked; a failure clears the writer's good flag and shows up
 * as Close's false result.
 */
#include "tools/LevelArchiveWriter.h"

#include <cstdio>

#include "game/YGResourceSet.h"

namespace {

// High byte first, and bits above 16 are dropped: 300 gives 0x01 then 0x2C.
void PutBig16(std::string& bytes, uint32_t value) {
  bytes += static_cast<char>((value >> 8) & 0xFF);
  bytes += static_cast<char>(value & 0xFF);
}

void PutLine(std::string& text, const std::string& line) { text += line + "\r\n"; }

}  // namespace

bool MapFits(const tLevelArchive& level) {
  if (level.Width < 0 || level.Width > kMaxMapSide || level.Height < 0 || level.Height > kMaxMapSide ||
      level.Tiles.size() > static_cast<size_t>(kMaxMapSide)) {
    return false;
  }
  // The sides are multiplied as size_t: a 3 x 2 map needs exactly 6 cells, and a map 0 wide with
  // no cells fits.
  return level.Cells.size() == static_cast<size_t>(level.Width) * static_cast<size_t>(level.Height);
}

std::string MapMemberBytes(const tLevelArchive& level) {
  std::string bytes;
  // A 3 x 2 map with 4 tiles gives 6 header bytes and 12 cell bytes, 18 in all.
  PutBig16(bytes, static_cast<uint32_t>(level.Width));
  PutBig16(bytes, static_cast<uint32_t>(level.Height));
  PutBig16(bytes, static_cast<uint32_t>(level.Tiles.size()));
  for (const uint16_t cell : level.Cells) {
    PutBig16(bytes, cell);
  }
  return bytes;
}

std::string LevelTextBytes(const tLevelArchive& level) {
  std::string text;
  PutLine(text, level.Title);
  PutLine(text, level.Description);
  PutLine(text, std::to_string(level.Background.Red) + " " + std::to_string(level.Background.Green) + " " +
                    std::to_string(level.Background.Blue));
  for (size_t index = 0; index < level.Players.size(); ++index) {
    const tLevelPlayer& player = level.Players[index];
    PutLine(text, "# Player " + std::to_string(index));
    PutLine(text, player.TypeWord);
    // A player at 5, 7 with the default Third writes "5 7 1000".
    PutLine(text, std::to_string(player.StartX) + " " + std::to_string(player.StartY) + " " +
                      std::to_string(player.Third));
  }
  return text;
}

bool WriteLevelArchive(const char* path, const tLevelArchive& level) {
  // A map whose sides or tile count do not fit their 16-bit words would be
  // cut to other numbers, and one with more or fewer cells than its sides
  // hold would read back as another map: neither is written.
  if (!level.MapBytes && level.WriteMap && !MapFits(level)) {
    std::fprintf(stderr, "level archive %s: a map of %d x %d cells with %zu cells and %zu tiles is refused\n",
                 path != nullptr ? path : "", static_cast<int>(level.Width), static_cast<int>(level.Height),
                 level.Cells.size(), level.Tiles.size());
    return false;
  }
  ArchiveWriter writer(path);
  if (!writer.IsOpen()) {
    return false;
  }
  if (level.MapBytes) {
    writer.AddBytes("map", *level.MapBytes);
  } else if (level.WriteMap) {
    writer.AddBytes("map", MapMemberBytes(level));
  }
  if (level.ResourceSet != nullptr) {
    writer.AddObject("ResourceSet", *level.ResourceSet);
  }
  for (size_t index = 0; index < level.Tiles.size(); ++index) {
    char name[16] = "";
    // At least four digits: tile 12 is named "TILE0012", and AddPicture then adds ".bmp".
    std::snprintf(name, sizeof name, "TILE%04u", static_cast<unsigned>(index));
    writer.AddPicture(name, level.Tiles[index]);
  }
  if (level.Minimap) {
    writer.AddPicture("minimap", *level.Minimap);
  }
  if (level.LevelText) {
    writer.AddBytes("level", *level.LevelText);
  } else if (level.WriteLevelText) {
    writer.AddBytes("level", LevelTextBytes(level));
  }
  for (size_t index = 0; index < level.Players.size(); ++index) {
    const tLevelPlayer& player = level.Players[index];
    if (!player.State.empty()) {
      // The number is the player's index among all players, so "Bot2" can follow "Player0" when
      // player 1 has no state.
      writer.AddBytes((player.TypeWord + std::to_string(index)).c_str(), player.State);
    }
  }
  if (!level.MasterMind.empty()) {
    writer.AddBytes("MasterMind", level.MasterMind);
  }
  if (!level.Cogito.empty()) {
    writer.AddBytes("cogito", level.Cogito);
  }
  for (const auto& [name, bytes] : level.Members) {
    writer.AddBytes(name.c_str(), bytes);
  }
  // False when any member above failed, even though writing went on with the rest.
  return writer.Close();
}
