/*
 * Builds the order packages the game program hands to the logic: each public builder picks an
 * order kind and one of a few fixed payload layouts, and a layout helper fills a PayloadWriter
 * field by field and turns it into a new package the caller owns. Offsets are fixed per layout, so
 * an order's unpacking must read the same offsets for its kind. MarkGivenAtControls works
 * afterwards on a finished package: it appends one byte and keeps the longer payload only when an
 * order of that kind accepts it as marked.
 */
#include "logic/core/OrderBuilders.h"

#include <memory>
#include <vector>

#include "logic/core/COrder.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/OrderPayload.h"

namespace {

// Layout P6: player, flag A, flag B.
COrderPackage* Flags(int32_t kind, int32_t player, bool flagA, bool flagB) {
  // The six bytes are the player little-endian at 0-3, flag A at 4 and flag B at 5; player 2 with
  // flags true and false gives 02 00 00 00 01 00.
  return PayloadWriter(6).Int32(0, player).Flag(4, flagA).Flag(5, flagB).Package(kind);
}

// Layout P7: player, group, flag A, flag B.
COrderPackage* Group(int32_t kind, int32_t player, uint8_t group, bool flagA, bool flagB) {
  // The group is a single byte at offset 4, so it ranges over 0-255; the flags follow at 5 and 6.
  return PayloadWriter(7).Int32(0, player).Byte(4, group).Flag(5, flagA).Flag(6, flagB).Package(kind);
}

// Layout P8: player, shop or building.
COrderPackage* Building(int32_t kind, int32_t player, int32_t building) {
  // Two 32-bit values fill the eight bytes: the player at 0-3 and the building id at 4-7.
  return PayloadWriter(8).Int32(0, player).Int32(4, building).Package(kind);
}

// Layout P10: player, thing, flag A, flag B.
COrderPackage* Thing(int32_t kind, int32_t player, int32_t thing, bool flagA, bool flagB) {
  // The thing id sits at 4-7 and the flags at 8 and 9; selection orders put add and select there,
  // unit orders queue and fast.
  return PayloadWriter(10).Int32(0, player).Int32(4, thing).Flag(8, flagA).Flag(9, flagB).Package(kind);
}

// Layout P12: player, second and third value.
COrderPackage* Values(int32_t kind, int32_t player, int32_t second, int32_t third) {
  // Three 32-bit values at offsets 0, 4 and 8, with no flags; each buy order decides what the
  // second and third value mean.
  return PayloadWriter(12).Int32(0, player).Int32(4, second).Int32(8, third).Package(kind);
}

// Layout P14: player, x, y, flag A, flag B.
COrderPackage* Cell(int32_t kind, int32_t player, int32_t x, int32_t y, bool flagA, bool flagB) {
  // The cell's x goes at 4-7 and y at 8-11, then the flags at 12 and 13, fourteen bytes in all.
  return PayloadWriter(14).Int32(0, player).Int32(4, x).Int32(8, y).Flag(12, flagA).Flag(13, flagB).Package(kind);
}

}  // namespace

// A cancel carries only the queue flag; flag B is always written as 0.
COrderPackage* GenerateCancelOrder(int32_t player, bool queue) { return Flags(OrderKind::kCancel, player, queue, false); }
COrderPackage* GenerateSelectionOrder(int32_t player, int32_t thing, bool add, bool select) {
  return Thing(OrderKind::kSelection, player, thing, add, select);
}
COrderPackage* GenerateGroupSelectionOrder(int32_t player, uint8_t group, bool add, bool select) {
  return Group(OrderKind::kGroupSelection, player, group, add, select);
}

