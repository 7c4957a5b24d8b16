#include "SeasonRun.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "FleeFightWatch.h"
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
#include "bot/YBThing.h"
#include "framework/LumoEngine.h"
#include "game/CommsFrontEnd.h"
#include "game/YGEngine.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/TriggerExports.h"
#include "logic/world/PsychicPlanItem.h"
#include "logic/world/YLThing.h"
#include "support/LogicStateHash.h"

namespace season_testing {

bool SeasonBots::IsComputer(int32_t player) const {
  const auto& players = Level().description.players;
  if (player < 0 || static_cast<size_t>(player) >= players.size()) {
    return false;
  }
  return players[static_cast<size_t>(player)].seat == levels::Seat::Rival ||
         players[static_cast<size_t>(player)].seat == levels::Seat::Police;
}

bool SeasonBots::IsGang(int32_t player) const {
  const auto& players = Level().description.players;
  return player >= 0 && static_cast<size_t>(player) < players.size() &&
         players[static_cast<size_t>(player)].seat == levels::Seat::Rival;
}

std::map<std::string, int32_t> SeasonBots::KindsOf(const std::set<int32_t>& buildings) const {
  std::map<std::string, int32_t> kinds;
  for (const levels::Placement& thing : Level().description.things) {
    if (buildings.count(thing.id) != 0) {
      ++kinds[BuildingKindOf(thing.keyword)];
    }
  }
  return kinds;
}

bool SeasonBots::IsPolice(int32_t player) const {
  const auto& players = Level().description.players;
  return player >= 0 && static_cast<size_t>(player) < players.size() &&
         players[static_cast<size_t>(player)].seat == levels::Seat::Police;
}

bool SeasonBots::HasObjective(const char* kind) const {
  const auto& objectives = Level().description.objectives;
  return std::any_of(
      objectives.begin(), objectives.end(),
      [&](const levels::ObjectivePlan& objective) { return objective.kind == kind; });
}

// Whether a player has an objective switched on that wants units: one
// that, in the controller's present situation, proposes a move of some
// weight that one of the player's crews can make. An objective whose aim
// is met (a pub its gang holds) proposes nothing, and a crew that can
// make none of the moves proposed (too drunk for another round, its
// supporters loyal enough without a chant, already where a move would
// take it) rightly stands by.
bool SeasonBots::WantsUnits(YBMasterMind& controller, int32_t player) {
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
    const std::unique_ptr<LumoList, tObjectDestroyer> proposed(
        objective->CreatePropositions(controller.GetRoot()));
    const bool objectiveHasUnits =
        objective->Assignment != nullptr && !objective->Assignment->IsEmpty();
    for (LumoNode* node = proposed != nullptr ? proposed->first : nullptr;
         node != nullptr && !wants; node = node->next) {
      const auto* proposition = dynamic_cast<const YBProposition*>(node);
      // As the search tries them: an objective with units proposes to
      // their crew alone.
      wants = proposition != nullptr && proposition->Priority > 0.0f &&
              std::any_of(crews.begin(), crews.end(), [&](const YBCrew* crew) {
                const bool works =
                    crew->Objective == objective ||
                    (!objectiveHasUnits && (crew->SystemFlags & YBCrew::kObjectiveFlag) == 0);
                return works && proposition->CanApply(controller.GetRoot(), crew);
              });
    }
    return wants;
  });
  return wants;
}

std::map<int32_t, BuildingSeen> SeasonBots::SeeBuildings(YBMasterMind& controller) {
  std::map<int32_t, BuildingSeen> seen;
  for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
    const auto* building = dynamic_cast<const YBBuilding*>(controller.GetThing(id));
    const BuildingInfo* info = building != nullptr && building->Info != nullptr
                                   ? building->Info->AsBuildingInfo()
                                   : nullptr;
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

bool SeasonBots::WorksForObjective(const YBCrewAssignment& assignment) {
  const YBProposition* following =
      assignment.Crew != nullptr ? assignment.Crew->GetProposition() : nullptr;
  return assignment.Objective != nullptr ||
         (following != nullptr && following->Objective != nullptr);
}

namespace {

// Lines of the debug log shown when the logic stops: what the game said
// (an exception caught every frame, a failed load) while it stood.
constexpr size_t kLogLinesShownWhenStopped = 20;

// The last lines of the game's debug log in the test's folder (empty when
// it has none).
std::string DebugLogTail(size_t count) {
  std::ifstream log("Debug.txt");
  std::deque<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    lines.push_back(line);
    if (lines.size() > count) {
      lines.pop_front();
    }
  }
  std::string tail;
  for (const std::string& line : lines) {
    tail += line + "\n";
  }
  return tail;
}

}  // namespace

