// The long game's level: the new targets it gives the gangs every so often.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LongGameLevel.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

constexpr int32_t kFrames = 4000;

// The ids of the level's looting objectives.
std::set<std::string> LootingObjectives(const levels::LevelDescription& level) {
  std::set<std::string> ids;
  for (const levels::ObjectivePlan& plan : level.objectives) {
    for (const levels::TriggerLine& line : plan.properties) {
      if (plan.kind == "YBObjectiveMoney" && line.label == "ID") {
        ids.insert(line.value);
      }
    }
  }
  return ids;
}

// The sectors the triggers' "objective" actions point a looting objective
// at, one entry per action ("obj", then "param#" 4 and its "value").
std::vector<std::string> LootTargets(const std::vector<levels::TriggerPlan>& triggers,
                                     const std::set<std::string>& looting) {
  std::vector<std::string> sectors;
  for (const levels::TriggerPlan& trigger : triggers) {
    const std::vector<levels::TriggerLine>& lines = trigger.lines;
    for (size_t index = 0; index + 2 < lines.size(); ++index) {
      if (lines[index].label == "obj" && looting.count(lines[index].value) != 0 && lines[index + 1].value == "4") {
        std::stringstream list(lines[index + 2].value);
        for (std::string sector; std::getline(list, sector, ',');) {
          sectors.push_back(sector);
        }
      }
    }
  }
  return sectors;
}

// A looting gang sent to a street, a square or a yard its level keeps the
// looters off finds nothing to loot there and stays where it stands, in the
// building it looted last, for the rest of the long game, and the officers
// sent to arrest it wait at the door: the whole town stood still.
TEST(LongGameLevel, LootingGangsAreSentOnlyToTheYardsTheLevelGivesItsLooters) {
  int32_t lootingLevels = 0;
  for (const levels::SampleLevel& sample : levels::SampleLevels()) {
    const std::set<std::string> looting = LootingObjectives(sample.description);
    if (looting.empty()) {
      continue;
    }
    ++lootingLevels;
    const levels::LevelDescription level = levels::WithSecondRivalGang(sample.description);
    const levels::LevelDescription longGame = longrun::WithWorkToTheEnd(level, kFrames);
    const std::vector<std::string> ownYards = LootTargets(level.triggers, LootingObjectives(level));
    const std::vector<levels::TriggerPlan> added(longGame.triggers.begin() + static_cast<ptrdiff_t>(level.triggers.size()),
                                                 longGame.triggers.end());
    const std::vector<std::string> sent = LootTargets(added, LootingObjectives(level));
    // Both gangs, at every new target.
    EXPECT_EQ(sent.size(), 2 * added.size()) << level.name;
    for (const std::string& sector : sent) {
      EXPECT_NE(std::find(ownYards.begin(), ownYards.end(), sector), ownYards.end())
          << level.name << ": a looting gang sent to sector " << sector;
    }
    // Each of the level's loot yards comes round in the long game.
    for (const std::string& yard : ownYards) {
      EXPECT_NE(std::find(sent.begin(), sent.end(), yard), sent.end()) << level.name << ": yard " << yard;
    }
  }
  EXPECT_GE(lootingLevels, 4);
}

}  // namespace