COrderPackage* MarkGivenAtControls(COrderPackage* package) {
  // A null package, one without data or one with no payload is handed back unchanged, since there
  // is no layout to extend.
  if (package == nullptr || package->Data == nullptr || package->Length <= 0) {
    return package;
  }
  // The payload is copied and the mark byte appended: a 14-byte cell order becomes 15 bytes ending
  // in kGivenAtControlsMark.
  std::vector<uint8_t> bytes(package->Data.get(), package->Data.get() + package->Length);
  bytes.push_back(kGivenAtControlsMark);
  const auto length = static_cast<int32_t>(bytes.size());
  // Only a unit order's layout takes the mark: the longer payload must
  // unpack as a marked order of the kind.
  COrderPackage marked;
  // The longer payload is first tried on a throwaway package, so the caller's package is rewritten
  // only after the test unpack has accepted it.
  marked.Create(package->Kind, bytes.data(), length);
  const std::unique_ptr<COrder> order = CreateOrder(package->Kind);
  // A kind CreateOrder does not make, an unpack that refuses the longer payload, or one that does
  // not set GivenAtControls all leave the package as the builder made it.
  if (order != nullptr && order->Unpack(marked) && order->GivenAtControls) {
    package->Create(package->Kind, bytes.data(), length);
  }
  // The same pointer comes back whether or not the mark was added, so the result does not tell the
  // caller which happened.
  return package;
}

// ---- Orders to a map cell ----

COrderPackage* GenerateGotoOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  // The cell orders differ only in their kind and share the 14-byte layout, so a new one needs
  // only a kind whose unpacking reads these offsets.
  return Cell(OrderKind::kGoto, player, x, y, queue, fast);
}
COrderPackage* GenerateBaricadeOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kBaricade, player, x, y, queue, fast);
}
COrderPackage* GenerateBombOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kBomb, player, x, y, queue, fast);
}
COrderPackage* GeneratePatrollOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kPatroll, player, x, y, queue, fast);
}
COrderPackage* GenerateCordonOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kCordon, player, x, y, queue, fast);
}
COrderPackage* GenerateChargeOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kCharge, player, x, y, queue, fast);
}
COrderPackage* GenerateTearGasOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kTearGas, player, x, y, queue, fast);
}
COrderPackage* GenerateArrestOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kArrest, player, x, y, queue, fast);
}
COrderPackage* GenerateThrowMolotovPlaceOrder(int32_t player, int32_t x, int32_t y, bool queue, bool fast) {
  return Cell(OrderKind::kPositionedMolotov, player, x, y, queue, fast);
}

// ---- Orders on a thing ----

COrderPackage* GenerateGotoThingOrder(int32_t player, int32_t target, bool queue, bool fast) {
  // The orders on a thing share the 10-byte layout, with the target id in the slot where the
  // selection order puts its thing.
  return Thing(OrderKind::kGotoThing, player, target, queue, fast);
}
COrderPackage* GenerateAttackOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kAttack, player, target, queue, fast);
}
COrderPackage* GenerateAttackShootOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kShoot, player, target, queue, fast);
}
COrderPackage* GenerateThrowBrickOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kThrow, player, target, queue, fast);
}
COrderPackage* GenerateThrowMolotovOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kMolotov, player, target, queue, fast);
}
COrderPackage* GenerateEnterOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kEnter, player, target, queue, fast);
}
COrderPackage* GenerateLootOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kLoot, player, target, queue, fast);
}
COrderPackage* GenerateLeaveOrder(int32_t player, int32_t container, bool queue, bool fast) {
  return Thing(OrderKind::kLeave, player, container, queue, fast);
}
COrderPackage* GenerateLeaveOrder(int32_t player, bool queue, bool fast) {
  // The short form writes container 0 into the same slot, so both forms of the leave order unpack
  // alike.
  return Thing(OrderKind::kLeave, player, 0, queue, fast);
}
COrderPackage* GenerateGetDopeOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kGetDope, player, target, queue, fast);
}
COrderPackage* GenerateBurgleOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kBurgle, player, target, queue, fast);
}
COrderPackage* GenerateFlirtOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kFlirt, player, target, queue, fast);
}
COrderPackage* GenerateHijackOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kHijack, player, target, queue, fast);
}
COrderPackage* GenerateInvestigateAlarmOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kInvestigate, player, target, queue, fast);
}
COrderPackage* GenerateInvestigateUnitOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kInvestigateUnit, player, target, queue, fast);
}
COrderPackage* GenerateAssistanceOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kAssistance, player, target, queue, fast);
}
COrderPackage* GenerateThrowTurretOrder(int32_t player, int32_t target, bool queue, bool fast) {
  return Thing(OrderKind::kTurret, player, target, queue, fast);
}
COrderPackage* GenerateAddToGroupOrder(int32_t player, int32_t leader) {
  // Queue and fast are fixed at 0, and the leader's id takes the thing slot.
  return Thing(OrderKind::kAddToGroup, player, leader, false, false);
}

