#include "tools/yobdata/SampleLevels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "logic/core/CPlayer.h"
#include "logic/core/TriggerExports.h"
#include "logic/triggers/TriggerPlayerBus.h"
#include "logic/triggers/YLTriggerActionVehicleSpawn.h"

namespace levels {
namespace {

// A bus or a train takes the next id for its driver.
bool TakesDriverId(const std::string& keyword) {
  return keyword == "TransTrain" || keyword.rfind("Vehicle021", 0) == 0 || keyword.rfind("Vehicle038", 0) == 0 ||
         keyword.rfind("Vehicle026", 0) == 0;
}

// The custom trigger kind of CreateTrigger.
constexpr int32_t kCustomTrigger = 14;
// A condition is tested this often, in frames.
constexpr int32_t kConditionFrequency = 25;

struct Grid {
  std::vector<Street> avenues;
  std::vector<Street> roads;
  std::vector<Pond> ponds;
};

const Grid kGrids[] = {
    {{{14, 4}, {30, 4}}, {{10, 4}}, {}},
    {{{10, 4}, {24, 4}, {38, 4}}, {{9, 4}}, {{1, 1, 2}}},
    {{{16, 4}, {32, 4}}, {{6, 4}, {16, 4}}, {{2, 1, 2}}},
    // The bus level's: the third avenue's lanes run under the column the
    // players' bus comes in at.
    {{{8, 4}, {20, 4}, {32, 4}}, {{9, 4}}, {{1, 1, 2}}},
};

// The middle cell of a sector.
std::pair<int32_t, int32_t> Middle(const SectorPlan& sector) {
  return {(sector.cells.left + sector.cells.right) / 2, (sector.cells.top + sector.cells.bottom) / 2};
}

class Town {
 public:
  explicit Town(LevelDescription& description) : level(description), sectors(SectorsOf(description)) {
    for (const SectorPlan& sector : sectors) {
      (sector.kind == SectorKind::Yard ? yards : sector.kind == SectorKind::Square ? squares : streets)
          .push_back(sector);
    }
    // Building plots along the top of every yard, eight cells apart.
    for (const SectorPlan& yard : yards) {
      for (int32_t x = yard.cells.left + 4; x + 4 <= yard.cells.right; x += 8) {
        plots.push_back({x, yard.cells.top + 6});
      }
    }
  }

  void Add(const std::string& keyword, int32_t x, int32_t y, int32_t owner, uint8_t orientation = 0) {
    level.things.push_back({keyword, x, y, orientation, owner, nextId, false, NameOf(keyword)});
    nextId += TakesDriverId(keyword) ? 2 : 1;
  }
  // A thing with an id of its own, past the opening things.
  void AddWithId(const std::string& keyword, int32_t id, int32_t x, int32_t y, int32_t owner, uint8_t orientation) {
    if (id < nextId) {
      throw std::logic_error(level.name + ": the id " + std::to_string(id) + " of " + keyword + " is taken");
    }
    nextId = id;
    Add(keyword, x, y, owner, orientation);
    level.things.back().afterGap = true;
  }
  void AddOnPlot(const std::string& keyword) {
    if (nextPlot >= plots.size()) {
      throw std::logic_error(level.name + ": no plot left for " + keyword);
    }
    Add(keyword, plots[nextPlot].first, plots[nextPlot].second, 0);
    ++nextPlot;
  }
  // A row of units from a cell on, one cell apart.
  void AddCrew(const std::vector<const char*>& keywords, std::pair<int32_t, int32_t> from, int32_t owner) {
    for (size_t index = 0; index < keywords.size(); ++index) {
      Add(keywords[index], from.first + static_cast<int32_t>(index) - 2, from.second, owner);
    }
  }

  // A pub is named after its keyword ("Pub01-Bulldog" is "The Bulldog"),
  // a leader takes the next name of the list; other things have none.
  std::string NameOf(const std::string& keyword) {
    static const char* const kLeaderNames[] = {"Big Ron", "Dazza", "Knuckles", "Mad Mick",
                                               "Tel",     "Spud",  "Gazza",    "Nobby"};
    if (keyword.rfind("Pub", 0) == 0 && keyword.size() > 3 && keyword[3] >= '0' && keyword[3] <= '9' &&
        keyword.find('-') != std::string::npos) {
      return "The " + keyword.substr(keyword.find('-') + 1);
    }
    if (keyword == "UnitLeader") {
      return kLeaderNames[leaders++ % std::size(kLeaderNames)];
    }
    return "";
  }

