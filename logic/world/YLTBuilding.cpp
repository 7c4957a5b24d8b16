/*
 * Models buildings that units enter, and their life through four states kept as the current move
 * number: normal, broken, trashed and repair. Propagate runs once per tick, mending Hp and
 * switching states, while TakeDamage and TakeHeavyDamage lower Hp scaled by armor. The move table
 * behind the states is static and shared by all buildings, so InitMoveTable must run before
 * EnterState can find a move. Ownership follows the units: an unowned building takes the owner of
 * the first unit to enter and drops it when the last unit of that owner leaves. The bank, police
 * department and public building kinds change the entry rules, and the bank also skips the
 * per-tick state machine.
 */
#include "logic/world/YLTBuilding.h"

#include "base/LumoClass.h"
#include "logic/core/CLogic.h"
#include "logic/core/GroundMap.h"
#include "logic/core/RecordFields.h"
#include "logic/core/YLConfig.h"
#include "logic/world/MoveInfo.h"
#include "logic/world/YLUnit.h"
#include "logic/world/YLUnitLeader.h"
#include "logic/world/YLUnitShopOwner.h"

namespace {

LumoClassOf<YLTBuilding> classOfYLTBuilding(kVersion_1_6_0_6, "YLTBuilding", "YLTContainerThing");
LOGIC_FIELD_PROPERTY(YLTBuilding, WallX, PropertyPointer, "tPointer");
LOGIC_FIELD_PROPERTY(YLTBuilding, WallY, PropertyPointer, "tPointer");
LumoClassOf<YLTBank> classOfYLTBank(kVersion_1_6_0_6, "YLTBank", "YLTBuilding");
LumoClassOf<YLTPoliceDept> classOfYLTPoliceDept(kVersion_1_6_0_6, "YLTPoliceDept", "YLTBuilding");
LumoClassOf<YLTPublicBuilding> classOfYLTPublicBuilding(kVersion_1_6_0_6, "YLTPublicBuilding", "YLTBuilding");

// Damage is scaled by 1 minus armor, so with 0.85 a hit of 1.0 removes 0.15 Hp. SetType may
// replace this value from the configuration.
constexpr float kNewBuildingArmor = 0.85f;
// The wall a building stands on, for the facings that have one.
constexpr int32_t kWallLength = 4;
constexpr int32_t kWallGrowth = 16;

// Mending per tick by state, and where each stops.
constexpr float kNormalMend = 0.0001f;
constexpr float kBrokenMend = 0.0001f;
// A broken building mends only while Hp is at most 0.95 and becomes normal above it. From 0.5 that
// takes about 4,500 ticks at 0.0001 per tick.
constexpr float kBrokenMendedAt = 0.95f;
constexpr float kTrashedMend = 0.0005f;
// A trashed building mends at 0.0005 per tick until Hp passes 0.03, about 60 ticks from 0, and
// then starts repairing.
constexpr float kTrashedMendedAt = 0.03f;
// Repair climbs from about 0.03 to 1.0 at 0.0007 per tick, about 1,390 ticks.
constexpr float kRepairMend = 0.0007f;

// The index is the move number. EnterState passes a state straight to GetMoveInfo, so the state
// constants must equal the positions of the four state entries.
constexpr const char* kMoveNames[YLTBuilding::kMoveCount] = {
    "BuildingStateNormal", "BuildingStateBroken",    "BuildingStateTrashed",   "BuildingStateRepair",
    "BuildingAnimBroken",  "BuildingAnimTrashed",    "BuildingAnimBeginRepair", "BuildingAnimEndRepair",
};

bool IsShopOwner(const YLUnit* unit) { return dynamic_cast<const YLUnitShopOwner*>(unit) != nullptr; }

}  // namespace

YLTBuilding::YLTBuilding() : WallX(nullptr, nullptr, nullptr, kWallGrowth), WallY(nullptr, nullptr, nullptr, kWallGrowth) {}

const char* YLTBuilding::GetClassName() const { return "YLTBuilding"; }

// GetBuildingInfo casts Info to BuildingInfo, so it answers null for an Info of any other type.
ThingInfo* YLTBuilding::MakeInfo() const { return new BuildingInfo; }

BuildingInfo* YLTBuilding::GetBuildingInfo() const { return dynamic_cast<BuildingInfo*>(Info.get()); }

// ---- The move table ----

std::unique_ptr<LumoObjects, tObjectDestroyer>& YLTBuilding::MoveTableSlot() {
  // One table is shared by all buildings. It stays null until InitMoveTable runs, and until then
  // GetMoveInfo and EnterState find no move.
  static std::unique_ptr<LumoObjects, tObjectDestroyer> table;
  return table;
}

