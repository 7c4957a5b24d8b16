// The sample levels' variants that only tests and benchmarks play: the
// level with a second rival gang, without its endings, and with units added
// on its map or on a map grown with them.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/LumoClass.h"
#include "bot/YBObjectiveKinds.h"
#include "tools/yobdata/SampleLevelCommon.h"

namespace levels {
namespace {

// The value of a line of the list by its label; empty when none.
std::string LineValue(const std::vector<TriggerLine>& lines, const std::string& label) {
  for (const TriggerLine& line : lines) {
    if (line.label == label) {
      return line.value;
    }
  }
  return "";
}

void SetLineValue(std::vector<TriggerLine>& lines, const std::string& label, const std::string& value) {
  for (TriggerLine& line : lines) {
    if (line.label == label) {
      line.value = value;
    }
  }
}

bool StartsAction(const TriggerLine& line) {
  const std::string ending = ": type:";
  return line.label.size() > ending.size() &&
         line.label.compare(line.label.size() - ending.size(), ending.size(), ending) == 0;
}

// Every "objective" action of the trigger that changes the rival gang's
// objective is repeated for the second gang's, which is given player 1's
// gang instead of the rivals' units. False when the trigger has none.
bool RepeatRivalObjectiveActions(TriggerPlan& trigger) {
  std::vector<std::vector<TriggerLine>> actions;
  size_t firstAction = trigger.lines.size();
  for (size_t index = 0; index < trigger.lines.size(); ++index) {
    if (StartsAction(trigger.lines[index])) {
      firstAction = std::min(firstAction, index);
      actions.emplace_back();
    }
    if (!actions.empty()) {
      actions.back().push_back(trigger.lines[index]);
    }
  }
  std::vector<std::vector<TriggerLine>> added;
  for (const std::vector<TriggerLine>& action : actions) {
    if (action.front().value != "objective" || LineValue(action, "obj") != std::to_string(kRivalObjective)) {
      continue;
    }
    std::vector<TriggerLine> copy = action;
    SetLineValue(copy, "obj", std::to_string(kSecondRivalObjective));
    if (LineValue(copy, "param#") == std::to_string(kObjectiveUnits)) {
      std::vector<int32_t> gang;
      for (int32_t id = kLeaderId; id < kFirstGangId + kGangSize; ++id) {
        gang.push_back(id);
      }
      SetLineValue(copy, "value", ListText(gang));
    }
    added.push_back(copy);
  }
  if (added.empty()) {
    return false;
  }
  int32_t number = static_cast<int32_t>(actions.size());
  for (std::vector<TriggerLine>& action : added) {
    action.front().label = std::to_string(number++) + ": type:";
    trigger.lines.insert(trigger.lines.end(), action.begin(), action.end());
  }
  SetLineValue(trigger.lines, "#actions", std::to_string(number));
  return true;
}

}  // namespace

LevelDescription WithSecondRivalGang(const LevelDescription& level) {
  LevelDescription changed = level;
  const std::string extension = ".lmp";
  if (changed.file.size() > extension.size()) {
    changed.file.insert(changed.file.size() - extension.size(), "-3");
  }
  if (changed.players.size() <= static_cast<size_t>(kPolicePlayer)) {
    throw std::logic_error(level.name + ": no rival gang and police to seat a second gang beside");
  }
  changed.players[kSecondRivalPlayer].seat = Seat::Rival;
  const PlayerPlan onlooker{Seat::Onlooker, changed.players[kSecondRivalPlayer].startX,
                            changed.players[kSecondRivalPlayer].startY};
  changed.players.resize(std::max<size_t>(changed.players.size(), kOnlookerPlayer + 1));
  changed.players[kOnlookerPlayer] = onlooker;
  // The rival gang's objective again, for the second gang: the controller
  // keeps it off until the level's trigger switches it on with the rivals'.
  for (const ObjectivePlan& plan : level.objectives) {
    if (LineValue(plan.properties, "Player") != std::to_string(kRivalPlayer)) {
      continue;
    }
    ObjectivePlan copy = plan;
    SetLineValue(copy.properties, "ID", std::to_string(kSecondRivalObjective));
    SetLineValue(copy.properties, "Player", std::to_string(kSecondRivalPlayer));
    changed.objectives.push_back(copy);
    for (TriggerPlan& trigger : changed.triggers) {
      RepeatRivalObjectiveActions(trigger);
    }
    break;
  }
  return changed;
}

LevelDescription WithoutEndings(const LevelDescription& level) {
  const auto endsAGame = [](const TriggerPlan& trigger) {
    // The scripts whose own check ends the game: the bus's, the rival
    // leaders', the gang in the car and the time limit.
    for (const int32_t kind : {kPlayersBus, kLeadersGameOver, kUnitsInContainer, kTimeLimit}) {
      if (trigger.className.empty() && trigger.kind == kind) {
        return true;
      }
    }
    // The logic's survival ending and score limit.
    if (trigger.className.rfind("GameOver", 0) == 0) {
      return true;
    }
    // The win and lose conditions' victory action, and the getaway car,
    // whose run out of town wins.
    return std::any_of(trigger.lines.begin(), trigger.lines.end(), [](const TriggerLine& line) {
      const std::string type = ": type:";
      const bool action = line.label.size() > type.size() &&
                          line.label.compare(line.label.size() - type.size(), type.size(), type) == 0;
      return action && (line.value == "victory" || line.value == "lvl5 vehicle spawn");
    });
  };
  LevelDescription changed = level;
  changed.triggers.erase(std::remove_if(changed.triggers.begin(), changed.triggers.end(), endsAGame),
                         changed.triggers.end());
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
    if (changed.players[player].seat != Seat::Nobody && changed.players[player].seat != Seat::Onlooker) {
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

namespace {

// The towns across and down: one, two side by side, then rows of them as
// near square as the number divides.
std::pair<int32_t, int32_t> TownsLayout(int32_t towns) {
  int32_t down = 1;
  for (int32_t rows = 1; rows * rows <= towns; ++rows) {
    if (towns % rows == 0) {
      down = rows;
    }
  }
  return {towns / down, down};
}

// Whether the list of an objective of that class names sectors (rather
// than things or vehicles).
bool ListsSectors(const std::string& kind) {
  const std::unique_ptr<LumoObject, tObjectDestroyer> made(CreateObject(kind.c_str(), nullptr));
  const auto* objective = dynamic_cast<const YBListObjective*>(made.get());
  return objective != nullptr && std::string(objective->GetListName()) == "Sectors";
}

std::vector<int32_t> ListValues(const std::string& text) {
  std::vector<int32_t> values;
  size_t from = 0;
  while (from < text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    values.push_back(std::stoi(text.substr(from, comma - from)));
    from = comma + 1;
  }
  return values;
}

// The sector ids of one map as the sectors of another that hold their
// middles.
std::string SectorsMoved(const std::string& list, const std::vector<SectorPlan>& from,
                         const std::vector<SectorPlan>& to) {
  std::vector<int32_t> moved;
  for (const int32_t sector : ListValues(list)) {
    if (sector < 0 || static_cast<size_t>(sector) >= from.size()) {
      throw std::logic_error("an objective names sector " + std::to_string(sector) + ", which the map lacks");
    }
    const auto [x, y] = Middle(from[static_cast<size_t>(sector)]);
    const auto holding = std::find_if(to.begin(), to.end(), [x = x, y = y](const SectorPlan& plan) {
      return x >= plan.cells.left && x < plan.cells.right && y >= plan.cells.top && y < plan.cells.bottom;
    });
    moved.push_back(holding != to.end() ? static_cast<int32_t>(holding - to.begin()) : sector);
  }
  return ListText(moved);
}

}  // namespace

LevelDescription WithUnitsAddedOnGrownMap(const LevelDescription& level, int32_t count, int32_t perTown,
                                          const std::string& keyword) {
  if (perTown <= 0 || count <= 0 || count % perTown != 0) {
    throw std::logic_error(level.name + ": " + std::to_string(count) + " units are no number of towns of " +
                           std::to_string(perTown));
  }
  const LevelDescription town = WithUnitsAdded(level, perTown, keyword);
  const auto [across, down] = TownsLayout(count / perTown);
  LevelDescription grown = level;
  grown.columns = level.columns * across;
  grown.rows = level.rows * down;
  grown.avenues.clear();
  for (int32_t column = 0; column < across; ++column) {
    for (const Street& avenue : level.avenues) {
      grown.avenues.push_back({avenue.start + column * level.columns, avenue.width});
    }
  }
  grown.roads.clear();
  for (int32_t row = 0; row < down; ++row) {
    for (const Street& road : level.roads) {
      grown.roads.push_back({road.start + row * level.rows, road.width});
    }
  }
  // The ponds keep their block numbers: the first town's blocks keep
  // theirs, though its last ones reach on into the next towns.
  int32_t nextId = town.things.back().id + 1;
  for (int32_t copy = 0; copy < across * down; ++copy) {
    const int32_t right = (copy % across) * level.columns * kCellsPerTileX;
    const int32_t below = (copy / across) * level.rows * kCellsPerTileY;
    for (size_t index = level.things.size(); index < town.things.size(); ++index) {
      Placement added = town.things[index];
      if (copy > 0) {
        added.x += right;
        added.y += below;
        added.id = nextId++;
        added.afterGap = false;
      }
      grown.things.push_back(added);
    }
  }
  const std::vector<SectorPlan> ownSectors = SectorsOf(level);
  const std::vector<SectorPlan> grownSectors = SectorsOf(grown);
  std::vector<std::string> sectorObjectives;
  for (ObjectivePlan& plan : grown.objectives) {
    if (!ListsSectors(plan.kind)) {
      continue;
    }
    sectorObjectives.push_back(LineValue(plan.properties, "ID"));
    if (const std::string list = LineValue(plan.properties, "Sectors"); !list.empty()) {
      SetLineValue(plan.properties, "Sectors", SectorsMoved(list, ownSectors, grownSectors));
    }
  }
  // The "objective" actions that give those objectives their sectors.
  const std::string targets = std::to_string(kObjectiveTargets);
  for (TriggerPlan& trigger : grown.triggers) {
    std::vector<TriggerLine>& lines = trigger.lines;
    for (size_t start = 0; start < lines.size(); ++start) {
      if (!StartsAction(lines[start]) || lines[start].value != "objective") {
        continue;
      }
      size_t end = start + 1;
      while (end < lines.size() && !StartsAction(lines[end])) {
        ++end;
      }
      const std::vector<TriggerLine> action(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                            lines.begin() + static_cast<std::ptrdiff_t>(end));
      const bool namesSectors = std::find(sectorObjectives.begin(), sectorObjectives.end(),
                                          LineValue(action, "obj")) != sectorObjectives.end();
      if (namesSectors && LineValue(action, "param#") == targets) {
        for (size_t index = start + 1; index < end; ++index) {
          if (lines[index].label == "value") {
            lines[index].value = SectorsMoved(lines[index].value, ownSectors, grownSectors);
          }
        }
      }
    }
  }
  return grown;
}

}  // namespace levels
