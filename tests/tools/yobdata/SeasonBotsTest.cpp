// The season's levels played by their computer players alone, with no
// input from player 1, as the game runs its single-player frames (the
// controller, the bots, their orders through the comms gate, the logic). What the computer players get done is
// counted per level: the loots of the rival gangs (a building's money taken
// by a gang: the building is wrecked, its money falls and the gang's rises
// by as much in the same frame; by the kinds of building looted, held to
// shops, pubs and homes and never the police station or a toilet), the
// arrests (a unit taken into custody), the fights between a gang and
// the police (a unit starting an attack on the other side), the tasks that
// objectives' crews carried to their end, and the longest time a unit of a
// computer player (not a supporter, who follows its leader) stood in no
// task, or in a finished one, while its player
// had an objective that wanted units (one that proposes a move of some
// weight). A second run of the level in a child process must agree
// with the first frame by frame.
//
// Beside them the table reports what a player sees of the computer
// players' manners: how long the police take to reach a looted building's
// sector after its alarm (held to a bound under the soak), computer units
// that die inside a building their own side breaks open, a crew's heading
// switched back and forth between the same two sectors (held to a bound in
// every run: a crew with something to loot in reach loots before it moves
// on, and one on its way keeps its heading), and, without a bound yet, the
// nearest an officer comes to each looted building within 400 frames of its
// alarm, the same order sent to the same units within 16 frames, and tasks
// made again unchanged; orders sent again to units already carrying them
// out (as their present step shows) are held to none. How the rival
// gangs play on after their fights is held to bounds in every run: the
// longest a rival stands in an attack with no fight of its own, the longest
// one stands on one cell, and the unit-frames each side spends hitting
// units lying knocked out.
//
// The rivals stay in the level: on a level where a gang loots or makes
// trouble, every 2,500-frame window has a rival free (not in custody, not
// down for good) and an objective task taken up by one of the gang's
// crews. No order goes to a unit in custody. The most switches of an
// officer between the self-defence's flee and attack groups within 160
// frames are reported.
//
// `make test` plays each level as long as its goals checked there need
// (most levels a short run; the levels that reach a loot, an arrest, a fight,
// a finished objective task and the idle bound soonest, and one looting
// level for two of the rivals' windows, in test entries of their own);
// YOB_SOAK=1 plays 20,000 frames of every level, checks every goal and
// prints the table the counts make. A level that ends by design before then
// says so in the ending table, and its goals lie before its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SampleGameFixture.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCommandThingGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBTask.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskSelfdefence.h"
#include "bot/YBThing.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/COrder.h"
#include "logic/core/COrderPackage.h"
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

// Frames of each level: the whole 5,000 under the soak; in the test suite a
// short run, or as long as the goals checked there need.
constexpr int32_t kSeasonShortFrames = 96;
constexpr int32_t kSeasonSoakFrames = 20000;
bool SeasonSoak() { return testing_support::SoakLength(0, 1) == 1; }

// A logic frame comes within this many pulses of the engine.
constexpr int32_t kPulsesPerFrame = 100;
// Status bit of a unit in custody, which the arrest task waits for.
constexpr uint32_t kInCustody = 0x400;
// The supporters' unit types.
bool IsSupporter(int32_t type) { return type == 0 || type == 3; }
// The logic state is hashed this often; the computer players' units every
// frame.
constexpr int32_t kStateHashEvery = 50;
// While its player has work, no unit of a computer player stands idle for
// longer.
constexpr int32_t kIdleBound = 1000;
// No crew's heading switches more often between the same two sectors in a
// level.
constexpr int32_t kSwitchBound = 3;
// The bounds of counts that add up over a level (the sector switches
// above, the repeated orders below) are set for this many frames, the
// soak's length before the rivals' windows came: they are checked over the
// level's first frames as long, and the whole run's counts reported.
constexpr int32_t kCountedBoundFrames = 5000;
// Frames: no rival stands longer in an attack without fighting, nor on
// one cell on a level where its gang is after money or trouble; and the
// unit-frames the rivals of a money level spend hitting units lying down.
constexpr int32_t kStandUnderAttackBound = 400;
constexpr int32_t kStandOnCellBound = 1500;
constexpr int32_t kLyingHitBound = 24;

// What the computer players get done.
enum SeasonGoalKind : size_t { kGoalLoot, kGoalArrest, kGoalFight, kGoalObjectiveTask, kSeasonGoalKinds };
constexpr const char* kSeasonGoalNames[kSeasonGoalKinds] = {"a loot", "an arrest", "a gang-police fight",
                                                            "a finished objective task"};

// The windows the rivals' presence is counted in, and the levels the test
// suite plays for whole windows of it.
constexpr int32_t kRivalWindow = 2500;
struct SeasonWindowRun {
  const char* level;
  int32_t frames;
};
constexpr SeasonWindowRun kWindowRuns[] = {{"Level6", 2 * kRivalWindow}};
// An officer's switches between fleeing and fighting are counted within
// this many frames.
constexpr int32_t kFleeFightWindow = 160;

