// The season's levels played by their computer players alone, with no
// input from player 1, as the game runs its single-player frames (the
// controller, the bots, their orders through the comms gate, the logic). What the computer players get done is
// counted per level: the loots of the rival gangs (their money rising),
// the arrests (a unit taken into custody), the fights between a gang and
// the police (a unit starting an attack on the other side), the tasks that
// objectives' crews carried to their end, and the longest time a unit of a
// computer player (not a supporter, who follows its leader) stood in no
// task, or in a finished one, while its player
// had an objective that wanted units (one that proposes a move of some
// weight). A second run of the level in a child process must agree
// with the first frame by frame.
//
// A short run by default; YOB_SOAK=1 plays 5,000 frames of every level and
// prints the table the counts make. Each level's goals (what its computer
// players must have done by a frame) are checked where the run reaches their
// frame: the short run checks those it reaches, the soak the whole season's.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SampleGameFixture.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "framework/LumoEngine.h"
#include "game/YGEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/world/PsychicPlanItem.h"
#include "logic/world/YLThing.h"
#include "logic/core/CLogic.h"
#include "support/ChildProcess.h"
#include "support/LogicStateHash.h"
#include "support/SoakLength.h"
#include "support/TempFolder.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

// Frames of each level: a short run in the test suite, the full 5,000
// under the soak.
constexpr int32_t kSeasonShortFrames = 96;
constexpr int32_t kSeasonSoakFrames = 5000;
int32_t SeasonFramesToPlay() { return static_cast<int32_t>(testing_support::SoakLength(kSeasonShortFrames, kSeasonSoakFrames)); }

// A logic frame comes within this many pulses of the engine.
constexpr int32_t kPulsesPerFrame = 100;
// Status bit of a unit in custody, which the arrest task waits for.
constexpr uint32_t kInCustody = 0x400;
// The supporters' unit types.
bool IsSupporter(int32_t type) { return type == 0 || type == 3; }
// The logic state is hashed this often; the computer players' units every
// frame.
constexpr int32_t kStateHashEvery = 50;

// What the computer players get done.
enum SeasonGoalKind : size_t { kGoalLoot, kGoalArrest, kGoalFight, kGoalObjectiveTask, kSeasonGoalKinds };
constexpr const char* kSeasonGoalNames[kSeasonGoalKinds] = {"a loot", "an arrest", "a gang-police fight",
                                                "a finished objective task"};

// The season's goals: by the frame given, the level's computer players have
// done the thing at least once. Across the season they name each kind, so
// the soak checks a loot by a rival gang, an arrest by the police, a fight
// between a gang and the police and an objective task finished.
struct SeasonGoal {
  const char* level;
  SeasonGoalKind goal;
  int32_t by;
};
constexpr SeasonGoal kSeasonGoals[] = {
    {"Level1", kGoalFight, 500},   {"Level1", kGoalObjectiveTask, 500},
    {"Level2", kGoalArrest, 1200}, {"Level2", kGoalFight, 800},
    {"Level2", kGoalObjectiveTask, 1500},
    {"Level3", kGoalLoot, 1500},   {"Level3", kGoalObjectiveTask, 700},
    {"Level4", kGoalLoot, 1500},   {"Level4", kGoalObjectiveTask, 1000},
    {"Level5", kGoalLoot, 1200},   {"Level5", kGoalObjectiveTask, 1400},
    {"Level6", kGoalLoot, 1500},   {"Level6", kGoalObjectiveTask, 700},
    // The short run's: the police and the rivals meet on the market square
    // within it.
    {"Level7", kGoalFight, 96},
    {"Level9", kGoalObjectiveTask, 1500},
    {"Level10", kGoalObjectiveTask, 600},
    {"Level11", kGoalLoot, 1500},  {"Level11", kGoalObjectiveTask, 700},
};

