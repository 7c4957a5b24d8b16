#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/LumoMemoryStream.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/YLEventListener.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLPathFinder.h"
#include "navigation/YLSectors.h"
#include "tools/yobdata/LevelBuilder.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

using levels::BuiltLevel;
using levels::LevelDescription;
using levels::SampleLevel;
using levels::SampleLevels;

// A stream reading a copy of bytes.
class ReadStream {
 public:
  explicit ReadStream(const std::string& bytes) : copy(bytes.begin(), bytes.end()) {
    copy.push_back(0);
    EXPECT_TRUE(stream.OpenBuffer(copy.data(), static_cast<uint32_t>(bytes.size()), 1, 0));
  }
  LumoStream* get() { return &stream; }

 private:
  std::vector<uint8_t> copy;
  LumoMemoryStream stream;
};

// The names the logic announces things by, by id.
class ThingNames : public YLEventListener {
 public:
  void EventThing(ThingInfo* info, const char* typeName) override {
    if (info != nullptr) {
      names[info->Tid] = typeName != nullptr ? typeName : "";
    }
  }
  std::map<int32_t, std::string> names;
};

// The names the logic's records carry, by id: pubs' signs and leaders'
// names.
class RecordNames : public YLEventListener {
 public:
  void EventThing(ThingInfo* info, const char*) override {
    if (info == nullptr) {
      return;
    }
    const char* name = nullptr;
    if (info->IsLeader()) {
      name = static_cast<LeaderInfo*>(info)->LeaderName;
    } else if (std::strcmp(info->GetClassName(), "PubInfo") == 0) {
      name = static_cast<PubInfo*>(info)->Name;
    } else {
      return;
    }
    names[info->Tid] = name != nullptr ? name : "";
  }
  std::map<int32_t, std::string> names;
};

// The cells the logic's map marks for bricks, and its water cells, as the
// logic hands its map to its listeners.
class MarkedCells : public YLEventListener {
 public:
  void EventMap(const void* grid) override {
    bricks.clear();
    water.clear();
    const auto* map = static_cast<const YLKnowledgeMap*>(grid);
    for (int32_t y = 0; map != nullptr && y < map->GetHeight(); ++y) {
      for (int32_t x = 0; x < map->GetWidth(); ++x) {
        if (map->HasBit22(x, y)) {
          bricks.emplace(x, y);
        }
        if (map->IsWater(x, y)) {
          water.emplace(x, y);
        }
      }
    }
  }
  std::set<std::pair<int32_t, int32_t>> bricks;
  std::set<std::pair<int32_t, int32_t>> water;
};

// Loads a level's saved logic with the listener hearing what it announces,
// and stops the logic again before the listener can go.
::testing::AssertionResult LoadLogicHeardBy(const std::string& cogito, YLEventListener* listener) {
  ReadStream stream(cogito);
  struct StopLogic {
    ~StopLogic() { LogicStop(); }
  } stopLogic;
  if (!LogicStart()) {
    return ::testing::AssertionFailure() << "the logic does not start";
  }
  if (!LogicListener(listener)) {
    return ::testing::AssertionFailure() << "the logic takes no listener";
  }
  if (!LogicLoad(stream.get())) {
    return ::testing::AssertionFailure() << "the logic does not load the level";
  }
  return ::testing::AssertionSuccess();
}

std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> LoadKnowledgeMap(const std::string& record) {
  YLSectors* const previous = GetCurrentSectorMap();
  ReadStream stream(record);
  std::unique_ptr<YLKnowledgeMap, tObjectDestroyer> map(
      dynamic_cast<YLKnowledgeMap*>(LoadObject(stream.get(), nullptr)));
  SetCurrentSectorMap(previous);
  return map;
}

// Each sample level is built once for all of its tests.
const BuiltLevel& Built(size_t index) {
  static std::map<size_t, BuiltLevel> built;
  auto found = built.find(index);
  if (found == built.end()) {
    found = built.emplace(index, levels::BuildLevel(SampleLevels()[index].description)).first;
  }
  return found->second;
}

// Each objective's actions in a level's triggers, by parameter: objective ->
// param# -> value.
std::map<std::string, std::map<std::string, std::string>> ObjectiveActionsOf(const LevelDescription& level) {
  std::map<std::string, std::map<std::string, std::string>> actions;
  for (const levels::TriggerPlan& trigger : level.triggers) {
    for (size_t index = 2; index < trigger.lines.size(); ++index) {
      if (trigger.lines[index - 2].label == "obj" && trigger.lines[index - 1].label == "param#" &&
          trigger.lines[index].label == "value") {
        actions[trigger.lines[index - 2].value][trigger.lines[index - 1].value] = trigger.lines[index].value;
      }
    }
  }
  return actions;
}

// The sectors an objective's action names as its list ("4,7,12").
std::set<int32_t> ListedSectors(const std::string& list) {
  std::set<int32_t> sectors;
  std::stringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, ',')) {
    sectors.insert(std::stoi(entry));
  }
  return sectors;
}