// The season's goals: by the frame given, the level's computer players have
// done the thing at least once. Across the season they name each kind, so
// the soak checks a loot by a rival gang, an arrest by the police, a fight
// between a gang and the police and an objective task finished. The goals
// marked for the test suite are checked by `make test` too, which plays
// their levels that long: one goal of each kind, where it comes soonest.
enum SeasonCheck : bool { kSoakOnly = false, kInTestSuite = true };
struct SeasonGoal {
  const char* level;
  SeasonGoalKind goal;
  int32_t by;
  SeasonCheck check = kSoakOnly;
};
constexpr SeasonGoal kSeasonGoals[] = {
    // The training level's rivals hold their square and its police guard
    // the bank: they keep out of each other's way.
    {"Level1", kGoalObjectiveTask, 500},
    // The season's first arrest, and the test suite's, with a fight on the
    // way; the soak sees arrests on four more levels. The rivals' trouble
    // ends only once every visitor they fight is down, which the visitors'
    // fans, standing up for each other, hold off for most of the level: the
    // finished objective tasks come from the other levels.
    {"Level2", kGoalArrest, 1000, kInTestSuite}, {"Level2", kGoalFight, 800, kInTestSuite},
    {"Level3", kGoalLoot, 1500},   {"Level3", kGoalObjectiveTask, 700}, {"Level3", kGoalArrest, 2400},
    {"Level4", kGoalLoot, 1500},   {"Level4", kGoalObjectiveTask, 1000}, {"Level4", kGoalArrest, 2000},
    {"Level5", kGoalObjectiveTask, 1400},
    // The test suite's loot.
    {"Level6", kGoalLoot, 1100, kInTestSuite},   {"Level6", kGoalObjectiveTask, 750, kInTestSuite},
    // The rivals go first to the yards whose shops hold money, the far
    // ones; the police catch them at their third building.
    {"Level6", kGoalArrest, 2400},
    // The police and the rivals meet on the market square within the
    // shortest run.
    {"Level7", kGoalFight, 96, kInTestSuite},
    {"Level9", kGoalObjectiveTask, 1500},
    {"Level10", kGoalObjectiveTask, 440},
    {"Level11", kGoalLoot, 1500},  {"Level11", kGoalObjectiveTask, 700}, {"Level11", kGoalArrest, 2050},
};

// The idle bound holds over the whole of every level under the soak; the
// test suite plays these levels past the bound so that it can fail there.
struct SeasonIdleRun {
  const char* level;
  int32_t frames;
};
constexpr SeasonIdleRun kIdleRuns[] = {{"Level6", kIdleBound + 100}};

// The levels that end by design before the soak's frames are played: the
// frame the end comes by at the latest, and why. Every other level plays
// all its frames.
struct SeasonEnding {
  const char* level;
  int32_t by;
  const char* why;
};
constexpr SeasonEnding kSeasonEndings[] = {
    {"Level7", 4200, "won: player 1 survives to the end"},
    {"Level9", 1600, "closing time: the best score wins"},
};

// How the police of the looting levels answer the alarms of the buildings
// a gang loots, over the soak's frames: the longest from a looted
// building's alarm to an officer in its sector, and how many looted
// buildings no officer reaches after their alarm. On every level where a
// gang loots, the police reach each looted building within the same bound.
constexpr int32_t kPoliceAnswerBound = 400;
constexpr const char* kLootingLevels[] = {"Level3", "Level4", "Level6", "Level11"};

// The kinds of building the rival gangs loot, by the keyword's letters
// before its number ("Shop" for "Shop02-Grocer"). They are after the shops
// (the gun shop and the coffee shop among them), the pubs and the homes;
// they keep off the police's own station and the public toilet, which holds
// nothing worth a break-in.
std::string BuildingKindOf(const std::string& keyword) { return keyword.substr(0, keyword.find_first_of("0123456789")); }
constexpr const char* kKindsLootedFor[] = {"Shop", "Weapon", "Dope", "Pub", "Home"};
constexpr const char* kKindsKeptOff[] = {"PDept", "Public"};

int32_t CountOfKinds(const std::map<std::string, int32_t>& kinds, const std::vector<std::string>& wanted) {
  int32_t count = 0;
  for (const std::string& kind : wanted) {
    const auto found = kinds.find(kind);
    count += found != kinds.end() ? found->second : 0;
  }
  return count;
}

std::string KindsText(const std::map<std::string, int32_t>& kinds) {
  std::string text;
  for (const auto& [kind, count] : kinds) {
    text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  }
  return text.empty() ? "none" : text;
}

const SeasonEnding* EndingOf(const std::string& level) {
  for (const SeasonEnding& ending : kSeasonEndings) {
    if (level == ending.level) {
      return &ending;
    }
  }
  return nullptr;
}

// The frames a level plays in this run.
int32_t SeasonFramesToPlay(const std::string& level) {
  if (SeasonSoak()) {
    return kSeasonSoakFrames;
  }
  int32_t frames = kSeasonShortFrames;
  for (const SeasonGoal& goal : kSeasonGoals) {
    if (goal.check == kInTestSuite && level == goal.level) {
      frames = std::max(frames, goal.by + 1);
    }
  }
  for (const SeasonIdleRun& run : kIdleRuns) {
    if (level == run.level) {
      frames = std::max(frames, run.frames);
    }
  }
  for (const SeasonWindowRun& run : kWindowRuns) {
    if (level == run.level) {
      frames = std::max(frames, run.frames);
    }
  }
  return frames;
}

// How the rival gangs play on after a fight, seen each frame: the longest
// a rival (not a supporter, who follows its leader) stood in an attack
// task with no attack step of its own, the longest one stood on one cell
// while free, and the unit-frames each side spent on an attack step
// against a unit lying knocked out.
enum HittingSide : size_t { kHitByHuman, kHitByRival, kHitByPolice, kHittingSides };
struct RivalWatch {
  std::map<int32_t, int32_t> standingSince;
  std::map<int32_t, std::pair<int32_t, int32_t>> cell;
  std::map<int32_t, int32_t> onCellSince;
  int32_t longestUnderAttack = 0;
  int32_t longestUnderAttackUnit = 0;
  int32_t longestOnCell = 0;
  int32_t longestOnCellUnit = 0;
  std::array<int32_t, kHittingSides> lyingHits{};

