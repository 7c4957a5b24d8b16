/*
 * Binds a unit to a shop container and defends it. OnAddToMap finds the container at the unit's
 * cell, records it in ShopID and puts the owner inside. ComputeReflexes gathers attackers each
 * tick from the building's last attacker and from the stimuli, steps the owner out, sets the
 * defending bit and plans an AttackShoot on the front of Attackers. DoShoot fires that shot, and
 * PlanReached drops the attacker it was aimed at. With no attacker left, Countdown runs down and
 * EndDefence puts the owner back inside; Attackers and Countdown are saved with the unit.
 */
#include "logic/world/YLUnitShopOwner.h"

#include <algorithm>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "logic/core/CLogic.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/RecordFields.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLWeapon.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/UnitRoutes.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLTContainerThing.h"

namespace {

LumoClassOf<YLUnitShopOwner> classOfYLUnitShopOwner(kVersion_1_6_0_6, "YLUnitShopOwner", "YLUnit");
LOGIC_FIELD_PROPERTY(YLUnitShopOwner, ShopID, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(YLUnitShopOwner, Attackers, PropertyPointer, "tPointer");

// Tag written before the attacker list; LoadAttackers treats a stream without it as an empty list.
constexpr const char* kAttackersMarker = "att:";
constexpr const char* kCountdownMarker = "countdown:";
constexpr int32_t kShopOwnerMoveWeapon = 11;
// Set by DoShoot on every shot it fires.
constexpr uint32_t kShopOwnerStatusGunDrawn = 1u << 19;
// Used both for the hold step and for the AttackShoot steps the defence plans.
constexpr float kDefendMotivation = 1.0f;

// Only ids from 1 to kDirectionCodes - 1 can name a unit; anything else, a non-unit or a destroyed
// unit gives null.
YLUnit* LivingUnit(const CLogic* logic, int32_t id) {
  auto* unit = logic != nullptr && id > 0 && id < YLUnit::kDirectionCodes ? UnitOf(logic->GetThing(id))
                                                                          : nullptr;
  return unit != nullptr && unit->Info != nullptr && (unit->Info->Status & StatusAlive) != 0 ? unit : nullptr;
}

// The container whose door is the cell: the thing the map holds there, or
// one whose entrance is there.
YLTContainerThing* DoorAt(const CLogic& logic, const YLThing& self, int32_t x, int32_t y) {
  // The thing the map reports at the cell counts first, unless it is the owner itself standing
  // there.
  YLThing* there = logic.GetThingAt(x, y);
  if (there != &self) {
    if (auto* container = dynamic_cast<YLTContainerThing*>(there)) {
      return container;
    }
  }
  // Otherwise a linear scan of the whole thing table, from id 1, for a container placed exactly on
  // the cell.
  for (int32_t id = 1; logic.Things != nullptr && id < logic.Things->count; ++id) {
    auto* container = dynamic_cast<YLTContainerThing*>(logic.GetThing(id));
    if (container != nullptr && container->Info != nullptr && container->GetX() == x && container->GetY() == y) {
      return container;
    }
  }
  return nullptr;
}

}  // namespace

YLUnitShopOwner::YLUnitShopOwner() = default;
const char* YLUnitShopOwner::GetClassName() const { return "YLUnitShopOwner"; }

YLTContainerThing* YLUnitShopOwner::GetShop() const {
  const CLogic* logic = GetLogic();
  // Any id that is not above 0, not a container or not alive gives null, so callers need only one
  // check.
  auto* shop = logic != nullptr && ShopID > 0 ? dynamic_cast<YLTContainerThing*>(logic->GetThing(ShopID)) : nullptr;
  return shop != nullptr && shop->Info != nullptr && (shop->Info->Status & StatusAlive) != 0 ? shop : nullptr;
}

bool YLUnitShopOwner::OnAddToMap(CMap*) {
  CLogic* logic = GetLogic();
  if (logic == nullptr || Info == nullptr) {
    return false;
  }
  // Off the old shop first.
  if (YLTContainerThing* old = GetShop(); old != nullptr && GetContainer() == old) {
    old->Leave(this);
    logic->NotifyExit(GetTid(), old->GetTid());
  }
  // Cleared before the search, so an owner placed off any door guards nothing and the call returns
  // false.
  ShopID = 0;
  YLTContainerThing* shop = DoorAt(*logic, *this, Info->X, Info->Y);
  if (shop == nullptr) {
    DebugPrint("YLUnitShopOwner::OnAddToMap not on door of shop\n");
    return false;
  }
  ShopID = shop->GetTid();
  // An owner that is already in a container is not moved; a failed placement still keeps ShopID.
  if (GetContainer() == nullptr && !logic->PlaceInside(Info.get(), shop->Info.get())) {
    // A full shop: the owner still guards it, from its door.
    DebugPrint("YLUnitShopOwner::OnAddToMap shop %d takes no one\n", ShopID);
  }
  DebugPrint("YLUnitShopOwner::OnAddToMap shop set to %d\n", ShopID);
  return true;
}

void YLUnitShopOwner::Hold() { ExecutePlan(new PsychicPlanHold(0, 0, kDefendMotivation, false)); }

void YLUnitShopOwner::EndDefence(YLTContainerThing* shop) {
  CLogic* logic = GetLogic();
  // Puts the owner back inside only after a defence and only if it is outside; the countdown then
  // goes idle at -1.
  if (HasStatus(kStatusDefending) && logic != nullptr && shop != nullptr && GetContainer() == nullptr) {
    logic->PlaceInside(Info.get(), shop->Info.get());
  }
  ClearStatus(kStatusDefending);
  Countdown = -1;
}

void YLUnitShopOwner::ComputeReflexes() {
  CLogic* logic = GetLogic();
  YLTContainerThing* shop = GetShop();
  if (shop == nullptr || logic == nullptr) {
    YLUnit::ComputeReflexes();
    return;
  }
  // Any nonzero move code on the shop stops the defence: attackers are forgotten and the owner is
  // put back inside and holds.
  if (shop->Info->Move != nullptr && shop->Info->Move->code != 0) {
    // A broken shop is not defended any more.
    Attackers.clear();
    EndDefence(shop);
    Hold();
    YLUnit::ComputeReflexes();
    return;
  }
  // Skips dead units, the owner itself and units of its own side, and lists each attacker once, in
  // the order first noted, so the front is the earliest.
  const auto note = [&](int32_t id) {
    const YLUnit* attacker = LivingUnit(logic, id);
    if (attacker == nullptr || attacker == this || attacker->GetOwner() == GetOwner()) {
      return;
    }
    if (std::find(Attackers.begin(), Attackers.end(), attacker->GetTid()) == Attackers.end()) {
      Attackers.push_back(attacker->GetTid());
    }
  };
  // Whoever damaged the shop since the last tick is an attacker too: the
  // owner inside hears no blow, the building remembers who struck it.
  if (auto* building = dynamic_cast<YLTBuilding*>(shop)) {
    note(building->TakeLastAttacker());
  }
  for (int32_t index = 0; index < GetStimulusCount(); ++index) {
    const Stimulus* stimulus = GetStimulus(index);
    if (stimulus != nullptr) {
      note(stimulus->source);
    }
  }
  // Attackers that are gone are forgotten.
  std::erase_if(Attackers, [&](int32_t id) { return LivingUnit(logic, id) == nullptr; });
  if (!Attackers.empty()) {
    if (!HasStatus(kStatusDefending)) {
      // Steps out through the shop's cell; if that fails the defending bit is set all the same.
      if (GetContainer() == shop) {
        const int32_t x = shop->GetX();
        const int32_t y = shop->GetY();
        if (!logic->LeaveThing(Info.get(), x, y, 0, Info->Ori)) {
          // The door is blocked: it defends from inside.
          DebugPrint("YLUnitShopOwner: the door of shop %d is blocked\n", ShopID);
        }
      }
      SetStatus(kStatusDefending);
    }
    const PsychicPlanItem* leaf = GetPlanLeaf();
    // Plans a new shot only when the leaf is not already shooting the front attacker, so a shot
    // under way is not restarted every tick.
    if (leaf->Action != OrderKind::kShoot || leaf->Param1 != Attackers.front()) {
      ExecutePlan(new PsychicPlanAttackShoot(Attackers.front(), 0, kDefendMotivation, false));
    }
    // Reset on every tick with an attacker. Worked example: with 12 the countdown goes 11, 10, ...
    // 0 over the next twelve quiet ticks, and at 0 the owner goes back inside.
    Countdown = kDefendSteps;
  } else if (Countdown >= 0) {
    --Countdown;
    if (Countdown <= 0 && HasStatus(kStatusDefending)) {
      EndDefence(shop);
      Hold();
    }
  }
  YLUnit::ComputeReflexes();
}

int32_t YLUnitShopOwner::DoShoot(float, int32_t targetId, bool) {
  CLogic* logic = GetLogic();
  const YLUnit* target = LivingUnit(logic, targetId);
  // The step ends at once if the shop is not a building, the target is inside a container, or the
  // target is not a living unit.
  if (logic == nullptr || logic->Weapons == nullptr || dynamic_cast<YLTBuilding*>(GetShop()) == nullptr ||
      target == nullptr || target->GetContainer() != nullptr || Info == nullptr) {
    return kReached;
  }
  const YLWeapon* gun = logic->Weapons->GetSlot(WeaponSlot::kGun);
  int32_t x = 0;
  int32_t y = 0;
  GetNearestPoint(target, GetX(), GetY(), x, y);
  // Beyond the gun's range the step ends; the owner never walks after a target.
  if (gun == nullptr || IntDistance(GetX(), GetY(), x, y) > gun->GetAttackRange()) {
    return kReached;
  }
  const int32_t turn = GetDirection(GetX(), GetY(), Info->GetFacing(), x, y);
  if (turn != 0) {
    // Turns one direction step toward the target, and still fires in this same call.
    Info->Ori = static_cast<uint8_t>(WrapDirection(Info->GetFacing() + (turn > 0 ? 1 : -1)));
  }
  DestinationX = x;
  DestinationY = y;
  SetStatus(kShopOwnerStatusGunDrawn);
  return kShopOwnerMoveWeapon;
}

bool YLUnitShopOwner::MakePlan() {
  if (YLUnit::MakePlan()) {
    return true;
  }
  // The owner shoots from where it stands.
  PsychicPlanItem* step = GetPlanLeaf();
  // A Shoot leaf is marked as needing no expansion; any other leaf is left to the caller.
  if (step == &Plan || step->Action != OrderKind::kShoot) {
    return false;
  }
  step->Expandable = false;
  return true;
}

void YLUnitShopOwner::PlanReached(PsychicPlanItem* item) {
  // Only the front attacker is removed, and only when the finished step aimed at it; the others
  // stay queued for later shots.
  if (item != nullptr && item->Action == OrderKind::kShoot && !Attackers.empty() && item->Param1 == Attackers.front()) {
    Attackers.erase(Attackers.begin());
  }
  YLUnit::PlanReached(item);
}

bool YLUnitShopOwner::TakeDamage(float amount) {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr || amount < 0.0f) {
    return false;
  }
  // Worked example: Armor 0.25 and amount 10 take 7.5 from Cons. Whatever the damage, the result
  // is false.
  info->Cons -= (1.0f - info->Armor) * amount;
  return false;
}

