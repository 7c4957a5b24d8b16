/*
 * Runs a shack that hands its stock of dope, guns, molotovs, ammunition and stock weapons to units
 * standing inside it, at no cost to anyone. Each hand-out goes through GetShackInfo and Holds,
 * takes from the ShackInfo counters, changes the unit, and then sends the owner's money parameter
 * out again unchanged. Upgrade chooses which counter to draw from by the unit's record Gfx.
 * CreateInfo gives the record a ground map, and Destroy empties every counter after the
 * container's own teardown.
 */
#include "logic/world/YLTLoods.h"

#include <algorithm>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "logic/core/CLogic.h"
#include "logic/core/CPlayer.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/GroundMap.h"
#include "logic/core/UnitInfo.h"
#include "logic/core/UnitTypes.h"
#include "logic/world/YLUnit.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitSupporter.h"

namespace {

// Registers the class by name, with YLTContainerThing as its parent class.
LumoClassOf<YLTLoods> classOfYLTLoods(kVersion_1_6_0_6, "YLTLoods", "YLTContainerThing");

// Bounds a single leader request: an amount outside 1-99 is refused and logged, not clipped.
constexpr int32_t kMaxDopeSale = 99;

// The fans that take their weapon from the shack's weapon stock.
bool TakesStockWeapon(int32_t type) { return type == 1 || type == 2 || type == 7 || type == 9; }

}  // namespace

YLTLoods::YLTLoods() = default;

const char* YLTLoods::GetClassName() const { return "YLTLoods"; }

ThingInfo* YLTLoods::MakeInfo() const { return new ShackInfo; }

// Null when there is no record or it is not a ShackInfo; every sale below checks this first.
ShackInfo* YLTLoods::GetShackInfo() const { return dynamic_cast<ShackInfo*>(Info.get()); }

void YLTLoods::CreateInfo(int32_t moveNumber) {
  YLTContainerThing::CreateInfo(moveNumber);
  // The base builds the record first, so the ground map must be attached afterwards.
  Info->Ground.reset(new GroundMap);
}

bool YLTLoods::PlaceKindB() const { return true; }

void YLTLoods::GetDebugText(tString& text) const { text = "shack"; }

void YLTLoods::Destroy() {
  // The base teardown runs first; the record still exists afterwards, so its counters can be
  // zeroed.
  YLTContainerThing::Destroy();
  if (ShackInfo* stock = GetShackInfo()) {
    stock->Ammo = 0;
    stock->Dope = 0;
    stock->Guns = 0;
    stock->Molotovs = 0;
    stock->WeaponCount = 0;
    stock->WeaponGrade = 0;
  }
}

bool YLTLoods::Holds(const YLUnit* unit) const { return unit != nullptr && unit->GetContainer() == this; }

void YLTLoods::ReportOwnerMoney(const YLUnit& unit) const {
  CLogic* logic = GetLogic();
  // An owner of 0 means no player is looked up, so nothing is reported.
  const CPlayer* player = logic != nullptr && unit.GetOwner() != 0 ? logic->GetPlayer(unit.GetOwner()) : nullptr;
  // The player reports only changes of its parameters; here the unchanged
  // value goes out again.
  if (player != nullptr) {
    logic->NotifyParameter(player->ID, ParamMoney, player->GetMoney());
  }
}

void YLTLoods::SellDopeToLeader(YLUnitLeader* leader, int32_t amount) {
  ShackInfo* stock = GetShackInfo();
  if (stock == nullptr || !Holds(leader)) {
    return;
  }
  if (amount < 1 || amount > kMaxDopeSale) {
    DebugPrint("YLTLoods::SellDopeToLeader: shack %d refuses %d doses\n", GetTid(), amount);
    return;
  }
  // The leader gets what the stock can give: with 5 doses in stock and 8 asked, it takes 5 and the
  // stock drops to 0. An empty stock gives nothing, but the money is still reported.
  const int32_t taken = std::min(amount, stock->Dope);
  if (taken > 0) {
    stock->Dope -= taken;
    leader->AddDopeUnits(taken);
  }
  ReportOwnerMoney(*leader);
}

void YLTLoods::SellDopeToSelection(YLUnit* unit) {
  ShackInfo* stock = GetShackInfo();
  auto* fan = dynamic_cast<YLUnitHardCore*>(unit);
  // Only a selectable hard-core unit inside the shack is served, and only while at least one dose
  // is left.
  if (stock == nullptr || fan == nullptr || !fan->IsSelectable() || !Holds(fan) || stock->Dope <= 0) {
    return;
  }
  --stock->Dope;
  fan->TakeDope(1);
  ReportOwnerMoney(*fan);
}

void YLTLoods::Upgrade(YLUnit* unit) {
  ShackInfo* stock = GetShackInfo();
  const auto* record = unit != nullptr ? dynamic_cast<const UnitInfo*>(unit->Info.get()) : nullptr;
  // A unit whose weapon level is above the shack's grade is refused; at or below it, the unit ends
  // at the shack's grade.
  if (stock == nullptr || record == nullptr || !Holds(unit) || record->Weapon > stock->WeaponGrade) {
    return;
  }
  const int32_t type = record->Gfx;
  if (TakesStockWeapon(type)) {
    if (stock->WeaponCount < 1) {
      return;
    }
    // These types take one stock weapon and get no ammunition.
    --stock->WeaponCount;
  } else if (type == UnitType::kLeader) {
    if (stock->Guns < 1) {
      return;
    }
    --stock->Guns;
    unit->SetAmmo(kLeaderGunRounds);
  } else if (type == UnitType::kYobbozer) {
    if (stock->Molotovs < 1) {
      return;
    }
    // With fewer molotovs than a full load, the unit gets all that remain and the stock drops to
    // 0.
    if (stock->Molotovs < kYobbozerRounds) {
      unit->SetAmmo(stock->Molotovs);
      stock->Molotovs = 0;
    } else {
      stock->Molotovs -= kYobbozerRounds;
      unit->SetAmmo(kYobbozerRounds);
    }
  } else {
    // Any other type draws nothing, and no report goes out.
    return;
  }
  unit->SetWeaponGrade(stock->WeaponGrade);
  ReportOwnerMoney(*unit);
}

void YLTLoods::SellAmmo(YLUnit* unit) {
  ShackInfo* stock = GetShackInfo();
  const auto* record = unit != nullptr ? dynamic_cast<const UnitInfo*>(unit->Info.get()) : nullptr;
  if (stock == nullptr || record == nullptr || !Holds(unit)) {
    return;
  }
  if (dynamic_cast<YLUnitLeader*>(unit) != nullptr) {
    // A leader carrying more than it may hold takes nothing (and gives
    // nothing back to the stock).
    const int32_t rounds = std::min(kLeaderRounds - record->Ammo, stock->Ammo);
    if (rounds > 0) {
      stock->Ammo -= rounds;
      unit->AddAmmo(rounds);
    }
  } else if (record->Gfx == UnitType::kYobbozer && record->Weapon >= stock->WeaponGrade) {
    const int32_t rounds = std::min(kYobbozerRounds - record->Ammo, stock->Molotovs);
    if (rounds > 0) {
      stock->Molotovs -= rounds;
      unit->SetWeaponGrade(stock->WeaponGrade);
      unit->SetAmmo(kYobbozerRounds);
    }
  } else {
    // Other units get nothing, and no report goes out.
    return;
  }
  ReportOwnerMoney(*unit);
}