  static bool IsAttackStep(const PsychicPlanItem* move) {
    return move != nullptr && (move->Action == OrderKind::kAttack || move->Action == OrderKind::kShoot);
  }
  static bool IsLying(const YBUnit* unit) {
    return unit != nullptr && unit->Info != nullptr && unit->Info->Hp > 0.0f && unit->Info->MoveNumber == kMoveLying;
  }
  // The units of the gangs' attack tasks.
  static std::set<int32_t> InAttacks(const YBBotList* bots, const std::function<bool(int32_t)>& isGang) {
    std::set<int32_t> units;
    for (LumoNode* item = bots != nullptr ? bots->first : nullptr; item != nullptr; item = item->next) {
      const auto* bot = dynamic_cast<const YBBot*>(item);
      if (bot == nullptr || !isGang(static_cast<int32_t>(bot->ID))) {
        continue;
      }
      for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
        const YBTask* task = bot->GetTask(index);
        if (task != nullptr && task->GetKind() == YBTask::kKindAttack && task->Assignment != nullptr) {
          units.insert(task->Assignment->Values.begin(), task->Assignment->Values.end());
        }
      }
    }
    return units;
  }
  static void Lengthen(std::map<int32_t, int32_t>& since, int32_t id, int32_t frame, bool on, int32_t& longest,
                       int32_t& longestUnit) {
    if (!on) {
      since.erase(id);
      return;
    }
    const int32_t start = since.emplace(id, frame).first->second;
    if (frame - start > longest) {
      longest = frame - start;
      longestUnit = id;
    }
  }
  void See(YBMasterMind& controller, const YBBotList* bots, int32_t frame, const std::function<bool(int32_t)>& isGang,
           const std::function<bool(int32_t)>& isPolice) {
    const std::set<int32_t> inAttacks = InAttacks(bots, isGang);
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const YBUnit* unit = controller.GetUnit(id);
      if (unit == nullptr || unit->Info == nullptr) {
        continue;
      }
      const ThingInfo& info = *unit->Info;
      const PsychicPlanItem* move = GetCurrMove(id);
      const bool free = !unit->IsGone() && (info.Status & kInCustody) == 0 && info.Hp > 0.0f;
      if (free && !IsLying(unit) && IsAttackStep(move) && IsLying(controller.GetUnit(move->Param1))) {
        ++lyingHits[isGang(info.Owner) ? kHitByRival : (isPolice(info.Owner) ? kHitByPolice : kHitByHuman)];
      }
      if (!isGang(info.Owner) || IsSupporter(info.Gfx)) {
        continue;
      }
      const bool standing = free && !IsLying(unit) && inAttacks.count(id) != 0 && !IsAttackStep(move);
      Lengthen(standingSince, id, frame, standing, longestUnderAttack, longestUnderAttackUnit);
      const std::pair<int32_t, int32_t> place{info.X, info.Y};
      const bool sameCell = free && cell.count(id) != 0 && cell[id] == place;
      cell[id] = place;
      Lengthen(onCellSince, id, frame, sameCell, longestOnCell, longestOnCellUnit);
    }
  }
};

struct Counts {
  // The frames played: all asked for, or up to the frame the level ended.
  int32_t framesPlayed = 0;
  bool ended = false;
  int32_t loots = 0;
  int32_t arrests = 0;
  int32_t fights = 0;
  int32_t objectiveTasksFinished = 0;
  int32_t longestIdle = 0;
  int32_t longestIdleUnit = 0;
  // The frame each kind of goal was first met, -1 for none.
  std::array<int32_t, kSeasonGoalKinds> first{-1, -1, -1, -1};
  // The looted buildings; the longest the police took from such a
  // building's alarm (it breaks) to an officer in its sector, -1 when they
  // reached none; the looted buildings whose sector no officer reached
  // after the alarm.
  int32_t lootedBuildings = 0;
  // The looted buildings by their kind.
  std::map<std::string, int32_t> lootedKinds;
  int32_t policeSlowest = -1;
  int32_t policeNeverCame = 0;
  // Computer units destroyed inside a building as it broke open, while
  // their own side had it as the target of a move.
  int32_t deathsInOwnBreak = 0;
  // The most times one crew's moves switched between the same two sectors.
  int32_t mostSwitches = 0;
  // The counts above and below as they stood after kCountedBoundFrames.
  int32_t mostSwitchesBounded = 0;
  int32_t ordersRepeatedBounded = 0;
  // Reported only: tasks that replaced their crew's task with the same
  // text for the same units. A task taken up again after its units
  // answered an attack, or chosen again once it had finished, counts too.
  int32_t tasksMadeAgain = 0;
  // Orders sent (not queued) while every selected unit already carried out
  // that step.
  int32_t ordersResent = 0;
  // The same order to the same units within kRepeatWindow frames.
  int32_t ordersRepeated = 0;
  // Over the looted buildings: the farthest the nearest officer stayed from
  // one within kPoliceNearWindow frames of its alarm (cells, -1 for none
  // judged), and how many no officer came within kPoliceNearCells of.
  int32_t policeFarthest = -1;
  int32_t policeNeverNear = 0;
  RivalWatch rivals;
  // The rivals in each kRivalWindow-frame window: the most of them free at
  // once, and the objective tasks their crews took up.
  struct RivalWindow {
    int32_t mostFree = 0;
    int32_t objectiveTasks = 0;
  };
  std::vector<RivalWindow> rivalWindows;
  // The most switches of one officer between a self-defence's flee and
  // attack groups within kFleeFightWindow frames, and the officer.
  int32_t mostFleeFightSwitches = 0;
  int32_t mostFleeFightUnit = 0;
  // Orders (not selections) sent while a unit in custody was selected.
  int32_t ordersToCustody = 0;
  // What the computer players' units did each frame, and the logic's state
  // every kStateHashEvery frames.
  std::vector<uint64_t> fingerprints;
};

// What a computer player's orders do on their way to the comms gate: its
// selection, as its own selection orders make it, and the unit orders sent
// while the units already carry out the step they ask for.
struct OrderWatch {
  std::map<int32_t, std::set<int32_t>> selections;
  int32_t resent = 0;
  // Whether a unit is in custody, and the orders that went to one.
  std::function<bool(int32_t)> inCustody;
  int32_t toCustody = 0;

