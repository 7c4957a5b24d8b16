#include "game/ThingCommandTables.h"

#include "game/ThingRecordQueries.h"
#include "game/YGThingResource.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/UnitInfo.h"

namespace {

bool HasMove(const ThingCommandFacts& facts, int32_t moveId) {
  return facts.resource != nullptr && facts.resource->GetMove(moveId) != nullptr;
}

bool IsLocal(const ThingInfo& info, const ThingCommandFacts& facts) { return info.Owner == facts.localPlayer; }

// Not inside anything, or inside something that is no vehicle.
bool IsFree(const ThingCommandFacts& facts) { return facts.container == nullptr || !facts.container->IsVehicle(); }

int32_t Weapon(const ThingInfo& info) {
  return info.IsUnit() ? static_cast<const UnitInfo&>(info).Weapon : 0;
}

int32_t Ammo(const ThingInfo& info) { return info.IsUnit() ? static_cast<const UnitInfo&>(info).Ammo : 0; }

int32_t Money(const ThingInfo& info) {
  return info.IsBuilding() ? static_cast<const BuildingInfo&>(info).Money : 0;
}

bool IsLeaderUnit(const ThingInfo& info) { return info.IsUnit() && info.IsLeader(); }

// A vehicle that can still be driven, of the kinds given by the mask (bit n
// for kind n).
bool IsDrivableVehicle(const ThingInfo& info, uint32_t kindMask) {
  return info.IsVehicle() && info.Hp != 0.0f && ((kindMask >> VehicleKind(info)) & 1u) != 0;
}

constexpr uint32_t Kinds(std::initializer_list<int32_t> kinds) {
  uint32_t mask = 0;
  for (int32_t kind : kinds) {
    mask |= 1u << kind;
  }
  return mask;
}

constexpr uint32_t kDrivenKinds = Kinds({1, 4, 6, 7});
constexpr uint32_t kHijackKinds = Kinds({1, 4, 6});

bool LastMoveWas(const ThingCommandFacts& facts, int32_t first, int32_t second) {
  return facts.lastMoveId == first || facts.lastMoveId == second;
}

// A building's states, the numbers of its moves.
constexpr int32_t kStateNormal = 0;
constexpr int32_t kStateBroken = 1;
constexpr int32_t kStateTrashed = 2;
constexpr int32_t kStateRepair = 3;
// The record's mark of a wreck.
constexpr uint32_t kStatusWrecked = 1u << 29;
// Building kinds the admission rule names: the pub and the bank.
constexpr int32_t kPubKind = 3;
constexpr int32_t kBankKind = 12;

}  // namespace

int32_t ThingPointerShape(const ThingInfo& info, const ThingCommandFacts& facts) {
  if (info.IsUnit()) {
    if (!IsLocal(info, facts)) {
      return 3;
    }
    return info.IsLeader() ? 21 : 1;
  }
  // The shack's record keeps building type 0; the shack is told by its
  // record's kind, as everywhere else the building type is read.
  const int32_t type = ReportedBuildingType(info) == kShackBuildingType ? kShackBuildingType : info.BuildingType;
  switch (type) {
    case 1:
      return 16;
    case 12:
      return 6;
    case 2:
      return !info.IsBuilding() || Money(info) < 1 ? 3 : 5;
    case 0:
    case 10:
    case 11:
    case 14:
      break;
    default:
      return 19;
  }
  if (IsDrivableVehicle(info, kDrivenKinds)) {
    if (IsLocal(info, facts)) {
      return 19;
    }
    return info.Owner != 0 ? 3 : 13;
  }
  return 0;
}

bool ThingCanPerformCommand(const ThingInfo& info, int32_t code, const ThingCommandFacts& facts) {
  const bool unit = info.IsUnit();
  if (unit && (info.Status & StatusUpright) == 0) {
    return false;
  }
  switch (code) {
    case 1:
      return IsLocal(info, facts);
    case 2:
    case 3:
    case 5:
    case 19:
    case 21:
      return unit && IsFree(facts);
    case 4:
      return unit && HasMove(facts, 14) && facts.knowledgeAtCell && IsFree(facts);
    case 6:
      return info.Gfx == 4;
    case 7:
      return (info.IsLeader() && unit && info.Gfx != 4 && info.Gfx != 11 && Weapon(info) > 0 && Ammo(info) > 0) ||
             info.Gfx == 5;
    case 8:
      return unit && HasMove(facts, 16);
    case 9:
      return unit && HasMove(facts, 17);
    case 10:
      return HasMove(facts, 21);
    case 11:
      return HasMove(facts, 25) && unit && Ammo(info) > 0;
    case 12:
      return info.Gfx == 6 || (info.Gfx == 12 && unit && Ammo(info) >= 1 && Weapon(info) > 0);
    case 13:
      return info.Gfx == 7;
    case 14:
    case 15:
      return HasMove(facts, 23) && IsFree(facts);
    case 16:
      return HasMove(facts, 22);
    case 17:
      return HasMove(facts, 24);
    case 18:
      return HasMove(facts, 26);
    case 20:
      return unit && facts.container != nullptr;
    case 22:
      return facts.container != nullptr && facts.container->IsVehicle() && facts.drivesContainer;
    case 23:
      return unit && HasMove(facts, 14) && IsFree(facts);
    default:
      return false;
  }
}

