/*
 * Defines the step conditions of the first training level. Each class overrides only the event
 * hooks its step needs and sets Done once the step is met. Instruction steps watch selection,
 * command clicks, orders, building changes, container changes and info-panel state. Time steps
 * count frames: YGT1CWait waits a fixed span, and YGT1CIdle restarts its span on every input hook.
 * YGT1CWrongInput sets Done for an input whose YGTutorial::Gates entry is closed, and for
 * attacking, throwing bricks at or looting the pub. The helpers treat a thing without Info as
 * having no building type and as no leader.
 */
#include "game/interface/YGT1Conditions.h"

#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/InfoPageParts.h"
#include "game/interface/YGBuildingIcon.h"
#include "game/interface/YGInfoBuildingDetails.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/MoveInfo.h"

namespace {

constexpr int32_t kTrainee = 1;  // the player of the training level
constexpr int32_t kNoBuilding = 0;
constexpr int32_t kShop = 2;
constexpr int32_t kT1ConditionsPub = 3;
constexpr int32_t kActionTrashed = 1;
constexpr int32_t kActionLooted = 2;
constexpr uint32_t kClickFlag = 1;   // the left button
constexpr uint32_t kRunFlag = 16;    // Control: run
constexpr int32_t kSecondLeader = 2;
constexpr int32_t kPlainSupporter = 3;  // the unit type a round of beer makes

// Command codes compared against the command argument of OnOrder.
constexpr int32_t kCommandAttack = 3;
constexpr int32_t kCommandThrowBrick = 4;
constexpr int32_t kCommandLoot = 5;
constexpr int32_t kCommandChant = 8;
constexpr int32_t kCommandEnter = 19;
constexpr int32_t kCommandAddToGroup = 21;
constexpr int32_t kCommandThrowTurret = 23;

bool Known(const YGThing* thing) { return thing != nullptr && thing->Info != nullptr; }

// An unknown or null thing gets kNoBuilding, so it never matches the shop or the pub.
int32_t BuildingType(const YGThing* thing) { return Known(thing) ? thing->GetBuildingType() : kNoBuilding; }

bool IsLeader(const YGThing* thing) { return Known(thing) && thing->Info->IsLeader(); }

// The running level's selected things.
int32_t SelectedCount() {
  const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  int32_t count = 0;
  if (level != nullptr) {
    for (const YGThing* thing : level->Things) {
      count += thing != nullptr && thing->IsSelected() ? 1 : 0;
    }
  }
  return count;
}

bool Gate(int32_t flag) { return YGTutorial::Gates[flag]; }

}  // namespace

// ---- Instructions ----

void YGT1CUnitsSelected::OnSelect(YGThing* thing, uint32_t flags) {
  // A left click on a trainee unit only arms the step; OnFrame judges it once the selection has
  // settled.
  if (Known(thing) && thing->Info->IsUnit() && thing->Info->Owner == kTrainee && (flags & kClickFlag) != 0) {
    Pending = true;
  }
}

void YGT1CUnitsSelected::OnFrame(uint32_t) {
  if (!Pending) {
    return;
  }
  const int32_t selected = SelectedCount();
  // Exactly one selected completes the step. Two or more disarm it until the next click, and zero
  // keeps waiting.
  if (selected == 1) {
    Done = true;
  } else if (selected > 1) {
    Pending = false;
  }
}

void YGT1CUnitsMoved::OnCommandClick(int32_t, int32_t, uint32_t) {
  if (SelectedCount() > 0) {
    Done = true;
  }
}

void YGT1CObjectTrashed::OnBuildingChanged(YGThing* thing, const MoveStep* action) {
  // The trashed thing is neither unit, building nor vehicle, and its action's move code is the
  // trashed code.
  if (Known(thing) && !thing->Info->IsUnit() && BuildingType(thing) == kNoBuilding && !thing->Info->IsVehicle() &&
      action != nullptr && action->move != nullptr && action->move->code == kActionTrashed) {
    Done = true;
  }
}

bool YGT1CShopLooted::IsLootedShop(const YGThing* thing) {
  // Reads the shop's own LastMoveId, not the action passed with the event.
  return Known(thing) && BuildingType(thing) == kShop && thing->Info->Owner == kTrainee &&
         thing->LastMoveId == kActionLooted;
}

void YGT1CShopLooted::OnBuildingChanged(YGThing* thing, const MoveStep*) {
  if (IsLootedShop(thing)) {
    Done = true;
  }
}

void YGT1CQueueLooted::OnBuildingChanged(YGThing* thing, const MoveStep*) {
  if (YGT1CShopLooted::IsLootedShop(thing)) {
    // Counts reports, not distinct shops: each building change that finds a looted trainee shop
    // adds one.
    Count += 1;
  }
}

void YGT1CQueueLooted::OnFrame(uint32_t) {
  if (Count >= kLootings) {
    Done = true;
  }
}