  void Sent(const COrderPackage& package) {
    const std::unique_ptr<COrder> order = CreateOrder(package.Kind);
    if (order == nullptr || !order->Unpack(package)) {
      return;
    }
    std::set<int32_t>& selected = selections[order->Player];
    if (const auto* selection = dynamic_cast<const COrderSelection*>(order.get())) {
      if (selection->FlagB == 0) {
        selected.erase(selection->Thing);
      } else {
        if (selection->FlagA == 0) {
          selected.clear();
        }
        if (selection->Thing != 0) {
          selected.insert(selection->Thing);
        }
      }
      return;
    }
    if (inCustody && std::any_of(selected.begin(), selected.end(), inCustody)) {
      ++toCustody;
    }
    if (order->FlagA != 0 || selected.empty()) {
      return;
    }
    const std::unique_ptr<PsychicPlanItem, tObjectDestroyer> step(order->BuildPlan());
    if (step == nullptr) {
      return;
    }
    const bool carried = std::all_of(selected.begin(), selected.end(), [&](int32_t id) {
      const PsychicPlanItem* move = GetCurrMove(id);
      return move != nullptr && move->Action == step->Action && move->Param1 == step->Param1 &&
             move->Param2 == step->Param2;
    });
    if (carried) {
      ++resent;
    }
  }
};

// Orders sent again by the plainest reading: the same order (its kind and
// payload, the queue flag included) to the same selection of units within
// kRepeatWindow frames of the last time it went to them. A goto renewed
// every round to units walking to that cell, or an order to an officer
// lying knocked out, counts here whatever the bot believes the units do;
// in a network game each goes to every peer.
constexpr int32_t kRepeatWindow = 16;
// At most this many such repeats a level: a few come of units the bot
// cannot tell from ones that put the order aside.
constexpr int32_t kRepeatBound = 40;

struct RepeatWatch {
  // The logic frame each order last went to each selection.
  std::map<std::pair<std::vector<uint8_t>, std::set<int32_t>>, uint32_t> lastSent;
  int32_t repeated = 0;

  // After the order watch has taken in the package's change of selection.
  void Sent(const COrderPackage& package, const OrderWatch& orders, uint32_t time) {
    const std::unique_ptr<COrder> order = CreateOrder(package.Kind);
    if (order == nullptr || !order->Unpack(package) || dynamic_cast<const COrderSelection*>(order.get()) != nullptr) {
      return;
    }
    const auto selection = orders.selections.find(order->Player);
    if (selection == orders.selections.end()) {
      return;
    }
    const std::set<int32_t>& selected = selection->second;
    if (selected.empty()) {
      return;
    }
    std::vector<uint8_t> words{static_cast<uint8_t>(package.Kind & 0xFF), static_cast<uint8_t>(package.Kind >> 8)};
    words.insert(words.end(), package.Data.get(), package.Data.get() + package.Length);
    const auto [last, first] = lastSent.try_emplace({std::move(words), selected}, time);
    if (!first) {
      if (time - last->second <= static_cast<uint32_t>(kRepeatWindow)) {
        ++repeated;
      }
      last->second = time;
    }
  }
};

// How near the police come to a looted building after its alarm: the
// nearest any officer stands to its entrance within kPoliceNearWindow
// frames of the alarm. Entering the building's sector is not enough: a
// sector is wide, and officers that turn back at its edge never see the
// looters.
constexpr int32_t kPoliceNearWindow = 400;
constexpr int32_t kPoliceNearCells = 8;

struct PoliceNearWatch {
  // Each alarmed building's alarm frame and the nearest squared distance
  // (cells) an officer stood from its entrance within the window.
  std::map<int32_t, std::pair<int32_t, int64_t>> nearest;

  template <typename IsOfficer>
  void See(int32_t frame, const std::map<int32_t, std::pair<int32_t, int32_t>>& alarms, YBMasterMind& controller,
           IsOfficer isOfficer) {
    std::vector<std::pair<int32_t, int32_t>> officers;
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const YBUnit* unit = controller.GetUnit(id);
      if (unit != nullptr && unit->Info != nullptr && !unit->IsGone() && isOfficer(unit->Info->Owner)) {
        officers.emplace_back(unit->Info->X, unit->Info->Y);
      }
    }
    for (const auto& [id, alarm] : alarms) {
      const YBThing* building = controller.GetThing(id);
      auto& [alarmFrame, squared] = nearest.try_emplace(id, alarm.first, INT64_MAX).first->second;
      if (building == nullptr || frame > alarmFrame + kPoliceNearWindow) {
        continue;
      }
      for (const auto& [x, y] : officers) {
        const int64_t dx = static_cast<int64_t>(x) - building->GetX();
        const int64_t dy = static_cast<int64_t>(y) - building->GetY();
        squared = std::min(squared, dx * dx + dy * dy);
      }
    }
  }

  // Over the looted buildings whose window has closed by the frames played
  // or that an officer came near: the farthest the nearest officer stayed
  // (cells, rounded up; -1 for none judged), and how many no officer came
  // near.
  void Judge(const std::set<int32_t>& looted, int32_t framesPlayed, int32_t& farthest, int32_t& neverNear) const {
    farthest = -1;
    neverNear = 0;
    constexpr int64_t kNearSquared = static_cast<int64_t>(kPoliceNearCells) * kPoliceNearCells;
    for (const int32_t id : looted) {
      const auto seen = nearest.find(id);
      if (seen == nearest.end()) {
        continue;
      }
      // A window still open, or one in which no officer stood on the map
      // at all (all of them dead or jailed), is not judged.
      const auto& [alarmFrame, squared] = seen->second;
      if ((squared > kNearSquared && framesPlayed <= alarmFrame + kPoliceNearWindow) || squared == INT64_MAX) {
        continue;
      }
      int32_t cells = 0;
      while (static_cast<int64_t>(cells) * cells < squared) {
        ++cells;
      }
      farthest = std::max(farthest, cells);
      neverNear += squared > kNearSquared ? 1 : 0;
    }
  }
};

// A building's record as the frame left it.
struct BuildingSeen {
  int32_t money = 0;
  bool normal = true;
  bool wrecked = false;
  std::vector<int32_t> inside;
};

