/*
 * Builds every member of a level archive from a LevelDescription. The street grid is cut into
 * bands along each axis: GroundOf picks each tile's kind from them and SectorsOf the sector
 * rectangles. BuildLevel turns the ground into tile pictures, cell numbers, a minimap and per-cell
 * walkable and water grids. KnowledgeMapRecord writes those to a scratch folder, lets
 * YLKnowledgeMap::Create read them and keeps the saved map's record, which MakeCogito then hands
 * to a freshly started logic before it makes players, things, barricades and triggers and saves
 * the logic's state. Bot, controller and resource set records follow, and WriteLevel turns any
 * thrown failure into a returned reason.
 */
#include "tools/yobdata/LevelBuilder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "base/LumoMemoryStream.h"
#include "bot/YBBot.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "game/YGResourceList.h"
#include "game/YGResourceNode.h"
#include "game/YGResourceSet.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/YLConfig.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/core/YLEventListener.h"
#include "logic/triggers/LogicPlanItem.h"
#include "logic/triggers/tStrings.h"
#include "navigation/SectorShapeText.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLSectors.h"
#include "platform/FileSystem.h"
#include "tools/ArchiveWriter.h"
#include "tools/yobdata/Manifest.h"

namespace levels {
namespace {

using tiles::TileKind;

// Every failure in the builder goes through here, so each message starts with the level's name;
// WriteLevel catches it as a std::exception.
[[noreturn]] void Fail(const LevelDescription& description, const std::string& what) {
  throw std::runtime_error(description.name + ": " + what);
}

// One stretch of the grid along an axis, in tiles.
struct Band {
  // start is the band's first tile and end one past its last, so BandAt tests start <= tile < end.
  int32_t start = 0;
  int32_t end = 0;
  bool street = false;
  int32_t blockIndex = -1;  // counted among the blocks of the axis
};

// Cuts [0, length) into block and street bands in order of start, so the bands cover the axis
// without gaps. The streets come by value, so sorting leaves the description as it is. Example:
// length 20 and one street at 8 of width 4 give block 0 [0,8), street [8,12) and block 1 [12,20).
// A street at tile 0 has no block before it, and one ending at length has none after it. It relies
// on CheckStreets having passed.
std::vector<Band> BandsOf(std::vector<Street> streets, int32_t length) {
  std::sort(streets.begin(), streets.end(), [](const Street& a, const Street& b) { return a.start < b.start; });
  std::vector<Band> bands;
  int32_t cursor = 0;
  int32_t blocks = 0;
  for (const Street& street : streets) {
    if (street.start > cursor) {
      bands.push_back({cursor, street.start, false, blocks++});
    }
    bands.push_back({street.start, street.start + street.width, true, -1});
    cursor = street.start + street.width;
  }
  if (cursor < length) {
    bands.push_back({cursor, length, false, blocks++});
  }
  return bands;
}

// Streets lie inside the map, apart from each other and from its edge or
// touching it, never overlapping.
void CheckStreets(const LevelDescription& description, std::vector<Street> streets, int32_t length) {
  // Sorting first lets one cursor catch both overlap and overrun. A start equal to the cursor
  // (touching streets, or a street at tile 0) passes. Example: a street at 10 of width 4 sets the
  // cursor to 14, so a second one at 13 fails.
  std::sort(streets.begin(), streets.end(), [](const Street& a, const Street& b) { return a.start < b.start; });
  int32_t cursor = 0;
  for (const Street& street : streets) {
    if (street.width < 1 || street.start < cursor || street.start + street.width > length) {
      Fail(description, "a street at tile " + std::to_string(street.start) + " does not fit the map");
    }
    cursor = street.start + street.width;
  }
}

// Avenues run top to bottom, so they are measured across the columns; roads across the rows.
void CheckStreets(const LevelDescription& description) {
  CheckStreets(description, description.avenues, description.columns);
  CheckStreets(description, description.roads, description.rows);
}

// Linear search. Null only for a tile in no band, which GroundOf turns into a failure.
const Band* BandAt(const std::vector<Band>& bands, int32_t tile) {
  for (const Band& band : bands) {
    if (tile >= band.start && tile < band.end) {
      return &band;
    }
  }
  return nullptr;
}

// The pond rows of a block; 0 without a pond.
int32_t PondRows(const LevelDescription& description, int32_t blockColumn, int32_t blockRow) {
  for (const Pond& pond : description.ponds) {
    if (pond.blockColumn == blockColumn && pond.blockRow == blockRow) {
      return pond.rows;
    }
  }
  return 0;
}

// A street's tile across it: the outer tiles are pavement with the kerb
// towards the lanes, the middle is road.
TileKind AcrossStreet(int32_t offset, int32_t width, bool runsDown) {
  if (offset == 0) {
    return runsDown ? TileKind::KerbEast : TileKind::KerbSouth;
  }
  if (offset == width - 1) {
    return runsDown ? TileKind::KerbWest : TileKind::KerbNorth;
  }
  if (width >= 4 && offset == width / 2) {
    return runsDown ? TileKind::RoadLineDown : TileKind::RoadLineAcross;
  }
  return TileKind::Road;
}

// Colours are packed as 0xRRGGBB, as ToPicture splits them. Every road kind shares one colour, and
// every kind not listed takes the default.
uint32_t MinimapColour(TileKind kind) {
  switch (kind) {
    case TileKind::Grass:
      return 0x3C8C32;
    case TileKind::Water:
      return manifest::kWaterColour;
    case TileKind::Road:
    case TileKind::RoadLineAcross:
    case TileKind::RoadLineDown:
    case TileKind::Crossing:
      return 0x505050;
    default:
      return 0xA0A0A0;
  }
}

// Pixels are appended row by row from the top, so pixel (x, y) sits at index y * Width + x.
tPicture ToPicture(const Picture& picture) {
  tPicture made;
  made.Width = picture.Width();
  made.Height = picture.Height();
  made.Pixels.reserve(static_cast<size_t>(made.Width) * static_cast<size_t>(made.Height));
  for (int32_t y = 0; y < made.Height; ++y) {
    for (int32_t x = 0; x < made.Width; ++x) {
      const uint32_t colour = picture.At(x, y);
      sRGB pixel;
      pixel.Red = static_cast<uint8_t>(colour >> 16);
      pixel.Green = static_cast<uint8_t>(colour >> 8);
      pixel.Blue = static_cast<uint8_t>(colour);
      made.Pixels.push_back(pixel);
    }
  }
  return made;
}

// position serves as the number of bytes written; the rest of the buffer is not copied.
std::string StreamBytes(const LumoMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.buffer), stream.position);
}