// The sector of a level that holds a cell; -1 for none.
int32_t SectorHolding(const std::vector<levels::SectorPlan>& sectors, int32_t x, int32_t y) {
  for (size_t index = 0; index < sectors.size(); ++index) {
    const levels::CellRect& cells = sectors[index].cells;
    if (x >= cells.left && x < cells.right && y >= cells.top && y < cells.bottom) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

// A building's kind, as the sample keywords name it: the letters before its
// number ("Shop" for "Shop02-Grocer"; the police station's "PDept").
std::string KindOf(const std::string& keyword) { return keyword.substr(0, keyword.find_first_of("0123456789")); }

std::string ObjectiveKindOf(const LevelDescription& level, int32_t objective) {
  for (const levels::ObjectivePlan& plan : level.objectives) {
    for (const levels::TriggerLine& line : plan.properties) {
      if (line.label == "ID" && line.value == std::to_string(objective)) {
        return plan.kind;
      }
    }
  }
  return "";
}

class SampleLevelBuildTest : public ::testing::TestWithParam<size_t> {
 protected:
  const SampleLevel& Level() const { return SampleLevels()[GetParam()]; }
  const LevelDescription& Description() const { return Level().description; }
  const BuiltLevel& Build() const { return Built(GetParam()); }
};

TEST_P(SampleLevelBuildTest, EveryThingHasTheIdAndNameItIsDescribedBy) {
  // Built first: the builder runs a logic of its own.
  ThingNames heard;
  ASSERT_TRUE(LoadLogicHeardBy(Build().archive.Cogito, &heard));
  for (const levels::Placement& thing : Description().things) {
    ASSERT_EQ(heard.names.count(thing.id), 1u) << thing.keyword << " " << thing.id;
    EXPECT_EQ(heard.names[thing.id], thing.keyword) << thing.id;
  }
  // Whatever the logic holds, the level's resource set names it.
  const std::set<std::string> resources(Build().resourceNames.begin(), Build().resourceNames.end());
  for (const auto& [id, name] : heard.names) {
    EXPECT_EQ(resources.count(name), 1u) << name << " (thing " << id << ")";
  }
}

TEST_P(SampleLevelBuildTest, TheMapMembersAgreeInSize) {
  const tLevelArchive& archive = Build().archive;
  EXPECT_EQ(archive.Width, 48);
  EXPECT_EQ(archive.Height, 24);
  ASSERT_EQ(archive.Cells.size(), static_cast<size_t>(archive.Width) * static_cast<size_t>(archive.Height));
  for (const uint16_t cell : archive.Cells) {
    // Tile 0 draws nothing: every cell of a sample level has its tile.
    ASSERT_GE(cell, 1);
    ASSERT_LT(cell, archive.Tiles.size());
  }
  for (const tPicture& tile : archive.Tiles) {
    EXPECT_EQ(tile.Width, 40);
    EXPECT_EQ(tile.Height, 40);
  }
  const int32_t cellsWide = archive.Width * levels::kCellsPerTileX;
  const int32_t cellsHigh = archive.Height * levels::kCellsPerTileY;
  ASSERT_TRUE(archive.Minimap.has_value());
  EXPECT_EQ(archive.Minimap->Width, cellsWide);
  EXPECT_EQ(archive.Minimap->Height, cellsHigh);
  const auto map = LoadKnowledgeMap(Build().knowledgeMap);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetWidth(), cellsWide);
  EXPECT_EQ(map->GetHeight(), cellsHigh);
  EXPECT_EQ(map->GetSectors()->GetSectorCount(), static_cast<int32_t>(Build().sectors.size()));
  // The level text lists a group per logic player, the neutral one first.
  ASSERT_EQ(archive.Players.size(), Description().players.size());
  EXPECT_EQ(archive.Players[0].TypeWord, "Nobody");
  EXPECT_EQ(archive.Players[1].TypeWord, "Player");
  EXPECT_EQ(archive.Players[2].TypeWord, "Bot");
  EXPECT_EQ(archive.Players[3].TypeWord, "Police");
  EXPECT_EQ(archive.Description, Description().title);
}

TEST_P(SampleLevelBuildTest, EveryWalkableCellLiesInItsSectorAndWaterInNone) {
  const auto map = LoadKnowledgeMap(Build().knowledgeMap);
  ASSERT_NE(map, nullptr);
  const int32_t width = map->GetWidth();
  int32_t waterCells = 0;
  for (int32_t y = 0; y < map->GetHeight(); ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (Build().water[cell] != 0) {
        ++waterCells;
        ASSERT_TRUE(map->IsWater(x, y)) << x << "," << y;
        ASSERT_TRUE(map->IsOccupied(x, y)) << x << "," << y;
        ASSERT_EQ(map->GetSector(x, y), kNoSector) << x << "," << y;
        continue;
      }
      ASSERT_TRUE(map->IsFree(x, y)) << x << "," << y;
      const uint8_t sector = map->GetSector(x, y);
      ASSERT_NE(sector, kNoSector) << x << "," << y;
      const levels::CellRect& shape = Build().sectors[sector].cells;
      ASSERT_TRUE(x >= shape.left && x < shape.right && y >= shape.top && y < shape.bottom) << x << "," << y;
    }
  }
  EXPECT_EQ(waterCells > 0, !Description().ponds.empty());
}

TEST_P(SampleLevelBuildTest, EveryTwoStreetSectorsAreJoinedOnFootAndByRoad) {
  auto map = LoadKnowledgeMap(Build().knowledgeMap);
  ASSERT_NE(map, nullptr);
  YLSectors* const previous = GetCurrentSectorMap();
  SetCurrentSectorMap(map->GetSectors());
  YLPathFinder finder;
  finder.Attach(map.get());
  std::vector<std::pair<int32_t, int32_t>> middles;
  for (const levels::SectorPlan& sector : Build().sectors) {
    if (sector.kind != levels::SectorKind::Yard) {
      middles.push_back({(sector.cells.left + sector.cells.right) / 2, (sector.cells.top + sector.cells.bottom) / 2});
    }
  }
  ASSERT_GE(middles.size(), 4u);
  for (const auto& from : middles) {
    for (const auto& to : middles) {
      if (from == to) {
        continue;
      }
      EXPECT_NE(finder.FindPath(from.first, from.second, to.first, to.second), nullptr)
          << from.first << "," << from.second << " to " << to.first << "," << to.second;
      EXPECT_NE(finder.FindVehiclePath(from.first, from.second, to.first, to.second), nullptr)
          << from.first << "," << from.second << " to " << to.first << "," << to.second;
    }
  }
  finder.Reset();
  SetCurrentSectorMap(previous);
}

