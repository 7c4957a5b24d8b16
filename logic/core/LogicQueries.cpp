/*
 * Answers queries about the running logic as plain functions: things and their current moves,
 * frame numbers, unit and weapon prices and damage, ammunition costs, and per-player parameters
 * and selections. Each query fetches the logic through TheLogic and answers 0 or null when there
 * is no logic, no config or weapon catalogue, or when an id, type, level or index falls outside
 * its range. Costs are summed in 64 bits and clamped to the int32 range before being returned. The
 * debug accessors hand units out as untyped pointers and accept them back only through KnownUnit,
 * which looks the pointer up in the thing table.
 */
#include "logic/core/LogicQueries.h"

#include <algorithm>
#include <limits>

#include "base/DebugFormat.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLConfig.h"
#include "logic/world/YLUnit.h"

namespace {

constexpr int32_t kFirstUnitType = 1;
constexpr int32_t kLastUnitType = 12;
// The row of the special weapons in the price table.
constexpr int32_t kSpecialWeaponsRow = 13;
constexpr int64_t kLeaderFullAmmo = 6;
constexpr int64_t kLeaderRoundPrice = 15;
constexpr int64_t kYobbozerFullAmmo = 3;
constexpr int32_t kYobbozerFirstLevel = 1;
constexpr int32_t kYobbozerLastLevel = 3;
// A yobbozer's weapon of level L stands in catalogue slot L + 61.
constexpr int32_t kYobbozerSlotBase = 61;
constexpr int32_t kDopePrice = 100;
constexpr int32_t kShopAmmoPrice = 666;

// Clamps a 64-bit sum to the int32 range. For example, GetDopeCost(30000000) computes 3000000000
// and returns 2147483647.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool IsLevel(int32_t level) { return level >= 0 && level < WeaponSlot::kLevels; }

// The unit handed out as an untyped pointer: only a unit that stands in the
// running logic's thing table under its own id counts. The table is
// searched for the pointer, so a stale or foreign pointer is never read.
YLUnit* KnownUnit(void* pointer) {
  const CLogic* logic = TheLogic();
  if (logic == nullptr || logic->Things == nullptr || pointer == nullptr) {
    return nullptr;
  }
  // A linear scan over the whole table that compares addresses only and never dereferences the
  // pointer. A match also needs the thing's own Tid to equal its slot.
  for (int32_t id = 1; id < logic->Things->count; ++id) {
    YLThing* thing = logic->GetThing(id);
    if (thing != nullptr && static_cast<void*>(thing) == pointer) {
      return thing->GetTid() == id ? UnitOf(thing) : nullptr;
    }
  }
  return nullptr;
}

const YLWeapon* WeaponOfLevel(int32_t type, int32_t level) {
  const CLogic* logic = TheLogic();
  if (logic == nullptr || logic->Weapons == nullptr || !IsLevel(level)) {
    return nullptr;
  }
  // A type outside the unit range reads row 0 of the catalogue instead of failing.
  if (type < kFirstUnitType || type > kLastUnitType) {
    type = 0;
  }
  return logic->Weapons->GetSlot(WeaponSlot::OfLevel(type, level));
}

}  // namespace

void* DebugGetThing(int32_t id) {
  const CLogic* logic = TheLogic();
  // Id 0 and ids at or past the table's count give null.
  if (logic == nullptr || logic->Things == nullptr || id < 1 || id >= logic->Things->count) {
    return nullptr;
  }
  return static_cast<void*>(logic->GetThing(id));
}

PsychicPlanItem* GetCurrMove(int32_t id) {
  const CLogic* logic = TheLogic();
  auto* unit = logic != nullptr ? UnitOf(logic->GetThing(id)) : nullptr;
  return unit != nullptr ? unit->CurrentMove.get() : nullptr;
}

PsychicPlanItem* DebugGetPlan(void* pointer) {
  YLUnit* unit = KnownUnit(pointer);
  return unit != nullptr ? unit->GetPlanLeaf() : nullptr;
}

PsychicPlanItem* DebugGetCurrMove(void* pointer) {
  YLUnit* unit = KnownUnit(pointer);
  return unit != nullptr ? unit->CurrentMove.get() : nullptr;
}

int32_t GetThingCount() {
  const CLogic* logic = TheLogic();
  return logic != nullptr ? logic->ThingCount : 0;
}

// Answers the time of the last logic computation, not a frame number.
uint32_t GetFrameSpeed() { return GetLastComputeTime(); }

uint32_t GetFrame() {
  const CLogic* logic = TheLogic();
  return logic != nullptr ? logic->Time : 0;
}

int32_t GetUnitCost(int32_t type) {
  const CLogic* logic = TheLogic();
  if (logic == nullptr || logic->Config == nullptr) {
    return 0;
  }
  // A type outside 1 to 12 is priced as type 0.
  return logic->Config->GetUnitCost(type >= kFirstUnitType && type <= kLastUnitType ? type : 0);
}

float GetUnitArmor(int32_t type) {
  if (type < kFirstUnitType || type > kLastUnitType) {
    return 0.0f;
  }
  // A negative armour value is reported as 0.
  return std::max(YLUnit::GetTypeArmor(type), 0.0f);
}

float GetWeaponHealthDamage(int32_t type, int32_t level) {
  const YLWeapon* weapon = WeaponOfLevel(type, level);
  return weapon != nullptr ? weapon->GetHealthDamage() : 0.0f;
}

