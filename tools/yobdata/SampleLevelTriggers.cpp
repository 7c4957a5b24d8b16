// The helpers and triggers every sample level is made of: its win and lose
// conditions, the report of its objectives, its tips, the traffic stopped,
// and the logic's other endings.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/yobdata/SampleLevelCommon.h"

namespace levels {
namespace {

// A condition is tested this often, in frames.
constexpr int32_t kConditionFrequency = 25;

// The objective tick action: the objective of that report number open
// (value 0) or reached (value 1).
std::vector<TriggerLine> ObjectiveTickAction(int32_t number, int32_t objective, bool reached) {
  return {{std::to_string(number) + ": type:", "ov"},
          {"ObjID", std::to_string(objective)},
          {"value", reached ? "1" : "0"}};
}

// The level reports its objectives, all open, on its first frame: the
// in-game menu lists those it has heard of.
constexpr int32_t kObjectivesReportFrame = 1;

// The highway's lane directions, toward the south-west and the north-east.
constexpr int32_t kLanesSouthWest = 5;
constexpr int32_t kLanesNorthEast = 1;

}  // namespace

// A bus or a train takes the next id for its driver.
bool TakesDriverId(const std::string& keyword) {
  return keyword == "TransTrain" || keyword.rfind("Vehicle021", 0) == 0 || keyword.rfind("Vehicle038", 0) == 0 ||
         keyword.rfind("Vehicle026", 0) == 0;
}

// The middle cell of a sector.
std::pair<int32_t, int32_t> Middle(const SectorPlan& sector) {
  return {(sector.cells.left + sector.cells.right) / 2, (sector.cells.top + sector.cells.bottom) / 2};
}

std::string ListText(const std::vector<int32_t>& values) {
  std::string text;
  for (const int32_t value : values) {
    text += (text.empty() ? "" : ",") + std::to_string(value);
  }
  return text;
}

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

// The win condition's trigger, which ticks the money goal before the level
// is won.
TriggerPlan MoneyWinTrigger(int32_t time, const Condition& condition) {
  TriggerPlan plan = VictoryTrigger(time, 1, condition, true);
  std::vector<TriggerLine> lines;
  bool actions = false;
  for (const TriggerLine& line : plan.lines) {
    if (line.label == "#actions") {
      actions = true;
      lines.push_back({"#actions", "2"});
      const std::vector<TriggerLine> tick = ObjectiveTickAction(0, kMoneyObjective, true);
      lines.insert(lines.end(), tick.begin(), tick.end());
    } else if (actions && line.label == "0: type:") {
      lines.push_back({"1: type:", line.value});
    } else {
      lines.push_back(line);
    }
  }
  plan.lines = lines;
  return plan;
}

TriggerPlan ObjectivesReportTrigger(size_t count) {
  TriggerPlan plan{kCustomTrigger,
                   {{"time", std::to_string(kObjectivesReportFrame)},
                    {"trigerid", "11"},
                    {"#actions", std::to_string(count)}}};
  for (size_t index = 0; index < count; ++index) {
    const auto number = static_cast<int32_t>(index);
    const std::vector<TriggerLine> tick = ObjectiveTickAction(number, number, false);
    plan.lines.insert(plan.lines.end(), tick.begin(), tick.end());
  }
  return plan;
}

// The logic's own endings that win the level another way tick that goal,
// the line given after the player's.
std::vector<TriggerLine> TickingOtherWin(std::vector<TriggerLine> lines) {
  for (size_t index = 0; index < lines.size(); ++index) {
    if (lines[index].label == "pid") {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                   {"win vinkje", std::to_string(kOtherWinObjective)});
      break;
    }
  }
  return lines;
}

TriggerPlan StopTrafficTrigger(int32_t frame) {
  return {kCustomTrigger,
          {{"time", std::to_string(frame)},
           {"trigerid", "10"},
           {"#actions", "2"},
           {"0: type:", "stop traffic"},
           {"ori", std::to_string(kLanesSouthWest)},
           {"1: type:", "stop traffic"},
           {"ori", std::to_string(kLanesNorthEast)}}};
}

// The survival ending: player 1 keeps its leader and at least one fan to
// the frame, or loses once it has not.
TriggerPlan SurvivalTrigger() {
  return {0,
          TickingOtherWin({{"time", "40"},
                           {"pid", std::to_string(kHumanPlayer)},
                           {"leader#", "1"},
                           {"unit#", "1"},
                           {"period", std::to_string(kSurvivalFrame)}}),
          "GameOverTriggerSurvive"};
}

TriggerPlan ScoreLimitTrigger() { return {0, {{"score limit", std::to_string(kScoreLimit)}}, "GameOverScoreLimit"}; }

TriggerPlan MoneyMakingPubsTrigger() { return {0, {}, "TriggerMoneyMakinPub"}; }

TriggerPlan TipTrigger(const LevelTip& tip, int32_t released) {
  return {kCustomTrigger,
          {{"time", std::to_string(released + tip.frame)},
           {"trigerid", std::to_string(20 + tip.tip)},
           {"int msg", std::to_string(tip.tip)},
           {"#actions", "0"}}};
}

}  // namespace levels