void YGT1CPubEntered::OnContainerChange(YGThing* unit, YGThing* building, bool entered) {
  // Entering arms the step; OnFrame completes it once the pub picture shows.
  if (entered && BuildingType(building) == kT1ConditionsPub && Known(unit) && unit->Info->Owner == kTrainee) {
    Pending = true;
  }
}

void YGT1CPubEntered::OnFrame(uint32_t) {
  if (Pending && PubPictureShown()) {
    Done = true;
  }
}

bool YGT1CPubEntered::PubPictureShown() {
  const YGBuildingIcon* icon = YGInfoBuildingDetails::Icon;
  // The pub details page must be current and the icon's building a pub, with the icon shown and
  // not invisible.
  return InfoPanel != nullptr && icon != nullptr &&
         InfoPanel->GetCurrentPage() == InfoPanel->Page(YGInfoPanel::kPubDetails) &&
         BuildingType(icon->Building) == kT1ConditionsPub && ItemShown(icon) && !icon->Invisible;
}

void YGT1CHouseIconClicked::OnBuildingIcon(YGThing* thing) {
  if (BuildingType(thing) == kT1ConditionsPub) {
    Done = true;
  }
}

// Any round bell event completes the step.
void YGT1CBeerBought::OnRoundBell(int32_t, int32_t) { Done = true; }

void YGT1CHardcoreRecruited::OnBuy(YGThing* pub, int32_t) {
  if (BuildingType(pub) == kT1ConditionsPub) {
    Done = true;
  }
}

bool YGT1CPubExited::CanBeLedOut(int32_t id) {
  const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  const YGThing* thing = level != nullptr ? level->GetThing(id) : nullptr;
  // A thing the view does not know counts as held: the step waits rather
  // than end on a guess.
  return !Known(thing) || !thing->Info->IsUnit() || thing->Info->Gfx != kPlainSupporter;
}

void YGT1CPubExited::OnContainerChange(YGThing*, YGThing* building, bool) {
  // The building type is tested first; a pub type implies Known, so building->Info is non-null
  // when Owner is read.
  if (BuildingType(building) != kT1ConditionsPub || building->Info->Owner != kTrainee || !building->Info->IsContainer()) {
    return;
  }
  const auto* pub = static_cast<const ContainerInfo*>(building->Info);
  // Returns early on any occupant that is unknown, not a unit or not a plain supporter. The step
  // is done when the pub is empty or holds only plain supporters: a plain supporter beside a
  // leader keeps it waiting.
  for (int32_t index = 0; index < pub->GetContainedCount(); ++index) {
    if (CanBeLedOut(pub->GetContainedID(index))) {
      return;
    }
  }
  Done = true;
}

void YGT1CUnitsAssigned::OnOrder(int32_t command, YGThing* target, int32_t, bool) {
  // Adding to a group completes only when the target is a leader.
  if (command == kCommandAddToGroup && IsLeader(target)) {
    Done = true;
  }
}

void YGT1CChanting::OnOrder(int32_t command, YGThing*, int32_t, bool) {
  if (command == kCommandChant) {
    Done = true;
  }
}

void YGT1CReinforcementsArrived::OnUnitsArrived(YGThing* thing) {
  if (IsLeader(thing)) {
    Done = true;
  }
}

void YGT1C2ndLeaderSelected::OnFrame(uint32_t) {
  const YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  if (level == nullptr) {
    return;
  }
  for (const YGThing* thing : level->Things) {
    // Completes once leader number 2 is among the selected things.
    if (thing != nullptr && thing->IsSelected() && IsLeader(thing) && thing->LeaderNumber == kSecondLeader) {
      Done = true;
      return;
    }
  }
}

void YGT1CNewUnitsAssigned::OnOrder(int32_t command, YGThing* target, int32_t, bool) {
  if (command == kCommandAddToGroup && IsLeader(target) && target->LeaderNumber == kSecondLeader) {
    Done = true;
  }
}

void YGT1CRunning::OnCommandClick(int32_t, int32_t, uint32_t flags) {
  // A command click counts only with something selected and the run flag set.
  if (SelectedCount() > 0 && (flags & kRunFlag) != 0) {
    Done = true;
  }
}

void YGT1CRunning::OnOrder(int32_t, YGThing*, int32_t, bool run) {
  if (run) {
    Done = true;
  }
}

void YGT1CBricksThrowed::OnOrder(int32_t command, YGThing*, int32_t, bool) {
  if (command == kCommandThrowBrick) {
    Done = true;
  }
}

void YGT1CTurretGiven::OnOrder(int32_t command, YGThing*, int32_t, bool) {
  if (command == kCommandThrowTurret) {
    Done = true;
  }
}

// ---- Time ----

void YGT1CWait::OnFrame(uint32_t frame) {
  if (Start < 0) {
    // The first frame seen becomes Start. Done is set exactly at Start + Duration: Start 100 with
    // Duration 50 completes at frame 150.
    Start = frame;
  }
  if (int64_t{frame} == Start + int64_t{Duration}) {
    Done = true;
  }
}

