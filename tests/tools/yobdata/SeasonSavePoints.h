#pragma once

// The computer players' situations a season game is saved in to show that a
// load brings them back: an answer to an attack under way, a crew on its
// way back to a loot an answer broke off, the police's pairs at work.

#include <cstdint>

#include "bot/YBBot.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"

namespace yobdata_testing {

// The police's player.
constexpr int32_t kPolicePlayer = 3;

// A started answer of some bot to an attack on one of its crews.
inline bool AnswerRuns(YBMasterMind& controller) {
  for (int32_t player = 0; player < YBMasterMind::kPlayers; ++player) {
    const YBBot* bot = controller.GetBot(player);
    for (int32_t index = 0; bot != nullptr && index < bot->GetTaskCount(); ++index) {
      const YBTask* task = bot->GetTask(index);
      if (task != nullptr && task->IsAnswer() && task->IsStarted() && task->GetAnswering() != nullptr) {
        return true;
      }
    }
  }
  return false;
}

// A crew that an answer took off a loot, to go back to.
inline bool GoingBackToLoot(YBMasterMind& controller) {
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    if (controller.GetAssignment(index)->BrokenOffLoot >= 0) {
      return true;
    }
  }
  return false;
}

// Both pairs of officers at work, one of them with its two officers in
// different sectors: crews made afresh from where the units stand would
// split it.
inline bool PoliceInPairs(YBMasterMind& controller) {
  int32_t pairs = 0;
  bool split = false;
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    const YBCrewAssignment* assignment = controller.GetAssignment(index);
    if (assignment->GetPlayer() == kPolicePlayer && assignment->count == 2) {
      ++pairs;
      split = split || controller.GetSectorID(assignment->GetUnit(0)) != controller.GetSectorID(assignment->GetUnit(1));
    }
  }
  return pairs >= 2 && split;
}

}  // namespace yobdata_testing