// May be called again: the table only grows, any entry that is not a MoveInfo is replaced, and
// every entry is reset to its defaults, name and code.
void YLTBuilding::InitMoveTable() {
  auto& table = MoveTableSlot();
  if (table == nullptr) {
    table.reset(new LumoObjects(true));
  }
  if (table->count < kMoveCount) {
    table->SetCount(kMoveCount);
  }
  for (int32_t number = 0; number < kMoveCount; ++number) {
    auto* move = dynamic_cast<MoveInfo*>(table->At(number));
    if (move == nullptr) {
      DestroyObject(table->At(number));
      move = new MoveInfo;
      (*table)[number] = move;
    }
    move->SetDefaults();
    move->name = kMoveNames[number];
    move->code = number;
  }
}

LumoObjects* YLTBuilding::GetBuildingMoveTable() { return MoveTableSlot().get(); }

MoveInfo* YLTBuilding::GetMoveInfo(int32_t number) const {
  const LumoObjects* table = GetBuildingMoveTable();
  return table != nullptr ? dynamic_cast<MoveInfo*>(table->At(number)) : nullptr;
}

// Without Info the building counts as normal.
int32_t YLTBuilding::GetState() const { return Info != nullptr ? Info->MoveNumber : kStateNormal; }

void YLTBuilding::EnterState(int32_t state) {
  StartMove(GetMoveInfo(state));
  ReportAction();
}

// ---- Set-up ----

void YLTBuilding::CreateInfo(int32_t moveNumber) {
  YLTContainerThing::CreateInfo(moveNumber);
  Info->Armor = kNewBuildingArmor;
}

// The armor and money come from the configuration only when the logic, its config and a
// BuildingInfo are all present. Otherwise the values from CreateInfo stay.
void YLTBuilding::SetType(int32_t type) {
  YLTContainerThing::SetType(type);
  const CLogic* logic = GetLogic();
  BuildingInfo* info = GetBuildingInfo();
  if (info == nullptr || logic == nullptr || logic->Config == nullptr) {
    return;
  }
  // The building table names buildings by keyword: the graphic number is
  // the keyword's place in the string library.
  const char* keyword = logic->GetString(type);
  info->Armor = logic->Config->GetBuildingArmor(type, keyword);
  info->Money = logic->Config->GetBuildingMoney(type, keyword);
}

void YLTBuilding::SetOrientation(uint8_t orientation) {
  // An unchanged orientation keeps the ground map as it is. Only a real change rebuilds it.
  if (Info == nullptr || Info->Ori == orientation) {
    return;
  }
  Info->Ori = orientation;
  BuildGroundMap();
}

// Lays kWallLength points for facings 0, 1 and 7 only; any other facing gets an empty ground map.
// Facing 0 gives (0,0) to (3,0), facing 1 the diagonal (0,0) to (3,3), and facing 7 gives (-3,3),
// (-2,2), (-1,1), (0,0).
void YLTBuilding::BuildGroundMap() {
  if (Info == nullptr) {
    return;
  }
  Info->Ground.reset(new GroundMap);
  const int32_t facing = Info->Ori;
  for (int32_t step = 0; step < kWallLength; ++step) {
    if (facing == 0) {
      Info->Ground->AddPoint(facing, step, 0);
    } else if (facing == 1) {
      Info->Ground->AddPoint(facing, step, step);
    } else if (facing == 7) {
      Info->Ground->AddPoint(facing, step - (kWallLength - 1), (kWallLength - 1) - step);
    }
  }
}

bool YLTBuilding::OnAddToMap(CMap*) { return true; }
bool YLTBuilding::PlaceKindA() const { return true; }
bool YLTBuilding::PlaceKindC() const { return true; }

void YLTBuilding::SetBuildingType(int32_t type) {
  if (Info != nullptr) {
    Info->BuildingType = type;
  }
}

void YLTBuilding::AddMoney(int32_t amount) {
  if (BuildingInfo* info = GetBuildingInfo()) {
    info->Money += amount;
  }
}

// Answers the stored money and empties it. Without a BuildingInfo it answers 0 and changes
// nothing.
int32_t YLTBuilding::TakeMoney() {
  BuildingInfo* info = GetBuildingInfo();
  if (info == nullptr) {
    return 0;
  }
  const int32_t money = info->Money;
  info->Money = 0;
  return money;
}

// ---- Damage and the four states ----