void YGT1CIdle::OnFrame(uint32_t frame) {
  // Input since the last frame restarts the span at this frame. Start 200 with Duration 100
  // completes at frame 300 if no input comes; the 64-bit sum cannot wrap.
  if (Active) {
    Start = frame;
  }
  Active = false;
  if (uint64_t{frame} >= uint64_t{Start} + Duration) {
    Done = true;
  }
}

// Every hook only marks activity; the next OnFrame applies it.
void YGT1CIdle::OnKey(int32_t, uint32_t) { Active = true; }
void YGT1CIdle::OnOrder(int32_t, YGThing*, int32_t, bool) { Active = true; }
void YGT1CIdle::OnCommandClick(int32_t, int32_t, uint32_t) { Active = true; }
void YGT1CIdle::OnSelect(YGThing*, uint32_t) { Active = true; }
void YGT1CIdle::OnRectangleSelect(int32_t, int32_t, int32_t, int32_t) { Active = true; }
void YGT1CIdle::OnBeerSlider(int32_t, int32_t) { Active = true; }
void YGT1CIdle::OnRoundBell(int32_t, int32_t) { Active = true; }
void YGT1CIdle::OnPubIcon(int32_t, int32_t) { Active = true; }
void YGT1CIdle::OnBuy(YGThing*, int32_t) { Active = true; }
void YGT1CIdle::OnBuildingIcon(YGThing*) { Active = true; }
void YGT1CIdle::OnInfoBack(YGThing*) { Active = true; }
void YGT1CIdle::OnSelectAll(int32_t, YGThing*) { Active = true; }
void YGT1CIdle::OnWeaponLevel(int32_t, int32_t, YGThing*) { Active = true; }

// ---- Disobedience ----

bool YGT1CWrongInput::RefusesOrder(int32_t command, const YGThing* target) {
  // Attack, brick and loot are refused at the pub whatever their gate. The other listed commands
  // are refused only while their gate is closed, and unlisted commands never are.
  switch (command) {
    case kCommandAttack:
      return BuildingType(target) == kT1ConditionsPub || !Gate(YGTutorial::kGateAttack);
    case kCommandThrowBrick:
      return BuildingType(target) == kT1ConditionsPub || !Gate(YGTutorial::kGateThrowBrick);
    case kCommandLoot:
      return BuildingType(target) == kT1ConditionsPub || !Gate(YGTutorial::kGateLoot);
    case kCommandChant:
      return !Gate(YGTutorial::kGateChant);
    case kCommandEnter:
      return !Gate(YGTutorial::kGateEnter);
    case kCommandAddToGroup:
      return !Gate(YGTutorial::kGateAddToGroup);
    case kCommandThrowTurret:
      return !Gate(YGTutorial::kGateThrowTurret);
    default:
      return false;
  }
}

// Done is assigned on every event, not latched, so it reflects the latest input only.
void YGT1CWrongInput::OnKey(int32_t, uint32_t) { Done = !Gate(YGTutorial::kGateKey); }
void YGT1CWrongInput::OnOrder(int32_t command, YGThing* target, int32_t, bool) {
  Done = RefusesOrder(command, target);
}
void YGT1CWrongInput::OnCommandClick(int32_t, int32_t, uint32_t) { Done = !Gate(YGTutorial::kGateCommandClick); }
void YGT1CWrongInput::OnSelect(YGThing*, uint32_t) { Done = !Gate(YGTutorial::kGateSelect); }
void YGT1CWrongInput::OnRectangleSelect(int32_t, int32_t, int32_t, int32_t) {
  Done = !Gate(YGTutorial::kGateRectangleSelect);
}
void YGT1CWrongInput::OnBeerSlider(int32_t, int32_t) { Done = !Gate(YGTutorial::kGateBeerSlider); }
void YGT1CWrongInput::OnRoundBell(int32_t, int32_t) { Done = !Gate(YGTutorial::kGateRoundBell); }
void YGT1CWrongInput::OnPubIcon(int32_t, int32_t) { Done = !Gate(YGTutorial::kGatePubIcon); }
void YGT1CWrongInput::OnBuy(YGThing*, int32_t) { Done = !Gate(YGTutorial::kGateBuy); }
void YGT1CWrongInput::OnBuildingIcon(YGThing*) { Done = !Gate(YGTutorial::kGateBuildingIcon); }
void YGT1CWrongInput::OnInfoBack(YGThing*) { Done = !Gate(YGTutorial::kGateInfoBack); }
void YGT1CWrongInput::OnSelectAll(int32_t, YGThing*) { Done = !Gate(YGTutorial::kGateSelectAll); }
void YGT1CWrongInput::OnWeaponLevel(int32_t, int32_t, YGThing*) { Done = !Gate(YGTutorial::kGateWeaponLevel); }
