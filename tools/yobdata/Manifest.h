#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every name of the sample data set: what kind of file it is, where the
// game's loaders look for it, its size where the game places it at a fixed
// size, and the family of drawing or synthesis that makes it.
namespace manifest {

// Icons: a stored sequence list (".lmq") whose frames show graphics of the
// archive by name. Thing: a thing resource (".ygt") with its frames. Alpha:
// an alpha map (".lma"), the masks the menus blend their headers, button
// column and button faces through.
enum class Kind : int32_t { Graphic, Sound, Movie, Track, Text, Configuration, Icons, Thing, Alpha };

// Where an entry lives: the global archive (looked up while it is the current
// compound), loose in the data folder (movies, the configuration), in the
// folder standing in for the CD, or in the team badges' folder, which the
// menus probe for loose files; thing resources in the archive the level
// loader makes current while it reads a level's resource set.
enum class Place : int32_t { Global, DataFolder, CdFolder, LogosFolder, ResourceArchive };

struct Entry {
  std::string name;    // without extension, as the game asks for it
  Kind kind;
  Place place;
  std::string family;  // the recipe that makes it
  int32_t width = 0;   // 0: the family's own size
  int32_t height = 0;
  int32_t variant = 0;  // a number the recipe uses (glyph code, unit type...)

  // The file or entry name: the name with the kind's extension.
  std::string FileName() const;
};

// A bitmap font: glyphs "<name>%02X" for codes 33 to 255.
struct Font {
  const char* name;
  const char* face;     // DejaVu file
  int32_t pixelHeight;
  uint32_t ink;         // 0xRRGGBB
  uint32_t outline;     // 0xFF00FF: none
  int32_t lineHeight;   // 0: the face's own; else capitals at the top (FontRasteriser)
  bool tight = false;   // glyphs as wide as their ink (FontRasteriser)
};

constexpr int32_t kFirstGlyph = 33;
constexpr int32_t kLastGlyph = 255;
constexpr int32_t kUnitTypes = 15;      // unit types 0-14 speak
constexpr int32_t kLevels = 11;
constexpr int32_t kIconSize = 16;     // the icons over units, square
// A briefing's frames, at the briefing's place of the season page; the
// season map is drawn round them.
constexpr int32_t kBriefingWidth = 312;
constexpr int32_t kBriefingHeight = 192;

const std::vector<Font>& Fonts();
// The ten words of the speech names, index 0 for speech kind 1.
const std::vector<std::string>& SpeechWords();
// Every entry, sorted by place and then name; names are unique per place
// (compared without case, as the archive does).
const std::vector<Entry>& Entries();
// The global archive's and the configuration's file names.
constexpr const char* kGlobalArchive = "Yobbozers.lmp";
constexpr const char* kConfiguration = "LumoYobbieDemo.ini";
constexpr const char* kCdFolder = "cd";
// The game's water colour (0xRRGGBB): the configuration gives it to the
// ripples under the ponds' see-through tiles, and the minimaps draw water in
// it, so a pond looks on the map as it does on the ground.
constexpr uint32_t kWaterColour = 0x2850B4;
constexpr const char* kLogosFolder = "Logos";

}  // namespace manifest
