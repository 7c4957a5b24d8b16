#include "LongGameLevel.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace longrun {
namespace {

// The level trigger that runs its actions once, at its frame.
constexpr int32_t kCustomTrigger = 14;
// The "objective" action's parameter that holds the objective's targets,
// a list of sectors.
constexpr const char* kTargetsParameter = "4";
// The objective class of a gang that loots.
constexpr const char* kLootObjective = "YBObjectiveMoney";
// The new triggers' ids, past those of every sample level's own.
constexpr int32_t kFirstTriggerId = 100;

std::string PropertyOf(const levels::ObjectivePlan& plan, const std::string& name) {
  for (const levels::TriggerLine& line : plan.properties) {
    if (line.label == name) {
      return line.value;
    }
  }
  return "";
}

// The class of the level's objective of that id; empty for none.
std::string KindOf(const levels::LevelDescription& level, const std::string& id) {
  for (const levels::ObjectivePlan& plan : level.objectives) {
    if (PropertyOf(plan, "ID") == id) {
      return plan.kind;
    }
  }
  return "";
}

// Every sector an "objective" action of the level points an objective at,
// in the order first named; given a class, only those it points an
// objective of that class at.
std::vector<std::string> TargetSectors(const levels::LevelDescription& level, const std::string& kind = "") {
  std::vector<std::string> sectors;
  for (const levels::TriggerPlan& trigger : level.triggers) {
    const std::vector<levels::TriggerLine>& lines = trigger.lines;
    for (size_t index = 0; index + 3 < lines.size(); ++index) {
      if (lines[index].value != "objective" || lines[index + 1].label != "obj" || lines[index + 2].label != "param#" ||
          lines[index + 2].value != kTargetsParameter || lines[index + 3].label != "value" ||
          (!kind.empty() && KindOf(level, lines[index + 1].value) != kind)) {
        continue;
      }
      std::stringstream list(lines[index + 3].value);
      for (std::string sector; std::getline(list, sector, ',');) {
        if (!sector.empty() && std::find(sectors.begin(), sectors.end(), sector) == sectors.end()) {
          sectors.push_back(sector);
        }
      }
    }
  }
  return sectors;
}

// An objective the level gives a rival seat: its id, and the sectors the
// long game points it at in turn.
struct GangObjective {
  std::string id;
  std::vector<std::string> sectors;
};

// The objectives the level gives a rival seat, in its order. A looting
// objective goes only to the yards the level's looting objectives name: it
// finds nothing to loot on a street, a square or the police station's yard,
// and its crew then stays where it stands (inside the building it looted
// last), with the officers sent to arrest it waiting at the door for as
// long as the long game lasts. Any other goes to every sector named.
std::vector<GangObjective> GangObjectives(const levels::LevelDescription& level) {
  std::vector<GangObjective> gangs;
  for (const levels::ObjectivePlan& plan : level.objectives) {
    const std::string player = PropertyOf(plan, "Player");
    const size_t seat = player.empty() ? level.players.size() : std::stoul(player);
    if (seat < level.players.size() && level.players[seat].seat == levels::Seat::Rival) {
      gangs.push_back({PropertyOf(plan, "ID"), TargetSectors(level, plan.kind == kLootObjective ? plan.kind : "")});
    }
  }
  return gangs;
}

}  // namespace

levels::LevelDescription WithWorkToTheEnd(const levels::LevelDescription& level, int32_t frames) {
  const std::vector<GangObjective> gangs = GangObjectives(level);
  if (gangs.empty() || TargetSectors(level).size() < 2 ||
      std::any_of(gangs.begin(), gangs.end(), [](const GangObjective& gang) { return gang.sectors.empty(); })) {
    throw std::logic_error(level.name + ": no gang objective, or too few sectors to send the gangs between");
  }
  levels::LevelDescription changed = level;
  for (int32_t step = 1; step * kNewTargetsEvery < frames; ++step) {
    std::vector<levels::TriggerLine> lines = {{"time", std::to_string(step * kNewTargetsEvery)},
                                              {"trigerid", std::to_string(kFirstTriggerId + step)},
                                              {"#actions", std::to_string(gangs.size())}};
    for (size_t gang = 0; gang < gangs.size(); ++gang) {
      const std::vector<std::string>& sectors = gangs[gang].sectors;
      const size_t sector = (static_cast<size_t>(step) + gang * sectors.size() / gangs.size()) % sectors.size();
      lines.push_back({std::to_string(gang) + ": type:", "objective"});
      lines.push_back({"obj", gangs[gang].id});
      lines.push_back({"param#", kTargetsParameter});
      lines.push_back({"value", sectors[sector]});
    }
    changed.triggers.push_back({kCustomTrigger, lines});
  }
  return changed;
}

}  // namespace longrun