struct Counts {
  int32_t loots = 0;
  int32_t arrests = 0;
  int32_t fights = 0;
  int32_t objectiveTasksFinished = 0;
  int32_t longestIdle = 0;
  int32_t longestIdleUnit = 0;
  // The frame each kind of goal was first met, -1 for none.
  std::array<int32_t, kSeasonGoalKinds> first{-1, -1, -1, -1};
  // What the computer players' units did each frame, and the logic's state
  // every kStateHashEvery frames.
  std::vector<uint64_t> fingerprints;
};

class SeasonBots : public yobdata_testing::SampleGame, public ::testing::WithParamInterface<size_t> {
 protected:
  size_t LevelIndex() const override { return GetParam(); }

  bool IsComputer(int32_t player) const {
    const auto& players = Level().description.players;
    if (player < 0 || static_cast<size_t>(player) >= players.size()) {
      return false;
    }
    return players[static_cast<size_t>(player)].seat == levels::Seat::Rival ||
           players[static_cast<size_t>(player)].seat == levels::Seat::Police;
  }
  bool IsGang(int32_t player) const {
    const auto& players = Level().description.players;
    return player >= 0 && static_cast<size_t>(player) < players.size() &&
           players[static_cast<size_t>(player)].seat == levels::Seat::Rival;
  }
  bool IsPolice(int32_t player) const {
    const auto& players = Level().description.players;
    return player >= 0 && static_cast<size_t>(player) < players.size() &&
           players[static_cast<size_t>(player)].seat == levels::Seat::Police;
  }

  // Whether a player has an objective switched on that wants units: one
  // that, in the controller's present situation, proposes a move of some
  // weight. An objective whose aim is met (a pub its gang holds) proposes
  // nothing, and its crew rightly stands by.
  static bool WantsUnits(YBMasterMind& controller, int32_t player) {
    bool wants = false;
    controller.GetObjectives()->VisitItems([&](LumoNode* item) {
      auto* objective = dynamic_cast<YBObjective*>(item);
      if (objective == nullptr || objective->GetPlayer() != player || objective->Priority < 0.0f) {
        return false;
      }
      if (controller.GetRoot() == nullptr) {
        wants = true;
        return true;
      }
      const std::unique_ptr<LumoList, tObjectDestroyer> proposed(objective->CreatePropositions(controller.GetRoot()));
      for (LumoNode* node = proposed != nullptr ? proposed->first : nullptr; node != nullptr && !wants;
           node = node->next) {
        const auto* proposition = dynamic_cast<const YBProposition*>(node);
        wants = proposition != nullptr && proposition->Priority > 0.0f;
      }
      return wants;
    });
    return wants;
  }

