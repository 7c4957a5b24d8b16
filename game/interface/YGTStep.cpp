/*
 * Implements a training step as a list of conditions plus one gate per event. Each event method
 * first hands the event to every YGTCondition among the step's items, then returns the step's Gate
 * answer, which decides whether the tutorial lets the event through; the conditions' Done flags
 * play no part in that answer. The default gates read the static YGTutorial::Gates array, so every
 * running step shares them, and a subclass overrides a Gate to judge by the event's arguments. The
 * tutorial polls IsComplete after events and looks up the step's voice with GetSound.
 */
#include "game/interface/YGTStep.h"

#include "framework/LumoLevel.h"
#include "framework/LumoSoundList.h"
#include "framework/LumoSoundNode.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/YGTCondition.h"
#include "game/interface/YGTutorial.h"

namespace {

// Building type of a pub.
constexpr int32_t kTStepPub = 3;

// A null thing, or one without Info, counts as no pub, so an order aimed at nothing still goes to
// its gate flag.
bool IsPub(const YGThing* thing) { return thing != nullptr && thing->Info != nullptr && thing->GetBuildingType() == kTStepPub; }

// Every step reads the same shared array, so a gate opened for one step is open for all of them.
bool TStepGate(int32_t flag) { return YGTutorial::Gates[flag]; }

}  // namespace

// No conditions are taken here; the step starts empty and gains them through AddCondition.
YGTStep::YGTStep(int32_t text, const char* soundName) : Text(text), SoundName(soundName) {}

// TextOf yields an empty string for kNoText, for any slot out of range, and for a slot that
// LoadTexts left unread.
std::string YGTStep::Words() const { return YGTutorial::TextOf(Text); }

// With these defaults, an ordinary step replaces the previous message and silences the previous
// voice when the tutorial activates it; a step returning true from IsWarning is kept as the
// tutorial's last warning instead of its last instruction.
bool YGTStep::ClearsMessage() { return true; }
bool YGTStep::StopsSound() { return true; }
bool YGTStep::IsWarning() { return false; }

bool YGTStep::GateLevelStart() { return TStepGate(YGTutorial::kGateLevelStart); }
bool YGTStep::GateFrame(uint32_t) { return TStepGate(YGTutorial::kGateFrame); }
bool YGTStep::GateContainerChange(YGThing*, YGThing*, bool) { return TStepGate(YGTutorial::kGateFrame); }
bool YGTStep::GateUnitsArrived(YGThing*) { return TStepGate(YGTutorial::kGateUnitsArrived); }
bool YGTStep::GateBuildingChanged(YGThing*, const MoveStep*) { return TStepGate(YGTutorial::kGateBuildingChanged); }
bool YGTStep::GateScroll(int32_t, int32_t) { return TStepGate(YGTutorial::kGateScroll); }
bool YGTStep::GateMoneyChanged(int32_t) { return TStepGate(YGTutorial::kGateMoney); }
bool YGTStep::GateSpare(int32_t) { return TStepGate(YGTutorial::kGateSpare); }
bool YGTStep::GateKey(int32_t, uint32_t) { return TStepGate(YGTutorial::kGateKey); }

// Only the command code decides, plus the target for codes 3 to 5; parameter and run are ignored.
// Example: command 4 on a pub gives false even with its flag open, while command 4 on any other
// thing gives whatever its flag holds.
bool YGTStep::GateOrder(int32_t command, YGThing* target, int32_t, bool) {
  switch (command) {
    case 3:
      return !IsPub(target) && TStepGate(YGTutorial::kGateAttack);
    case 4:
      return !IsPub(target) && TStepGate(YGTutorial::kGateThrowBrick);
    case 5:
      return !IsPub(target) && TStepGate(YGTutorial::kGateLoot);
    case 8:
      return TStepGate(YGTutorial::kGateChant);
    case 19:
      return TStepGate(YGTutorial::kGateEnter);
    case 21:
      return TStepGate(YGTutorial::kGateAddToGroup);
    case 23:
      return TStepGate(YGTutorial::kGateThrowTurret);
    // Every other command code shares the single general order flag.
    default:
      return TStepGate(YGTutorial::kGateOrder);
  }
}

bool YGTStep::GateCommandClick(int32_t, int32_t, uint32_t) { return TStepGate(YGTutorial::kGateCommandClick); }
bool YGTStep::GatePointerMove(YGThing*) { return TStepGate(YGTutorial::kGatePointerMove); }
bool YGTStep::GateSelect(YGThing*, uint32_t) { return TStepGate(YGTutorial::kGateSelect); }
bool YGTStep::GateRectangleSelect(int32_t, int32_t, int32_t, int32_t) {
  return TStepGate(YGTutorial::kGateRectangleSelect);
}
bool YGTStep::GateBeerSlider(int32_t, int32_t) { return TStepGate(YGTutorial::kGateBeerSlider); }
bool YGTStep::GateRoundBell(int32_t, int32_t) { return TStepGate(YGTutorial::kGateRoundBell); }
bool YGTStep::GatePubIcon(int32_t, int32_t) { return TStepGate(YGTutorial::kGatePubIcon); }
bool YGTStep::GateBuy(YGThing*, int32_t) { return TStepGate(YGTutorial::kGateBuy); }
bool YGTStep::GateBuildingIcon(YGThing*) { return TStepGate(YGTutorial::kGateBuildingIcon); }
bool YGTStep::GateInfoBack(YGThing*) { return TStepGate(YGTutorial::kGateInfoBack); }
bool YGTStep::GateSelectAll(int32_t, YGThing*) { return TStepGate(YGTutorial::kGateSelectAll); }
bool YGTStep::GateWeaponLevel(int32_t, int32_t, YGThing*) { return TStepGate(YGTutorial::kGateWeaponLevel); }