// A memory stream reading a copy of bytes (with a spare byte: a stream
// needs a block even for no bytes).
class ReadStream {
 public:
  explicit ReadStream(const std::string& bytes) : copy(bytes.begin(), bytes.end()) {
    copy.push_back(0);
    // The stream is given the real size, without the spare byte. get returns null when OpenBuffer
    // failed, so callers check it. The object must stay alive while the stream is read, since copy
    // holds the bytes.
    opened = stream.OpenBuffer(copy.data(), static_cast<uint32_t>(bytes.size()), 1, 0);
  }
  LumoStream* get() { return opened ? &stream : nullptr; }

 private:
  std::vector<uint8_t> copy;
  LumoMemoryStream stream;
  bool opened = false;
};

// A folder of its own for the knowledge map's files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder. On failure path stays
    // empty, which every user checks before writing.
    std::string pattern = (std::filesystem::temp_directory_path() / "yoblevel-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
    }
  }
  ~ScratchFolder() {
    // Errors from remove_all land in the error_code and are ignored, so the destructor never
    // throws.
    std::error_code error;
    if (!path.empty()) {
      std::filesystem::remove_all(path, error);
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path;
};

// False when the file could not be opened or the write failed.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

SectorShape ShapeOf(const CellRect& rect) {
  // Corners go top left, top right, bottom right, bottom left. right and bottom are the exclusive
  // edges of CellRect, so neighbouring sectors share edge coordinates.
  return {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
}

// Flags the water cells (per logic cell, rows of width cells) on the map.
void MarkWater(YLKnowledgeMap& map, const std::vector<uint8_t>& water, int32_t width) {
  // The width > 0 test guards the divisions. Example: width 96 and cell 200 give x 8, y 2. Cells
  // outside the map are skipped through IsInside.
  for (size_t cell = 0; width > 0 && cell < water.size(); ++cell) {
    const int32_t x = static_cast<int32_t>(cell % static_cast<size_t>(width));
    const int32_t y = static_cast<int32_t>(cell / static_cast<size_t>(width));
    if (water[cell] != 0 && map.IsInside(x, y)) {
      map.SetCell(x, y, map.GetCell(x, y) | YLKnowledgeMap::kWater);
    }
  }
}

// Returns the record of a knowledge map built from files in a scratch folder. With the default 48
// x 24 tiles the map is 96 x 96 cells. The property map is the walkable grid, one byte per cell.
std::string KnowledgeMapRecord(const LevelDescription& description, const std::vector<SectorPlan>& sectors,
                               const std::vector<uint8_t>& walkable, const std::vector<uint8_t>& water) {
  const int32_t width = description.columns * kCellsPerTileX;
  const int32_t height = description.rows * kCellsPerTileY;
  ScratchFolder scratch;
  if (scratch.path.empty()) {
    Fail(description, "no scratch folder for the knowledge map");
  }
  const std::filesystem::path info = scratch.path / "level.inf";
  const std::filesystem::path properties = scratch.path / "level.map";
  const std::filesystem::path shapes = scratch.path / "level.ase";
  std::vector<SectorShape> shapeList;
  for (const SectorPlan& sector : sectors) {
    shapeList.push_back(ShapeOf(sector.cells));
  }
  // The info file lists width, height and the game-style names of the property map and the shape
  // file, each line ending in CRLF.
  const std::string infoText = std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n" +
                               platform::GameFileName(properties.string()) + "\r\n" +
                               platform::GameFileName(shapes.string()) + "\r\n";
  if (!WriteFile(info, infoText) || !WriteFile(properties, std::string(walkable.begin(), walkable.end())) ||
      !WriteFile(shapes, FormatSectorShapes(shapeList))) {
    Fail(description, "the knowledge map's files could not be written");
  }
  // Creating a map makes its sector map the current one: whatever was
  // current before is put back.
  YLSectors* const previous = GetCurrentSectorMap();
  std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> map(new YLKnowledgeMap);
  const bool created = map->Create(platform::GameFileName(info.string()).c_str());
  std::string bytes;
  if (created) {
    MarkWater(*map, water, width);
    LumoMemoryStream stream;
    // A failed open, growth (SetGrowth returns 0) or save leaves bytes empty, which is reported
    // below.
    if (stream.OpenNew(65536, 1, 0) && stream.SetGrowth(65536) != 0 && map->SaveObject(&stream, 0)) {
      bytes = StreamBytes(stream);
    }
  }
  // The map is destroyed and the previous sector map restored before either failure is raised, so
  // the current sector map is put back on every path.
  map.reset();
  SetCurrentSectorMap(previous);
  if (!created) {
    Fail(description, "YLKnowledgeMap::Create refused the level's files");
  }
  if (bytes.empty()) {
    Fail(description, "the knowledge map could not be saved");
  }
  return bytes;
}

// Writes an item's editor lines as the level editor does: each label is
// looked for from the line after the last one written.
void EditItem(const LevelDescription& description, LogicPlanItem& item, const std::vector<TriggerLine>& lines) {
  // cursor makes each search start after the last written line, so a label listed twice goes to
  // its first and then its second entry.
  int32_t cursor = 0;
  for (const TriggerLine& line : lines) {
    tStrings* labels = nullptr;
    tStrings* values = nullptr;
    item.GetProperties(labels, values);
    bool written = false;
    for (int32_t index = cursor; labels != nullptr && index < labels->count && !written; ++index) {
      const char* label = labels->Get(index);
      // Leading blanks are skipped, since TriggerLine labels leave them out.
      while (*label == ' ') {
        ++label;
      }
      if (line.label == label) {
        // A non-negative result from SetProperty counts as a refusal; success is negative.
        if (item.SetProperty(index, line.value.c_str()) >= 0) {
          Fail(description, "the trigger line " + line.label + " took no value " + line.value);
        }
        cursor = index + 1;
        written = true;
      }
    }
    // Example: lines A then B, where the only B comes before A in the item's list: B is searched
    // only after A and fails.
    if (!written) {
      Fail(description, "the trigger has no line " + line.label + " after line " + std::to_string(cursor));
    }
  }
}

// What fills the ids up to a thing described with a later one: scenery
// put in the map's top left cell, removed again once every thing is made.
constexpr const char* kStandInKeyword = "Scene01-Lamp";

// The id CreateThing gives next: the lowest one no thing holds.
int32_t NextFreeId() {
  // Example: with ids 1, 2 and 4 held, this returns 3.
  int32_t id = 1;
  while (DebugGetThing(id) != nullptr) {
    ++id;
  }
  return id;
}

// A trigger of a class no kind number names, due when CreateTrigger's
// would be; null when the registry makes no plan item of that name.
LogicPlanItem* MakeTrigger(const std::string& className) {
  // An object that is not a LogicPlanItem is destroyed here, since the caller only gets null.
  LumoObject* made = CreateObject(className.c_str(), nullptr);
  auto* item = dynamic_cast<LogicPlanItem*>(made);
  if (item == nullptr) {
    if (made != nullptr) {
      DestroyObject(made);
    }
    return nullptr;
  }
  const CLogic* logic = TheLogic();
  // Without a logic the trigger is due at kCreatedTriggerDelay.
  item->Time = (logic != nullptr ? logic->Time : 0) + kCreatedTriggerDelay;
  return item;
}

// Ties LogicStart and LogicStop to a scope, so the logic stops on every way out of MakeCogito,
// including Fail's exception.
class RunningLogic {
 public:
  RunningLogic() { LogicStart(); }
  ~RunningLogic() { LogicStop(); }
  RunningLogic(const RunningLogic&) = delete;
  RunningLogic& operator=(const RunningLogic&) = delete;
};

// Marks the brick cells and the water on the knowledge map the logic hands
// its listeners: taking a knowledge map over keeps only its sectors, so the
// marks go on the logic's own map once it has it. The ground reads the
// water from that map to draw it under the pond's see-through tiles.
class CellMarker : public YLEventListener {
 public:
  CellMarker(const LevelDescription& level, const std::vector<uint8_t>& waterCells)
      : description(level), water(waterCells) {}
  void EventMap(const void* grid) override {
    // grid is the knowledge map the logic hands over; a null one is ignored.
    auto* map = static_cast<YLKnowledgeMap*>(const_cast<void*>(grid));
    if (map == nullptr) {
      return;
    }
    for (const auto& [x, y] : description.brickCells) {
      if (map->IsInside(x, y)) {
        map->SetMarkC(x, y, true);
      }
    }
    // The width is counted in cells, the same row layout BuildLevel uses for its water grid.
    MarkWater(*map, water, description.columns * kCellsPerTileX);
  }

 private:
  // Held by reference: the description and the water grid must outlive the marker, as they do in
  // MakeCogito's callers.
  const LevelDescription& description;
  const std::vector<uint8_t>& water;  // per logic cell, row by row
};

std::string MakeCogito(const LevelDescription& description, const std::string& knowledgeMap,
                       const std::vector<uint8_t>& water) {
  // Outlives the logic, which lets its listeners go when it stops.
  std::unique_ptr<CellMarker, tObjectDestroyer> marker(new CellMarker(description, water));
  RunningLogic logic;
  // The logic's size is given in cells, not tiles.
  if (!LogicCreate(description.columns * kCellsPerTileX, description.rows * kCellsPerTileY)) {
    Fail(description, "LogicCreate refused the map");
  }
  // The marker is registered before ReplacePathPlanning hands the knowledge map over.
  if (!LogicListener(marker.get())) {
    Fail(description, "LogicListener refused the cells' marker");
  }
  if (!description.buildingTable.empty()) {
    // The logic reads the table as it reads the data set's file, before any
    // building takes its money from it.
    ScratchFolder scratch;
    const std::filesystem::path table = scratch.path / "config.txt";
    CLogic* running = TheLogic();
    // The table is written as a config file. Init reads it before the scratch folder is removed at
    // the end of this block.
    if (scratch.path.empty() || running == nullptr || running->Config == nullptr ||
        !WriteFile(table, YLConfig::FormatBuildingTable(description.buildingTable))) {
      Fail(description, "the building table could not be handed to the logic");
    }
    running->Config->Init(platform::GameFileName(table.string()).c_str());
    // Fewer rows read back than described counts as a refusal.
    if (running->Config->BuildingTable.size() != description.buildingTable.size()) {
      Fail(description, "the logic refused the building table");
    }
  }
  {
    // The block frees the stream's copy of the record right after ReplacePathPlanning.
    ReadStream stream(knowledgeMap);
    if (stream.get() == nullptr) {
      Fail(description, "no stream over the knowledge map");
    }
    ReplacePathPlanning(stream.get());
  }
  // Player 0 is the neutral player and is skipped; seats of Nobody are not announced either.
  for (size_t player = 1; player < description.players.size(); ++player) {
    if (description.players[player].seat != Seat::Nobody && !LogicPlayer(static_cast<int32_t>(player))) {
      Fail(description, "LogicPlayer refused player " + std::to_string(player));
    }
  }
  std::vector<ThingInfo*> standIns;
  for (const Placement& thing : description.things) {
    // Example: the next free id is 3 and a thing is described with id 6 and afterGap: things of
    // kStandInKeyword take 3, 4 and 5 at cell (0, 0). Without afterGap, a different id fails just
    // below.
    while (thing.afterGap && NextFreeId() < thing.id) {
      ThingInfo* standIn = CreateThing(kStandInKeyword, 0, 0, 0, 0, 0);
      if (standIn == nullptr) {
        Fail(description, "no stand-in for the ids before " + thing.keyword);
      }
      standIns.push_back(standIn);
    }
    ThingInfo* info = CreateThing(thing.keyword.c_str(), thing.x, thing.y, 0, thing.orientation, thing.owner);
    if (info == nullptr) {
      Fail(description, "CreateThing made no " + thing.keyword);
    }
    if (info->Tid != thing.id) {
      Fail(description, thing.keyword + " got the id " + std::to_string(info->Tid) + ", described as " +
                            std::to_string(thing.id));
    }
    if (!thing.name.empty()) {
      // Only leaders and pubs take a name; a pub is recognised by its class name as text.
      if (info->IsLeader()) {
        static_cast<LeaderInfo*>(info)->SetName(thing.name.c_str());
      } else if (std::strcmp(info->GetClassName(), "PubInfo") == 0) {
        static_cast<PubInfo*>(info)->SetName(thing.name.c_str());
      } else {
        Fail(description, thing.keyword + " takes no name");
      }
    }
  }
  // They are destroyed only after every thing is made, so their ids stay taken while later things
  // receive theirs.
  for (ThingInfo* standIn : standIns) {
    DestroyThing(standIn);
  }
  for (const BarricadeBorder& barricade : description.barricades) {
    // Sector ids follow the order SectorsOf gives. Either sector or their border missing fails the
    // build.
    YLSectors* sectors = GetCurrentSectorMap();
    YLSector* first = sectors != nullptr ? sectors->GetSector(barricade.firstSector) : nullptr;
    YLSectorBorder* border = first != nullptr ? first->FindBorderToID(barricade.secondSector) : nullptr;
    if (border == nullptr) {
      Fail(description, "no border between sectors " + std::to_string(barricade.firstSector) + " and " +
                            std::to_string(barricade.secondSector));
    }
    ConnectBorderToBaricade(barricade.barricadeId, static_cast<int32_t>(border->GetID()));
  }
  for (const TriggerPlan& plan : description.triggers) {
    // An empty class name means the trigger comes from its kind number.
    LogicPlanItem* item = plan.className.empty() ? CreateTrigger(plan.kind) : MakeTrigger(plan.className);
    if (item == nullptr) {
      Fail(description, "CreateTrigger(" + std::to_string(plan.kind) + ") made nothing " + plan.className);
    }
    // A trigger that fails editing was never inserted, so it is deleted here before the exception
    // goes on.
    try {
      EditItem(description, *item, plan.lines);
    } catch (...) {
      DeleteTrigger(item);
      throw;
    }
    // Inserted only after all its lines are written.
    InsertTrigger(item);
  }
  LumoMemoryStream stream;
  // Same open and growth pattern as the knowledge map's save; the saved state becomes the
  // archive's cogito.
  if (!stream.OpenNew(65536, 1, 0) || stream.SetGrowth(65536) == 0 || !LogicSave(&stream)) {
    Fail(description, "LogicSave failed");
  }
  return StreamBytes(stream);
}

// Adds the described objectives to the controller, each property written
// where the objective lists its name.
void AddObjectives(const LevelDescription& description, YBMasterMind& controller) {
  for (const ObjectivePlan& plan : description.objectives) {
    // The unique_ptr owns the objective until it is appended, so any Fail below destroys it.
    std::unique_ptr<LumoObject, tObjectDestroyer> made(CreateObject(plan.kind.c_str(), nullptr));
    auto* objective = dynamic_cast<YBObjective*>(made.get());
    if (objective == nullptr) {
      Fail(description, "no objective of the class " + plan.kind);
    }
    for (const TriggerLine& line : plan.properties) {
      YBTextList names;
      YBTextList values;
      objective->GetProperties(names, values);
      // Names must match exactly; unlike EditItem, no leading blanks are skipped and the first
      // match is always used.
      const auto found = std::find(names.begin(), names.end(), line.label);
      if (found == names.end() ||
          objective->SetProperty(static_cast<int32_t>(found - names.begin()), line.value.c_str()) >= 0) {
        Fail(description, plan.kind + " took no " + line.label + " " + line.value);
      }
    }
    // Ownership passes to the controller's objective list only once every property is written.
    made.release();
    controller.GetObjectives()->Append(objective);
  }
}

const char* TypeWord(Seat seat) {
  // Human and Onlooker both make a "Player" group; Nobody and any other seat make "Nobody".
  switch (seat) {
    case Seat::Human:
    case Seat::Onlooker:
      return "Player";
    case Seat::Rival:
      return "Bot";
    case Seat::Police:
      return "Police";
    default:
      return "Nobody";
  }
}

}  // namespace

const std::vector<std::string>& AnnouncedKinds() {
  // Built once on the first call and returned by reference afterwards.
  static const std::vector<std::string> kinds = {
      "UnitRat",   "UnitRaver",  "UnitSupporter", "UnitSuit",     "UnitPolice", "UnitRiotsquad",
      "UnitBiker", "UnitSkin",   "UnitRozav",     "UnitLeader",   "UnitChick",  "UnitYobbozer",
      "Innocent1", "Innocent2",  "Innocent3",     "TrainConducter", "BusDriver",
      // The highway's traffic and its drivers.
      "Vehicle030-Biker1", "Vehicle031-Biker2", "Vehicle032-BMWblue", "Vehicle033-BabyBenz", "Vehicle034-Jeep",
      "Vehicle035-Boxer", "Vehicle036-2CV", "Vehicle037-Trabant", "InnocentDriver"};
  return kinds;
}

std::vector<TileKind> GroundOf(const LevelDescription& description) {
  // Tiles are laid out row by row. A tile in both a road and an avenue is a crossing of plain
  // Road, a tile in one street is shaped by its offset across that street, and a block tile is
  // water in the block's lowest pond rows, grass otherwise.
  CheckStreets(description);
  const std::vector<Band> across = BandsOf(description.avenues, description.columns);
  const std::vector<Band> down = BandsOf(description.roads, description.rows);
  std::vector<TileKind> ground;
  ground.reserve(static_cast<size_t>(description.columns) * static_cast<size_t>(description.rows));
  for (int32_t y = 0; y < description.rows; ++y) {
    const Band* row = BandAt(down, y);
    for (int32_t x = 0; x < description.columns; ++x) {
      const Band* column = BandAt(across, x);
      if (row == nullptr || column == nullptr) {
        Fail(description, "the streets do not fit the map");
      }
      if (row->street && column->street) {
        ground.push_back(TileKind::Road);
      } else if (column->street) {
        ground.push_back(AcrossStreet(x - column->start, column->end - column->start, true));
      } else if (row->street) {
        ground.push_back(AcrossStreet(y - row->start, row->end - row->start, false));
      } else {
        const int32_t pond = PondRows(description, column->blockIndex, row->blockIndex);
        // Example: a block row band [0,8) with a pond of 3 rows makes rows 5, 6 and 7 water.
        ground.push_back(y >= row->end - pond ? TileKind::Water : TileKind::Grass);
      }
    }
  }
  return ground;
}

// Row bands go top to bottom and column bands left to right, so sector ids run row by row. A
// yard's bottom is raised by its pond rows, and a pond filling its whole block leaves no yard.
// Example: column band [0,8) and row band [0,6) give cells {0, 0, 16, 24}.
std::vector<SectorPlan> SectorsOf(const LevelDescription& description) {
  CheckStreets(description);
  const std::vector<Band> across = BandsOf(description.avenues, description.columns);
  const std::vector<Band> down = BandsOf(description.roads, description.rows);
  std::vector<SectorPlan> sectors;
  for (const Band& row : down) {
    for (const Band& column : across) {
      SectorPlan sector;
      sector.kind = row.street && column.street ? SectorKind::Square
                    : row.street || column.street ? SectorKind::Street
                                                  : SectorKind::Yard;
      int32_t bottom = row.end;
      if (sector.kind == SectorKind::Yard) {
        bottom -= PondRows(description, column.blockIndex, row.blockIndex);
      }
      if (bottom <= row.start) {
        continue;
      }
      sector.cells = {column.start * kCellsPerTileX, row.start * kCellsPerTileY, column.end * kCellsPerTileX,
                      bottom * kCellsPerTileY};
      sectors.push_back(sector);
    }
  }
  // At most 254 sectors are accepted.
  if (sectors.size() > 254) {
    Fail(description, "more sectors than a knowledge map holds");
  }
  return sectors;
}

BuiltLevel BuildLevel(const LevelDescription& description) {
  BuiltLevel built;
  const int32_t width = description.columns * kCellsPerTileX;
  const int32_t height = description.rows * kCellsPerTileY;
  const std::vector<TileKind> ground = GroundOf(description);
  built.sectors = SectorsOf(description);

  // Tile number 0 draws nothing: the kinds take 1 onward.
  const std::vector<TileKind>& kinds = tiles::Kinds();
  // Entry 0 is drawn with DrawTile's second argument set to 1, every other entry with 0.
  built.tileKinds.push_back(TileKind::Grass);
  built.tileKinds.insert(built.tileKinds.end(), kinds.begin(), kinds.end());
  tLevelArchive& archive = built.archive;
  archive.Width = description.columns;
  archive.Height = description.rows;
  for (size_t number = 0; number < built.tileKinds.size(); ++number) {
    archive.Tiles.push_back(ToPicture(tiles::DrawTile(built.tileKinds[number], number == 0 ? 1 : 0)));
  }
  for (const TileKind kind : ground) {
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    // A cell's number is 1 plus the kind's position in Kinds, matching the tile list. Example: the
    // kind at position 2 gets number 3.
    archive.Cells.push_back(static_cast<uint16_t>(1 + (found - kinds.begin())));
  }

  // One minimap pixel per logic cell; the property map and water likewise.
  Picture minimap(width, height, 0);
  // Every cell starts walkable; water cells are then marked unwalkable and wet.
  built.walkable.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
  built.water.assign(built.walkable.size(), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // A cell maps to its tile by x / 2 and y / 4. Example: cell (5, 9) reads tile (2, 2).
      const TileKind kind = ground[static_cast<size_t>(y / kCellsPerTileY) * static_cast<size_t>(description.columns) +
                                   static_cast<size_t>(x / kCellsPerTileX)];
      minimap.Set(x, y, MinimapColour(kind));
      if (kind == TileKind::Water) {
        const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        built.walkable[cell] = 0;
        built.water[cell] = 1;
      }
    }
  }
  archive.Minimap = ToPicture(minimap);

  // The water grid goes to both steps: it is marked on the map saved here and again on the logic's
  // own map through CellMarker.
  built.knowledgeMap = KnowledgeMapRecord(description, built.sectors, built.walkable, built.water);
  archive.Cogito = MakeCogito(description, built.knowledgeMap, built.water);

  archive.Title = description.name;
  archive.Description = description.title;
  archive.Background = description.background;
  std::unique_ptr<YBBot, tObjectDestroyer> bot(new YBBot);
  // One bot record is shared by every Rival and Police group; other groups leave State empty.
  const std::string botRecord = ObjectRecord(*bot);
  for (const PlayerPlan& player : description.players) {
    tLevelPlayer group;
    group.TypeWord = TypeWord(player.seat);
    group.StartX = player.startX;
    group.StartY = player.startY;
    if (player.seat == Seat::Rival || player.seat == Seat::Police) {
      group.State = botRecord;
    }
    archive.Players.push_back(group);
  }
  std::unique_ptr<YBMasterMind, tObjectDestroyer> controller(new YBMasterMind);
  AddObjectives(description, *controller);
  archive.MasterMind = ObjectRecord(*controller);
  // Both records are checked only after both are made.
  if (botRecord.empty() || archive.MasterMind.empty()) {
    Fail(description, "the computer players' records could not be written");
  }

  // Every placed keyword and every kind the logic makes during play.
  std::vector<std::string> names = AnnouncedKinds();
  for (const Placement& thing : description.things) {
    names.push_back(thing.keyword);
  }
  names.insert(names.end(), description.madeKinds.begin(), description.madeKinds.end());
  // Sorting and std::unique drop duplicates, so the names end up alphabetical and each appears
  // once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  built.resourceNames = names;
  // The set is freed by DestroyObject. BuiltLevel's resourceOwner keeps it alive, so
  // archive.ResourceSet stays valid as long as the built level does.
  std::shared_ptr<YGResourceSet> set(new YGResourceSet, [](YGResourceSet* owned) { DestroyObject(owned); });
  for (const std::string& name : names) {
    // Each name must yield a resource node, or the build fails.
    if (dynamic_cast<YGResourceNode*>(set->Things->FindOrCreate(name.c_str())) == nullptr) {
      Fail(description, "the resource set refused " + name);
    }
  }
  archive.ResourceSet = set.get();
  built.resourceOwner = set;
  return built;
}

bool WriteLevel(const LevelDescription& description, const std::string& path, std::string& failure) {
  try {
    const BuiltLevel built = BuildLevel(description);
    std::error_code error;
    // Errors making the folder are ignored here; they surface when WriteLevelArchive cannot write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!WriteLevelArchive(platform::GameFileName(path).c_str(), built.archive)) {
      failure = "cannot write " + path;
      return false;
    }
  } catch (const std::exception& fault) {
    failure = fault.what();
    return false;
  }
  return true;
}

}  // namespace levels