  // Plays the level, counting as it goes.
  Counts Play(int32_t frames) {
    Counts counts;
    if (!PlayLevel() || LevelLoader == nullptr || !LevelLoader->MasterMind) {
      ADD_FAILURE() << "the level did not start";
      return counts;
    }
    if (Level().description.name == "Level1") {
      // The training level's computer players start with its own triggers,
      // once the script has ended (as F8 ends it).
      PlanLvl1TrainTriggersNow();
    }
    YBMasterMind& controller = *LevelLoader->MasterMind;
    std::map<int32_t, int32_t> money;
    std::map<int32_t, int32_t> idleSince;
    std::map<int32_t, int32_t> attacking;
    std::set<int32_t> inCustody;
    std::map<int32_t, bool> wantsUnits;
    for (int32_t frame = 0; frame < frames; ++frame) {
      // The realisation of this frame's step asks these tasks whether they
      // are finished.
      if (controller.GetCallCounter() > 0 && controller.GetCallCounter() % 16 == 0) {
        for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
          YBCrewAssignment* assignment = controller.GetAssignment(index);
          // A crew works for an objective when it is bound to one, or when
          // an objective proposed the move its task carries out.
          const YBProposition* following = assignment->Crew != nullptr ? assignment->Crew->GetProposition() : nullptr;
          const bool forObjective =
              assignment->Objective != nullptr || (following != nullptr && following->Objective != nullptr);
          if (forObjective && assignment->Task != nullptr && assignment->Task->GetKind() != 0 &&
              assignment->Task->Assignment != nullptr && !assignment->Task->Assignment->IsEmpty() &&
              assignment->Task->IsFinished()) {
            ++counts.objectiveTasksFinished;
          }
        }
      }
      // The whole game frame runs, so the computer players' orders pass the
      // comms gate into the logic as they do in play.
      const uint32_t before = YLThing::GetLogic()->Time;
      for (int32_t pulse = 0; pulse < kPulsesPerFrame && YLThing::GetLogic()->Time == before; ++pulse) {
        Pulse();
      }
      if (Engine->Level != GameLevel) {
        // The level ended (won or lost): the run ends with it.
        break;
      }
      if (YLThing::GetLogic()->Time == before) {
        ADD_FAILURE() << "the logic stopped at frame " << frame;
        return counts;
      }
      uint64_t fingerprint = 14695981039346656037ull;
      auto mix = [&](int64_t value) {
        fingerprint = (fingerprint ^ static_cast<uint64_t>(value)) * 1099511628211ull;
      };
      for (int32_t player = 0; player < 8; ++player) {
        if (IsGang(player)) {
          const int32_t now = GetPlayerParam(player, ParamMoney);
          if (money.count(player) != 0 && now > money[player]) {
            ++counts.loots;
          }
          money[player] = now;
        }
      }
      wantsUnits.clear();
      for (int32_t player = 0; player < 8; ++player) {
        if (IsComputer(player)) {
          wantsUnits[player] = WantsUnits(controller, player);
        }
      }
      for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
        const YBUnit* unit = controller.GetUnit(id);
        if (unit == nullptr || unit->Info == nullptr) {
          continue;
        }
        const ThingInfo& info = *unit->Info;
        if ((info.Status & kInCustody) != 0 && inCustody.insert(id).second && !IsPolice(info.Owner)) {
          ++counts.arrests;
        }
        if (!IsComputer(info.Owner)) {
          continue;
        }
        const PsychicPlanItem* move = GetCurrMove(id);
        mix(id);
        mix(info.X);
        mix(info.Y);
        mix(move != nullptr ? move->Action : -1);
        mix(move != nullptr ? move->Param1 : -1);
        // A fight: a gang's unit and a police unit, one starting to attack
        // the other.
        const bool attacks = move != nullptr && (move->Action == OrderKind::kAttack || move->Action == OrderKind::kAttack + 1);
        const YBUnit* target = attacks ? controller.GetUnit(move->Param1) : nullptr;
        const bool acrossSides = target != nullptr && target->Info != nullptr &&
                                 ((IsGang(info.Owner) && IsPolice(target->Info->Owner)) ||
                                  (IsPolice(info.Owner) && IsGang(target->Info->Owner)));
        if (acrossSides && attacking[id] != move->Param1) {
          ++counts.fights;
        }
        attacking[id] = acrossSides ? move->Param1 : 0;
        // Idle: alive, free and in no task, or in one that is finished,
        // while its player has work for it. Supporters are left out: no
        // task takes them, they follow their leader.
        YBTask* task = unit->GetTask();
        const bool busy = unit->IsGone() || (info.Status & kInCustody) != 0 || IsSupporter(info.Gfx) ||
                          (task != nullptr && !task->IsFinished()) || !wantsUnits[info.Owner];
        if (busy) {
          idleSince.erase(id);
        } else if (idleSince.count(id) == 0) {
          idleSince[id] = frame;
        } else {
          if (frame - idleSince[id] > counts.longestIdle) {
            counts.longestIdle = frame - idleSince[id];
            counts.longestIdleUnit = id;
          }
        }
      }
      const int32_t reached[kSeasonGoalKinds] = {counts.loots, counts.arrests, counts.fights, counts.objectiveTasksFinished};
      for (size_t goal = 0; goal < kSeasonGoalKinds; ++goal) {
        if (reached[goal] > 0 && counts.first[goal] < 0) {
          counts.first[goal] = frame;
        }
      }
      counts.fingerprints.push_back(fingerprint);
      if (frame % kStateHashEvery == 0) {
        counts.fingerprints.push_back(testing_support::LogicStateHash());
      }
    }
    return counts;
  }
};