  LevelDescription& level;
  std::vector<SectorPlan> sectors;
  std::vector<SectorPlan> yards;
  std::vector<SectorPlan> squares;
  std::vector<SectorPlan> streets;
  std::vector<std::pair<int32_t, int32_t>> plots;
  size_t nextPlot = 0;
  int32_t nextId = 1;
  size_t leaders = 0;
};

TriggerPlan VictoryTrigger(int32_t time, int32_t triggerId, const Condition& condition, bool won) {
  return {kCustomTrigger,
          {{"time", std::to_string(time)},
           {"freq", std::to_string(kConditionFrequency)},
           {"trigerid", std::to_string(triggerId)},
           {"enable#", "1"},
           {"#conditions", "1"},
           {"0: type:", "param"},
           {"PID", std::to_string(kHumanPlayer)},
           {"param", std::to_string(condition.parameter)},
           {"operator", condition.comparison},
           {"value", std::to_string(condition.value)},
           {"#actions", "1"},
           {"0: type:", "victory"},
           {"team", std::to_string(kHumanPlayer)},
           {"victory", won ? "1" : "0"}}};
}

// The logic's scripted triggers some levels carry, by their kind.
constexpr int32_t kPlayersBus = 5;
constexpr int32_t kStrategicScore = 8;
constexpr int32_t kLeadersGameOver = 10;
constexpr int32_t kTargetScore = 15;
constexpr int32_t kStadiumScore = 16;
constexpr int32_t kNoRepairs = 17;
constexpr int32_t kShoppersStopped = 18;

enum class Script : int32_t {
  None,
  NoRepairs,
  TargetScore,
  ShoppersStopped,
  StrategicScore,
  StadiumScore,
  PlayersBus,
  RivalLeaders,
  TicketMan,
  GetawayCar
};

TriggerPlan IdListTrigger(int32_t kind, const char* countLabel, const char* entryFormat,
                          const std::vector<int32_t>& ids) {
  TriggerPlan plan{kind, {{"time", "40"}, {"freq", "12"}, {countLabel, std::to_string(ids.size())}}};
  for (size_t index = 0; index < ids.size(); ++index) {
    char label[32] = "";
    std::snprintf(label, sizeof label, entryFormat, static_cast<int>(index));
    plan.lines.push_back({label, std::to_string(ids[index])});
  }
  return plan;
}

std::vector<TriggerPlan> ScriptTriggers(Script script) {
  switch (script) {
    case Script::NoRepairs:
      return {IdListTrigger(kNoRepairs, "build#", "bid[%d]", {kBankId, kShopId})};
    case Script::TargetScore:
      return {IdListTrigger(kTargetScore, "targets#", "tgt[%d]", {kBankId, kWeaponShopId})};
    case Script::ShoppersStopped:
      return {{kShoppersStopped, {{"time", "40"}, {"freq", "10"}}}};
    case Script::StrategicScore:
      return {{kStrategicScore, {{"time", "40"}, {"freq", "24"}}}};
    case Script::StadiumScore:
      // The pub and the hotel stand for the stadiums the fans are brought to.
      return {IdListTrigger(kStadiumScore, "stadions", "std[%d]", {kPubId, kHotelId})};
    case Script::PlayersBus:
      // The bus comes in, and with it the level's own game over.
      return {{kPlayersBus, {{"time", "40"}}}};
    case Script::RivalLeaders:
      // Player 1 wins once the rival gang's four leaders are down.
      return {{kLeadersGameOver,
               {{"time", "40"},
                {"freq", "24"},
                {"pid", std::to_string(kHumanPlayer)}}}};
    default:
      return {};
  }
}

// Where the ring road level's getaway car waits, in logic cells: on the
// road west of the gang's square, the road its run out of town follows.
constexpr int32_t kGetawayX = 14;
constexpr int32_t kGetawayY = 44;

// Once player 1's leader sits alive in the getaway car, the car runs out of
// town along the road and off the map's left edge, and the run's own check
// a few frames later wins the level, the car being full. The car gets no
// new driver: the action's default one would board it at once, so that an
// empty car would win too.
TriggerPlan GetawayTrigger() {
  const std::string car = std::to_string(YLTriggerActionVehicleSpawnLvl5::kCarId);
  const std::string leader = std::to_string(kLeaderId);
  return {kCustomTrigger,
          {{"time", "30"},
           {"freq", "10"},
           {"trigerid", "5"},
           {"enable#", "1"},
           {"#conditions", "2"},
           {"0: type:", "alive"},
           {"treshold", "0"},
           {"#things", "1"},
           {"id[0]", leader},
           {"1: type:", "in building"},
           {"building", car},
           {"unit ids", "1"},
           {"0", leader},
           {"#actions", "1"},
           {"0: type:", "lvl5 vehicle spawn"},
           {"dr type", "0"},
           {"leader1", leader}}};
}

// A second script some levels carry.
enum class Extra : int32_t { None, GangInCar, Tram, ClosingTime, RivalsLoot };

// The gang-in-car level's: player 1 wins once its leader and another fan
// sit in the car parked west of the gang's square.
constexpr int32_t kUnitsInContainer = 11;
constexpr int32_t kCarLeaders = 1;
constexpr int32_t kCarFans = 2;

TriggerPlan GangInCarTrigger() {
  return {kUnitsInContainer,
          {{"time", "40"},
           {"freq", "10"},
           {"pid", std::to_string(kHumanPlayer)},
           {"container", std::to_string(kParkedCarId)},
           {"#leaders", std::to_string(kCarLeaders)},
           {"#units", std::to_string(kCarFans)}}};
}

// The tram level's: the tram waits at the west end of the lower road and
// pulls in at the stop west of the gang's square with two fans for
// player 1, a raver and a skin, let out last first.
constexpr int32_t kTramTrigger = 7;
constexpr int32_t kTramDepotX = 6;
constexpr int32_t kTramStopX = 12;
constexpr int32_t kRaverType = 2;
constexpr int32_t kSkinType = 8;

TriggerPlan TramTrigger(std::pair<int32_t, int32_t> stop) {
  return {kTramTrigger,
          {{"time", std::to_string(kTramArrival)},
           {"train", std::to_string(kTramId)},
           {"team", std::to_string(kHumanPlayer)},
           {"#units", "2"},
           {"->0", std::to_string(kSkinType)},
           {"->1", std::to_string(kRaverType)},
           {"beginx", std::to_string(stop.first)},
           {"beginy", std::to_string(stop.second)},
           {"stopx", std::to_string(stop.first)},
           {"stopy", std::to_string(stop.second)},
           {"pid", std::to_string(kHumanPlayer)}}};
}

// The closing-time level's: the rival gang, the regulars, start with a tab
// of money, and when time is up the best score wins; player 1 has to make
// its money before then, or outscore them.
constexpr int32_t kTimeLimit = 12;
constexpr int32_t kRegularsMoney = 6000;

std::vector<TriggerPlan> ClosingTimeTriggers() {
  return {{kCustomTrigger,
           {{"time", "30"},
            {"trigerid", "6"},
            {"#actions", "1"},
            {"0: type:", "set player param"},
            {"PID", std::to_string(kRivalPlayer)},
            {"Param", std::to_string(ParamMoney)},
            {"value", std::to_string(kRegularsMoney)},
            {"mode", "1"}}},
          {kTimeLimit, {{"time", std::to_string(kClosingTime)}}}};
}

// The looting levels': the rival gang holds a money objective, off and
// without targets; early on the level names the blocks' yards as its
// targets and switches it on.
constexpr const char* kLootPriority = "70";
constexpr int32_t kObjectivePriority = 2;
constexpr int32_t kObjectiveTargets = 4;

std::string SectorList(const std::vector<int32_t>& sectors) {
  std::string text;
  for (const int32_t sector : sectors) {
    text += (text.empty() ? "" : ",") + std::to_string(sector);
  }
  return text;
}

TriggerPlan RivalsLootTrigger(const std::vector<int32_t>& yards) {
  const std::string objective = std::to_string(kRivalLootObjective);
  return {kCustomTrigger,
          {{"time", std::to_string(kRivalsLootFrame)},
           {"trigerid", "7"},
           {"#actions", "2"},
           {"0: type:", "objective"},
           {"obj", objective},
           {"param#", std::to_string(kObjectiveTargets)},
           {"value", SectorList(yards)},
           {"1: type:", "objective"},
           {"obj", objective},
           {"param#", std::to_string(kObjectivePriority)},
           {"value", kLootPriority}}};
}

// The training level's second leader: once the tutorial releases the
// level's triggers, a leader of player 1's own turns up in the pub, after
// the first checks of the win and lose conditions.
constexpr int32_t kLeaderType = 10;

TriggerPlan SecondLeaderTrigger() {
  return {kCustomTrigger,
          {{"time", std::to_string(kParkedFrame + kSecondLeaderDelay)},
           {"trigerid", "8"},
           {"#actions", "1"},
           {"0: type:", "spawn"},
           {"#buildings", "1"},
           {"ID0", std::to_string(kPubId)},
           {"team", std::to_string(kHumanPlayer)},
           {"unit types", "1"},
           {"0", std::to_string(kLeaderType)}}};
}

// The frame at which the training level's pub gets its hard-core lads.
constexpr int32_t kRecruitFrame = 20;

TriggerPlan PubRecruitsTrigger() {
  std::vector<TriggerLine> lines = {{"time", std::to_string(kRecruitFrame)},
                                    {"trigerid", "9"},
                                    {"#actions", "1"},
                                    {"0: type:", "available"},
                                    {"pub id", std::to_string(kPubId)},
                                    {"unit types", std::to_string(std::size(kTrainingRecruitTypes))}};
  for (size_t index = 0; index < std::size(kTrainingRecruitTypes); ++index) {
    lines.push_back({std::to_string(index), std::to_string(kTrainingRecruitTypes[index])});
  }
  return {kCustomTrigger, lines};
}

struct LevelSketch {
  const char* file;
  const char* name;
  const char* title;
  int32_t grid;
  sRGB background;
  Condition win;
  bool training;
  Script script = Script::None;
  Extra extra = Extra::None;
};

// The lose condition of every level: player 1 has no living leader.
constexpr Condition kLeaderLost{ParamLivingLeaders, "<", 1};
// The bus level's: player 1 has no fan left.
constexpr Condition kGangLost{ParamSelectable, "<", 1};

const LevelSketch kSketches[] = {
    {"level/Level1.lmp", "Level1", "Training ground", 0, {70, 90, 70}, {ParamMoney, ">", 1500}, true},
    {"level/Level2.lmp", "Level2", "Away day", 3, {80, 80, 90}, {ParamMoney, ">", 3000}, false, Script::PlayersBus},
    {"level/Level3.lmp", "Level3", "Condemned row", 2, {90, 80, 70}, {ParamMoney, ">", 3500}, false, Script::NoRepairs,
     Extra::GangInCar},
    {"level/Level4.lmp", "Level4", "High street", 0, {70, 70, 90}, {ParamMoney, ">", 4000}, false, Script::TargetScore,
     Extra::RivalsLoot},
    {"level/Level5.lmp", "Level5", "Ring road", 1, {90, 90, 70}, {ParamMoney, ">", 4500}, false, Script::GetawayCar},
    {"level/Level6.lmp", "Level6", "Shopping street", 2, {70, 90, 90}, {ParamMoney, ">", 5000}, false,
     Script::ShoppersStopped, Extra::Tram},
    {"level/Level7.lmp", "Level7", "Market square", 0, {90, 70, 90}, {ParamMoney, ">", 6000}, false, Script::TicketMan},
    {"level/Level8.lmp", "Level8", "Harbour", 1, {60, 80, 100}, {ParamMoney, ">", 7000}, false, Script::RivalLeaders},
    {"level/Level9.lmp", "Level9", "Last orders", 2, {100, 80, 60}, {ParamMoney, ">", 8000}, false,
     Script::StrategicScore, Extra::ClosingTime},
    {"level/Level10.lmp", "Level10", "Stadium", 0, {80, 100, 80}, {ParamMoney, ">", 9000}, false, Script::StadiumScore},
    {"level/Level11.lmp", "Level11", "Final", 1, {100, 70, 70}, {ParamMoney, ">", 10000}, false, Script::NoRepairs,
     Extra::RivalsLoot},
    {"mplevel/mplevel0.lmp", "mplevel0", "Network town", 2, {80, 80, 80}, {ParamMoney, ">", 5000}, false},
};

SampleLevel MakeLevel(const LevelSketch& sketch) {
  SampleLevel made;
  made.win = sketch.win;
  made.lose = kLeaderLost;
  LevelDescription& level = made.description;
  level.file = sketch.file;
  level.name = sketch.name;
  level.title = sketch.title;
  level.background = sketch.background;
  const Grid& grid = kGrids[sketch.grid];
  level.avenues = grid.avenues;
  level.roads = grid.roads;
  level.ponds = grid.ponds;

  Town town(level);
  for (const char* building : {"Pub01-Bulldog", "Shop01-Bakery", "Shop02-Grocer", "Home01-House", "Weapon01-Guns",
                               "Dope01-Coffeeshop", "Girls01-Club", "Hotel01-Ritz", "Bank01-Central", "PDept",
                               "Shack01-Kiosk", "Public01-Toilet"}) {
    town.AddOnPlot(building);
  }
  const SectorPlan& firstYard = town.yards.front();
  town.Add("Obst01-Tree", firstYard.cells.left + 3, firstYard.cells.bottom - 4, 0);
  town.Add("Scene01-Lamp", firstYard.cells.left + 9, firstYard.cells.bottom - 4, 0);
  town.Add("Move01-Crate", firstYard.cells.left + 15, firstYard.cells.bottom - 4, 0);
  const auto [carX, carY] = Middle(town.streets.front());
  town.Add("Vehicle022-Manta", carX, carY, 0, 2);
  const auto [golfX, golfY] = Middle(town.streets.back());
  town.Add("Vehicle025-golf", golfX, golfY, 0, 2);

  const std::pair<int32_t, int32_t> home = Middle(town.squares.front());
  const std::pair<int32_t, int32_t> away = Middle(town.squares.back());
  town.AddCrew({"UnitLeader", "UnitSupporter", "UnitSupporter", "UnitSkin", "UnitRaver", "UnitYobbozer"}, home,
               kHumanPlayer);
  if (sketch.script == Script::RivalLeaders) {
    // A gang of four leaders, each with a group slot of its own.
    town.AddCrew({"UnitLeader", "UnitLeader", "UnitLeader", "UnitLeader"}, away, kRivalPlayer);
  } else {
    town.AddCrew({"UnitLeader", "UnitRat", "UnitBiker", "UnitSuit"}, away, kRivalPlayer);
  }
  const std::pair<int32_t, int32_t> beat = Middle(town.streets[town.streets.size() / 2]);
  town.AddCrew({"UnitPolice", "UnitPolice"}, beat, kPolicePlayer);
  town.Add("Innocent01-Granny", beat.first, beat.second + 3, 0);
  town.Add("Owner01-Baker", beat.first + 2, beat.second + 3, 0);
  if (town.nextId != kFirstLevelThingId) {
    throw std::logic_error(level.name + ": the opening things do not match their ids");
  }
  if (sketch.script == Script::PlayersBus) {
    // The players' bus waits on its avenue until it comes in from the top
    // of the map, full of passengers.
    town.AddWithId("Vehicle021-spelersbus", TriggerPlayerBus::kBusId, TriggerPlayerBus::kArrivalX, 8, kHumanPlayer,
                   TriggerPlayerBus::kArrivalFacing);
    level.madeKinds = {TriggerPlayerBus::kSuitKind, TriggerPlayerBus::kChickKind};
  }

  if (sketch.training) {
    // The lesson of looting asks for two shops after the first.
    town.AddOnPlot("Shop02-Grocer");
    // A pile of bricks below the gang's square, and bricks lying about on
    // the cells around it.
    town.AddWithId(kBrickPileKeyword, kBrickPileId, home.first, home.second + kBrickPileBelow, 0, 0);
    for (int32_t y = home.second + kBrickPileBelow - 2; y <= home.second + kBrickPileBelow + 2; ++y) {
      for (int32_t x = home.first - 3; x <= home.first + 3; ++x) {
        level.brickCells.emplace_back(x, y);
      }
    }
  }
  if (sketch.extra == Extra::GangInCar) {
    // The car stands on the street west of the gang's square.
    town.AddWithId("Vehicle022-Manta", kParkedCarId, home.first - 10, home.second, 0, 2);
  }
  const std::pair<int32_t, int32_t> tramStop{kTramStopX, home.second};
  if (sketch.extra == Extra::Tram) {
    // The depot: the west end of the first road below the gang's square.
    const SectorPlan* depot = nullptr;
    for (const SectorPlan& street : town.streets) {
      if (depot == nullptr && street.cells.left == 0 && street.cells.top > home.second) {
        depot = &street;
      }
    }
    if (depot == nullptr) {
      throw std::logic_error(level.name + ": no road below the square for the tram's depot");
    }
    town.AddWithId("Vehicle023-Tram", kTramId, kTramDepotX, Middle(*depot).second, 0, 2);
  }
  if (sketch.script == Script::GetawayCar) {
    // The getaway car stands on the ring road west of the gang's square;
    // the road leaves the map at its left edge.
    town.AddWithId("Vehicle022-Manta", YLTriggerActionVehicleSpawnLvl5::kCarId, kGetawayX, kGetawayY, 0, 2);
  }

  level.players = {{Seat::Nobody, 0, 0},
                   {Seat::Human, home.first, home.second},
                   {Seat::Rival, away.first, away.second},
                   {Seat::Police, beat.first, beat.second}};
  // The training level's own triggers wait, parked, until the tutorial
  // releases them.
  const int32_t firstTime = sketch.training ? static_cast<int32_t>(kParkedFrame) : 30;
  level.triggers.push_back(VictoryTrigger(firstTime, 1, made.win, true));
  if (sketch.script == Script::PlayersBus) {
    // The bus level's own game over, which the bus's arrival plans, decides
    // the loss: the bus lost, or no fan left.
    made.lose = kGangLost;
  } else {
    level.triggers.push_back(VictoryTrigger(firstTime + 1, 2, made.lose, false));
  }
  // The police hold the street their officers start on.
  level.triggers.push_back({kCustomTrigger,
                            {{"time", "40"},
                             {"trigerid", "3"},
                             {"#actions", "1"},
                             {"0: type:", "bot task"},
                             {"player", std::to_string(kPolicePlayer)},
                             {"value", "Guard " + std::to_string(kFirstPoliceId) + "-" +
                                           std::to_string(kFirstPoliceId + kPoliceSize - 1) + " " +
                                           std::to_string(beat.first) + " " + std::to_string(beat.second)}}});
  if (sketch.script == Script::TicketMan) {
    // The ticket man turns up on a street early on and hurries to the
    // girls' club.
    const auto [ticketX, ticketY] = Middle(town.streets[1]);
    level.triggers.push_back({kCustomTrigger,
                              {{"time", "50"},
                               {"trigerid", "4"},
                               {"#actions", "1"},
                               {"0: type:", "lvl7 ticketman spawn"},
                               {"x", std::to_string(ticketX)},
                               {"y", std::to_string(ticketY)},
                               {"brothel", std::to_string(kGirlsClubId)}}});
  }
  if (sketch.script == Script::GetawayCar) {
    level.triggers.push_back(GetawayTrigger());
  }
  if (sketch.extra == Extra::GangInCar) {
    level.triggers.push_back(GangInCarTrigger());
  }
  if (sketch.extra == Extra::Tram) {
    level.triggers.push_back(TramTrigger(tramStop));
  }
  if (sketch.extra == Extra::RivalsLoot) {
    std::vector<int32_t> yards;
    for (size_t index = 0; index < town.sectors.size(); ++index) {
      if (town.sectors[index].kind == SectorKind::Yard) {
        yards.push_back(static_cast<int32_t>(index));
      }
    }
    level.objectives.push_back({"YBObjectiveMoney",
                                {{"ID", std::to_string(kRivalLootObjective)},
                                 {"Player", std::to_string(kRivalPlayer)},
                                 {"Priority", "Off"}}});
    level.triggers.push_back(RivalsLootTrigger(yards));
  }
  if (sketch.training) {
    level.triggers.push_back(SecondLeaderTrigger());
    level.triggers.push_back(PubRecruitsTrigger());
  }
  if (sketch.extra == Extra::ClosingTime) {
    for (TriggerPlan& plan : ClosingTimeTriggers()) {
      level.triggers.push_back(std::move(plan));
    }
  }
  for (TriggerPlan& plan : ScriptTriggers(sketch.script)) {
    level.triggers.push_back(std::move(plan));
  }
  return made;
}

}  // namespace

const std::vector<SampleLevel>& SampleLevels() {
  static const std::vector<SampleLevel> sampleLevels = [] {
    std::vector<SampleLevel> list;
    for (const LevelSketch& sketch : kSketches) {
      list.push_back(MakeLevel(sketch));
    }
    return list;
  }();
  return sampleLevels;
}

std::vector<std::string> SampleResourceNames() {
  std::vector<std::string> names = AnnouncedKinds();
  for (const SampleLevel& level : SampleLevels()) {
    for (const Placement& thing : level.description.things) {
      names.push_back(thing.keyword);
    }
    names.insert(names.end(), level.description.madeKinds.begin(), level.description.madeKinds.end());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool WriteSampleLevels(const std::string& folder, std::string& failure) {
  for (const SampleLevel& level : SampleLevels()) {
    const std::string path = (std::filesystem::path(folder) / level.description.file).string();
    if (!WriteLevel(level.description, path, failure)) {
      return false;
    }
  }
  return true;
}

LevelDescription WithSecondRivalGang(const LevelDescription& level) {
  LevelDescription changed = level;
  const std::string extension = ".lmp";
  if (changed.file.size() > extension.size()) {
    changed.file.insert(changed.file.size() - extension.size(), "-4");
  }
  PlayerPlan second = changed.players.at(kRivalPlayer);
  changed.players.resize(kSecondRivalPlayer + 1);
  changed.players[kSecondRivalPlayer] = second;
  // Owners change, ids stay: the level's scripts still find every thing.
  for (Placement& thing : changed.things) {
    if (thing.id >= kFirstRivalId + kRivalSize - kSecondRivalUnits && thing.id < kFirstRivalId + kRivalSize) {
      thing.owner = kSecondRivalPlayer;
    }
  }
  return changed;
}

LevelDescription WithUnitsAdded(const LevelDescription& level, int32_t count, const std::string& keyword) {
  LevelDescription changed = level;
  int32_t nextId = 1;
  for (const Placement& thing : changed.things) {
    nextId = std::max(nextId, thing.id + (TakesDriverId(thing.keyword) ? 2 : 1));
  }
  std::vector<int32_t> owners;
  for (size_t player = 1; player < changed.players.size(); ++player) {
    if (changed.players[player].seat != Seat::Nobody) {
      owners.push_back(static_cast<int32_t>(player));
    }
  }
  std::vector<CellRect> streets;
  for (const SectorPlan& sector : SectorsOf(changed)) {
    if (sector.kind != SectorKind::Yard && sector.cells.right - sector.cells.left > 2 &&
        sector.cells.bottom - sector.cells.top > 2) {
      streets.push_back(sector.cells);
    }
  }
  if (owners.empty() || streets.empty()) {
    throw std::logic_error(level.name + ": no players or no streets for the added units");
  }
  for (int32_t index = 0; index < count; ++index) {
    const CellRect& street = streets[static_cast<size_t>(index) % streets.size()];
    const int32_t round = index / static_cast<int32_t>(streets.size());
    const int32_t width = street.right - street.left - 2;
    const int32_t height = street.bottom - street.top - 2;
    const int32_t x = street.left + 1 + round % width;
    const int32_t y = street.top + 1 + (round / width) % height;
    changed.things.push_back(
        {keyword, x, y, 0, owners[static_cast<size_t>(index) % owners.size()], nextId, index == 0, ""});
    ++nextId;
  }
  return changed;
}

}  // namespace levels