// The logic a level loads marks its brick cells, and no others, on its map:
// the training level has some, for its lessons of bricks, and no other. Its
// map has the water of the level's ponds (the ground draws the water where
// that map has it), and no other.
TEST_P(SampleLevelBuildTest, TheLoadedLogicsMapMarksTheBrickCellsAndTheWaterAndNoOthers) {
  EXPECT_EQ(Description().brickCells.empty(), GetParam() != 0);
  MarkedCells marked;
  ASSERT_TRUE(LoadLogicHeardBy(Build().archive.Cogito, &marked));
  const std::set<std::pair<int32_t, int32_t>> bricks(Description().brickCells.begin(),
                                                     Description().brickCells.end());
  EXPECT_EQ(marked.bricks, bricks);
  std::set<std::pair<int32_t, int32_t>> water;
  const int32_t width = Description().columns * levels::kCellsPerTileX;
  for (size_t cell = 0; cell < Build().water.size(); ++cell) {
    if (Build().water[cell] != 0) {
      water.emplace(static_cast<int32_t>(cell % static_cast<size_t>(width)),
                    static_cast<int32_t>(cell / static_cast<size_t>(width)));
    }
  }
  EXPECT_EQ(water.empty(), Description().ponds.empty());
  EXPECT_TRUE(marked.water == water) << marked.water.size() << " water cells of " << water.size();
}

// Wherever a player sends a lad "at the pile" of bricks, from any side, he
// stands on bricks: they lie on every cell within 100 pixels of the pile's
// cell on the screen, above it as below and beside it (a logic cell is 20
// pixels wide and 10 high), and on no other. A level without a pile has
// no bricks.
TEST_P(SampleLevelBuildTest, TheBricksLieAsFarFromThePileEveryWayOnTheScreen) {
  const std::vector<levels::Placement>& things = Description().things;
  const auto pile = std::find_if(things.begin(), things.end(), [](const levels::Placement& thing) {
    return thing.keyword == levels::kBrickPileKeyword;
  });
  const std::set<std::pair<int32_t, int32_t>> bricks(Description().brickCells.begin(),
                                                     Description().brickCells.end());
  if (pile == things.end()) {
    EXPECT_TRUE(bricks.empty());
    return;
  }
  constexpr int32_t kReach = 100;
  constexpr int32_t kCellWidth = 20;
  constexpr int32_t kCellHeight = 10;
  std::set<std::pair<int32_t, int32_t>> withinReach;
  for (int32_t y = pile->y - kReach / kCellHeight; y <= pile->y + kReach / kCellHeight; ++y) {
    for (int32_t x = pile->x - kReach / kCellWidth; x <= pile->x + kReach / kCellWidth; ++x) {
      withinReach.emplace(x, y);
    }
  }
  EXPECT_EQ(bricks, withinReach);
}

TEST_P(SampleLevelBuildTest, TwoBuildsGiveEqualBytes) {
  const BuiltLevel again = levels::BuildLevel(Description());
  const tLevelArchive& first = Build().archive;
  EXPECT_EQ(MapMemberBytes(again.archive), MapMemberBytes(first));
  EXPECT_EQ(LevelTextBytes(again.archive), LevelTextBytes(first));
  EXPECT_TRUE(again.archive.Cogito == first.Cogito);
  EXPECT_TRUE(again.knowledgeMap == Build().knowledgeMap);
  EXPECT_EQ(again.archive.MasterMind, first.MasterMind);
  EXPECT_EQ(again.resourceNames, Build().resourceNames);
}

// The logic's record of each building, as a level loads: the money it holds.
class BuildingMoney : public YLEventListener {
 public:
  void EventThing(ThingInfo* info, const char*) override {
    if (info != nullptr && info->AsBuildingInfo() != nullptr) {
      money[info->Tid] = info->AsBuildingInfo()->Money;
    }
  }
  std::map<int32_t, int32_t> money;
};

// Every town building holds what the building table means for its kind:
// the bank most, the homes least, the police station and the toilets the
// logic's 1. A row matches every keyword it begins, so a kind whose name
// begins another's ("Pub", "Public") is paid by whichever row comes first.
// (The kiosk is a shack the units buy from, which holds no building money.)
TEST_P(SampleLevelBuildTest, EveryTownBuildingHoldsTheMoneyTheTableMeans) {
  const std::map<std::string, int32_t> meant = {{"Bank", 2500}, {"Hotel", 600}, {"Pub", 500},    {"Shop", 400},
                                                {"Weapon", 300}, {"Dope", 300}, {"Girls", 300}, {"Home", 200},
                                                {"PDept", 1},    {"Public", 1}};
  BuildingMoney heard;
  ASSERT_TRUE(LoadLogicHeardBy(Build().archive.Cogito, &heard));
  std::set<std::string> kinds;
  for (const levels::Placement& thing : Description().things) {
    const auto building = heard.money.find(thing.id);
    if (building == heard.money.end()) {
      continue;
    }
    const auto kind = meant.find(KindOf(thing.keyword));
    ASSERT_NE(kind, meant.end()) << thing.keyword << ": a kind of building the table does not say";
    kinds.insert(kind->first);
    EXPECT_EQ(building->second, kind->second) << thing.keyword;
  }
  // Every kind stands in every level.
  EXPECT_EQ(kinds.size(), meant.size());
}

std::string BuiltLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return SampleLevels()[info.param].description.name;
}

INSTANTIATE_TEST_SUITE_P(EverySampleLevel, SampleLevelBuildTest,
                         ::testing::Range<size_t>(0, levels::SampleLevels().size()), BuiltLevelName);

// A description whose thing would get another id than it gives fails the
// build, naming the thing.
TEST(LevelBuilderTest, AThingGivenAnotherIdFailsTheBuild) {
  LevelDescription description = SampleLevels().front().description;
  description.things.resize(3);
  description.things[2].id = 7;
  try {
    levels::BuildLevel(description);
    FAIL() << "the build went through";
  } catch (const std::runtime_error& failure) {
    const std::string message = failure.what();
    EXPECT_NE(message.find(description.things[2].keyword + " got the id 3, described as 7"), std::string::npos)
        << message;
  }
}

