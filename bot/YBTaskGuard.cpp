/*
 * Keeps units at the point (X, Y). Start puts one goto group for the point at state index 0. When
 * a gang's crew holds the guard at start, it also adds one group per kSpots offset at indices 1 to
 * kSpotCount. Compute tells the two layouts apart by the state count: it gathers units at the
 * point, or at the spot whose turn the controller's call counter is in. Property edits stop the
 * task, so the next start builds its groups afresh. Speech goes to police handling or to plain
 * task handling, depending on the owner.
 */
#include "bot/YBTaskGuard.h"

#include <algorithm>
#include <string>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskGuard> classOfYBTaskGuard(kVersion_1_6_0_6, "YBTaskGuard", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuard, X, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuard, Y, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskGuard, X)
LUMO_GENERIC_FIELD(YBTaskGuard, Y)

void YBTaskGuard::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  names.emplace_back("X");
  values.emplace_back(std::to_string(X));
  names.emplace_back("Y");
  values.emplace_back(std::to_string(Y));
}

int32_t YBTaskGuard::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    SetX(ReadNumber(text));
  } else if (index == 2) {
    SetY(ReadNumber(text));
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  // The groups already made lead to the old point, so any X or Y change stops the task; -1 marks
  // the index as handled here.
  Stop();
  return -1;
}

bool YBTaskGuard::IsPoliceGuard() const {
  // The police's player is the owner the offence reports spare.
  return Bot == nullptr || static_cast<int32_t>(Bot->ID) == kSparedOwner;
}

// Negative counters count as 0. For example, calls 250 gives 250 / 120 = 2 and 2 % 4 = 2, so spot
// {-3, 0}, which is the group at state index 3.
int32_t YBTaskGuard::SpotOfTurn(int32_t calls) { return std::max(calls, 0) / kTurnFrames % kSpotCount; }

bool YBTaskGuard::HoldsGangCrew() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // A police guard never mills about, and without a controller or an assignment no crew unit can
  // be looked up.
  if (IsPoliceGuard() || controller == nullptr || Assignment == nullptr) {
    return false;
  }
  // One unit whose own assignment names this task is enough.
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    if (unit != nullptr && unit->Assignment != nullptr && unit->Assignment->Task == this) {
      return true;
    }
  }
  return false;
}

bool YBTaskGuard::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  // Units standing at the point they hold are not sent to it again
  // each time the guard's orders are renewed: the group's arrival reach.
  auto* group = new YBCommandGotoGroup(Bot, this, X, Y);
  group->ArrivalReach = YBCommandGotoGroup::kAroundThePoint;
  AddToState(group);
  // This is checked only at start: a crew that arrives later finds one group, and Compute then
  // keeps it at the point.
  if (HoldsGangCrew()) {
    for (const auto& spot : kSpots) {
      // Spots never go below 0; for example, X = 2 with offset -3 gives 0.
      auto* beside = new YBCommandGotoGroup(Bot, this, std::max(X + spot[0], 0), std::max(Y + spot[1], 0));
      beside->ArrivalReach = YBCommandGotoGroup::kAroundThePoint;
      AddToState(beside);
    }
  }
  return true;
}

bool YBTaskGuard::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskGuard::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    const YBMasterMind* controller = YBMasterMind::GetCurrent();
    // Any other count means there are no spot groups, for example a police guard or no crew at
    // start, so everyone gathers at the point.
    if (controller == nullptr || State == nullptr || State->count != 1 + kSpotCount) {
      GatherInto(GetFirstGroup());
      return true;
    }
    // The turn follows the controller's call counter, which a save keeps:
    // a loaded game walks its units to the same spot as the saved one.
    GatherInto(dynamic_cast<YBCommandGroup*>((*State)[1 + SpotOfTurn(controller->GetCallCounter())]));
    return true;
  });
}

void YBTaskGuard::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  if (IsPoliceGuard()) {
    YBTaskPolice::SpeechMsg(unit, message, parameter);
  } else {
    YBTask::SpeechMsg(unit, message, parameter);
  }
}

void YBTaskGuard::GetCode(uint8_t code[3]) const {
  code[0] = 0xB0;
  code[1] = 0x20;
  code[2] = 0x20;
}
