#pragma once

// The bot play level with program objectives that put tasks into the
// situations a save must keep in the middle of a task: the police push a
// cordon up from their sector, a biker of player 2 drives a car to the far
// side of the map, and a suit of player 2 lays a bomb and runs.
//
// No GoogleTest calls: a child process may run it.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bot/YBBot.h"
#include "bot/YBCordon.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBProposition.h"
#include "bot/YBTaskAdvance.h"
#include "bot/YBTaskBomb.h"
#include "bot/YBTaskDrive.h"
#include "navigation/YLSectors.h"
#include "tests/bot/BotPlayLevel.h"

namespace bot_play {

// The extra things, in the order of their ids.
inline constexpr int32_t kExtraBiker = 0;
inline constexpr int32_t kExtraCar = 1;
inline constexpr int32_t kExtraSuit = 2;
// Where the car takes the biker: the top row, far from player 2's corner.
inline constexpr int32_t kDriveTarget = 1;

// The identifier of the border between two sectors of the level's map; -1
// when they do not touch.
inline int32_t BorderBetween(const YBMasterMind& controller, int32_t first, int32_t second) {
  const YLSector* sector = controller.SectorMap != nullptr ? controller.SectorMap->GetSector(first) : nullptr;
  YLSectorBorder* border = sector != nullptr ? sector->FindBorderToID(second) : nullptr;
  return border != nullptr ? static_cast<int32_t>(border->GetID()) : -1;
}

// The extra things and program objectives, for the level with the police.
inline LevelExtras MidTaskExtras() {
  std::string path;
  {
    BotPlayLevel probe(true);
    probe.Start();
    // From the police's sector up the right-hand column.
    const int32_t first = BorderBetween(*probe.Controller(), 10, 6);
    const int32_t second = BorderBetween(*probe.Controller(), 6, 3);
    if (first < 0 || second < 0) {
      throw std::runtime_error("the map has no border between sectors 10, 6 and 3");
    }
    path = std::to_string(first) + "," + std::to_string(second);
  }
  LevelExtras extras;
  // An unowned car in player 2's sector, a biker to drive it and a suit
  // with its one bomb.
  extras.things = {{"UnitBiker", 3, 30, kComputer}, {"Vehicle022-Manta", 9, 26, 0}, {"UnitSuit", 4, 35, kComputer}};
  const LevelIds ids = BotPlayLevel::PlannedIds(true, extras.things.size());
  const std::string biker = std::to_string(ids.extras[kExtraBiker]);
  const std::string car = std::to_string(ids.extras[kExtraCar]);
  const std::string suit = std::to_string(ids.extras[kExtraSuit]);
  // The police constables advance; the riot squad officer stays for the
  // backup. The bomb's targets are the nearer home and the police
  // department, which outlasts the bomb, so the task runs on through the
  // flight.
  extras.programs = {
      {kPolice, "15,16", "Advance AI 0 " + path},
      {kComputer, biker, "Drive AI " + std::to_string(kDriveTarget) + " " + car},
      {kComputer, suit, "Bomb AI " + std::to_string(ids.homes[0]) + "," + std::to_string(ids.policeDepartment)},
  };
  return extras;
}

// The first started task of the kind the bot runs; null when none.
template <typename Kind>
Kind* StartedTask(YBBot* bot) {
  for (int32_t index = 0; bot != nullptr && index < bot->GetTaskCount(); ++index) {
    if (auto* task = dynamic_cast<Kind*>(bot->GetTask(index)); task != nullptr && task->IsStarted()) {
      return task;
    }
  }
  return nullptr;
}

// A cordon between two borders of its way, neither at the start nor at the
// destination of the step.
inline bool CordonAdvancing(YBBot* police) {
  const YBTaskAdvance* advance = StartedTask<YBTaskAdvance>(police);
  const YBCordon* cordon = advance != nullptr ? advance->Cordon.get() : nullptr;
  return cordon != nullptr && cordon->StartLine != nullptr && cordon->Progress > 0.0f && cordon->Progress < 1.0f;
}

// A vehicle of a drive task on its way to the target (state 3).
inline bool DrivingToTarget(YBBot* bot) {
  const YBTaskDrive* drive = StartedTask<YBTaskDrive>(bot);
  for (int32_t index = 0; drive != nullptr && index < drive->GetDriveCount(); ++index) {
    if (drive->GetDrive(index)->StateNumber == 3) {
      return true;
    }
  }
  return false;
}

// A bomb laid and its crew running, the flight neither just begun nor
// ending.
inline bool InBombFlight(YBBot* bot) {
  const YBTaskBomb* bomb = StartedTask<YBTaskBomb>(bot);
  return bomb != nullptr && bomb->FleeTimer > 1 && bomb->FleeTimer < YBTaskBomb::kFlightRuns;
}

// Whether a crew of a search tree follows a program objective's step.
inline bool TreeHoldsProgramStep() {
  const std::vector<YBProposition*> linked = YBProposition::GetLinked();
  return std::any_of(linked.begin(), linked.end(), [](const YBProposition* proposition) {
    return dynamic_cast<const YBPropositionProgram*>(proposition) != nullptr && proposition->Holder != nullptr;
  });
}

}  // namespace bot_play