// A thing described after a gap gets its id; the ids between, filled while
// building, are free again in the saved logic.
TEST(LevelBuilderTest, AThingAfterAGapGetsItsIdAndLeavesTheGapFree) {
  LevelDescription description = SampleLevels().front().description;
  description.things.resize(3);
  description.things[2].id = 7;
  description.things[2].afterGap = true;
  ThingNames heard;
  ASSERT_TRUE(LoadLogicHeardBy(levels::BuildLevel(description).archive.Cogito, &heard));
  const std::map<int32_t, std::string> expected = {{1, description.things[0].keyword},
                                                   {2, description.things[1].keyword},
                                                   {7, description.things[2].keyword}};
  EXPECT_EQ(heard.names, expected);
}

// Pubs and leaders carry the names they are described with: the pub after
// its keyword, each leader a name of his own.
TEST_P(SampleLevelBuildTest, PubsAndLeadersCarryTheirDescribedNames) {
  RecordNames heard;
  ASSERT_TRUE(LoadLogicHeardBy(Build().archive.Cogito, &heard));
  std::set<std::string> leaders;
  for (const levels::Placement& thing : Description().things) {
    if (thing.keyword == "Pub01-Bulldog") {
      EXPECT_EQ(thing.name, "The Bulldog");
    }
    if (thing.keyword == "UnitLeader") {
      EXPECT_TRUE(leaders.insert(thing.name).second) << thing.name;
    }
    if (!thing.name.empty()) {
      EXPECT_EQ(heard.names[thing.id], thing.name) << thing.keyword << " " << thing.id;
    }
  }
  EXPECT_FALSE(leaders.empty());
  EXPECT_EQ(leaders.count(""), 0u);
}

// A name given to a thing whose record holds none fails the build.
TEST(LevelBuilderTest, ANameOnAThingThatTakesNoneFailsTheBuild) {
  LevelDescription description = SampleLevels().front().description;
  const auto shop = std::find_if(description.things.begin(), description.things.end(),
                                 [](const levels::Placement& thing) { return thing.keyword == "Shop01-Bakery"; });
  ASSERT_NE(shop, description.things.end());
  shop->name = "Crusty's";
  EXPECT_THROW(levels::BuildLevel(description), std::runtime_error);
}

// Streets that leave the map fail the build rather than wrap round.
TEST(LevelBuilderTest, StreetsPastTheMapFailTheBuild) {
  LevelDescription description = SampleLevels().front().description;
  description.avenues.push_back({46, 4});
  EXPECT_THROW(levels::BuildLevel(description), std::runtime_error);
}

// The level a long game and the frame benchmark play: every sample level's
// description with a second rival gang and units added on its streets still
// builds, and every thing, the added ones too, gets its described id. The
// second gang sits in player 1's seat, where the controller plays it, with
// the rivals' objective for its own units; the onlooker owns nothing.
TEST(LevelBuilderTest, ALevelWithASecondRivalGangAndAddedUnitsBuildsWithEveryId) {
  constexpr int32_t kAdded = 40;
  const levels::SampleLevel& source = SampleLevels()[levels::kSeasonLevels - 1];
  const LevelDescription description = levels::WithUnitsAdded(levels::WithSecondRivalGang(source.description), kAdded);
  ASSERT_EQ(description.players.size(), static_cast<size_t>(levels::kOnlookerPlayer + 1));
  EXPECT_EQ(description.players[levels::kSecondRivalPlayer].seat, levels::Seat::Rival);
  EXPECT_EQ(description.players[levels::kOnlookerPlayer].seat, levels::Seat::Onlooker);
  ASSERT_EQ(description.things.size(), source.description.things.size() + kAdded);
  ThingNames heard;
  ASSERT_TRUE(LoadLogicHeardBy(levels::BuildLevel(description).archive.Cogito, &heard));
  std::set<int32_t> owners;
  for (const levels::Placement& thing : description.things) {
    ASSERT_EQ(heard.names.count(thing.id), 1u) << thing.keyword << " " << thing.id;
    EXPECT_EQ(heard.names[thing.id], thing.keyword) << thing.id;
  }
  for (size_t index = description.things.size() - kAdded; index < description.things.size(); ++index) {
    owners.insert(description.things[index].owner);
  }
  EXPECT_EQ(owners, (std::set<int32_t>{levels::kSecondRivalPlayer, levels::kRivalPlayer, levels::kPolicePlayer}));

  // The rivals' objective again, for player 1, switched on by the same
  // trigger with player 1's gang and the rivals' targets.
  const auto property = [](const levels::ObjectivePlan& plan, const std::string& label) {
    for (const levels::TriggerLine& line : plan.properties) {
      if (line.label == label) {
        return line.value;
      }
    }
    return std::string();
  };
  std::map<std::string, std::string> kinds;
  for (const levels::ObjectivePlan& plan : description.objectives) {
    kinds[property(plan, "ID") + "/" + property(plan, "Player")] = plan.kind;
  }
  ASSERT_EQ(kinds.count("1/2"), 1u);
  EXPECT_EQ(kinds["3/1"], kinds["1/2"]);
  std::map<std::string, std::map<std::string, std::string>> actions = ObjectiveActionsOf(description);
  ASSERT_EQ(actions["3"].size(), actions["1"].size());
  std::string gang;
  for (int32_t id = levels::kLeaderId; id < levels::kFirstGangId + levels::kGangSize; ++id) {
    gang += (gang.empty() ? "" : ",") + std::to_string(id);
  }
  EXPECT_EQ(actions["3"]["3"], gang);
  EXPECT_EQ(actions["3"]["4"], actions["1"]["4"]);
  EXPECT_EQ(actions["3"]["2"], actions["1"]["2"]);
}

// The kinds of action a level's triggers hold, each as often as it comes.
std::multiset<std::string> ActionsOf(const LevelDescription& level) {
  std::multiset<std::string> actions;
  for (const levels::TriggerPlan& trigger : level.triggers) {
    for (const levels::TriggerLine& line : trigger.lines) {
      if (line.label.size() > 7 && line.label.compare(line.label.size() - 7, 7, ": type:") == 0) {
        actions.insert(line.value);
      }
    }
    actions.insert(trigger.className.empty() ? "kind " + std::to_string(trigger.kind) : trigger.className);
  }
  return actions;
}

