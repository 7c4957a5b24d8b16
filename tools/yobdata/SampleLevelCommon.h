#pragma once

// What the sample levels' files share: the trigger kinds and numbers the
// levels and their variants both read, the town a level's things are placed
// in, and the triggers every level is made of. Included by the sample
// levels' files only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/yobdata/LevelBuilder.h"
#include "tools/yobdata/SampleLevels.h"

namespace levels {

// A bus or a train takes the next id for its driver.
bool TakesDriverId(const std::string& keyword);

// The custom trigger kind of CreateTrigger.
constexpr int32_t kCustomTrigger = 14;

// The logic's scripted triggers some levels carry, by their kind.
constexpr int32_t kPlayersBus = 5;
constexpr int32_t kStrategicScore = 8;
constexpr int32_t kLeadersGameOver = 10;
constexpr int32_t kTargetScore = 15;
constexpr int32_t kStadiumScore = 16;
constexpr int32_t kNoRepairs = 17;
constexpr int32_t kShoppersStopped = 18;
// The gang-in-car level's script, and the closing-time level's time limit.
constexpr int32_t kUnitsInContainer = 11;
constexpr int32_t kTimeLimit = 12;

// The looting levels': the rival gang holds a money objective, off and
// without targets; early on the level names the blocks' yards as its
// targets and switches it on.
constexpr const char* kLootPriority = "70";
constexpr int32_t kObjectivePriority = 2;
constexpr int32_t kObjectiveUnits = 3;
constexpr int32_t kObjectiveTargets = 4;

std::string ListText(const std::vector<int32_t>& values);

// The middle cell of a sector.
std::pair<int32_t, int32_t> Middle(const SectorPlan& sector);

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
  // A building on the next plot: the level's own order of plots while it
  // lasts, then the first free plot.
  void AddOnPlot(const std::string& keyword) {
    const size_t plot = NextPlot();
    if (plot >= plots.size() || std::find(taken.begin(), taken.end(), plot) != taken.end()) {
      throw std::logic_error(level.name + ": no plot left for " + keyword);
    }
    Add(keyword, plots[plot].first, plots[plot].second, 0);
    taken.push_back(plot);
  }
  size_t NextPlot() const {
    if (taken.size() < plotOrder.size()) {
      return plotOrder[taken.size()];
    }
    size_t plot = 0;
    while (plot < plots.size() && std::find(taken.begin(), taken.end(), plot) != taken.end()) {
      ++plot;
    }
    return plot;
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
  // The plots the buildings take, by number (yard by yard in sector order,
  // along the top of each), in the order the buildings are placed; a level
  // may give its own order.
  std::vector<size_t> plotOrder;
  std::vector<size_t> taken;
  int32_t nextId = 1;
  size_t leaders = 0;
};

TriggerPlan VictoryTrigger(int32_t time, int32_t triggerId, const Condition& condition, bool won);
// The win condition's trigger, which ticks the money goal before the level
// is won.
TriggerPlan MoneyWinTrigger(int32_t time, const Condition& condition);
// The level's report of its objectives, all open, on its first frame.
TriggerPlan ObjectivesReportTrigger(size_t count);
// The logic's own endings that win the level another way tick that goal,
// the line given after the player's.
std::vector<TriggerLine> TickingOtherWin(std::vector<TriggerLine> lines);
// The highway's traffic stopped at the frame, both directions.
TriggerPlan StopTrafficTrigger(int32_t frame);
// The survival ending: player 1 keeps its leader and at least one fan to
// the frame, or loses once it has not.
TriggerPlan SurvivalTrigger();
TriggerPlan ScoreLimitTrigger();
TriggerPlan MoneyMakingPubsTrigger();
// The trigger that says a tip, that many frames after the level's triggers
// are released.
TriggerPlan TipTrigger(const LevelTip& tip, int32_t released);

// The training level's second leader, who turns up in the pub and walks
// out beside it, and the hard-core lads its pub has to recruit.
TriggerPlan SecondLeaderTrigger(std::pair<int32_t, int32_t> pub);
TriggerPlan PubRecruitsTrigger();
// The training level's things of its own: the third shop and the pile of
// bricks below the gang's square.
void AddTrainingThings(Town& town, std::pair<int32_t, int32_t> home);

}  // namespace levels
