#include "bot/YBCommandGroup.h"

#include <algorithm>
#include <memory>

#include "bot/YBBot.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/PsychicPlanItem.h"
#include "navigation/YLKnowledgeMap.h"

namespace {

constexpr uint32_t kStatusOutOfAction = 1u << 10;

int32_t IdOf(const YBThing* record) { return record != nullptr ? record->GetID() : 0; }

// A little-endian 32-bit value of a package's payload; 0 past its end.
int32_t PayloadValue(const COrderPackage& package, int32_t offset) {
  if (package.Data == nullptr || offset < 0 || offset + 4 > package.Length) {
    return 0;
  }
  const uint8_t* bytes = package.Data.get() + offset;
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// Whether a unit's step is the one an order package gives: the order's
// kind as its action, the target or the cell's x as its first value and,
// for an order to a cell, the y as its second.
constexpr int32_t kCellPayloadLength = 14;
bool IsStepOf(const PsychicPlanItem& step, const COrderPackage* package) {
  if (package == nullptr || step.Action != package->Kind || step.Param1 != PayloadValue(*package, 4)) {
    return false;
  }
  return package->Length < kCellPayloadLength || step.Param2 == PayloadValue(*package, 8);
}

}  // namespace

void YBCommandGroup::OnFree() {
  if (Package != nullptr) {
    DeleteOrderPackage(Package);
    Package = nullptr;
  }
  if (FollowUpPackage != nullptr) {
    DeleteOrderPackage(FollowUpPackage);
    FollowUpPackage = nullptr;
  }
  if (QueuedPackage != nullptr) {
    DeleteOrderPackage(QueuedPackage);
    QueuedPackage = nullptr;
  }
  ReleaseMembers();
  Members.shrink_to_fit();
}

int32_t YBCommandGroup::GetPlayer() const { return Bot != nullptr ? static_cast<int32_t>(Bot->ID) : 0; }

bool YBCommandGroup::IsOutOfAction(const YBUnit* unit) {
  if (unit == nullptr || unit->Info == nullptr) {
    return true;
  }
  return (unit->Info->Status & kStatusOutOfAction) != 0 && (unit->Info->Gfx == 5 || unit->Info->Gfx == 6);
}

bool YBCommandGroup::IsContained(const YBUnit* unit) {
  return unit != nullptr && unit->Info != nullptr && (unit->Info->Status & kStatusContained) != 0;
}

void YBCommandGroup::Send(const COrderPackage* package) const {
  if (Bot != nullptr && package != nullptr) {
    Bot->Broadcast(package);
  }
}

void YBCommandGroup::SendOnce(COrderPackage* package) const {
  if (Bot != nullptr) {
    Bot->BroadcastOnce(package);
  } else {
    DeleteOrderPackage(package);
  }
}

void YBCommandGroup::SendOrder() const {
  Send(Package);
  Send(QueuedPackage);
}

YBContainer* YBCommandGroup::FindContainer(const YBUnit* unit) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr ? controller->GetContainerOf(unit) : nullptr;
}

void YBCommandGroup::Issue() { IssueTo(false); }

void YBCommandGroup::IssueToNew() { IssueTo(true); }

void YBCommandGroup::IssueTo(bool onlyNew) {
  if (Package == nullptr) {
    return;
  }
  BeforeIssue();
  const int32_t player = GetPlayer();
  // The broadcast function belongs to the game; work on a copy of the
  // members so that nothing it does can pull the list from under the loop.
  std::vector<YBUnit*> members;
  members.reserve(Members.size());
  // A unit in custody is led away by the officer who holds it: it carries
  // out no order of its side's, and one sent to it would only go out again
  // at every renewal until it is in jail.
  bool inCustody = false;
  for (YBUnit* member : Members) {
    if (IsInCustody(member->Info)) {
      inCustody = true;
      continue;
    }
    // A member standing where the group sends it is not sent there again;
    // one the group never ordered still gets the order once, as a crew
    // set to hold the place it already stands at.
    const bool stays = HasArrived(*member) && member->OrderedBy == this;
    if (!onlyNew || (!Holds(member) && !IsOutOfAction(member) && !IsKnockedDown(member) && !stays &&
                     !TakeOverCarriedOut(member))) {
      members.push_back(member);
    }
  }
  if ((onlyNew || inCustody) && members.empty()) {
    return;
  }
  SendOnce(GenerateSelectionOrder(player, 0, false, true));
  if (!LeaveContainers || FollowUpPackage == nullptr) {
    for (YBUnit* member : members) {
      if (!IsOutOfAction(member)) {
        SendOnce(GenerateSelectionOrder(player, member->GetID(), true, true));
        NoteOrdered(member);
      }
    }
    SendOrder();
    return;
  }
  bool selected = false;
  bool containedSeen = false;
  for (YBUnit* member : members) {
    if (IsOutOfAction(member)) {
      continue;
    }
    if (IsContained(member)) {
      containedSeen = true;
    } else {
      SendOnce(GenerateSelectionOrder(player, member->GetID(), true, true));
      NoteOrdered(member);
      selected = true;
    }
  }
  if (selected) {
    SendOrder();
  }
  if (!containedSeen) {
    return;
  }
  for (YBUnit* member : members) {
    if (IsOutOfAction(member) || !IsContained(member)) {
      continue;
    }
    SendOnce(GenerateSelectionOrder(player, member->GetID(), false, true));
    if (YBContainer* container = FindContainer(member); container != nullptr) {
      SendOnce(GenerateLeaveOrder(player, container->GetID(), false, false));
    }
    Send(FollowUpPackage);
    NoteOrdered(member);
  }
}