// The police's patrols keep off the squares the human players start on: a
// patrol proposes a guard on every sector of its beat, and officers
// standing on a player's square meet the player's idle gang, whose
// reflexes start a fight the player never chose.
TEST(LevelBuilderTest, NoPoliceBeatTakesInAHumanPlayersStartSquare) {
  int32_t beats = 0;
  for (const SampleLevel& level : SampleLevels()) {
    const LevelDescription& description = level.description;
    for (const int32_t objective : {levels::kPoliceObjective, levels::kSecondPoliceObjective}) {
      if (ObjectiveKindOf(description, objective) != "YBObjectivePatrol") {
        continue;
      }
      SCOPED_TRACE(description.name + ", objective " + std::to_string(objective));
      ++beats;
      const std::vector<levels::SectorPlan> sectors = levels::SectorsOf(description);
      const std::set<int32_t> beat = ListedSectors(ObjectiveActionsOf(description)[std::to_string(objective)]["4"]);
      EXPECT_FALSE(beat.empty());
      for (const levels::PlayerPlan& player : description.players) {
        if (player.seat == levels::Seat::Human) {
          EXPECT_EQ(beat.count(SectorHolding(sectors, player.startX, player.startY)), 0u)
              << "the square at " << player.startX << ", " << player.startY;
        }
      }
    }
  }
  EXPECT_GT(beats, 0);
}

// The ids of a list an objective's action names ("28,29").
std::vector<int32_t> ListedIds(const std::string& list) {
  const std::set<int32_t> ids = ListedSectors(list);
  return {ids.begin(), ids.end()};
}

// On the looting levels, and where the rivals make their trouble on the
// police's beat, the police are two pairs of officers, each the crew of a
// patrol of its own over the same beat, so that one pair answers a
// building's alarm or comes to the rivals' square while the other is held
// by a fight or lies down. The second pair are the level's last things (the
// first pair's and the level's own things keep their ids), and start on
// another street than the first, one that keeps off the human player's
// square, where the idle gang's reflexes would start a fight. Condemned
// row, the shopping street, the high street and the final level have a
// third pair after the second, on a street of its own; on the shopping
// street and the high street it patrols the same beat (the others' third
// pair keeps to the yards the rivals loot). Every other level keeps its one
// pair.
TEST(LevelBuilderTest, TheLootingAndTroubleOnTheBeatLevelsPoliceAreTwoPairsEachOnAPatrolOfItsOwn) {
  std::vector<std::string> twoPairLevels;
  for (size_t index = 0; index < levels::kSeasonLevels; ++index) {
    const LevelDescription& description = SampleLevels()[index].description;
    SCOPED_TRACE(description.name);
    const std::string rivals = ObjectiveKindOf(description, levels::kRivalObjective);
    const bool patrol = ObjectiveKindOf(description, levels::kPoliceObjective) == "YBObjectivePatrol";
    const bool twoPairs = rivals == "YBObjectiveMoney" || (rivals == "YBObjectiveTrouble" && patrol);
    if (twoPairs) {
      twoPairLevels.push_back(description.name);
    }
    std::vector<int32_t> officers;
    int32_t lastId = 0;
    for (const levels::Placement& thing : description.things) {
      lastId = std::max(lastId, thing.id);
      if (thing.owner == levels::kPolicePlayer) {
        EXPECT_EQ(thing.keyword, "UnitPolice") << thing.id;
        officers.push_back(thing.id);
      }
    }
    std::vector<int32_t> firstPair;
    for (int32_t id = levels::kFirstPoliceId; id < levels::kFirstPoliceId + levels::kPoliceSize; ++id) {
      firstPair.push_back(id);
    }
    std::map<std::string, std::map<std::string, std::string>> actions = ObjectiveActionsOf(description);
    EXPECT_EQ(ListedIds(actions[std::to_string(levels::kPoliceObjective)]["3"]), firstPair);
    if (!twoPairs) {
      EXPECT_EQ(officers, firstPair);
      EXPECT_EQ(ObjectiveKindOf(description, levels::kSecondPoliceObjective), "");
      continue;
    }
    const bool thirdPair = ObjectiveKindOf(description, levels::kThirdPoliceObjective) != "";
    EXPECT_EQ(thirdPair, description.name == "Level3" || description.name == "Level4" ||
                             description.name == "Level6" || description.name == "Level11");
    ASSERT_EQ(officers.size(),
              static_cast<size_t>(levels::kPoliceSize + levels::kSecondPatrolSize * (thirdPair ? 2 : 1)));
    const std::vector<int32_t> secondPair(officers.begin() + levels::kPoliceSize,
                                          officers.begin() + levels::kPoliceSize + levels::kSecondPatrolSize);
    EXPECT_EQ(std::vector<int32_t>(officers.begin(), officers.begin() + levels::kPoliceSize), firstPair);
    EXPECT_GE(secondPair.front(), levels::kFirstLevelThingId);
    EXPECT_EQ(officers.back(), lastId);
    EXPECT_EQ(secondPair.back() - secondPair.front() + 1, levels::kSecondPatrolSize);
    EXPECT_EQ(ObjectiveKindOf(description, levels::kSecondPoliceObjective), "YBObjectivePatrol");
    std::map<std::string, std::string>& second = actions[std::to_string(levels::kSecondPoliceObjective)];
    std::map<std::string, std::string>& first = actions[std::to_string(levels::kPoliceObjective)];
    EXPECT_EQ(ListedIds(second["3"]), secondPair);
    EXPECT_EQ(ListedSectors(second["4"]), ListedSectors(first["4"]));
    EXPECT_EQ(second["2"], first["2"]);
    // The second patrol's beat begins where its pair stands, away from the
    // first pair's street.
    const std::vector<levels::SectorPlan> sectors = levels::SectorsOf(description);
    const auto placeOf = [&](int32_t id) {
      const auto thing = std::find_if(description.things.begin(), description.things.end(),
                                      [id](const levels::Placement& each) { return each.id == id; });
      return SectorHolding(sectors, thing->x, thing->y);
    };
    EXPECT_EQ(std::to_string(placeOf(secondPair.front())), second["4"].substr(0, second["4"].find(',')));
    EXPECT_EQ(placeOf(secondPair.front()), placeOf(secondPair.back()));
    EXPECT_NE(placeOf(secondPair.front()), placeOf(firstPair.front()));
    if (thirdPair) {
      const std::vector<int32_t> third(officers.end() - levels::kSecondPatrolSize, officers.end());
      std::map<std::string, std::string>& patrol = actions[std::to_string(levels::kThirdPoliceObjective)];
      EXPECT_EQ(ListedIds(patrol["3"]), third);
      if (description.name == "Level4" || description.name == "Level6") {
        EXPECT_EQ(ListedSectors(patrol["4"]), ListedSectors(first["4"]));
        EXPECT_EQ(std::to_string(placeOf(third.front())),
                  patrol["4"].substr(0, patrol["4"].find(',')));
      }
      EXPECT_NE(placeOf(third.front()), placeOf(secondPair.front()));
      EXPECT_NE(placeOf(third.front()), placeOf(firstPair.front()));
    }
    const levels::CellRect& street = sectors[static_cast<size_t>(placeOf(secondPair.front()))].cells;
    for (const levels::PlayerPlan& player : description.players) {
      if (player.seat == levels::Seat::Human) {
        const levels::CellRect& square =
            sectors[static_cast<size_t>(SectorHolding(sectors, player.startX, player.startY))].cells;
        EXPECT_TRUE(street.right < square.left || square.right < street.left || street.bottom < square.top ||
                    square.bottom < street.top)
            << "the second pair's street touches the square at " << player.startX << ", " << player.startY;
      }
    }
  }
  EXPECT_EQ(twoPairLevels, (std::vector<std::string>{"Level2", "Level3", "Level4", "Level6", "Level11"}));
}