bool YLTBuilding::HoldsOnlyItsShopOwner() const {
  // True for an empty building or for one holding a single shop owner.
  const int32_t count = GetContainedCount();
  return count == 0 || (count == 1 && IsShopOwner(GetContainedThing(0)));
}

bool YLTBuilding::Propagate() {
  if (Info == nullptr) {
    return true;
  }
  ThingInfo& info = *Info;
  switch (GetState()) {
    case kStateNormal:
      // Above the breaking point a normal building mends, capped at 1.0. Dropping below it breaks
      // the building once, in the same tick.
      if (info.Hp >= kBreakingPoint) {
        info.Hp = info.Hp + kNormalMend < 1.0f ? info.Hp + kNormalMend : 1.0f;
        break;
      }
      EnterState(kStateBroken);
      // The attacker recorded by Frighten is dropped when the building breaks, so TakeLastAttacker
      // answers 0 after that.
      LastAttacker = 0;
      if (CLogic* logic = GetLogic()) {
        logic->SayBuildingMessage(info.Tid);
      }
      // A destroyed unit leaves the building, so the list shrinks behind
      // the walk.
      for (int32_t index = GetContainedCount() - 1; index >= 0; --index) {
        YLUnit* unit = GetContainedThing(index);
        if (unit != nullptr && !IsShopOwner(unit)) {
          unit->Destroy();
        }
      }
      break;
    case kStateBroken:
      // Falling below 0 while broken trashes the building with Hp held at 0 and its owner cleared.
      if (info.Hp < 0.0f) {
        info.Hp = 0.0f;
        EnterState(kStateTrashed);
        SetOwner(0);
      } else if (info.Hp <= kBrokenMendedAt) {
        info.Hp += kBrokenMend;
      } else {
        EnterState(kStateNormal);
      }
      break;
    case kStateTrashed:
      // Any occupant other than a lone shop owner pins Hp at 0, so a trashed building starts
      // mending only once it is empty or holds just its shop owner.
      if (!HoldsOnlyItsShopOwner()) {
        info.Hp = 0.0f;
      } else if (info.Hp <= kTrashedMendedAt) {
        info.Hp += kTrashedMend;
      } else {
        EnterState(kStateRepair);
      }
      break;
    case kStateRepair:
      info.Hp += kRepairMend;
      // A repaired building gets its money back from the configuration for its graphic, the
      // wrecked mark is cleared and it becomes normal again.
      if (info.Hp >= 1.0f) {
        info.Hp = 1.0f;
        const CLogic* logic = GetLogic();
        if (BuildingInfo* building = GetBuildingInfo(); building != nullptr && logic != nullptr && logic->Config) {
          building->Money = logic->Config->GetBuildingMoney(info.Gfx, logic->GetString(info.Gfx));
        }
        info.Status &= ~static_cast<uint32_t>(StatusWrecked);
        EnterState(kStateNormal);
      }
      break;
    default:
      break;
  }
  return true;
}

// Works only while Hp is above the breaking point, and answers true only on the hit that takes it
// below. Example with armor 0.85: a hit of 2.0 removes 0.3 Hp.
bool YLTBuilding::TakeDamage(float amount) {
  if (Info == nullptr || Info->Hp <= kBreakingPoint) {
    return false;
  }
  Info->Hp -= (1.0f - Info->Armor) * amount;
  return Info->Hp < kBreakingPoint;
}

// Keeps working below the breaking point, down to 0. The hit that brings Hp to 0 or below sets the
// wrecked mark and answers true.
bool YLTBuilding::TakeHeavyDamage(float amount) {
  if (Info == nullptr || Info->Hp <= 0.0f) {
    return false;
  }
  Info->Hp -= (1.0f - Info->Armor) * amount;
  if (Info->Hp > 0.0f) {
    return false;
  }
  Info->Status |= StatusWrecked;
  return true;
}

// Only a normal building records who scared it, and a source of 0 never overwrites a recorded
// attacker.
void YLTBuilding::Frighten(float, int32_t sourceId) {
  if (GetState() == kStateNormal && sourceId != 0) {
    LastAttacker = sourceId;
  }
}

int32_t YLTBuilding::TakeLastAttacker() {
  const int32_t attacker = LastAttacker;
  LastAttacker = 0;
  return attacker;
}

// ---- Entering and leaving ----

void YLTBuilding::Enter(YLUnit* unit) {
  // The owner is taken before the base Enter runs, and only by an unowned building.
  if (unit != nullptr && GetOwner() == 0) {
    SetOwner(unit->GetOwner());
  }
  YLTContainerThing::Enter(unit);
}