Counts SeasonBots::Play(int32_t frames) {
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
  MoneyFallWatch moneyFalls;
  // Player 1's leaders: hit points and custody as last seen.
  constexpr int32_t kHumanPlayer = 1;
  constexpr int32_t kLeaderType = 10;
  std::map<int32_t, std::pair<float, bool>> humanLeaders;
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
  yobdata_testing::FleeFightWatch fleeFight(kFleeFightWindow);
  counts.framesPlayed = frames;
  for (int32_t frame = 0; frame < frames; ++frame) {
    // The realisation of this frame's step asks these tasks whether they
    // are finished.
    if (controller.GetCallCounter() > 0 && controller.GetCallCounter() % 16 == 0) {
      for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
        YBCrewAssignment* assignment = controller.GetAssignment(index);
        // A crew works for an objective when it is bound to one, or when
        // an objective proposed the move its task carries out.
        const YBProposition* following =
            assignment->Crew != nullptr ? assignment->Crew->GetProposition() : nullptr;
        const bool forObjective = assignment->Objective != nullptr ||
                                  (following != nullptr && following->Objective != nullptr);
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
    for (int32_t pulse = 0; pulse < kPulsesPerFrame && YLThing::GetLogic()->Time == before;
         ++pulse) {
      Pulse();
    }
    if (Engine->Level != GameLevel) {
      // The level ended (won or lost): the run ends with it.
      counts.framesPlayed = frame;
      counts.ended = true;
      break;
    }
    if (YLThing::GetLogic()->Time == before) {
      ADD_FAILURE() << "the logic stopped at frame " << frame
                    << "; the end of the debug log:\n" << DebugLogTail(kLogLinesShownWhenStopped);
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
      if (taken > 0) {
        moneyFalls.Fell(id, frame);
      }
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
          const bool ownSide =
              std::any_of(targetBefore.begin(), targetBefore.end(), [&](const auto& other) {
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
    // The window this frame falls in: its rivals, officers and arrests.
    const auto window = static_cast<size_t>(frame / kRivalWindow);
    if (counts.rivalWindows.size() <= window) {
      counts.rivalWindows.resize(window + 1);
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
        ++counts.rivalWindows[window].arrests;
      }
      if (info.Owner == kHumanPlayer && info.Gfx == kLeaderType) {
        humanLeaders[id] = {info.Hp, IsInCustody(&info)};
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
      const bool attacks = move != nullptr && (move->Action == OrderKind::kAttack ||
                                               move->Action == OrderKind::kAttack + 1);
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
      // task takes them, they follow their leader; so is a unit lying
      // dead, which stays on the map but takes no task again.
      YBTask* task = unit->GetTask();
      const bool busy = unit->IsGone() || info.Hp <= 0.0f || (info.Status & kInCustody) != 0 ||
                        IsSupporter(info.Gfx) || (task != nullptr && !task->IsFinished()) ||
                        !wantsUnits[info.Owner];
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
        controller, LevelLoader->BotList.get(), frame,
        [this](int32_t player) { return IsGang(player); },
        [this](int32_t player) { return IsPolice(player); });
    for (auto& [id, alarm] : alarms) {
      const YBThing* record = controller.GetThing(id);
      if (alarm.second < 0 && record != nullptr && controller.GetSector(record) != nullptr &&
          policeSectors.count(controller.GetSectorID(record)) != 0) {
        alarm.second = frame;
      }
    }
    police.See(frame, alarms, controller, [this](int32_t owner) { return IsPolice(owner); });
    moneyFalls.See(frame, controller, [this](int32_t owner) { return IsPolice(owner); });
    // The rivals free in this window, the officers alive and free (and of
    // them on their feet) on its last frame, and the officers' choices to
    // flee or fight in their self-defence.
    int32_t freeRivals = 0;
    int32_t officersAlive = 0;
    int32_t officersOnFeet = 0;
    for (int32_t id = 0; id < controller.GetThingRecordCount(); ++id) {
      const YBUnit* unit = controller.GetUnit(id);
      if (unit == nullptr || unit->Info == nullptr || unit->IsGone() ||
          IsInCustody(unit->Info) || !(unit->Info->Hp > 0.0f)) {
        continue;
      }
      if (IsGang(unit->Info->Owner)) {
        ++freeRivals;
      }
      if (IsPolice(unit->Info->Owner)) {
        ++officersAlive;
        officersOnFeet += RivalWatch::IsLying(unit) ? 0 : 1;
      }
    }
    if ((frame + 1) % kRivalWindow == 0) {
      counts.rivalWindows[window].officersAlive = officersAlive;
      counts.rivalWindows[window].officersOnFeet = officersOnFeet;
    }
    fleeFight.See(controller, frame, [this](int32_t player) { return IsPolice(player); });
    counts.mostFleeFightSwitches = fleeFight.most;
    counts.mostFleeFightUnit = fleeFight.mostUnit;
    counts.rivalWindows[window].mostFree =
        std::max(counts.rivalWindows[window].mostFree, freeRivals);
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
      if (IsGang(assignment->GetPlayer()) && WorksForObjective(*assignment) &&
          task->GetKind() != 0 && !task->IsAnswer()) {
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
    const int32_t reached[kSeasonGoalKinds] = {counts.loots, counts.arrests, counts.fights,
                                               counts.objectiveTasksFinished};
    for (size_t goal = 0; goal < kSeasonGoalKinds; ++goal) {
      if (reached[goal] > 0 && counts.first[goal] < 0) {
        counts.first[goal] = frame;
      }
    }
    if (frame < kCountedBoundFrames) {
      counts.mostSwitchesBounded = counts.mostSwitches;
      counts.ordersRepeatedBounded = repeats.repeated;
      counts.longestOnCellInAttackBounded = counts.rivals.longestOnCellInAttack;
      moneyFalls.Judge(frame + 1, counts.moneyFallSlowestBounded, counts.moneyFallsLateBounded);
    }
    counts.fingerprints.push_back(fingerprint);
    if (frame % kStateHashEvery == 0) {
      counts.stateHashes.push_back(testing_support::LogicStateHash());
      counts.fingerprints.push_back(counts.stateHashes.back());
    }
  }
  counts.ordersResent = orders.Resent();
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
  for (const auto& [id, leader] : humanLeaders) {
    counts.humanLeaders += (counts.humanLeaders.empty() ? "" : ", ") + std::to_string(id) +
                           " hp " + std::to_string(static_cast<int32_t>(leader.first)) +
                           (leader.second ? " in custody" : "");
  }
  counts.moneyFalls = static_cast<int32_t>(moneyFalls.falls.size());
  moneyFalls.Judge(counts.framesPlayed, counts.moneyFallSlowest, counts.moneyFallsLate);
  return counts;
}

std::vector<uint64_t> SeasonBots::PlayUnwatched(int32_t frames) {
  std::vector<uint64_t> stateHashes;
  if (!PlayLevel() || LevelLoader == nullptr || !LevelLoader->MasterMind) {
    ADD_FAILURE() << "the level did not start";
    return stateHashes;
  }
  if (Level().description.name == "Level1") {
    PlanLvl1TrainTriggersNow();
  }
  for (int32_t frame = 0; frame < frames; ++frame) {
    const uint32_t before = YLThing::GetLogic()->Time;
    for (int32_t pulse = 0; pulse < kPulsesPerFrame && YLThing::GetLogic()->Time == before;
         ++pulse) {
      Pulse();
    }
    if (Engine->Level != GameLevel) {
      break;
    }
    if (YLThing::GetLogic()->Time == before) {
      ADD_FAILURE() << "the logic stopped at frame " << frame
                    << "; the end of the debug log:\n" << DebugLogTail(kLogLinesShownWhenStopped);
      break;
    }
    if (frame % kStateHashEvery == 0) {
      stateHashes.push_back(testing_support::LogicStateHash());
    }
  }
  return stateHashes;
}

void WriteFingerprints(const std::filesystem::path& file, const std::vector<uint64_t>& values) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * 8));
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

}  // namespace season_testing