// On Condemned row and the final level the third pair of officers patrols
// the yards the rivals loot and no other sector, from the one farthest from
// the police station: the pairs on the whole beat go together where the
// threat is greatest, to the idle visitors' fans near the station, while a
// yard looted again across the town as its money came back waited over 400
// frames for an officer.
TEST(LevelBuilderTest, OnCondemnedRowAndTheFinalLevelAPairPatrolsTheLootedYardsFromTheFarthest) {
  std::vector<std::string> levelsSeen;
  for (size_t index = 0; index < levels::kSeasonLevels; ++index) {
    const LevelDescription& description = SampleLevels()[index].description;
    SCOPED_TRACE(description.name);
    std::map<std::string, std::map<std::string, std::string>> actions =
        ObjectiveActionsOf(description);
    const std::string beat = actions[std::to_string(levels::kThirdPoliceObjective)]["4"];
    const std::string loot = actions[std::to_string(levels::kRivalObjective)]["4"];
    if (ObjectiveKindOf(description, levels::kThirdPoliceObjective) != "YBObjectivePatrol" ||
        ObjectiveKindOf(description, levels::kRivalObjective) != "YBObjectiveMoney" ||
        ListedSectors(beat) != ListedSectors(loot)) {
      continue;
    }
    levelsSeen.push_back(description.name);
    const std::vector<levels::SectorPlan> sectors = levels::SectorsOf(description);
    const auto station = std::find_if(
        description.things.begin(), description.things.end(),
        [](const levels::Placement& thing) { return KindOf(thing.keyword) == "PDept"; });
    ASSERT_NE(station, description.things.end());
    const auto fromStation = [&](int32_t sector) {
      const levels::CellRect& cells = sectors[static_cast<size_t>(sector)].cells;
      const int64_t dx = (cells.left + cells.right) / 2 - station->x;
      const int64_t dy = (cells.top + cells.bottom) / 2 - station->y;
      return dx * dx + dy * dy;
    };
    const int32_t first = std::stoi(beat.substr(0, beat.find(',')));
    for (const int32_t yard : ListedSectors(loot)) {
      EXPECT_GE(fromStation(first), fromStation(yard)) << "yard " << yard;
    }
  }
  EXPECT_EQ(levelsSeen, (std::vector<std::string>{"Level3", "Level11"}));
}

// The pairs of officers that replace those the police lose, where the rivals
// make their trouble on the beat: what brings each (the officers lost it
// comes after) and the beat it patrols.
struct PoliceReinforcement {
  int32_t lostOver = -1;
  std::string beat;
};

std::vector<PoliceReinforcement> PoliceReinforcementsOf(const LevelDescription& level) {
  std::map<std::string, std::map<std::string, std::string>> actions = ObjectiveActionsOf(level);
  std::vector<PoliceReinforcement> found;
  for (const levels::TriggerPlan& trigger : level.triggers) {
    std::map<std::string, std::string> lines;
    std::string lostOver;
    bool spawns = false;
    for (size_t index = 0; index < trigger.lines.size(); ++index) {
      const levels::TriggerLine& line = trigger.lines[index];
      lines.emplace(line.label, line.value);
      spawns = spawns || line.value == "fixedidspawn";
      if (line.label == "operator" && index + 1 < trigger.lines.size()) {
        lostOver = trigger.lines[index + 1].value;
      }
    }
    if (spawns && lines["team"] == std::to_string(levels::kPolicePlayer)) {
      EXPECT_EQ(lines["param"], std::to_string(ParamUnitsLost));
      EXPECT_EQ(lines["operator"], ">");
      found.push_back({std::stoi(lostOver), actions[lines["objectveid"]]["4"]});
    }
  }
  return found;
}