// ---- Orders without a place ----

COrderPackage* GenerateChantOrder(int32_t player, bool queue, bool fast) {
  // Chant and rave use the cancel's six-byte layout, with fast in flag B.
  return Flags(OrderKind::kChant, player, queue, fast);
}
COrderPackage* GenerateRaveOrder(int32_t player, bool queue, bool fast) {
  return Flags(OrderKind::kRave, player, queue, fast);
}
// A surrender is packed as the run-away kind with both flags 0, byte for byte like a cancel of
// that kind.
COrderPackage* GenerateSurrenderOrder(int32_t player) { return Flags(OrderKind::kRunAway, player, false, false); }

// ---- Buying and upgrading ----

COrderPackage* GenerateBuyOrder(int32_t player, int32_t building, int32_t unitType) {
  // The building goes in the second value and the unit type in the third.
  return Values(OrderKind::kBuyUnit, player, building, unitType);
}
COrderPackage* GenerateGiveBeerOrder(int32_t player, int32_t pub, int32_t value) {
  return Values(OrderKind::kGiveBeer, player, pub, value);
}
COrderPackage* GenerateBuyWhoreOrder(int32_t player, int32_t shop, int32_t unit) {
  return Values(OrderKind::kBuyWhore, player, shop, unit);
}
COrderPackage* GenerateBuySuitOrder(int32_t player, int32_t building) {
  return Building(OrderKind::kBuySuit, player, building);
}
COrderPackage* GenerateBuyDopeSelectionOrder(int32_t player, int32_t shop) {
  // Purchases for the whole selection name only the shop, so they use the 8-byte layout.
  return Building(OrderKind::kBuyDopeSelection, player, shop);
}
// Layout P16: the amount (the fourth argument) goes before the leader.
COrderPackage* GenerateBuyDopeLeaderOrder(int32_t player, int32_t shop, int32_t leader, int32_t amount) {
  // Offsets 8-11 hold the amount and 12-15 the leader, the reverse of the argument order, and the
  // unpacking has to read them there; sixteen bytes is the writer's whole capacity.
  return PayloadWriter(16).Int32(0, player).Int32(4, shop).Int32(8, amount).Int32(12, leader).Package(
      OrderKind::kBuyDopeLeader);
}
COrderPackage* GenerateBuyPleasureSelectionOrder(int32_t player, int32_t shop) {
  return Building(OrderKind::kBuyPleasureSelection, player, shop);
}
COrderPackage* GenerateBuyPleasureUnitOrder(int32_t player, int32_t shop, int32_t unit) {
  return Values(OrderKind::kBuyPleasureUnit, player, shop, unit);
}
COrderPackage* GenerateUpgradeSelectionOrder(int32_t player, int32_t shop) {
  return Building(OrderKind::kUpgradeSelection, player, shop);
}
COrderPackage* GenerateUpgradeUnitOrder(int32_t player, int32_t shop, int32_t unit) {
  return Values(OrderKind::kUpgradeUnit, player, shop, unit);
}
COrderPackage* GenerateBuyAmmoUnitOrder(int32_t player, int32_t shop, int32_t unit) {
  // Ammunition for one unit reuses the three-value layout, with the shop second and the unit id
  // third.
  return Values(OrderKind::kBuyAmmo, player, shop, unit);
}
