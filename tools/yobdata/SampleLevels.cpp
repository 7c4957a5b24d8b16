#include "tools/yobdata/SampleLevels.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "game/interface/TipLocations.h"
#include "game/interface/YGTimer.h"
#include "logic/core/CPlayer.h"
#include "logic/core/TriggerExports.h"
#include "logic/core/UnitTypes.h"
#include "logic/triggers/TriggerMoneyMakinPub.h"
#include "logic/triggers/TriggerPlayerBus.h"
#include "logic/triggers/YLTriggerActionVehicleSpawn.h"
#include "tools/yobdata/SampleLevelCommon.h"

namespace levels {
namespace {

struct Grid {
  std::vector<Street> avenues;
  std::vector<Street> roads;
  std::vector<Pond> ponds;
};

const Grid kGrids[] = {
    {{{14, 4}, {30, 4}}, {{10, 4}}, {}},
    {{{10, 4}, {24, 4}, {38, 4}}, {{9, 4}}, {{1, 1, 2}}},
    {{{16, 4}, {32, 4}}, {{6, 4}, {16, 4}}, {{2, 1, 2}}},
    // The bus level's: the third avenue is a wide boulevard, from the column
    // the players' bus waits at to the cells its driver takes it across,
    // south-west, before it comes in from the top of the map.
    {{{8, 4}, {20, 4}, {26, 10}}, {{9, 4}}, {{1, 1, 2}}},
};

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

// The target-score level's targets: each one lying wrecked scores for
// player 1, whoever wrecked it.
const std::vector<int32_t> kScoreTargets = {kBankId, kWeaponShopId};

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
      return {IdListTrigger(kTargetScore, "targets#", "tgt[%d]", kScoreTargets)};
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
               TickingOtherWin({{"time", "40"}, {"freq", "24"}, {"pid", std::to_string(kHumanPlayer)}})}};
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
// a few frames later wins the level, the car being full; the getaway goal
// is ticked as the car sets off. The car gets no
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
           {"#actions", "2"},
           {"0: type:", "lvl5 vehicle spawn"},
           {"dr type", "0"},
           {"leader1", leader},
           {"1: type:", "ov"},
           {"ObjID", std::to_string(kOtherWinObjective)},
           {"value", "1"}}};
}

// A second script some levels carry.
enum class Extra : int32_t { None, GangInCar, Tram, ClosingTime, RivalsLoot };

// The gang-in-car level's: player 1 wins once its leader and another fan
// sit in the car parked west of the gang's square.
constexpr int32_t kCarLeaders = 1;
constexpr int32_t kCarFans = 2;

TriggerPlan GangInCarTrigger() {
  return {kUnitsInContainer,
          TickingOtherWin({{"time", "40"},
                           {"freq", "10"},
                           {"pid", std::to_string(kHumanPlayer)},
                           {"container", std::to_string(kParkedCarId)},
                           {"#leaders", std::to_string(kCarLeaders)},
                           {"#units", std::to_string(kCarFans)}})};
}

// The tram level's: the tram waits at the west end of the lower road and
// pulls in at the stop west of the gang's square with two fans for
// player 1, a raver and a skin, let out last first.
constexpr int32_t kTramTrigger = 7;
constexpr int32_t kTramDepotX = 6;
constexpr int32_t kTramStopX = 12;

TriggerPlan TramTrigger(std::pair<int32_t, int32_t> stop) {
  return {kTramTrigger,
          {{"time", std::to_string(kTramArrival)},
           {"train", std::to_string(kTramId)},
           {"team", std::to_string(kHumanPlayer)},
           {"#units", "2"},
           {"->0", std::to_string(UnitType::kSkin)},
           {"->1", std::to_string(UnitType::kRaver)},
           {"beginx", std::to_string(stop.first)},
           {"beginy", std::to_string(stop.second)},
           {"stopx", std::to_string(stop.first)},
           {"stopy", std::to_string(stop.second)},
           {"pid", std::to_string(kHumanPlayer)}}};
}

// The closing-time level's: the rival gang, the regulars, start with a tab
// of money, and when time is up the best score wins; player 1 has to make
// its money before then, or outscore them.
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

// What the rival gang and the police are set on, as the level's story has
// them.
enum class Rivals : int32_t {
  None,
  LootTheShops,
  // As above, but they leave the gun shop's yard alone: on the final level
  // the police watch from the bank, two pairs without rounds, and a gun
  // from the shop kills an officer a shot, so the looters could never be
  // arrested.
  LootTheShopsButTheGuns,
  HoldThePub,
  DrinkInThePub,
  FightTheVisitors,
  HoldTheirSquare,
  // The rivals make their trouble on the square between the gangs' own,
  // where the police patrol: on the visitors' own square no officer comes.
  MeetTheVisitors
};
// The watches guard their building from a patrol: on a level whose rivals
// loot the yards, officers standing by the bank alone would never meet them.
enum class Police : int32_t {
  None,
  PatrolTheStreets,
  // As above, from the middle square, and off the sectors round the
  // visitors' own square: the idle visitors stand about there, and a patrol
  // lasts while others threaten its sector, so officers that came there kept
  // watch over the idle gang for the rest of the level and never came back
  // to the square where the rivals wait for them.
  PatrolTheMiddle,
  GuardTheBank,
  GuardTheShops,
  HoldTheSquare,
  WatchTheBank,
  WatchTheShops
};
// The logic's endings a level carries besides its own conditions.
enum Ending : uint32_t { kNoEnding = 0, kSurvival = 1, kScoreLimitEnding = 2, kMoneyMakingPubs = 4 };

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
  Rivals rivals = Rivals::None;
  Police police = Police::None;
  uint32_t endings = kNoEnding;
  // The level's story in the briefing's words: what wins beside the money.
  const char* winsToo = "";
  // The plot of each opening building, in their order; none: each takes the
  // next plot in turn.
  std::vector<size_t> plotOrder = {};
  // Whether a pair of officers keeps to the yards the rivals loot (see
  // LootBeat).
  bool pairAtTheLoot = false;
};

// The lose condition of every level: player 1 has no living leader.
constexpr Condition kLeaderLost{ParamLivingLeaders, "<", 1};
// The bus level's: player 1 has no fan left.
constexpr Condition kGangLost{ParamSelectable, "<", 1};