bool YLUnitShopOwner::LoadShopID(LumoStream* stream, const LumoProperty*) { return stream->ReadInteger(ShopID); }
bool YLUnitShopOwner::SaveShopID(LumoStream* stream, const LumoProperty*) { return stream->WriteInteger(ShopID); }

bool YLUnitShopOwner::LoadAttackers(LumoStream* stream, const LumoProperty*) {
  Attackers.clear();
  if (!ReadMarker(stream, kAttackersMarker)) {
    return true;
  }
  int32_t count = 0;
  if (!stream->ReadInteger(count)) {
    DebugPrint("YLUnitShopOwner: cannot read the attacker count\n");
    return false;
  }
  const int64_t remaining = stream->GetBytesRemaining();
  // Each id is read as an integer the check counts as four bytes. Worked example: a count of 10
  // needs 40 remaining bytes. A negative count, or one above kMaxAttackers, fails the load.
  if (count < 0 || count > kMaxAttackers || static_cast<int64_t>(count) * 4 > remaining) {
    DebugPrint("YLUnitShopOwner: attacker count %d is more than the stream or the thing ids hold\n", count);
    return false;
  }
  Attackers.reserve(static_cast<size_t>(count));
  for (int32_t index = 0; index < count; ++index) {
    int32_t id = 0;
    if (!stream->ReadInteger(id)) {
      DebugPrint("YLUnitShopOwner: cannot read attacker %d\n", index);
      return false;
    }
    Attackers.push_back(id);
  }
  return true;
}

bool YLUnitShopOwner::SaveAttackers(LumoStream* stream, const LumoProperty*) {
  if (!WriteMarker(stream, kAttackersMarker) || !stream->WriteInteger(static_cast<int32_t>(Attackers.size()))) {
    return false;
  }
  for (const int32_t id : Attackers) {
    if (!stream->WriteInteger(id)) {
      return false;
    }
  }
  return true;
}

bool YLUnitShopOwner::OnLoadFrom(LumoStream* stream) {
  // Set before the base load, so a failed load or a stream without the marker leaves the owner
  // idle.
  Countdown = -1;
  if (!YLUnit::OnLoadFrom(stream)) {
    return false;
  }
  if (!ReadMarker(stream, kCountdownMarker)) {
    return true;
  }
  if (!stream->ReadInteger(Countdown)) {
    DebugPrint("YLUnitShopOwner: cannot read the value behind \"%s\"\n", kCountdownMarker);
    return false;
  }
  return true;
}

bool YLUnitShopOwner::OnSaveTo(LumoStream* stream) {
  // The marker is always written, followed by the current countdown.
  return YLUnit::OnSaveTo(stream) && WriteMarker(stream, kCountdownMarker) && stream->WriteInteger(Countdown);
}