void YBCommandGroup::AddMember(YBUnit* unit, bool issueNow) {
  if (unit == nullptr || unit->Group == this) {
    return;
  }
  if (unit->Group != nullptr) {
    unit->Group->RemoveMember(unit);
  }
  Members.push_back(unit);
  unit->Group = this;
  // A unit knocked down carries out nothing: the order would only go out
  // again with every group made afresh (a flee, each frame) until it
  // stands up. Its task renews the order once it does. A unit in custody
  // is sent nothing at all.
  if (!issueNow || IsOutOfAction(unit) || IsKnockedDown(unit) || IsInCustody(unit->Info) || Package == nullptr) {
    return;
  }
  // A group made again for the same aim (as a flee is each frame).
  if (TakeOverCarriedOut(unit)) {
    return;
  }
  const int32_t player = GetPlayer();
  SendOnce(GenerateSelectionOrder(player, unit->GetID(), false, true));
  NoteOrdered(unit);
  if (IsContained(unit) && LeaveContainers && FollowUpPackage != nullptr) {
    if (YBContainer* container = FindContainer(unit); container != nullptr) {
      SendOnce(GenerateLeaveOrder(player, container->GetID(), false, false));
      Send(FollowUpPackage);
      return;
    }
  }
  SendOrder();
}

void YBCommandGroup::RemoveMember(YBUnit* unit) {
  Members.erase(std::remove(Members.begin(), Members.end(), unit), Members.end());
  if (unit != nullptr && unit->Group == this) {
    unit->Group = nullptr;
  }
  LetGo(unit);
}

void YBCommandGroup::ReleaseMembers() {
  for (YBUnit* unit : Members) {
    if (unit->Group == this) {
      unit->Group = nullptr;
    }
    LetGo(unit);
  }
  Members.clear();
}

bool YBCommandGroup::Holds(const YBUnit* unit) const {
  // The unit's own mind may have put the order aside since (it fled, or
  // its target fell and it stood): it holds it while its step is still
  // one the group gave.
  return unit != nullptr && unit->OrderedBy == this && (CarriesOut(unit) || IsLeavingFor(unit));
}

bool YBCommandGroup::IsLeavingFor(const YBUnit* unit) const {
  // A member inside is sent a leave with the follow-up queued behind it;
  // on its way out its step is the leave, which no package of the group
  // gives.
  if (!LeaveContainers || FollowUpPackage == nullptr || !IsContained(unit)) {
    return false;
  }
  const PsychicPlanItem* step = GetCurrMove(unit->GetID());
  const YBContainer* container = FindContainer(unit);
  return step != nullptr && container != nullptr && step->Action == OrderKind::kLeave &&
         step->Param1 == container->GetID();
}

bool YBCommandGroup::IsStepOfGroup(const PsychicPlanItem* step) const {
  return step != nullptr &&
         (IsStepOf(*step, Package) || IsStepOf(*step, FollowUpPackage) || IsStepOf(*step, QueuedPackage));
}

bool YBCommandGroup::CarriesOut(const YBUnit* unit) const {
  if (unit == nullptr) {
    return false;
  }
  // The order stays at the top of the plan while the unit carries it out.
  return IsStepOfGroup(GetCurrMove(unit->GetID())) ||
         (IsStepOfGroup(unit->GetPlannedOrder()) && WalkGoesOn(*unit));
}

void YBCommandGroup::NoteOrdered(YBUnit* unit) {
  unit->OrderedBy = IsKnockedDown(unit) ? nullptr : this;
  unit->OrderedID = unit->GetID();
  if (Bot != nullptr) {
    Bot->NoteSentNow(unit->GetID());
  }
}