// Where the rivals make their trouble on the police's beat, a new pair of
// officers comes for every officer the police lose, and patrols the first
// pair's beat from the rivals' square: the survivor of a pair keeps by his
// fallen partner, and a pair whose beat began on its own street guarded
// that street, two against the three rivals who held the square, while
// the rivals waited there with no one to fight. Where the rivals loot the
// yards and come back each time they are down to one, the pairs come too,
// on the first pair's beat of the yards and streets: the looters shot the
// police there dead one by one, and no arrest came again.
TEST(LevelBuilderTest, WhereTheRivalsComeBackAPairOfOfficersComesOnTheBeatForEveryOfficerLost) {
  std::vector<std::string> levelsSeen;
  for (size_t index = 0; index < levels::kSeasonLevels; ++index) {
    const LevelDescription& description = SampleLevels()[index].description;
    SCOPED_TRACE(description.name);
    const std::vector<PoliceReinforcement> pairs = PoliceReinforcementsOf(description);
    const std::string rivals = ObjectiveKindOf(description, levels::kRivalObjective);
    const bool trouble = rivals == "YBObjectiveTrouble";
    const bool onTheBeat = (trouble || rivals == "YBObjectiveMoney") &&
                           ObjectiveKindOf(description, levels::kPoliceObjective) == "YBObjectivePatrol";
    if (!onTheBeat) {
      EXPECT_TRUE(pairs.empty());
      continue;
    }
    levelsSeen.push_back(description.name);
    std::map<std::string, std::map<std::string, std::string>> actions = ObjectiveActionsOf(description);
    const std::string firstBeat = actions[std::to_string(levels::kPoliceObjective)]["4"];
    if (trouble) {
      const std::string troubleSquare = actions[std::to_string(levels::kRivalObjective)]["4"];
      ASSERT_EQ(ListedSectors(troubleSquare).size(), 1u);
      EXPECT_EQ(firstBeat.substr(0, firstBeat.find(',')), troubleSquare);
    }
    ASSERT_FALSE(pairs.empty());
    for (size_t pair = 0; pair < pairs.size(); ++pair) {
      EXPECT_EQ(pairs[pair].lostOver, static_cast<int32_t>(pair)) << "pair " << pair;
      EXPECT_EQ(pairs[pair].beat, firstBeat) << "pair " << pair;
    }
  }
  EXPECT_EQ(levelsSeen, (std::vector<std::string>{"Level2", "Level3", "Level4", "Level6", "Level11"}));
}

// The rivals' loot takes every building of its yard, so the yards they are
// given hold no building they keep off: the police station, a public
// toilet, a target whose wreck scores for player 1, or on the final level
// the gun shop, whose gun would let the rivals shoot its unarmed police
// dead. Shops (the gun shop and the coffee shop among them elsewhere), pubs
// or homes stand among them.
TEST(LevelBuilderTest, TheRivalsLootYardsHoldNoBuildingTheyKeepOff) {
  int32_t lootLevels = 0;
  for (const SampleLevel& level : SampleLevels()) {
    const LevelDescription& description = level.description;
    if (ObjectiveKindOf(description, levels::kRivalObjective) != "YBObjectiveMoney") {
      continue;
    }
    SCOPED_TRACE(description.name);
    ++lootLevels;
    const std::vector<levels::SectorPlan> sectors = levels::SectorsOf(description);
    const std::set<int32_t> yards =
        ListedSectors(ObjectiveActionsOf(description)[std::to_string(levels::kRivalObjective)]["4"]);
    std::set<int32_t> targets;
    for (const levels::TriggerPlan& trigger : description.triggers) {
      for (const levels::TriggerLine& line : trigger.lines) {
        if (line.label.rfind("tgt[", 0) == 0) {
          targets.insert(std::stoi(line.value));
        }
      }
    }
    std::map<int32_t, std::set<std::string>> kindsInYard;
    for (const levels::Placement& thing : description.things) {
      const int32_t sector = SectorHolding(sectors, thing.x, thing.y);
      if (yards.count(sector) == 0) {
        continue;
      }
      const std::string kind = KindOf(thing.keyword);
      kindsInYard[sector].insert(kind);
      EXPECT_TRUE(kind != "PDept" && kind != "Public" && targets.count(thing.id) == 0)
          << thing.keyword << " in yard " << sector;
      EXPECT_FALSE(description.name == "Level11" && kind == "Weapon") << thing.keyword << " in yard " << sector;
    }
    EXPECT_TRUE(std::any_of(kindsInYard.begin(), kindsInYard.end(), [](const auto& yard) {
      return yard.second.count("Shop") + yard.second.count("Weapon") + yard.second.count("Dope") +
                 yard.second.count("Pub") + yard.second.count("Home") >
             0;
    }));
  }
  EXPECT_GT(lootLevels, 0);
}

TEST(LevelBuilderTest, ALevelWithoutEndingsKeepsEveryTriggerButThoseThatEndAGame) {
  for (size_t index = 0; index < levels::kSeasonLevels; ++index) {
    const LevelDescription& season = SampleLevels()[index].description;
    SCOPED_TRACE(season.name);
    const std::multiset<std::string> before = ActionsOf(season);
    const std::multiset<std::string> after = ActionsOf(levels::WithoutEndings(season));
    EXPECT_GT(before.count("victory"), 0u);
    EXPECT_EQ(after.count("victory"), 0u);
    EXPECT_EQ(after.count("lvl5 vehicle spawn"), 0u);
    EXPECT_EQ(after.count("GameOverTriggerSurvive") + after.count("GameOverScoreLimit"), 0u);
    // The computer players' objectives, the police's guard, the traffic's
    // stop and the money-making pubs play on.
    for (const char* kept : {"objective", "bot task", "stop traffic", "TriggerMoneyMakinPub"}) {
      EXPECT_EQ(after.count(kept), before.count(kept)) << kept;
    }
  }
  // The network level has no ending to leave out.
  const LevelDescription& network = SampleLevels()[levels::kSeasonLevels].description;
  EXPECT_EQ(levels::WithoutEndings(network).triggers.size(), network.triggers.size());
}

}  // namespace

