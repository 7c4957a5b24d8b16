/*
 * Builds a small level in memory, saves it with the level archive writer, reads the written file
 * back as bytes, and stores those bytes as fuzz seeds. The map and level-text members are also
 * written, each as a seed of its own. Two damaged archives come from the same path: the first half
 * of the written file, and an archive whose only map bytes describe a huge grid. StartFuzzDisplay
 * is called before any picture is made.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "fuzz/FuzzDisplay.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/seeds/Seeds.h"
#include "runtime/Graphics.h"
#include "tools/LevelArchiveWriter.h"

namespace {

// Used for the tile, minimap and background colours below.
sRGB Colour(uint8_t red, uint8_t green, uint8_t blue) {
  sRGB colour;
  colour.Red = red;
  colour.Green = green;
  colour.Blue = blue;
  return colour;
}

// The bytes of a level archive written by the level archive writer.
std::string ArchiveBytes(const tLevelArchive& level) {
  const std::string name = FuzzFileName("seed.lmp");
  // On a failed write the bytes are empty, so every seed taken from them is empty too.
  if (!WriteLevelArchive(name.c_str(), level)) {
    return {};
  }
  // The whole file is read in binary mode; if it cannot be opened the iterator range is empty and
  // so is the result.
  std::ifstream file(FuzzFilePath("seed.lmp"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void WriteLevelArchiveSeeds(const std::filesystem::path& folder) {
  StartFuzzDisplay();
  tLevelArchive level;
  level.Width = 3;
  level.Height = 2;
  // Six entries, one per cell of the 3 x 2 grid, each in 0 to 2, the range of the three tiles
  // pushed below.
  level.Cells = {0, 1, 2, 2, 1, 0};
  for (uint8_t tile = 0; tile < 3; ++tile) {
    // Red runs 0, 80, 160, so the three tiles differ.
    level.Tiles.push_back(tPicture::Filled(2, 2, Colour(tile * 80, 0, 0)));
  }
  level.Minimap = tPicture::Filled(6, 4, Colour(0, 0, 255));
  level.Background = Colour(10, 20, 30);
  level.Players = {{"Player", 1, 1, 1000, ""}, {"Bot", 2, 0, 500, "bot state"}, {"Police", 0, 1, 7, "police"},
                   {"Wizard", 1, 0, 1000, ""}};
  level.Cogito = "cogito";
  level.MasterMind = "mastermind";
  // Members the interface walk meets: a graphic, a graphic with its
  // graphic-node file, a sound, and menu and tutorial members it skips.
  level.Members = {{"Panel.bmp", BitmapBytes(tPicture::Filled(4, 3, Colour(1, 2, 3)))},
                   {"Button.bmp", BitmapBytes(tPicture::Filled(5, 5, Colour(200, 0, 0)))},
                   {"Click.wav", WaveBytes(1, 11025, 16, std::string(64, '\0'))},
                   {"mnMenu.bmp", BitmapBytes(tPicture::Filled(2, 2, Colour(1, 1, 1)))},
                   {"tutHelp.bmp", BitmapBytes(tPicture::Filled(2, 2, Colour(1, 1, 1)))}};
  const std::string archive = ArchiveBytes(level);
  WriteSeed(folder, "written-level.lmp", archive);
  WriteSeed(folder, "map-member.bin", MapMemberBytes(level));
  WriteSeed(folder, "level-text.txt", LevelTextBytes(level));
  // For an archive of 1000 bytes this keeps bytes 0 to 499.
  WriteSeed(folder, "damaged-cut-short.lmp", archive.substr(0, archive.size() / 2));
  // A header of 65535 x 65535 cells over a few bytes.
  tLevelArchive huge;
  huge.MapBytes = std::string("\xFF\xFF\xFF\xFF\x00\x01\x00\x00\x00\x00", 10);
  huge.WriteLevelText = false;
  // The same write-then-read path as the full level.
  WriteSeed(folder, "damaged-map-past-member.lmp", ArchiveBytes(huge));
}