bool YBCommandGroup::IsSentThisRun(const YBUnit& unit) const {
  return Bot != nullptr && unit.OrderedBy == this && Bot->WasSentNow(unit.GetID());
}

bool YBCommandGroup::TakeOverCarriedOut(YBUnit* unit) {
  if (IsContained(unit) || !CarriesOut(unit)) {
    return false;
  }
  NoteOrdered(unit);
  return true;
}

void YBCommandGroup::ForgetOrdered() {
  for (YBUnit* unit : Members) {
    if (unit->OrderedBy == this) {
      unit->OrderedBy = nullptr;
    }
  }
}

void YBCommandGroup::LetGo(YBUnit* unit) {
  if (unit == nullptr || unit->OrderedBy != this) {
    return;
  }
  unit->OrderedBy = nullptr;
  // A running task orders the units its groups let go of itself; one that
  // stops gives them up with their orders.
  if (Bot != nullptr && (Task == nullptr || Task->IsLettingGo())) {
    Bot->NoteReleased(unit->OrderedID);
  }
}

YBUnit* YBCommandGroup::GetMember(int32_t index) const {
  return index >= 0 && index < GetMemberCount() ? Members[static_cast<size_t>(index)] : nullptr;
}

// ---- Kinds that aim at nothing or at a point of their own ----

YBCommandPushGroup::YBCommandPushGroup(YBBot* bot, YBTask* task, YBThing* obstacle, int32_t value)
    : YBCommandGroup(bot, task), Target(obstacle), Value(value) {
  if (obstacle == nullptr || obstacle->Info == nullptr) {
    return;
  }
  GetPushingCell(*obstacle, value, PushX, PushY);
  Package = GenerateGotoOrder(GetPlayer(), PushX, PushY, false, false);
  QueuedPackage = GenerateBaricadeOrder(GetPlayer(), obstacle->Info->X, obstacle->Info->Y, true, false);
}

void YBCommandPushGroup::GetPushingCell(const YBThing& obstacle, int32_t direction, int32_t& x, int32_t& y) {
  static constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  // Against the push: the step of the opposite direction.
  const int32_t back = (direction + 4) & 7;
  x = obstacle.Info->X + kStepX[back];
  y = obstacle.Info->Y + kStepY[back];
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YLKnowledgeMap* map = controller != nullptr ? controller->GetMap() : nullptr;
  if (map == nullptr) {
    return;
  }
  // A footprint is never wider than the map, so the walk ends.
  const int32_t limit = map->GetWidth() + map->GetHeight();
  for (int32_t step = 0; step < limit && map->IsInside(x, y) && map->GetUnit(x, y) == obstacle.GetID(); ++step) {
    x += kStepX[back];
    y += kStepY[back];
  }
}

void YBCommandPushGroup::Cancel() {
  if (Members.empty()) {
    return;
  }
  const int32_t player = GetPlayer();
  SendOnce(GenerateSelectionOrder(player, 0, false, true));
  for (YBUnit* member : Members) {
    if (!IsOutOfAction(member)) {
      SendOnce(GenerateSelectionOrder(player, member->GetID(), true, true));
    }
  }
  SendOnce(GenerateCancelOrder(player, false));
}
int32_t YBCommandPushGroup::GetX() const { return Target != nullptr ? Target->GetX() : -1; }
int32_t YBCommandPushGroup::GetY() const { return Target != nullptr ? Target->GetY() : -1; }

YBCommandTurretGroup::YBCommandTurretGroup(YBBot* bot, YBTask* task, YBThing* pile)
    : YBCommandGroup(bot, task), Target(pile) {
  Package = GenerateThrowTurretOrder(GetPlayer(), IdOf(pile), false, false);
}
int32_t YBCommandTurretGroup::GetX() const { return Target != nullptr ? Target->GetX() : -1; }
int32_t YBCommandTurretGroup::GetY() const { return Target != nullptr ? Target->GetY() : -1; }

YBCommandChantGroup::YBCommandChantGroup(YBBot* bot, YBTask* task) : YBCommandGroup(bot, task) {
  Package = GenerateChantOrder(GetPlayer(), false, false);
}

YBCommandGasGroup::YBCommandGasGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGroup(bot, task), GasX(x), GasY(y) {
  Package = GenerateTearGasOrder(GetPlayer(), x, y, false, true);
}

YBCommandGrenadeGroup::YBCommandGrenadeGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGroup(bot, task), X(x), Y(y) {
  Package = GenerateThrowMolotovPlaceOrder(GetPlayer(), x, y, false, true);
}