bool ThingCanBeTargetOf(const ThingInfo& info, int32_t code, const ThingCommandFacts& facts) {
  const bool unit = info.IsUnit();
  const bool local = IsLocal(info, facts);
  const int32_t raw = info.BuildingType;
  const int32_t b = ReportedBuildingType(info);
  switch (code) {
    case 3:
    case 4:
    case 7:
    case 11:
    case 12:
      if (!unit && info.Z != 0) {
        return false;
      }
      if (b == 0) {
        if (unit) {
          return true;
        }
        if (info.IsVehicle()) {
          return HasMove(facts, 1) && facts.lastMoveId != 1;
        }
        // A thing broken already (showing its move 1) takes no more blows.
        return HasMove(facts, 1) && (raw < 10 || raw > 11) && facts.lastMoveId != 1;
      }
      // A building broken open, wrecked or under repair takes no more blows
      // (they do nothing below its breaking point): no HIT there.
      if (code == 3 && info.IsBuilding() && info.MoveNumber != kStateNormal) {
        return false;
      }
      return raw != 12 && (HasMove(facts, 1) || HasMove(facts, 2));
    case 5:
      if (b == 0 || local) {
        return false;
      }
      if (b == 1 || b == 2) {
        return facts.lastMoveId != 3 && info.IsBuilding() && Money(info) >= 1;
      }
      return b >= 3 && b <= 6 && facts.lastMoveId != 3;
    case 6:
      return true;
    case 8:
    case 17:
      return unit;
    case 9:
      return local && IsLeaderUnit(info) && static_cast<const LeaderInfo&>(info).DopeDoses != 0;
    case 10:
      return IsGangType(info.Gfx) && !local;
    case 13:
      return IsDrivableVehicle(info, kHijackKinds) && info.Owner == 0;
    case 14:
      return (raw == 10 || raw == 11) && HasMove(facts, 2);
    case 15:
      return (raw == 10 || raw == 11) && !HasMove(facts, 2) && facts.lastMoveId != 1;
    case 16:
      if (raw != 1) {
        return false;
      }
      for (const ThingInfo* occupant : facts.occupants) {
        if (occupant->Owner != 0) {
          return false;
        }
      }
      return true;
    case 19:
      // A building under repair lets nobody in; only a shack takes anyone.
      if (info.IsBuilding() && b != kShackBuildingType && info.MoveNumber == kStateRepair) {
        return false;
      }
      switch (b) {
        case 0:
          return local && IsDrivableVehicle(info, kDrivenKinds);
        case 1:
          return !facts.occupants.empty();
        case 3:
          return local || info.Owner == 0 || LastMoveWas(facts, 1, 2);
        case 2:
          return LastMoveWas(facts, 1, 2);
        case 4:
        case 5:
        case 6:
        case 7:
        case 9:
        case 15:
          return true;
        default:
          return false;
      }
    // A building is left as a vehicle is: the units inside walk out.
    case 20:
      return (info.IsVehicle() || info.IsBuilding()) && !facts.occupants.empty();
    case 21:
      return local && IsLeaderUnit(info);
    case 22:
      switch (b) {
        case 2:
          return facts.lastMoveId != 3;
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
          return false;
        default:
          return unit && !local;
      }
    case 23:
      return raw == 14;
    default:
      return false;
  }
}

tLootAccess ThingLootAccess(const ThingInfo& info, const ThingCommandFacts& facts) {
  const int32_t kind = info.BuildingType;
  if (!info.IsBuilding()) {
    return tLootAccess::kNoBuilding;
  }
  if (kind == kBankKind) {
    return tLootAccess::kBank;
  }
  if ((info.Status & kStatusWrecked) != 0) {
    return tLootAccess::kWrecked;
  }
  const bool own = IsLocal(info, facts);
  if (own && kind == kPubKind) {
    return tLootAccess::kOwnPub;
  }
  const int32_t state = info.MoveNumber;
  if (state == kStateBroken || state == kStateTrashed) {
    return info.Owner == 0 || own ? tLootAccess::kOpen : tLootAccess::kClosed;
  }
  if (state != kStateNormal) {
    return tLootAccess::kClosed;
  }
  // An intact building of nobody's lets customers in (a pub, a shop, the
  // public toilet), but the looters' kicks from inside break it open, and
  // its breaking takes out every lad inside: it is broken open first, as
  // the computer player's looters do.
  if (own) {
    return tLootAccess::kOpen;
  }
  // The side of the first unit inside is let in too.
  if (!facts.occupants.empty() && facts.occupants.front()->Owner == facts.localPlayer) {
    return tLootAccess::kOpen;
  }
  return tLootAccess::kShut;
}