// What a crew's task was when last seen.
struct CrewTaskSeen {
  uint32_t joinNumber = 0;
  std::string text;
  int32_t moveSector = -1;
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
  // The looted buildings counted by their kind.
  std::map<std::string, int32_t> KindsOf(const std::set<int32_t>& buildings) const {
    std::map<std::string, int32_t> kinds;
    for (const levels::Placement& thing : Level().description.things) {
      if (buildings.count(thing.id) != 0) {
        ++kinds[BuildingKindOf(thing.keyword)];
      }
    }
    return kinds;
  }
  bool IsPolice(int32_t player) const {
    const auto& players = Level().description.players;
    return player >= 0 && static_cast<size_t>(player) < players.size() &&
           players[static_cast<size_t>(player)].seat == levels::Seat::Police;
  }

  // Whether the level gives a gang an objective of the kind (its class).
  bool HasObjective(const char* kind) const {
    const auto& objectives = Level().description.objectives;
    return std::any_of(objectives.begin(), objectives.end(),
                       [&](const levels::ObjectivePlan& objective) { return objective.kind == kind; });
  }

  // Whether a player has an objective switched on that wants units: one
  // that, in the controller's present situation, proposes a move of some
  // weight that one of the player's crews can make. An objective whose aim
  // is met (a pub its gang holds) proposes nothing, and a crew that can
  // make none of the moves proposed (too drunk for another round, its
  // supporters loyal enough without a chant, already where a move would
  // take it) rightly stands by.
  static bool WantsUnits(YBMasterMind& controller, int32_t player) {
    std::vector<const YBCrew*> crews;
    for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
      const YBCrewAssignment* assignment = controller.GetAssignment(index);
      if (assignment->GetPlayer() == player && assignment->Crew != nullptr) {
        crews.push_back(assignment->Crew);
      }
    }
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
      const bool objectiveHasUnits = objective->Assignment != nullptr && !objective->Assignment->IsEmpty();
      for (LumoNode* node = proposed != nullptr ? proposed->first : nullptr; node != nullptr && !wants;
           node = node->next) {
        const auto* proposition = dynamic_cast<const YBProposition*>(node);
        // As the search tries them: an objective with units proposes to
        // their crew alone.
        wants = proposition != nullptr && proposition->Priority > 0.0f &&
                std::any_of(crews.begin(), crews.end(), [&](const YBCrew* crew) {
                  const bool works = crew->Objective == objective ||
                                     (!objectiveHasUnits && (crew->SystemFlags & YBCrew::kObjectiveFlag) == 0);
                  return works && proposition->CanApply(controller.GetRoot(), crew);
                });
      }
      return wants;
    });
    return wants;
  }

  // The buildings' records as they stand.
  static std::map<int32_t, BuildingSeen> SeeBuildings(YBMasterMind& controller) {
    std::map<int32_t, BuildingSeen> seen;
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const auto* building = dynamic_cast<const YBBuilding*>(controller.GetThing(id));
      const BuildingInfo* info =
          building != nullptr && building->Info != nullptr ? building->Info->AsBuildingInfo() : nullptr;
      if (info == nullptr) {
        continue;
      }
      BuildingSeen& record = seen[id];
      record.money = info->Money;
      record.normal = info->MoveNumber == 0;
      record.wrecked = (info->Status & StatusWrecked) != 0;
      for (int32_t index = 0; index < building->GetContainedCount(); ++index) {
        record.inside.push_back(building->GetContainedID(index));
      }
    }
    return seen;
  }

  // Whether a crew works for an objective: it is bound to one, or an
  // objective proposed the move its task carries out.
  static bool WorksForObjective(const YBCrewAssignment& assignment) {
    const YBProposition* following = assignment.Crew != nullptr ? assignment.Crew->GetProposition() : nullptr;
    return assignment.Objective != nullptr || (following != nullptr && following->Objective != nullptr);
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
    OrderWatch orders;
    orders.inCustody = [&controller](int32_t id) {
      const YBUnit* unit = controller.GetUnit(id);
      return unit != nullptr && IsInCustody(unit->Info);
    };
    RepeatWatch repeats;
    PoliceNearWatch police;
    if (LevelLoader->BotList) {
      for (LumoNode* item = LevelLoader->BotList->first; item != nullptr; item = item->next) {
        if (auto* bot = dynamic_cast<YBBot*>(item)) {
          bot->SetBroadcast([&orders, &repeats](COrderPackage* package) {
            orders.Sent(*package);
            repeats.Sent(*package, orders, YLThing::GetLogic()->Time);
            CommsSend(package);
          });
        }
      }
    }
    std::map<int32_t, int32_t> money;
    std::map<int32_t, int32_t> idleSince;
    std::map<int32_t, int32_t> attacking;
    std::set<int32_t> inCustody;
    std::map<int32_t, bool> wantsUnits;
    std::map<int32_t, BuildingSeen> buildings = SeeBuildings(controller);
    // Each unit's move target the frame before, and its owner.
    std::map<int32_t, std::pair<int32_t, int32_t>> targetBefore;
    // The buildings that broke (the alarm): the frame, and the frame an
    // officer first stood in their sector from then on (-1 not yet).
    std::map<int32_t, std::pair<int32_t, int32_t>> alarms;
    std::set<int32_t> looted;
    std::map<int32_t, CrewTaskSeen> crewTasks;
    std::map<std::pair<int32_t, std::pair<int32_t, int32_t>>, int32_t> switches;
    // Each officer's last choice in a self-defence (1 fled, 0 fought), and
    // the frames of his switches within the window.
    std::map<int32_t, int32_t> stances;
    std::map<int32_t, std::deque<int32_t>> stanceSwitches;
    counts.framesPlayed = frames;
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
        counts.framesPlayed = frame;
        counts.ended = true;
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
      // A loot: a building wrecked this frame whose money fell, and a gang
      // whose money rose by at least as much (its pubs may pay it in the
      // same frame).
      std::map<int32_t, int32_t> rises;
      for (int32_t player = 0; player < 8; ++player) {
        if (IsGang(player)) {
          const int32_t now = GetPlayerParam(player, ParamMoney);
          if (money.count(player) != 0 && now > money[player]) {
            rises[player] = now - money[player];
          }
          money[player] = now;
        }
      }
      const std::map<int32_t, BuildingSeen> now = SeeBuildings(controller);
      for (const auto& [id, building] : now) {
        const auto was = buildings.find(id);
        if (was == buildings.end()) {
          continue;
        }
        const int32_t taken = was->second.money - building.money;
        if (taken > 0 && building.wrecked && !was->second.wrecked) {
          for (auto& [player, rise] : rises) {
            if (rise >= taken) {
              rise -= taken;
              ++counts.loots;
              looted.insert(id);
              // A building looted without breaking first raised its
              // alarm as it went.
              alarms.emplace(id, std::make_pair(frame, -1));
              break;
            }
          }
        }
        if (was->second.normal && !building.normal) {
          alarms.emplace(id, std::make_pair(frame, -1));
          // Breaking open destroys the units inside: those of a side that
          // was after the building died by their own side's hand.
          for (const int32_t inside : was->second.inside) {
            const YBUnit* unit = controller.GetUnit(inside);
            const auto target = targetBefore.find(inside);
            if (target == targetBefore.end() || !IsComputer(target->second.second) ||
                (unit != nullptr && !unit->IsGone())) {
              continue;
            }
            const int32_t owner = target->second.second;
            const bool ownSide = std::any_of(targetBefore.begin(), targetBefore.end(), [&](const auto& other) {
              return other.second.second == owner && other.second.first == id;
            });
            if (ownSide) {
              ++counts.deathsInOwnBreak;
            }
          }
        }
      }
      buildings = now;
      wantsUnits.clear();
      for (int32_t player = 0; player < 8; ++player) {
        if (IsComputer(player)) {
          wantsUnits[player] = WantsUnits(controller, player);
        }
      }
      std::set<int32_t> policeSectors;
      targetBefore.clear();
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
        if (!unit->IsGone()) {
          targetBefore[id] = {move != nullptr ? move->Param1 : 0, info.Owner};
          if (IsPolice(info.Owner) && controller.GetSector(unit) != nullptr) {
            policeSectors.insert(controller.GetSectorID(unit));
          }
        }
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
      counts.rivals.See(
          controller, LevelLoader->BotList.get(), frame, [this](int32_t player) { return IsGang(player); },
          [this](int32_t player) { return IsPolice(player); });
      for (auto& [id, alarm] : alarms) {
        const YBThing* record = controller.GetThing(id);
        if (alarm.second < 0 && record != nullptr && controller.GetSector(record) != nullptr &&
            policeSectors.count(controller.GetSectorID(record)) != 0) {
          alarm.second = frame;
        }
      }
      police.See(frame, alarms, controller, [this](int32_t owner) { return IsPolice(owner); });
      // The rivals free in this window, and the officers' choices to flee
      // or fight in their self-defence.
      const auto window = static_cast<size_t>(frame / kRivalWindow);
      if (counts.rivalWindows.size() <= window) {
        counts.rivalWindows.resize(window + 1);
      }
      int32_t freeRivals = 0;
      for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
        const YBUnit* unit = controller.GetUnit(id);
        if (unit == nullptr || unit->Info == nullptr || unit->IsGone()) {
          continue;
        }
        if (IsGang(unit->Info->Owner) && !IsInCustody(unit->Info) && unit->Info->Hp > 0.0f) {
          ++freeRivals;
        }
        const YBCommandGroup* group = unit->Group;
        if (!IsPolice(unit->Info->Owner) || group == nullptr || group->Task == nullptr ||
            group->Task->GetKind() != YBTaskSelfdefence::kKind) {
          continue;
        }
        const int32_t stance = dynamic_cast<const YBCommandFleeGroup*>(group) != nullptr         ? 1
                               : dynamic_cast<const YBCommandAttackUnitGroup*>(group) != nullptr ? 0
                                                                                                 : -1;
        if (stance < 0) {
          continue;
        }
        const auto last = stances.find(id);
        if (last != stances.end() && last->second != stance) {
          std::deque<int32_t>& seen = stanceSwitches[id];
          seen.push_back(frame);
          while (seen.front() <= frame - kFleeFightWindow) {
            seen.pop_front();
          }
          if (static_cast<int32_t>(seen.size()) > counts.mostFleeFightSwitches) {
            counts.mostFleeFightSwitches = static_cast<int32_t>(seen.size());
            counts.mostFleeFightUnit = id;
          }
        }
        stances[id] = stance;
      }
      counts.rivalWindows[window].mostFree = std::max(counts.rivalWindows[window].mostFree, freeRivals);
      // The crews' tasks: one made again the same, and a crew sent back and
      // forth between two sectors.
      for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
        const YBCrewAssignment* assignment = controller.GetAssignment(index);
        YBTask* task = assignment->Task;
        const int32_t crew = assignment->GetCrewID();
        if (task == nullptr || crew < 0 || task->JoinNumber == 0) {
          continue;
        }
        CrewTaskSeen& seen = crewTasks[crew];
        if (seen.joinNumber == task->JoinNumber) {
          continue;
        }
        // A task the gang's crew takes up for its objective (not an answer
        // to an attack).
        if (IsGang(assignment->GetPlayer()) && WorksForObjective(*assignment) && task->GetKind() != 0 &&
            !task->IsAnswer()) {
          ++counts.rivalWindows[window].objectiveTasks;
        }
        const std::string text = task->GetText();
        if (seen.joinNumber != 0 && text == seen.text) {
          ++counts.tasksMadeAgain;
        }
        seen.joinNumber = task->JoinNumber;
        seen.text = text;
        if (const auto* moving = dynamic_cast<const YBTaskMove*>(task)) {
          if (seen.moveSector >= 0 && seen.moveSector != moving->Sector) {
            const std::pair<int32_t, int32_t> pair = std::minmax(seen.moveSector, moving->Sector);
            counts.mostSwitches = std::max(counts.mostSwitches, ++switches[{crew, pair}]);
          }
          seen.moveSector = moving->Sector;
        }
      }
      const int32_t reached[kSeasonGoalKinds] = {counts.loots, counts.arrests, counts.fights, counts.objectiveTasksFinished};
      for (size_t goal = 0; goal < kSeasonGoalKinds; ++goal) {
        if (reached[goal] > 0 && counts.first[goal] < 0) {
          counts.first[goal] = frame;
        }
      }
      if (frame < kCountedBoundFrames) {
        counts.mostSwitchesBounded = counts.mostSwitches;
        counts.ordersRepeatedBounded = repeats.repeated;
      }
      counts.fingerprints.push_back(fingerprint);
      if (frame % kStateHashEvery == 0) {
        counts.fingerprints.push_back(testing_support::LogicStateHash());
      }
    }
    counts.ordersResent = orders.resent;
    counts.ordersToCustody = orders.toCustody;
    counts.ordersRepeated = repeats.repeated;
    counts.lootedBuildings = static_cast<int32_t>(looted.size());
    counts.lootedKinds = KindsOf(looted);
    for (const int32_t id : looted) {
      const auto& [alarm, arrival] = alarms[id];
      if (arrival < 0) {
        ++counts.policeNeverCame;
      } else {
        counts.policeSlowest = std::max(counts.policeSlowest, arrival - alarm);
      }
    }
    police.Judge(looted, counts.framesPlayed, counts.policeFarthest, counts.policeNeverNear);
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
  const std::string& name = Level().description.name;
  const int32_t frames = SeasonFramesToPlay(name);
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
  const SeasonEnding* ending = EndingOf(name);
  // "over 5,000 frames" only when the level was played that long.
  std::string length = "over " + std::to_string(counts.framesPlayed) + " frames";
  if (counts.ended) {
    length = "ended at frame " + std::to_string(counts.framesPlayed) +
             (ending != nullptr ? std::string(" by design (") + ending->why + ")" : std::string());
  }
  std::printf("%s %s: loots %d, arrests %d, fights %d, objective tasks finished %d, longest idle %d (unit %d);"
              " first at %d, %d, %d, %d\n",
              name.c_str(), length.c_str(), counts.loots, counts.arrests, counts.fights, counts.objectiveTasksFinished,
              counts.longestIdle, counts.longestIdleUnit, counts.first[kGoalLoot], counts.first[kGoalArrest],
              counts.first[kGoalFight], counts.first[kGoalObjectiveTask]);
  std::printf("%s manners: buildings looted %d, police slowest after an alarm %d, never came %d; deaths in their own"
              " side's break %d; most switches between two sectors %d; tasks made again %d; orders sent again %d\n",
              name.c_str(), counts.lootedBuildings, counts.policeSlowest, counts.policeNeverCame, counts.deathsInOwnBreak,
              counts.mostSwitches, counts.tasksMadeAgain, counts.ordersResent);
  const RivalWatch& rivals = counts.rivals;
  std::printf("%s after fights: longest stand under an attack %d (unit %d), longest on one cell %d (unit %d);"
              " hits on lying units by the human side %d, the rivals %d, the police %d\n",
              name.c_str(), rivals.longestUnderAttack, rivals.longestUnderAttackUnit, rivals.longestOnCell,
              rivals.longestOnCellUnit, rivals.lyingHits[kHitByHuman], rivals.lyingHits[kHitByRival],
              rivals.lyingHits[kHitByPolice]);
  std::printf("%s looted kinds: %s\n", name.c_str(), KindsText(counts.lootedKinds).c_str());
  std::printf("%s police and repeats: farthest the nearest officer stayed from a looted building within %d frames"
              " of its alarm %d cells, buildings no officer came within %d cells of %d; the same order to the same"
              " units within %d frames %d\n",
              name.c_str(), kPoliceNearWindow, counts.policeFarthest, kPoliceNearCells, counts.policeNeverNear,
              kRepeatWindow, counts.ordersRepeated);
  std::string windows;
  for (const Counts::RivalWindow& window : counts.rivalWindows) {
    windows += (windows.empty() ? "" : " ") + std::to_string(window.mostFree) + "/" +
               std::to_string(window.objectiveTasks);
  }
  std::printf("%s within the first %d frames: most switches between two sectors %d, the same order to the same units"
              " within %d frames %d\n",
              name.c_str(), kCountedBoundFrames, counts.mostSwitchesBounded, kRepeatWindow,
              counts.ordersRepeatedBounded);
  std::printf("%s rivals by %d-frame window (most free / objective tasks taken up): %s; most switches of an officer"
              " between fleeing and fighting within %d frames %d (unit %d); orders to units in custody %d\n",
              name.c_str(), kRivalWindow, windows.c_str(), kFleeFightWindow, counts.mostFleeFightSwitches,
              counts.mostFleeFightUnit, counts.ordersToCustody);
  RecordProperty("rival_windows", windows);
  RecordProperty("most_flee_fight_switches", counts.mostFleeFightSwitches);
  RecordProperty("orders_to_units_in_custody", counts.ordersToCustody);
  RecordProperty("police_farthest_from_looted", counts.policeFarthest);
  RecordProperty("police_never_near_looted", counts.policeNeverNear);
  RecordProperty("orders_repeated_within_window", counts.ordersRepeated);
  RecordProperty("frames_played", counts.framesPlayed);
  RecordProperty("loots", counts.loots);
  RecordProperty("arrests", counts.arrests);
  RecordProperty("fights", counts.fights);
  RecordProperty("objective_tasks_finished", counts.objectiveTasksFinished);
  RecordProperty("longest_idle", counts.longestIdle);
  RecordProperty("looted_buildings", counts.lootedBuildings);
  RecordProperty("police_slowest_after_alarm", counts.policeSlowest);
  RecordProperty("police_never_came", counts.policeNeverCame);
  RecordProperty("deaths_in_own_break", counts.deathsInOwnBreak);
  RecordProperty("most_switches_between_two_sectors", counts.mostSwitches);
  RecordProperty("tasks_made_again", counts.tasksMadeAgain);
  RecordProperty("orders_sent_again", counts.ordersResent);
  RecordProperty("longest_stand_under_attack", rivals.longestUnderAttack);
  RecordProperty("longest_stand_on_one_cell", rivals.longestOnCell);
  RecordProperty("rival_hits_on_lying_units", rivals.lyingHits[kHitByRival]);
  // An answer to an attack ends and gives its units back to their
  // objective; a gang set on money or trouble keeps moving; a gang after
  // money does not beat a downed unit (one out for trouble may kick).
  EXPECT_LE(rivals.longestUnderAttack, kStandUnderAttackBound) << "a rival standing in an attack, unit "
                                                               << rivals.longestUnderAttackUnit;
  const bool money = HasObjective("YBObjectiveMoney");
  if (money || HasObjective("YBObjectiveTrouble")) {
    EXPECT_LE(rivals.longestOnCell, kStandOnCellBound) << "a rival on one cell, unit " << rivals.longestOnCellUnit;
    // The rivals stay in the level and at their work: every whole window
    // played has a rival free and an objective task of theirs.
    for (size_t window = 0; (window + 1) * kRivalWindow <= static_cast<size_t>(counts.framesPlayed); ++window) {
      const Counts::RivalWindow& seen = counts.rivalWindows.at(window);
      EXPECT_GT(seen.mostFree, 0) << "no rival free in the window from frame " << window * kRivalWindow;
      EXPECT_GT(seen.objectiveTasks, 0) << "no objective task of the rivals in the window from frame "
                                        << window * kRivalWindow;
    }
  }
  // Reported, not yet bounded: an officer without rounds facing more
  // attackers than his crew still goes back and forth (a known fault).
  EXPECT_EQ(counts.ordersToCustody, 0) << "orders to units in custody";
  if (money) {
    EXPECT_LE(rivals.lyingHits[kHitByRival], kLyingHitBound) << "unit-frames of rivals hitting units lying down";
  }
  // Only a level whose ending the table names ends early, and by its frame.
  if (ending == nullptr) {
    EXPECT_FALSE(counts.ended) << "the level ended at frame " << counts.framesPlayed;
  } else if (frames > ending->by) {
    EXPECT_TRUE(counts.ended && counts.framesPlayed <= ending->by)
        << "the level should have ended by frame " << ending->by << " (" << ending->why << "); played "
        << counts.framesPlayed;
  }
  EXPECT_LE(counts.longestIdle, kIdleBound);
  EXPECT_EQ(counts.deathsInOwnBreak, 0) << "computer units killed inside a building their own side broke open";
  EXPECT_EQ(counts.ordersResent, 0) << "orders sent to units already carrying them out";
  EXPECT_LE(counts.ordersRepeatedBounded, kRepeatBound) << "the same order to the same units within " << kRepeatWindow
                                                 << " frames";
  EXPECT_LE(counts.mostSwitchesBounded, kSwitchBound)
      << "switches of a crew's heading between the same two sectors within " << kCountedBoundFrames << " frames";
  EXPECT_EQ(CountOfKinds(counts.lootedKinds, {std::begin(kKindsKeptOff), std::end(kKindsKeptOff)}), 0)
      << "looted: " << KindsText(counts.lootedKinds);
  if (counts.lootedBuildings > 0) {
    EXPECT_GT(CountOfKinds(counts.lootedKinds, {std::begin(kKindsLootedFor), std::end(kKindsLootedFor)}), 0)
        << "looted: " << KindsText(counts.lootedKinds);
  }
  for (const char* looting : kLootingLevels) {
    if (SeasonSoak() && name == looting) {
      EXPECT_GT(counts.lootedBuildings, 0);
      EXPECT_LE(counts.policeSlowest, kPoliceAnswerBound) << "frames from a looted building's alarm to the police";
      EXPECT_EQ(counts.policeNeverCame, 0) << "looted buildings the police never reached";
      EXPECT_EQ(counts.policeNeverNear, 0) << "looted buildings no officer came within " << kPoliceNearCells
                                           << " cells of within " << kPoliceNearWindow << " frames of the alarm";
    }
  }
  for (const SeasonGoal& goal : kSeasonGoals) {
    if (name != goal.level || frames <= goal.by) {
      continue;
    }
    const int32_t first = counts.first[goal.goal];
    EXPECT_TRUE(first >= 0 && first <= goal.by)
        << kSeasonGoalNames[goal.goal] << " by frame " << goal.by << ", first at " << first;
  }
}

