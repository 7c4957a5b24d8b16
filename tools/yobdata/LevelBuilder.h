#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logic/core/YLConfig.h"
#include "runtime/Graphics.h"
#include "tools/LevelArchiveWriter.h"
#include "tools/yobdata/Tiles.h"

// The level builder: a level is a short description (a street grid, water,
// players, things and triggers) from which every member of its archive is
// derived, so the members agree with each other:
//   - "map" and the tiles "TILE0000" onward (the sample tiles; tile number 0
//     draws nothing, so cells use 1 and up), and "minimap" drawn from it;
//   - the knowledge map at 2 x 4 cells a tile: property map, sector shapes,
//     info file, YLKnowledgeMap::Create, then water marked on its cells;
//   - "cogito", made only through the logic's exported functions; the
//     brick cells are marked on the map the logic hands its listener;
//   - "level", the bot members, "MasterMind" and "ResourceSet".
// The logic is one per process: the builder starts it, builds, saves and
// stops it, so nothing else may run a logic meanwhile.
namespace levels {

// Logic cells per map tile.
constexpr int32_t kCellsPerTileX = 2;
constexpr int32_t kCellsPerTileY = 4;

// A street of the grid: its first tile and its width, in tiles. A street of
// four tiles has a pavement, two lanes and a pavement.
struct Street {
  int32_t start = 0;
  int32_t width = 4;
};

// Water filling the lowest rows of a block (blocks are counted from the top
// left, between the streets): the rest of the block stays one convex yard.
struct Pond {
  int32_t blockColumn = 0;
  int32_t blockRow = 0;
  int32_t rows = 1;  // tiles
};

// One thing made by CreateThing, in logic cells, and the id it must get.
struct Placement {
  std::string keyword;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t orientation = 0;
  int32_t owner = 0;
  int32_t id = 0;
  // An id past the next free one, which the logic's scripts look the
  // thing up by: stand-in things fill the ids between and are removed once
  // every thing is made, and the logic gives those ids to the things it
  // makes during play. Otherwise another id fails the build.
  bool afterGap = false;
  // The name the logic's record carries: a pub's sign or a leader's name.
  // Empty keeps the logic's own; any other thing takes none.
  std::string name;
};

// One line of a trigger's editor list: the label as the editor shows it
// (leading blanks left out) and the text written there. Repeated labels are
// written in the order they come.
struct TriggerLine {
  std::string label;
  std::string value;
};

// A trigger made by CreateTrigger(kind), written line by line through the
// editor's property interface and planned with InsertTrigger.
struct TriggerPlan {
  int32_t kind = 14;
  std::vector<TriggerLine> lines;
  // A trigger no kind number makes (the survival ending, the score limit,
  // the money-making pubs): made by this class name through the class
  // registry instead, due at the same frame CreateTrigger would give it.
  std::string className{};
};

// A standing goal of a computer player, written into the controller's
// record: the objective's class ("YBObjectiveMoney") and its properties by
// the names the controller lists them under ("ID", "Player", "Priority",
// then the kind's own, such as "Sectors"). The level's "objective" actions
// change it during play by its ID.
struct ObjectivePlan {
  std::string kind;
  std::vector<TriggerLine> properties;
};

// A barricade standing in the border between two sectors.
struct BarricadeBorder {
  int32_t barricadeId = 0;
  int32_t firstSector = 0;
  int32_t secondSector = 0;
};

// A logic player and how the level text names it. An onlooker is the local
// player of a game the computer players play alone: a "Player" group that
// owns nothing, so every gang is left to the controller.
enum class Seat : int32_t { Nobody, Human, Rival, Police, Onlooker };

struct PlayerPlan {
  Seat seat = Seat::Nobody;
  int32_t startX = 0;  // logic cells
  int32_t startY = 0;
};

struct LevelDescription {
  std::string file;   // under the data folder, "level/Level1.lmp"
  std::string name;   // the first title line
  std::string title;  // the second, which the load page lists
  sRGB background{96, 96, 96};
  int32_t columns = 48;  // tiles
  int32_t rows = 24;
  std::vector<Street> avenues;  // running top to bottom, by tile column
  std::vector<Street> roads;    // running left to right, by tile row
  std::vector<Pond> ponds;
  // Logic cells where a unit picks up bricks to throw: they are marked on
  // the logic's knowledge map.
  std::vector<std::pair<int32_t, int32_t>> brickCells;
  // Group n of the level text is logic player n; group 0 is the neutral
  // player.
  std::vector<PlayerPlan> players;
  std::vector<Placement> things;
  std::vector<BarricadeBorder> barricades;
  std::vector<TriggerPlan> triggers;
  std::vector<ObjectivePlan> objectives;
  // The building table the level's logic reads (through a file, as it reads
  // the data set's) and stores with its state; empty: every building holds 1.
  std::vector<YLConfig::BuildingRow> buildingTable;
  // The kinds the level's own scripts make during play (a bus's passengers,
  // spawned vehicles and units): the resource set lists them too.
  std::vector<std::string> madeKinds;
};

// A rectangle of logic cells, [left, right) x [top, bottom).
struct CellRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

enum class SectorKind : int32_t { Street, Square, Yard };

// The sector shapes of a level in id order.
struct SectorPlan {
  SectorKind kind = SectorKind::Yard;
  CellRect cells;
};

// What the builder made of a description.
struct BuiltLevel {
  tLevelArchive archive;
  std::vector<tiles::TileKind> tileKinds;  // by tile number
  std::vector<SectorPlan> sectors;
  std::vector<uint8_t> walkable;  // per logic cell, row by row
  std::vector<uint8_t> water;
  std::string knowledgeMap;  // the knowledge map's object record
  std::vector<std::string> resourceNames;  // the resource set's nodes
  // Keeps the resource set the archive points at.
  std::shared_ptr<void> resourceOwner;
};

// The ground kind of each tile, row by row.
std::vector<tiles::TileKind> GroundOf(const LevelDescription& description);
// The sectors the street grid gives, in id order: each street piece
// between crossings, each crossing (a square) and each block's yard.
std::vector<SectorPlan> SectorsOf(const LevelDescription& description);

// Builds every member. Throws std::runtime_error naming the step that
// failed (a thing given another id than described among them). The working
// folder holds the knowledge map's files meanwhile; they are removed after.
BuiltLevel BuildLevel(const LevelDescription& description);

// Builds the level and writes its archive at path; false with the reason.
bool WriteLevel(const LevelDescription& description, const std::string& path, std::string& failure);

// The thing names the logic announces whatever the level holds: the unit
// types, the civilians it makes, the drivers and conductors.
const std::vector<std::string>& AnnouncedKinds();

}  // namespace levels