void YLTBuilding::Leave(YLUnit* unit) {
  // Whether the unit was inside is checked before the base Leave, so the owner test sees where the
  // unit stood beforehand.
  const bool inside = unit != nullptr && unit->GetContainer() == this;
  YLTContainerThing::Leave(unit);
  const int32_t owner = GetOwner();
  if (!inside || owner == 0 || unit->GetOwner() != owner) {
    return;
  }
  // The owner stays while any remaining unit shares it. The building becomes unowned only when the
  // last such unit has left.
  for (int32_t index = 0; index < GetContainedCount(); ++index) {
    const YLUnit* other = GetContainedThing(index);
    if (other != nullptr && other->GetOwner() == owner) {
      return;
    }
  }
  SetOwner(0);
}

bool YLTBuilding::IsFull() const {
  const ContainerInfo* info = GetContainerInfo();
  return info == nullptr || info->IsFull();
}

// Repair bars everyone. A public building or an unowned unit needs only room. A broken or trashed
// building admits its owner's units or anyone if unowned. A normal building also admits police, or
// a unit whose owner matches the first unit inside. Example: a normal building owned by player 2,
// holding a unit of player 3 first, admits a unit of player 3.
bool YLTBuilding::BuildingCanEnter(const YLUnit* unit) const {
  if (unit == nullptr || Info == nullptr) {
    return false;
  }
  const int32_t state = GetState();
  if (state == kStateRepair) {
    return false;
  }
  if (Info->BuildingType == kPublic || unit->GetOwner() == 0) {
    return !IsFull();
  }
  const int32_t owner = GetOwner();
  if (state == kStateBroken || state == kStateTrashed) {
    return (owner == 0 || owner == unit->GetOwner()) && !IsFull();
  }
  if (state != kStateNormal) {
    return false;
  }
  if (owner != unit->GetOwner() && !unit->IsPolice()) {
    const YLUnit* first = GetContainedThing(0);
    if (first == nullptr || first->GetOwner() != unit->GetOwner()) {
      return false;
    }
  }
  return !IsFull();
}

bool YLTBuilding::CanEnter(YLUnit* unit) const { return BuildingCanEnter(unit); }

// Only a building of home type with room admits the unit. State and owner do not count.
bool YLTBuilding::CanEnterHome(YLUnit*) const { return Info != nullptr && Info->BuildingType == kHome && !IsFull(); }

// ---- Stored form ----

bool YLTBuilding::LoadWallX(LumoStream*, const LumoProperty*) { return true; }
bool YLTBuilding::SaveWallX(LumoStream*, const LumoProperty*) { return true; }
bool YLTBuilding::LoadWallY(LumoStream*, const LumoProperty*) { return true; }
bool YLTBuilding::SaveWallY(LumoStream*, const LumoProperty*) { return true; }

// ---- The kinds ----

YLTBank::YLTBank() = default;
const char* YLTBank::GetClassName() const { return "YLTBank"; }

// The bank skips the base state machine, so ticks neither mend it nor break it.
bool YLTBank::Propagate() { return true; }

// Unowned units, the police player's units and suits need only room. Everyone else goes through
// the common rules.
bool YLTBank::CanEnter(YLUnit* unit) const {
  if (unit == nullptr || IsFull()) {
    return false;
  }
  if (unit->GetOwner() == 0 || unit->GetOwner() == CLogic::kPolicePlayer ||
      dynamic_cast<const YLUnitSuit*>(unit) != nullptr) {
    return true;
  }
  return BuildingCanEnter(unit);
}

// The bank's money is emptied, the unit gets the burgled mark and the bank goes straight to the
// trashed state.
void YLTBank::Burgle(YLUnit* unit) {
  TakeMoney();
  if (unit != nullptr && unit->Info != nullptr) {
    unit->Info->Status |= StatusBurgled;
  }
  EnterState(kStateTrashed);
}

YLTPoliceDept::YLTPoliceDept() = default;
const char* YLTPoliceDept::GetClassName() const { return "YLTPoliceDept"; }

bool YLTPoliceDept::CanEnter(YLUnit* unit) const {
  // An arrested unit needs only room and a building not under repair. Any other unit goes through
  // the common rules.
  if (unit != nullptr && unit->Info != nullptr && (unit->Info->Status & YLUnit::kStatusArrested) != 0) {
    return GetState() != kStateRepair && !IsFull();
  }
  return BuildingCanEnter(unit);
}

YLTPublicBuilding::YLTPublicBuilding() = default;
const char* YLTPublicBuilding::GetClassName() const { return "YLTPublicBuilding"; }