const LevelSketch kSketches[] = {
    // The training level's computer players keep out of the lessons' way:
    // the rivals hold their square, the police guard the bank. Its goal lies
    // beyond what the lessons' three shops give (the gang starts with $1,000).
    {"level/Level1.lmp", "Level1", "Training ground", 0, {70, 90, 70}, {ParamMoney, ">", 3000}, true, Script::None,
     Extra::None, Rivals::HoldTheirSquare, Police::GuardTheBank},
    // The away day's rivals make their trouble on the middle square, on
    // the police's beat, rather than on the visitors' own.
    {"level/Level2.lmp", "Level2", "Away day", 3, {80, 80, 90}, {ParamMoney, ">", 2000}, false, Script::PlayersBus,
     Extra::None, Rivals::MeetTheVisitors, Police::PatrolTheMiddle},
    // Here the bank shares its yard with the police station, which the
    // rivals leave alone: officers watching from the bank would never meet
    // them. The police patrol from the shops, with a third pair: the rivals
    // loot the row of shops in the far yard again each time their money
    // comes back, and officers who patrolled the yards and streets from the
    // other side of the town came there up to 2,200 frames after a loot.
    // The third pair keeps to the yards the rivals loot, from the row of
    // shops: the pairs on the whole beat go where the threat is greatest,
    // to the idle visitors, and a loot as the money came back waited up to
    // 436 frames for its first officer.
    {"level/Level3.lmp", "Level3", "Condemned row", 2, {90, 80, 70}, {ParamMoney, ">", 2500}, false, Script::NoRepairs,
     Extra::GangInCar, Rivals::LootTheShops, Police::WatchTheShops, kNoEnding, "or leader + fan in the car", {},
     true},
    {"level/Level4.lmp", "Level4", "High street", 0, {70, 70, 90}, {ParamMoney, ">", 3000}, false, Script::TargetScore,
     Extra::RivalsLoot, Rivals::LootTheShops, Police::PatrolTheStreets, kScoreLimitEnding,
     "or wreck the bank or the weapon shop",
     // The rivals keep off the yards of player 1's targets: the pub, the
     // shops and the home stand in the two yards below the rivals' square,
     // the other buildings in the yards of the targets and of the police
     // station. With every building worth a score in reach, the rivals would
     // reach the score limit long before player 1 could.
     {12, 13, 14, 15, 0, 1, 6, 2, 7, 9, 8, 10}},
    {"level/Level5.lmp", "Level5", "Ring road", 1, {90, 90, 70}, {ParamMoney, ">", 3000}, false, Script::GetawayCar,
     Extra::None, Rivals::HoldThePub, Police::PatrolTheStreets, kMoneyMakingPubs, "or get away in the car"},
    {"level/Level6.lmp", "Level6", "Shopping street", 2, {70, 90, 90}, {ParamMoney, ">", 3500}, false,
     Script::ShoppersStopped, Extra::Tram, Rivals::LootTheShops, Police::WatchTheShops},
    {"level/Level7.lmp", "Level7", "Market square", 0, {90, 70, 90}, {ParamMoney, ">", 3500}, false, Script::TicketMan,
     Extra::None, Rivals::DrinkInThePub, Police::HoldTheSquare, kSurvival, "or survive to the end"},
    {"level/Level8.lmp", "Level8", "Harbour", 1, {60, 80, 100}, {ParamMoney, ">", 4000}, false, Script::RivalLeaders,
     Extra::None, Rivals::HoldTheirSquare, Police::PatrolTheStreets, kMoneyMakingPubs, "or down their 4 leaders"},
    {"level/Level9.lmp", "Level9", "Last orders", 2, {100, 80, 60}, {ParamMoney, ">", 3000}, false,
     Script::StrategicScore, Extra::ClosingTime, Rivals::DrinkInThePub, Police::PatrolTheStreets, kNoEnding,
     "or top score at closing"},
    {"level/Level10.lmp", "Level10", "Stadium", 0, {80, 100, 80}, {ParamMoney, ">", 4500}, false, Script::StadiumScore,
     Extra::None, Rivals::FightTheVisitors, Police::GuardTheBank},
    // A third pair keeps to the yards the rivals loot, from the far corner:
    // the two pairs on the whole beat stood by the idle visitors beside the
    // station while the rivals looted the club in that corner, which waited
    // up to 495 frames for its first officer.
    {"level/Level11.lmp", "Level11", "Final", 1, {100, 70, 70}, {ParamMoney, ">", 5000}, false, Script::NoRepairs,
     Extra::RivalsLoot, Rivals::LootTheShopsButTheGuns, Police::WatchTheBank, kNoEnding, "", {}, true},
    {"mplevel/mplevel0.lmp", "mplevel0", "Network town", 2, {80, 80, 80}, {ParamMoney, ">", 5000}, false},
};