// The level the frame benchmark grows with its units: the town repeated,
// each town holding the units the one town holds, in the same cells and
// owned alike, and the police's patrol naming the grown map's sectors where
// the town's own lay. It builds with every described id.
TEST(LevelBuilderTest, AGrownMapRepeatsTheTownWithItsUnitsInEachTown) {
  constexpr int32_t kPerTown = 30;
  // Level5, whose police patrol the streets by their sectors.
  const auto& all = SampleLevels();
  const auto level5 = std::find_if(all.begin(), all.end(), [](const SampleLevel& each) {
    return each.description.name == "Level5";
  });
  ASSERT_NE(level5, all.end());
  const LevelDescription level = levels::WithSecondRivalGang(level5->description);
  const LevelDescription town = levels::WithUnitsAdded(level, kPerTown);
  const std::vector<levels::SectorPlan> ownSectors = levels::SectorsOf(level);
  struct Case {
    int32_t towns;
    int32_t across;
    int32_t down;
  };
  for (const Case& each : {Case{1, 1, 1}, Case{2, 2, 1}, Case{4, 2, 2}}) {
    SCOPED_TRACE(each.towns);
    const LevelDescription grown = levels::WithUnitsAddedOnGrownMap(level, each.towns * kPerTown, kPerTown);
    EXPECT_EQ(grown.columns, level.columns * each.across);
    EXPECT_EQ(grown.rows, level.rows * each.down);
    ASSERT_EQ(grown.things.size(), level.things.size() + static_cast<size_t>(each.towns * kPerTown));
    for (int32_t copy = 0; copy < each.towns; ++copy) {
      const int32_t right = copy % each.across * level.columns * levels::kCellsPerTileX;
      const int32_t below = copy / each.across * level.rows * levels::kCellsPerTileY;
      for (size_t index = level.things.size(); index < town.things.size(); ++index) {
        const levels::Placement& added = grown.things[index + static_cast<size_t>(copy * kPerTown)];
        ASSERT_EQ(added.x, town.things[index].x + right) << copy << " " << index;
        ASSERT_EQ(added.y, town.things[index].y + below) << copy << " " << index;
        ASSERT_EQ(added.owner, town.things[index].owner) << copy << " " << index;
      }
    }
    // The police's patrol: each sector of the grown map holds the middle of
    // the town's sector in the same place of the list.
    const std::vector<levels::SectorPlan> grownSectors = levels::SectorsOf(grown);
    std::vector<std::pair<std::string, std::string>> patrols;
    for (size_t trigger = 0; trigger < level.triggers.size(); ++trigger) {
      const std::vector<levels::TriggerLine>& lines = level.triggers[trigger].lines;
      for (size_t index = 2; index < lines.size(); ++index) {
        if (lines[index - 2].label == "obj" && lines[index - 2].value == "2" && lines[index - 1].value == "4") {
          patrols.emplace_back(lines[index].value, grown.triggers[trigger].lines[index].value);
        }
      }
    }
    ASSERT_EQ(patrols.size(), 1u);
    std::stringstream own(patrols.front().first);
    std::stringstream moved(patrols.front().second);
    std::string ownSector;
    std::string movedSector;
    int32_t named = 0;
    while (std::getline(own, ownSector, ',') && std::getline(moved, movedSector, ',')) {
      const levels::CellRect& from = ownSectors.at(static_cast<size_t>(std::stoi(ownSector))).cells;
      const levels::CellRect& to = grownSectors.at(static_cast<size_t>(std::stoi(movedSector))).cells;
      const int32_t x = (from.left + from.right) / 2;
      const int32_t y = (from.top + from.bottom) / 2;
      EXPECT_TRUE(x >= to.left && x < to.right && y >= to.top && y < to.bottom) << ownSector << " " << movedSector;
      ++named;
    }
    EXPECT_GT(named, 0);
    EXPECT_FALSE(std::getline(moved, movedSector, ','));
  }
  const LevelDescription grown = levels::WithUnitsAddedOnGrownMap(level, 4 * kPerTown, kPerTown);
  ThingNames heard;
  ASSERT_TRUE(LoadLogicHeardBy(levels::BuildLevel(grown).archive.Cogito, &heard));
  for (const levels::Placement& thing : grown.things) {
    ASSERT_EQ(heard.names.count(thing.id), 1u) << thing.keyword << " " << thing.id;
    EXPECT_EQ(heard.names[thing.id], thing.keyword) << thing.id;
  }
  EXPECT_THROW(levels::WithUnitsAddedOnGrownMap(level, 3 * kPerTown + 1, kPerTown), std::logic_error);
}

namespace {

// The training level's money win waits, parked with its other triggers,
// until its lessons release them: its goal says so wherever it is read (the
// gang passed $3000 mid-lesson once, and nothing said why nothing came of
// it).
TEST(TrainingLevelGoal, SaysTheMoneyCountsAfterTheLessons) {
  const SampleLevel& training = SampleLevels().front();
  ASSERT_EQ(training.description.name, "Level1");
  EXPECT_EQ(training.objectives[levels::kMoneyObjective], "WIN: MORE THAN $3000 AFTER THE LESSONS");
  EXPECT_EQ(training.wins, "$3000 after the lessons");
  // The trigger that wins on money is among the parked ones.
  const std::string parked = std::to_string(kParkedFrame);
  bool parkedWin = false;
  for (const levels::TriggerPlan& plan : training.description.triggers) {
    const bool atParking = std::any_of(plan.lines.begin(), plan.lines.end(), [&](const levels::TriggerLine& line) {
      return line.label == "time" && line.value == parked;
    });
    const bool wins = std::any_of(plan.lines.begin(), plan.lines.end(), [](const levels::TriggerLine& line) {
      return line.label == "victory" && line.value == "1";
    });
    parkedWin = parkedWin || (atParking && wins);
  }
  EXPECT_TRUE(parkedWin);
}

}  // namespace