// The goals name every kind, and the test suite checks one of each; no goal
// lies beyond the end of its level.
TEST(SeasonGoals, NameEveryKindOfGoalAndLieWithinTheirLevels) {
  for (size_t kind = 0; kind < kSeasonGoalKinds; ++kind) {
    EXPECT_TRUE(std::any_of(std::begin(kSeasonGoals), std::end(kSeasonGoals),
                            [&](const SeasonGoal& goal) { return goal.goal == kind && goal.check == kInTestSuite; }))
        << kSeasonGoalNames[kind];
  }
  for (const SeasonGoal& goal : kSeasonGoals) {
    const SeasonEnding* ending = EndingOf(goal.level);
    EXPECT_TRUE(ending == nullptr || goal.by < ending->by) << goal.level << ": " << kSeasonGoalNames[goal.goal];
  }
  EXPECT_TRUE(std::any_of(std::begin(kIdleRuns), std::end(kIdleRuns),
                          [](const SeasonIdleRun& run) { return run.frames > kIdleBound; }));
}

std::string SeasonLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return levels::SampleLevels()[info.param].description.name;
}

// The season's levels: the network level, the last, is left out.
INSTANTIATE_TEST_SUITE_P(EverySeasonLevel, SeasonBots, ::testing::Range<size_t>(0, levels::SampleLevels().size() - 1),
                         SeasonLevelName);

}  // namespace