void WriteFingerprints(const std::filesystem::path& file, const std::vector<uint64_t>& values) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 8));
}

std::vector<uint64_t> ReadFingerprints(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint64_t> values;
  uint64_t value = 0;
  while (in.read(reinterpret_cast<char*>(&value), 8)) {
    values.push_back(value);
  }
  return values;
}

TEST_P(SeasonBots, ComputerPlayersPlayTheLevelTheSameWayTwice) {
  const int32_t frames = SeasonFramesToPlay();
  const std::filesystem::path childRun = testing_support::TestFolder() / "child-run.bin";
  // The child plays its copy of the game at the same time.
  const pid_t child = testing_support::StartInChild([&] {
    const Counts counts = Play(frames);
    WriteFingerprints(childRun, counts.fingerprints);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_GE(child, 0);
  const Counts counts = Play(frames);
  ASSERT_EQ(testing_support::WaitForChild(child), 0);
  const std::vector<uint64_t> other = ReadFingerprints(childRun);
  ASSERT_EQ(other.size(), counts.fingerprints.size());
  for (size_t index = 0; index < other.size(); ++index) {
    ASSERT_EQ(other[index], counts.fingerprints[index]) << "the runs part at entry " << index;
  }
  std::printf("%s over %d frames: loots %d, arrests %d, fights %d, objective tasks finished %d, longest idle %d (unit %d);"
              " first at %d, %d, %d, %d\n",
              Level().description.name.c_str(), frames, counts.loots, counts.arrests, counts.fights,
              counts.objectiveTasksFinished, counts.longestIdle, counts.longestIdleUnit, counts.first[kGoalLoot],
              counts.first[kGoalArrest], counts.first[kGoalFight], counts.first[kGoalObjectiveTask]);
  RecordProperty("loots", counts.loots);
  RecordProperty("arrests", counts.arrests);
  RecordProperty("fights", counts.fights);
  RecordProperty("objective_tasks_finished", counts.objectiveTasksFinished);
  RecordProperty("longest_idle", counts.longestIdle);
  // While its player has work, no unit of a computer player stands idle
  // for more than 1,000 frames.
  EXPECT_LE(counts.longestIdle, 1000);
  for (const SeasonGoal& goal : kSeasonGoals) {
    if (Level().description.name != goal.level || frames < goal.by) {
      continue;
    }
    const int32_t first = counts.first[goal.goal];
    EXPECT_TRUE(first >= 0 && first <= goal.by)
        << kSeasonGoalNames[goal.goal] << " by frame " << goal.by << ", first at " << first;
  }
}

TEST(SeasonGoals, NameEveryKindOfGoal) {
  for (size_t kind = 0; kind < kSeasonGoalKinds; ++kind) {
    EXPECT_TRUE(std::any_of(std::begin(kSeasonGoals), std::end(kSeasonGoals),
                            [&](const SeasonGoal& goal) { return goal.goal == kind; }))
        << kSeasonGoalNames[kind];
  }
}

std::string SeasonLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return levels::SampleLevels()[info.param].description.name;
}

// The season's levels: the network level, the last, is left out.
INSTANTIATE_TEST_SUITE_P(EverySeasonLevel, SeasonBots, ::testing::Range<size_t>(0, levels::SampleLevels().size() - 1),
                         SeasonLevelName);

}  // namespace