float GetWeaponConsDamage(int32_t type, int32_t level) {
  const YLWeapon* weapon = WeaponOfLevel(type, level);
  return weapon != nullptr ? weapon->GetConsDamage() : 0.0f;
}

int32_t GetWeaponCost(int32_t type, int32_t from, int32_t to) {
  const CLogic* logic = TheLogic();
  // Sums the prices of the levels above from, up to and including to. For example, from 0 to 2
  // adds levels 1 and 2. Here from equal to to, or above it, costs 0, and a missing catalogue slot
  // adds nothing.
  if (logic == nullptr || logic->Weapons == nullptr || !IsLevel(from) || !IsLevel(to) || from + 1 > to) {
    return 0;
  }
  if (type < kFirstUnitType || type > kSpecialWeaponsRow) {
    type = 0;
  }
  int64_t sum = 0;
  for (int32_t level = from + 1; level <= to; ++level) {
    if (const YLWeapon* weapon = logic->Weapons->GetSlot(WeaponSlot::OfLevel(type, level))) {
      sum += weapon->GetPrice();
    }
  }
  return Saturated(sum);
}

int32_t GetBeerSlider() {
  const CLogic* logic = TheLogic();
  return logic != nullptr && logic->Config != nullptr ? logic->Config->GetBeerSlider() : 0;
}

int32_t GetDopeCost(int32_t amount) { return Saturated(static_cast<int64_t>(amount) * kDopePrice); }

int32_t AmmoCost(int32_t id) {
  const CLogic* logic = TheLogic();
  const YLThing* thing = logic != nullptr && id >= 1 ? logic->GetThing(id) : nullptr;
  const auto* info = thing != nullptr ? dynamic_cast<const UnitInfo*>(thing->Info.get()) : nullptr;
  if (info == nullptr) {
    return 0;
  }
  int64_t cost = 0;
  // A leader pays 15 per missing round of 6. For example, Ammo 2 gives (6 - 2) * 15 = 60. Ammo
  // above 6 gives a negative cost, which the final max turns into 0.
  if (info->Gfx == UnitType::kLeader) {
    cost = (kLeaderFullAmmo - info->Ammo) * kLeaderRoundPrice;
  } else if (info->Gfx == UnitType::kYobbozer) {
    if (info->Weapon < kYobbozerFirstLevel || info->Weapon > kYobbozerLastLevel || info->Ammo >= kYobbozerFullAmmo ||
        logic->Weapons == nullptr) {
      return 0;
    }
    const YLWeapon* weapon = logic->Weapons->GetSlot(info->Weapon + kYobbozerSlotBase);
    const int64_t price = weapon != nullptr ? weapon->GetPrice() : 0;
    // The price is divided by 3 before it is multiplied by the missing rounds. For example, a
    // price of 100 with Ammo 1 gives 33 * 2 = 66. Types other than leader and yobbozer cost 0.
    cost = price / 3 * (kYobbozerFullAmmo - info->Ammo);
  }
  return Saturated(std::max<int64_t>(cost, 0));
}

// The overload without an id answers the fixed shop price.
int32_t AmmoCost() { return kShopAmmoPrice; }

void ConnectBorderToBaricade(int32_t id, int32_t border) {
  if (CLogic* logic = TheLogic()) {
    logic->ConnectBorderToBaricade(id, border);
  }
}

void CheetPlayerParam(int32_t player, ParamEnum parameter, int32_t value) {
  CLogic* logic = TheLogic();
  if (logic == nullptr) {
    return;
  }
  // The range is checked here so that a bad parameter prints this message and never reaches the
  // player.
  if (parameter < 0 || parameter >= CPlayer::kParamCount) {
    DebugPrint("CheetPlayerParam: there is no parameter %d\n", parameter);
    return;
  }
  CPlayer* side = logic->GetPlayer(player);
  if (side == nullptr) {
    return;
  }
  side->SetParam(parameter, value);
  // Any parameter set to 1 or 0 also ends the game for that player, with 1 passed as true and 0 as
  // false.
  if (value == 1 || value == 0) {
    logic->EndGameForPlayer(player, value == 1, nullptr);
  }
}

int32_t GetPlayerParam(int32_t player, ParamEnum parameter) {
  const CLogic* logic = TheLogic();
  const CPlayer* side = logic != nullptr ? logic->GetPlayer(player) : nullptr;
  return side != nullptr ? side->GetParam(parameter) : 0;
}

int32_t GetPlayerCount() {
  const CLogic* logic = TheLogic();
  return logic != nullptr ? logic->GetPlayerCount() : 0;
}

int32_t GetSelectionCount(int32_t player) {
  const CLogic* logic = TheLogic();
  const CPlayer* side = logic != nullptr ? logic->GetPlayer(player) : nullptr;
  return side != nullptr ? side->Selection.count : 0;
}

int32_t GetSelectedID(int32_t player, int32_t index) {
  const CLogic* logic = TheLogic();
  const CPlayer* side = logic != nullptr ? logic->GetPlayer(player) : nullptr;
  // An index outside the selection gives 0.
  return side != nullptr && index >= 0 && index < side->Selection.count ? side->Selection[index] : 0;
}

int32_t GetTechLevel() { return CLogic::GetTechnologyLevel(); }