// The index of the sector that holds a cell; -1 for none.
int32_t SectorAt(const Town& town, std::pair<int32_t, int32_t> cell) {
  for (size_t index = 0; index < town.sectors.size(); ++index) {
    const CellRect& rect = town.sectors[index].cells;
    if (cell.first >= rect.left && cell.first < rect.right && cell.second >= rect.top && cell.second < rect.bottom) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

std::vector<int32_t> SectorsOfKind(const Town& town, SectorKind kind) {
  std::vector<int32_t> found;
  for (size_t index = 0; index < town.sectors.size(); ++index) {
    if (town.sectors[index].kind == kind) {
      found.push_back(static_cast<int32_t>(index));
    }
  }
  return found;
}

// The yards that hold a building, in sector order: those worth looting.
std::vector<int32_t> YardsWithBuildings(const Town& town) {
  std::vector<int32_t> found;
  for (const int32_t yard : SectorsOfKind(town, SectorKind::Yard)) {
    for (const size_t plot : town.taken) {
      if (SectorAt(town, town.plots[plot]) == yard) {
        found.push_back(yard);
        break;
      }
    }
  }
  return found;
}

// An objective of a computer player: its class, what its list names, and
// what the player is up to in the words of the level's tip.
struct ObjectiveChoice {
  const char* kind = nullptr;
  std::vector<int32_t> list;
  const char* says = "";
};

// The sector of one of the opening buildings.
int32_t SectorOfBuilding(const Town& town, SampleId building) {
  return SectorAt(town, town.plots.at(town.taken.at(static_cast<size_t>(building - kPubId))));
}

// The yards the rivals loot: those with buildings, less each yard where a
// building stands that they keep off. A loot takes every building of its
// yard, so such a yard is left out whole. They keep off the police's own
// station and the public toilet, which holds nothing worth a break-in, and
// on the target-score level the player's targets: one wrecked by the rivals
// would win the level for player 1; rivals kept from the guns leave the gun
// shop too.
std::vector<int32_t> YardsToLoot(const Town& town, Script script, Rivals rivals) {
  std::vector<int32_t> keptOff = {kPoliceStationId, kToiletId};
  if (rivals == Rivals::LootTheShopsButTheGuns) {
    keptOff.push_back(kWeaponShopId);
  }
  if (script == Script::TargetScore) {
    keptOff.insert(keptOff.end(), kScoreTargets.begin(), kScoreTargets.end());
  }
  std::vector<int32_t> yards = YardsWithBuildings(town);
  for (const int32_t building : keptOff) {
    std::erase(yards, SectorOfBuilding(town, static_cast<SampleId>(building)));
  }
  if (yards.empty()) {
    throw std::logic_error(town.level.name + ": no yard left for the rivals to loot");
  }
  return yards;
}

ObjectiveChoice RivalsChoice(const Town& town, const LevelSketch& sketch, std::pair<int32_t, int32_t> home,
                             std::pair<int32_t, int32_t> away) {
  switch (sketch.rivals) {
    case Rivals::LootTheShops:
    case Rivals::LootTheShopsButTheGuns:
      return {"YBObjectiveMoney", YardsToLoot(town, sketch.script, sketch.rivals), "rivals loot the yards' buildings"};
    case Rivals::HoldThePub:
      return {"YBObjectiveControl", {kPubId}, "rivals take the pub and hold it"};
    case Rivals::DrinkInThePub:
      return {"YBObjectiveParty", {SectorOfBuilding(town, kPubId)}, "rivals party round the pub"};
    case Rivals::FightTheVisitors:
      return {"YBObjectiveTrouble", {SectorAt(town, home)}, "rivals fight on your square"};
    case Rivals::MeetTheVisitors: {
      const std::vector<int32_t> squares = SectorsOfKind(town, SectorKind::Square);
      return {"YBObjectiveTrouble", {squares[squares.size() / 2]}, "rivals fight on the middle square"};
    }
    case Rivals::HoldTheirSquare:
      return {"YBObjectiveDefend", {SectorAt(town, away)}, "rivals defend their square"};
    default:
      return {};
  }
}

// The squares the gangs start on: the rivals hold theirs, and a human
// player's gang stands about on its own while the player looks round.
std::vector<int32_t> GangSquares(const Town& town) {
  std::vector<int32_t> squares;
  for (const PlayerPlan& player : town.level.players) {
    if (player.seat == Seat::Human || player.seat == Seat::Rival) {
      squares.push_back(SectorAt(town, {player.startX, player.startY}));
    }
  }
  return squares;
}

// A patrol's beat: the sectors it names first (where its officers stand
// while all is calm), then the yards with buildings, the streets and the
// squares where the gangs meet and fight, each once. The squares the gangs
// start on are left out: officers sent to guard a human player's own square
// meet the player's idle gang there, whose reflexes start a fight the
// player never chose, and the rivals hold theirs. A patrol hears the alarm
// of a building, and arrests, only in its own sectors.
std::vector<int32_t> Beat(const Town& town, std::vector<int32_t> first) {
  std::vector<int32_t> rest = YardsWithBuildings(town);
  const std::vector<int32_t> streets = SectorsOfKind(town, SectorKind::Street);
  rest.insert(rest.end(), streets.begin(), streets.end());
  const std::vector<int32_t> gangSquares = GangSquares(town);
  if (gangSquares.empty()) {
    throw std::logic_error(town.level.name + ": a beat is made before the players' start squares are known");
  }
  for (const int32_t square : SectorsOfKind(town, SectorKind::Square)) {
    if (std::find(gangSquares.begin(), gangSquares.end(), square) == gangSquares.end()) {
      rest.push_back(square);
    }
  }
  for (const int32_t sector : rest) {
    if (std::find(first.begin(), first.end(), sector) == first.end()) {
      first.push_back(sector);
    }
  }
  return first;
}

// Whether two sectors' cells touch or overlap.
bool Touch(const CellRect& one, const CellRect& other) {
  return one.left <= other.right && other.left <= one.right && one.top <= other.bottom && other.top <= one.bottom;
}

// The beat of a patrol of the police's kind: the sectors round the human
// player's square left out where the police keep off them.
std::vector<int32_t> BeatOf(const Town& town, Police police, std::vector<int32_t> first) {
  std::vector<int32_t> beat = Beat(town, std::move(first));
  if (police != Police::PatrolTheMiddle) {
    return beat;
  }
  const PlayerPlan& human = town.level.players.at(kHumanPlayer);
  const CellRect& square = town.sectors.at(static_cast<size_t>(SectorAt(town, {human.startX, human.startY}))).cells;
  std::erase_if(beat,
                [&](int32_t sector) { return Touch(town.sectors.at(static_cast<size_t>(sector)).cells, square); });
  return beat;
}

// The police's objective that names the buildings they guard.
constexpr const char* kGuardObjective = "YBObjectiveProtect";

ObjectiveChoice PoliceChoice(const Town& town, Police police) {
  switch (police) {
    case Police::PatrolTheStreets:
      return {"YBObjectivePatrol", Beat(town, {}), "police patrol yards and streets"};
    case Police::PatrolTheMiddle: {
      const std::vector<int32_t> squares = SectorsOfKind(town, SectorKind::Square);
      return {"YBObjectivePatrol", BeatOf(town, police, {squares[squares.size() / 2]}),
              "police patrol from the middle square"};
    }
    case Police::WatchTheBank:
      return {"YBObjectivePatrol", Beat(town, {SectorOfBuilding(town, kBankId)}), "police patrol from the bank"};
    case Police::WatchTheShops:
      return {"YBObjectivePatrol",
              Beat(town, {SectorOfBuilding(town, kShopId), SectorOfBuilding(town, kSecondShopId)}),
              "police patrol from the shops"};
    case Police::GuardTheBank:
      return {kGuardObjective, {kBankId}, "police guard the bank"};
    case Police::GuardTheShops:
      return {kGuardObjective, {kShopId, kSecondShopId}, "police guard the two shops"};
    case Police::HoldTheSquare: {
      const std::vector<int32_t> squares = SectorsOfKind(town, SectorKind::Square);
      return {"YBObjectiveDefend", {squares[squares.size() / 2]}, "police defend the middle square"};
    }
    default:
      return {};
  }
}

// The beat of a pair of officers kept to the yards the rivals loot: the
// yard farthest from the police station first, where the pair stands while
// all is calm, then the others in sector order. The pairs on the whole beat
// go together where others threaten most: to the idle visitors' fans where
// they wander near the station, while the rivals loot across the town. This
// pair hears only the looted yards' alarms and follows a threat only from
// one of those yards to another.
std::vector<int32_t> LootBeat(const Town& town, const LevelSketch& sketch) {
  std::vector<int32_t> yards = YardsToLoot(town, sketch.script, sketch.rivals);
  if (yards.empty()) {
    return yards;
  }
  const std::pair<int32_t, int32_t> station = town.plots.at(town.taken.at(kPoliceStationId - kPubId));
  const auto fromStation = [&](int32_t yard) {
    const std::pair<int32_t, int32_t> middle = Middle(town.sectors.at(static_cast<size_t>(yard)));
    const int64_t dx = middle.first - station.first;
    const int64_t dy = middle.second - station.second;
    return dx * dx + dy * dy;
  };
  const auto farthest = std::max_element(
      yards.begin(), yards.end(), [&](int32_t one, int32_t other) { return fromStation(one) < fromStation(other); });
  std::rotate(yards.begin(), farthest, farthest + 1);
  return yards;
}

// The ids of count things from the first on.
std::vector<int32_t> IdsFrom(int32_t first, int32_t count) {
  std::vector<int32_t> ids;
  for (int32_t id = first; id < first + count; ++id) {
    ids.push_back(id);
  }
  return ids;
}

// The units a computer player's objective is given: the whole rival gang,
// or the first pair of officers. A crew of them works for that objective
// alone, and stays one crew wherever its units go.
std::vector<int32_t> ObjectiveUnitsOf(int32_t player) {
  return player == kRivalPlayer ? IdsFrom(kRivalLeaderId, kRivalSize + 1) : IdsFrom(kFirstPoliceId, kPoliceSize);
}

// The second pair of officers of the levels whose rivals loot or make
// trouble on the beat: their ids, after the level's own things, and the
// street they start on. None elsewhere.
struct SecondPatrol {
  std::vector<int32_t> ids;
  std::pair<int32_t, int32_t> start;
};

// Where the second pair start: the middle of the street nearest the police
// station, so they set out from their station on another part of the beat
// than the first pair's street (a third pair: the nearest street but the
// second's). A street that touches the human player's square is passed
// over: officers standing there meet the player's idle gang, whose reflexes
// start a fight that gets the gang arrested and the level lost without the
// player doing anything.
std::pair<int32_t, int32_t> SecondPatrolStart(const Town& town, std::pair<int32_t, int32_t> firstBeat,
                                              std::pair<int32_t, int32_t> home,
                                              std::pair<int32_t, int32_t> taken = {-1, -1}) {
  const std::pair<int32_t, int32_t> station = town.plots.at(town.taken.at(kPoliceStationId - kPubId));
  const CellRect& square = town.sectors.at(static_cast<size_t>(SectorAt(town, home))).cells;
  std::pair<int32_t, int32_t> nearest = firstBeat;
  int64_t nearestSquared = INT64_MAX;
  for (const SectorPlan& street : town.streets) {
    const std::pair<int32_t, int32_t> middle = Middle(street);
    const int64_t dx = middle.first - station.first;
    const int64_t dy = middle.second - station.second;
    if (middle != firstBeat && middle != taken && !Touch(street.cells, square) &&
        dx * dx + dy * dy < nearestSquared) {
      nearest = middle;
      nearestSquared = dx * dx + dy * dy;
    }
  }
  if (nearest == firstBeat) {
    throw std::logic_error(town.level.name + ": no street for the second pair of officers");
  }
  return nearest;
}

// A further pair of officers: the second, or with the second's street
// taken, the third.
SecondPatrol AddSecondPatrol(Town& town, std::pair<int32_t, int32_t> firstBeat, std::pair<int32_t, int32_t> home,
                             std::pair<int32_t, int32_t> taken = {-1, -1}) {
  SecondPatrol patrol{IdsFrom(town.nextId, kSecondPatrolSize), SecondPatrolStart(town, firstBeat, home, taken)};
  town.AddCrew(std::vector<const char*>(kSecondPatrolSize, "UnitPolice"), patrol.start, kPolicePlayer);
  return patrol;
}

// An "objective" action, numbered so, that sets one of the objective's
// parameters.
std::vector<TriggerLine> ObjectiveAction(int32_t number, int32_t objective, int32_t parameter,
                                         const std::string& value) {
  return {{std::to_string(number) + ": type:", "objective"},
          {"obj", std::to_string(objective)},
          {"param#", std::to_string(parameter)},
          {"value", value}};
}

// The rival gang's and the police's objectives: each held off and without
// its list in the controller's record, then given its units and its list
// and switched on by the level's "objective" actions at the frame. The
// second pair of officers, where a level has one, patrol the same beat
// from their own street as an objective of their own: an objective's units
// make one crew, which goes everywhere together, so four officers in one
// objective would all be held by one fight while a building's alarm waits;
// two crews each hear every alarm and may arrest anywhere on the beat, and
// the one that is free answers. Halves of the beat would leave a half
// unanswered while its pair is down.
void AddComputerPlayersObjectives(Town& town, const LevelSketch& sketch, std::pair<int32_t, int32_t> home,
                                  std::pair<int32_t, int32_t> away, const SecondPatrol& secondPatrol,
                                  const SecondPatrol& thirdPatrol,
                                  int32_t frame) {
  struct Seated {
    int32_t objective;
    int32_t player;
    ObjectiveChoice choice;
    std::vector<int32_t> units;
  };
  std::vector<Seated> seated = {
      {kRivalObjective, kRivalPlayer, RivalsChoice(town, sketch, home, away), ObjectiveUnitsOf(kRivalPlayer)},
      {kPoliceObjective, kPolicePlayer, PoliceChoice(town, sketch.police), ObjectiveUnitsOf(kPolicePlayer)}};
  if (!secondPatrol.ids.empty()) {
    seated.push_back({kSecondPoliceObjective, kPolicePlayer,
                      {"YBObjectivePatrol", BeatOf(town, sketch.police, {SectorAt(town, secondPatrol.start)}), ""},
                      secondPatrol.ids});
  }
  if (!thirdPatrol.ids.empty()) {
    seated.push_back({kThirdPoliceObjective, kPolicePlayer,
                      {"YBObjectivePatrol",
                       sketch.pairAtTheLoot ? LootBeat(town, sketch)
                                            : BeatOf(town, sketch.police, {SectorAt(town, thirdPatrol.start)}),
                       ""},
                      thirdPatrol.ids});
  }
  std::vector<TriggerLine> lines = {{"time", std::to_string(frame)}, {"trigerid", "7"}};
  int32_t actions = 0;
  std::vector<TriggerLine> actionLines;
  for (const Seated& each : seated) {
    if (each.choice.kind == nullptr) {
      continue;
    }
    for (const int32_t entry : each.choice.list) {
      if (entry < 0) {
        throw std::logic_error(town.level.name + ": an objective names no sector");
      }
    }
    town.level.objectives.push_back({each.choice.kind,
                                     {{"ID", std::to_string(each.objective)},
                                      {"Player", std::to_string(each.player)},
                                      {"Priority", "Off"}}});
    for (const auto& [parameter, value] : {std::pair<int32_t, std::string>{kObjectiveUnits, ListText(each.units)},
                                           {kObjectiveTargets, ListText(each.choice.list)},
                                           {kObjectivePriority, kLootPriority}}) {
      const std::vector<TriggerLine> action = ObjectiveAction(actions++, each.objective, parameter, value);
      actionLines.insert(actionLines.end(), action.begin(), action.end());
    }
  }
  if (actions == 0) {
    return;
  }
  lines.push_back({"#actions", std::to_string(actions)});
  lines.insert(lines.end(), actionLines.begin(), actionLines.end());
  town.level.triggers.push_back({kCustomTrigger, lines});
}

// The rival gang's reinforcements, on the levels where it loots or makes
// trouble: once at most one of the gang is left in the level (the others in
// jail or dead; one still led away in custody counts), a gang of the same
// four comes to its square and takes up its objective, checked every
// kReinforcementCheck frames for the rest of the level. Two pairs of
// officers jail a gang of four within the first minutes, and a trouble
// gang meets a gang of six on the visitors' own square: without them the
// rivals were gone for the rest of the level, and the police stood idle at
// their guard point while the player had the town to himself.
constexpr int32_t kReinforcementTrigger = 12;
constexpr int32_t kReinforcementCheck = 25;
// A rival left alone makes no crew that can take on the level's work: the
// gang is reinforced below two.
constexpr int32_t kReinforcedBelow = 2;
constexpr int32_t kRivalGangTypes[] = {UnitType::kLeader, UnitType::kRat, UnitType::kBiker, UnitType::kSuit};

// The police's reinforcements, on the level whose rivals make their trouble
// on the beat: a gang out for trouble kicks an officer lying knocked out
// until he is dead (a gang after money leaves him), and an officer whose
// partner lies dead keeps to the street where his partner fell, so there
// the police were gone from the beat within the first minutes and the
// rivals stood on their square for the rest of the level with no one to
// fight. For every officer the police lose, a new pair comes from the
// street nearest the station and patrols the first pair's beat, from the
// middle square where the rivals make their trouble, as an objective of
// its own (an objective given new units lets go of those it had, who would
// stand about), up to kPoliceReinforcements pairs. A pair for every two
// lost left the survivor of a pair alone at his partner's side, one loss
// short of the next pair; and a pair that kept its beat from its own street
// guarded that street while the rivals, three or more against its two, held
// the middle square: the rivals' trouble asks nothing of them on a square
// no one contests, so from about frame 10,000 they stood there for good.
// The pairs last a player who does nothing 20,000 frames.
// The looting levels' police have them too, patrolling their first pair's
// beat of the yards and streets: the rivals, brought back each time they
// are down to one, loot the weapon shop and shoot, and without new pairs
// the police there were all dead by about frame 10,600 (the shopping
// street's six by 18,000), after which no one arrested anyone and the
// rivals looted the same buildings each time their money came back.
constexpr int32_t kPoliceReinforcements = 16;
constexpr int32_t kFirstPoliceReinforcementObjective = 5;
constexpr int32_t kFirstPoliceReinforcementTrigger = 30;
constexpr int32_t kPoliceLostForAPair = 1;
constexpr int32_t kPolicePairTypes[] = {UnitType::kPolice, UnitType::kPolice};

// The objective of the reinforcement pair of that number: the next free
// from the first on, past the third patrol's.
int32_t PoliceReinforcementObjective(int32_t pair) {
  const int32_t objective = kFirstPoliceReinforcementObjective + pair;
  return objective < kThirdPoliceObjective ? objective : objective + 1;
}

bool RivalsGetReinforcements(const LevelSketch& sketch) {
  return sketch.rivals == Rivals::LootTheShops || sketch.rivals == Rivals::LootTheShopsButTheGuns ||
         sketch.rivals == Rivals::MeetTheVisitors || sketch.rivals == Rivals::FightTheVisitors;
}

// Wherever the rivals come back and the police patrol a beat (the stadium's
// police guard the bank, and its level ends within the first minutes).
bool PoliceGetReinforcements(const LevelSketch& sketch) {
  return RivalsGetReinforcements(sketch) && sketch.rivals != Rivals::FightTheVisitors;
}

// The action, numbered so, that brings units of the types to the cell for
// the player's objective.
std::vector<TriggerLine> SpawnAction(int32_t number, const std::vector<int32_t>& types,
                                     std::pair<int32_t, int32_t> cell, int32_t player,
                                     int32_t objective) {
  std::vector<TriggerLine> lines = {{std::to_string(number) + ": type:", "fixedidspawn"},
                                    {"in building", "0"},
                                    {"x", std::to_string(cell.first)},
                                    {"y", std::to_string(cell.second)},
                                    {"unit#", std::to_string(types.size())}};
  for (size_t index = 0; index < types.size(); ++index) {
    lines.push_back({"type[" + std::to_string(index) + "]", std::to_string(types[index])});
  }
  lines.push_back({"team", std::to_string(player)});
  lines.push_back({"objectveid", std::to_string(objective)});
  return lines;
}

// The lines of a trigger checked every kReinforcementCheck frames from the
// frame on, whose one condition compares a parameter of a player with the
// value, up to its count of actions. Enabled, and with repeats planned again
// after each firing; without, done with once it fires.
std::vector<TriggerLine> ReinforcementCheckLines(int32_t frame, int32_t triggerId, bool repeats, int32_t player,
                                                 ParamEnum parameter, const char* comparison, int32_t value,
                                                 int32_t actions) {
  return {{"time", std::to_string(frame)},
          {"freq", std::to_string(kReinforcementCheck)},
          {"trigerid", std::to_string(triggerId)},
          {"enable#", repeats ? "3" : "1"},
          {"#conditions", "1"},
          {"0: type:", "param"},
          {"PID", std::to_string(player)},
          {"param", std::to_string(parameter)},
          {"operator", comparison},
          {"value", std::to_string(value)},
          {"#actions", std::to_string(actions)}};
}

TriggerPlan RivalReinforcementTrigger(std::pair<int32_t, int32_t> square, int32_t frame) {
  std::vector<TriggerLine> lines = ReinforcementCheckLines(frame, kReinforcementTrigger, true, kRivalPlayer,
                                                           ParamSelectable, "<", kReinforcedBelow, 1);
  const std::vector<TriggerLine> spawn =
      SpawnAction(0, {std::begin(kRivalGangTypes), std::end(kRivalGangTypes)}, square, kRivalPlayer,
                  kRivalObjective);
  lines.insert(lines.end(), spawn.begin(), spawn.end());
  return {kCustomTrigger, lines};
}

// The pairs of officers that replace those the police lose, each with its
// patrol of the first pair's beat, held off until its pair comes.
void AddPoliceReinforcements(Town& town, Police police, const SecondPatrol& patrol, int32_t frame) {
  const ObjectiveChoice firstPatrol = PoliceChoice(town, police);
  if (firstPatrol.kind == nullptr || std::string(firstPatrol.kind) != "YBObjectivePatrol") {
    throw std::logic_error(town.level.name + ": the police's reinforcements come where the police patrol");
  }
  const std::string beat = ListText(firstPatrol.list);
  for (int32_t pair = 0; pair < kPoliceReinforcements; ++pair) {
    const int32_t objective = PoliceReinforcementObjective(pair);
    town.level.objectives.push_back({"YBObjectivePatrol",
                                     {{"ID", std::to_string(objective)},
                                      {"Player", std::to_string(kPolicePlayer)},
                                      {"Priority", "Off"}}});
    std::vector<TriggerLine> lines =
        ReinforcementCheckLines(frame, kFirstPoliceReinforcementTrigger + pair, false, kPolicePlayer, ParamUnitsLost,
                                ">", (pair + 1) * kPoliceLostForAPair - 1, 3);
    for (const std::vector<TriggerLine>& action :
         {SpawnAction(0, {std::begin(kPolicePairTypes), std::end(kPolicePairTypes)}, patrol.start,
                      kPolicePlayer, objective),
          ObjectiveAction(1, objective, kObjectiveTargets, beat),
          ObjectiveAction(2, objective, kObjectivePriority, kLootPriority)}) {
      lines.insert(lines.end(), action.begin(), action.end());
    }
    town.level.triggers.push_back({kCustomTrigger, lines});
  }
}

void AddEndings(SampleLevel& made, const LevelSketch& sketch) {
  if ((sketch.endings & kSurvival) != 0) {
    made.survival = true;
    made.description.triggers.push_back(SurvivalTrigger());
  }
  if ((sketch.endings & kScoreLimitEnding) != 0) {
    made.scoreLimit = true;
    made.description.triggers.push_back(ScoreLimitTrigger());
  }
  if ((sketch.endings & kMoneyMakingPubs) != 0) {
    made.moneyMakingPubs = true;
    made.description.triggers.push_back(MoneyMakingPubsTrigger());
  }
}

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char character) { return static_cast<char>(std::toupper(static_cast<unsigned char>(character))); });
  return text;
}