// ---- Fan-out ----

template <typename Handle>
void YGTStep::ForEachCondition(Handle&& handle) {
  // The walk survives a condition that goes while it is told.
  for (LumoNode* item = first; item != nullptr; item = item->next) {
    // Items that are not conditions are skipped by the cast.
    if (auto* condition = dynamic_cast<YGTCondition*>(item)) {
      handle(*condition);
    }
  }
}

// Every fan-out below follows this order: conditions first, then the gate. A condition may
// therefore turn Done on an event that the gate refuses, and the returned value is the gate's
// answer alone.
bool YGTStep::OnLevelStart() {
  ForEachCondition([&](YGTCondition& condition) { condition.OnLevelStart(); });
  return GateLevelStart();
}

bool YGTStep::OnFrame(uint32_t frame) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnFrame(frame); });
  return GateFrame(frame);
}

bool YGTStep::OnContainerChange(YGThing* unit, YGThing* building, bool entered) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnContainerChange(unit, building, entered); });
  return GateContainerChange(unit, building, entered);
}

bool YGTStep::OnUnitsArrived(YGThing* thing) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnUnitsArrived(thing); });
  return GateUnitsArrived(thing);
}

bool YGTStep::OnBuildingChanged(YGThing* thing, const MoveStep* action) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnBuildingChanged(thing, action); });
  return GateBuildingChanged(thing, action);
}

bool YGTStep::AllowScroll(int32_t x, int32_t y) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnScroll(x, y); });
  return GateScroll(x, y);
}

bool YGTStep::OnMoneyChanged(int32_t money) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnMoneyChanged(money); });
  return GateMoneyChanged(money);
}

bool YGTStep::OnSpare(int32_t value) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnSpare(value); });
  return GateSpare(value);
}

bool YGTStep::AllowKey(int32_t key, uint32_t flags) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnKey(key, flags); });
  return GateKey(key, flags);
}

// A refused command still reaches the conditions, which only watch and cannot change the answer.
bool YGTStep::AllowOrder(int32_t command, YGThing* target, int32_t parameter, bool run) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnOrder(command, target, parameter, run); });
  return GateOrder(command, target, parameter, run);
}

bool YGTStep::AllowCommandClick(int32_t cellX, int32_t cellY, uint32_t flags) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnCommandClick(cellX, cellY, flags); });
  return GateCommandClick(cellX, cellY, flags);
}

bool YGTStep::AllowPointerMove(YGThing* thing) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnPointerMove(thing); });
  return GatePointerMove(thing);
}

bool YGTStep::AllowSelect(YGThing* thing, uint32_t flags) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnSelect(thing, flags); });
  return GateSelect(thing, flags);
}

bool YGTStep::AllowRectangleSelect(int32_t left, int32_t top, int32_t width, int32_t height) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnRectangleSelect(left, top, width, height); });
  return GateRectangleSelect(left, top, width, height);
}

bool YGTStep::AllowBeerSlider(int32_t first, int32_t second) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnBeerSlider(first, second); });
  return GateBeerSlider(first, second);
}

bool YGTStep::AllowRoundBell(int32_t first, int32_t second) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnRoundBell(first, second); });
  return GateRoundBell(first, second);
}

bool YGTStep::AllowPubIcon(int32_t first, int32_t second) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnPubIcon(first, second); });
  return GatePubIcon(first, second);
}

bool YGTStep::AllowBuy(YGThing* pub, int32_t unitType) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnBuy(pub, unitType); });
  return GateBuy(pub, unitType);
}

bool YGTStep::AllowBuildingIcon(YGThing* thing) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnBuildingIcon(thing); });
  return GateBuildingIcon(thing);
}

bool YGTStep::AllowInfoBack(YGThing* subject) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnInfoBack(subject); });
  return GateInfoBack(subject);
}

bool YGTStep::AllowSelectAll(int32_t mode, YGThing* building) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnSelectAll(mode, building); });
  return GateSelectAll(mode, building);
}

bool YGTStep::AllowWeaponLevel(int32_t level, int32_t mode, YGThing* building) {
  ForEachCondition([&](YGTCondition& condition) { condition.OnWeaponLevel(level, mode, building); });
  return GateWeaponLevel(level, mode, building);
}

// ---- State ----

bool YGTStep::IsComplete() const {
  // One Done condition is enough; a step without conditions returns false here and has to end
  // another way, such as by its sound in the tutorial.
  for (const LumoNode* item = first; item != nullptr; item = item->next) {
    const auto* condition = dynamic_cast<const YGTCondition*>(item);
    if (condition != nullptr && condition->Done) {
      return true;
    }
  }
  return false;
}

LumoSoundNode* YGTStep::GetSound() const {
  // Any missing piece gives null rather than failing, and the tutorial treats a null sound as a
  // voice never heard.
  if (SoundName == nullptr || GameLevel == nullptr || !GameLevel->SoundList) {
    return nullptr;
  }
  // The cast gives null when the item loaded under that name is not a sound node.
  return dynamic_cast<LumoSoundNode*>(GameLevel->SoundList->GetLoaded(SoundName));
}

YGTCondition* YGTStep::AddCondition(YGTCondition* condition) {
  // The list takes ownership; returning the same pointer lets a caller keep it and configure it
  // after adding.
  Append(condition);
  return condition;
}