// The training level holds its money win back while its lessons run
// (parked with its other triggers until the statistics lesson): said where
// the goal is, so money passing it mid-lesson is what the words promise.
std::string TrainingWinWords(const LevelSketch& sketch) { return sketch.training ? " after the lessons" : ""; }

// The objectives' words, from the win condition and the briefing's words
// of what else wins and what loses, in report order.
std::vector<std::string> ObjectivesOf(const SampleLevel& made, const LevelSketch& sketch) {
  std::vector<std::string> objectives(1);
  objectives[kMoneyObjective] =
      "WIN: MORE THAN $" + std::to_string(made.win.value) + Capitals(TrainingWinWords(sketch));
  if (*sketch.winsToo != '\0') {
    objectives.push_back(Capitals(sketch.winsToo));
  }
  objectives.push_back("LOSE: " + Capitals(made.loses));
  return objectives;
}

// A number of frames as the panel's clock reads it: minutes and seconds.
std::string ClockText(int32_t frames) {
  const int32_t seconds = frames / YGTimer::kFramesPerSecond;
  char text[16] = "";
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  return text;
}

// A number with its thousands set apart, as a player reads a big score.
std::string Grouped(int32_t value) {
  std::string digits = std::to_string(value);
  for (int32_t at = static_cast<int32_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

// Who of the player's side takes a building's money and how, by the
// building table's keyword: the bank only through a suit's bomb, the hotel
// only through a suit's robbery; the lads loot the rest.
struct Taker {
  const char* who;
  const char* does;
};
Taker TakerOf(const std::string& keyword) {
  if (keyword == "Bank") {
    return {"a suit", "bombs"};
  }
  if (keyword == "Hotel") {
    return {"a suit", "robs"};
  }
  return {"lads", "loot"};
}

// The richest buildings of the level as the building table pays for them,
// those the police guard marked so: where a gang's money is.
std::string MoneyWords(const LevelDescription& level, const ObjectiveChoice& police) {
  struct Rich {
    std::string name;
    int32_t money = 0;
    bool present = false;
    bool guarded = false;
  };
  const std::vector<YLConfig::BuildingRow>& table = SampleBuildingTable();
  std::vector<Rich> rows;
  for (const YLConfig::BuildingRow& row : table) {
    rows.push_back({row.keyword, row.money});
  }
  const bool guards = police.kind != nullptr && std::string(police.kind) == kGuardObjective;
  for (const Placement& thing : level.things) {
    // A thing is paid by the first row its keyword begins with.
    const auto row = std::find_if(table.begin(), table.end(), [&](const YLConfig::BuildingRow& each) {
      return thing.keyword.rfind(each.keyword, 0) == 0;
    });
    if (row == table.end()) {
      continue;
    }
    if (SampleBuildingMoney(thing.keyword) != row->money) {
      throw std::logic_error(level.name + ": the tip's money for " + thing.keyword + " is not the logic's");
    }
    Rich& rich = rows[static_cast<size_t>(row - table.begin())];
    rich.present = true;
    rich.guarded =
        rich.guarded || (guards && std::find(police.list.begin(), police.list.end(), thing.id) != police.list.end());
  }
  std::erase_if(rows, [](const Rich& rich) { return !rich.present; });
  std::stable_sort(rows.begin(), rows.end(), [](const Rich& one, const Rich& other) { return one.money > other.money; });
  // "a suit bombs bank $2500, robs hotel $600; lads loot pub $500": each
  // building after who of the gang can take its money, and how.
  constexpr size_t kRichestNamed = 3;
  std::string words;
  const char* lastWho = nullptr;
  for (size_t index = 0; index < std::min(rows.size(), kRichestNamed); ++index) {
    const Rich& rich = rows[index];
    const Taker taker = TakerOf(rich.name);
    if (lastWho != nullptr && std::string(lastWho) == taker.who) {
      words += ", ";
    } else {
      words += (words.empty() ? "" : "; ") + std::string(taker.who) + " ";
    }
    lastWho = taker.who;
    words += std::string(taker.does) + " " + rich.name + " $" + std::to_string(rich.money) +
             (rich.guarded ? " (guarded)" : "");
  }
  return words;
}

// The words of the level's other endings, in the order of their flags.
std::string EndingWords(const LevelSketch& sketch) {
  std::vector<std::string> parts;
  if ((sketch.endings & kSurvival) != 0) {
    parts.push_back("or keep the leader and a fan up for " + ClockText(kSurvivalFrame));
  }
  if ((sketch.endings & kScoreLimitEnding) != 0) {
    parts.push_back("the first to score " + Grouped(kScoreLimit) + " wins");
  }
  if ((sketch.endings & kMoneyMakingPubs) != 0) {
    const int32_t seconds = static_cast<int32_t>(TriggerMoneyMakinPub::kPubFrequency) / YGTimer::kFramesPerSecond;
    parts.push_back("each pub you hold pays $" + std::to_string(TriggerMoneyMakinPub::kMoneyPerPub) +
                    (seconds == 1 ? std::string(" a second") : " every " + std::to_string(seconds) + " seconds"));
  }
  std::string words;
  for (const std::string& part : parts) {
    words += (words.empty() ? "" : "; ") + part;
  }
  return words;
}

// The tips a level speaks: the first as the level begins, the second once
// the computer players are on their way, the third when the player has had
// time to look round. The training level's are parked with its other
// triggers and count from the statistics lesson, which releases them; the
// chat box drops a tip that comes while the script still runs. Each one's
// picture says its piece of the level in capitals, from what the level is
// made of.
std::vector<LevelTip> TipsOf(const SampleLevel& made, const LevelSketch& sketch, const ObjectiveChoice& rivals,
                             const ObjectiveChoice& police) {
  std::string wins = made.win.parameter == ParamMoney ? "make more than $" + std::to_string(made.win.value)
                                                      : std::string("meet the level's goal");
  if (*sketch.winsToo != '\0') {
    wins += std::string(" ") + sketch.winsToo;
  }
  std::string players = rivals.says;
  if (*police.says != '\0') {
    players += (players.empty() ? "" : ". ") + std::string(police.says);
  }
  std::vector<LevelTip> tips = {{1, 50, "what wins the level", Capitals(wins)},
                                {2, kObjectivesFrame + 40, "what the rivals are up to", Capitals(players)},
                                {3, 600, "where the money is", Capitals(MoneyWords(made.description, police))}};
  if (sketch.endings != kNoEnding) {
    tips.push_back({4, 900, "the level's other ending", Capitals(EndingWords(sketch))});
  }
  return tips;
}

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
  town.plotOrder = sketch.plotOrder;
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
    AddTrainingThings(town, home);
  }
  if (sketch.extra == Extra::GangInCar) {
    // The car stands on the street west of the gang's square. It is the
    // gang's own: a car of nobody's is taken only by a biker, whom the gang
    // lacks, while anyone gets into his own side's car.
    town.AddWithId("Vehicle022-Manta", kParkedCarId, home.first - 10, home.second, kHumanPlayer, 2);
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
    // the road leaves the map at its left edge. The gang's own, as the
    // parked car above.
    town.AddWithId("Vehicle022-Manta", YLTriggerActionVehicleSpawnLvl5::kCarId, kGetawayX, kGetawayY, kHumanPlayer,
                   2);
  }

  // Where the rivals loot the yards or make their trouble on the beat, the
  // police have a second pair of officers, the level's last things: two
  // officers alone cannot both answer the alarms across the town and arrest
  // a gang of four, and a gang of four beats two officers down early on,
  // after which no officer comes to its square again and the rivals stand
  // there for the rest of the level with no one to fight.
  const bool secondPair = sketch.rivals == Rivals::LootTheShops || sketch.rivals == Rivals::LootTheShopsButTheGuns ||
                          sketch.rivals == Rivals::MeetTheVisitors;
  const SecondPatrol secondPatrol = secondPair ? AddSecondPatrol(town, beat, home) : SecondPatrol{};
  // Where the police patrol from the shops (the shopping street, Condemned
  // row), a third pair. On the shopping street the idle visitors stand beside
  // the shops' yards and pick up the money the looters leave there, and
  // both pairs went chasing them across the town while an alarm in the far
  // yards waited the better part of 600 frames for an officer. On the high
  // street too: officers who hold to a fight take their prisoners to the
  // station, and with two pairs a break-in there waited over 500 frames.
  // Where a pair keeps to the looted yards, it is the third.
  const bool thirdPair =
      sketch.police == Police::WatchTheShops || sketch.script == Script::TargetScore || sketch.pairAtTheLoot;
  const SecondPatrol thirdPatrol =
      thirdPair ? AddSecondPatrol(town, beat, home, secondPatrol.start) : SecondPatrol{};

  level.players = {{Seat::Nobody, 0, 0},
                   {Seat::Human, home.first, home.second},
                   {Seat::Rival, away.first, away.second},
                   {Seat::Police, beat.first, beat.second}};
  // The training level's own triggers wait, parked, until the tutorial
  // releases them.
  const bool network = std::string(sketch.name) == "mplevel0";
  const int32_t firstTime = sketch.training ? static_cast<int32_t>(kParkedFrame) : 30;
  if (network) {
    // A network game's contest comes from the lobby's settings: the level
    // carries no single-player win or loss, which would end it whatever the
    // players chose.
  } else if (sketch.script == Script::PlayersBus) {
    level.triggers.push_back(MoneyWinTrigger(firstTime, made.win));
    // The bus level's own game over, which the bus's arrival plans, decides
    // the loss: the bus lost, or no fan left.
    made.lose = kGangLost;
  } else {
    level.triggers.push_back(MoneyWinTrigger(firstTime, made.win));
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
  const int32_t released = sketch.training ? static_cast<int32_t>(kParkedFrame) : 0;
  AddComputerPlayersObjectives(town, sketch, home, away, secondPatrol, thirdPatrol, released + kObjectivesFrame);
  if (RivalsGetReinforcements(sketch)) {
    level.triggers.push_back(RivalReinforcementTrigger(away, released + kObjectivesFrame + 1));
  }
  if (PoliceGetReinforcements(sketch)) {
    AddPoliceReinforcements(town, sketch.police, secondPatrol, released + kObjectivesFrame + 1);
  }
  // The highway's six lanes run diagonally across the whole map, on these
  // small maps over lawns and water: the level stops them before the first
  // car is sent, both directions. The training level too, at once rather
  // than with its parked triggers: a new player's first sight is the town
  // at rest, and its loot lessons are met by pointing at the shops.
  level.triggers.push_back(StopTrafficTrigger(kStopTrafficFrame));
  AddEndings(made, sketch);
  level.buildingTable = SampleBuildingTable();
  if (!network) {
    made.wins = "$" + std::to_string(made.win.value) + TrainingWinWords(sketch) +
                (*sketch.winsToo != '\0' ? std::string(" ") + sketch.winsToo : std::string());
    made.loses = sketch.script == Script::PlayersBus ? "the gang or the bus lost" : "the leader lost";
    if (made.survival) {
      made.loses = "the leader or every fan lost";
    }
    if (sketch.extra == Extra::ClosingTime) {
      made.loses += " or outscored";
    }
  }
  if (!network) {
    made.objectives = ObjectivesOf(made, sketch);
    const bool ticksOtherWin = sketch.extra == Extra::GangInCar || sketch.script == Script::RivalLeaders ||
                               sketch.script == Script::GetawayCar || (sketch.endings & kSurvival) != 0;
    if (ticksOtherWin && made.objectives.size() <= static_cast<size_t>(kOtherWinObjective) + 1) {
      throw std::logic_error(level.name + ": the other way to win ticks an objective the level does not list");
    }
    level.triggers.push_back(ObjectivesReportTrigger(made.objectives.size()));
    made.tips = TipsOf(made, sketch, RivalsChoice(town, sketch, home, away),
                       PoliceChoice(town, sketch.police));
    for (const LevelTip& tip : made.tips) {
      level.triggers.push_back(TipTrigger(tip, released));
    }
  }
  if (sketch.training) {
    level.triggers.push_back(SecondLeaderTrigger(town.plots.front()));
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

const std::vector<YLConfig::BuildingRow>& SampleBuildingTable() {
  // What a building gives the side that breaks it open (or loots it): the
  // bank most, the homes least; the police station and the toilets keep
  // the logic's 1. Armour stays the logic's 0.5. The logic pays a building
  // by the first row its keyword begins with, so the toilets' own row comes
  // before the pubs': "Public01-Toilet" begins with "Pub" too.
  static const std::vector<YLConfig::BuildingRow> table = [] {
    const struct {
      const char* keyword;
      int32_t money;
    } rows[] = {{"Bank", 2500}, {"Hotel", 600}, {"Public", YLConfig::kDefaultBuildingMoney},
                {"Pub", 500},   {"Shop", 400},  {"Weapon", 300},
                {"Dope", 300},  {"Girls", 300}, {"Home", 200},   {"Shack", 150}};
    std::vector<YLConfig::BuildingRow> made;
    for (const auto& row : rows) {
      made.push_back({0, row.money, YLConfig::kDefaultBuildingArmor, row.keyword});
    }
    return made;
  }();
  return table;
}

int32_t SampleBuildingMoney(const std::string& keyword) {
  YLConfig config;
  config.BuildingTable = SampleBuildingTable();
  return config.GetBuildingMoney(-1, keyword.c_str());
}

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

std::vector<ShownTip> TipsShownAs(const std::string& pictureName) {
  std::vector<ShownTip> shown;
  const std::vector<SampleLevel>& sampleLevels = SampleLevels();
  for (size_t level = 0; level < std::min(sampleLevels.size(), kSeasonLevels); ++level) {
    for (const LevelTip& tip : sampleLevels[level].tips) {
      if (TipPictureKey(static_cast<int32_t>(level), tip.tip) == pictureName) {
        shown.push_back({static_cast<int32_t>(level), tip});
      }
    }
  }
  return shown;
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
  // The building table first, beside the levels, written whole before it
  // takes its name.
  const std::filesystem::path table = std::filesystem::path(folder) / kBuildingTableFile;
  const std::filesystem::path partial = table.string() + ".new";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << YLConfig::FormatBuildingTable(SampleBuildingTable());
    if (!file.flush()) {
      failure = "cannot write " + partial.string();
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, table, error);
  if (error) {
    failure = "cannot rename " + partial.string() + ": " + error.message();
    return false;
  }
  for (const SampleLevel& level : SampleLevels()) {
    const std::string path = (std::filesystem::path(folder) / level.description.file).string();
    if (!WriteLevel(level.description, path, failure)) {
      return false;
    }
  }
  return true;
}
}  // namespace levels
