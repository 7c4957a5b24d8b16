/*
 * Decodes the base order layout, builds the plan steps of orders that carry no target or cell,
 * runs unit orders by handing them to the player, and maps each order kind to the class that
 * decodes it. CLogic::ApplyOrder ties these together once an order is unpacked. It looks up the
 * issuing player, asks the order for a refusal, and only then calls Execute, so a refused order
 * leaves both player and logic unchanged.
 */
#include "logic/core/COrder.h"

#include "base/DebugFormat.h"
#include "logic/core/CLogic.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/CPlayer.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/OrderPayload.h"
#include "logic/world/PsychicPlanKinds.h"

namespace {

// Payload length of the base layout: the player (4 bytes), then flag A and flag B (1 byte each),
// so 4 + 1 + 1 = 6.
constexpr int32_t kLayoutP6 = 6;

// A flag byte is valid only as 0 or 1; Refusal applies this to both flags.
bool IsFlag(uint8_t value) { return value <= 1; }

}  // namespace

COrder::COrder(int32_t kind) : Kind(kind) {}

COrder::~COrder() = default;

bool COrder::Unpack(const COrderPackage& package) {
  const PayloadReader payload(package);
  // A 6-byte payload, or a 7-byte one ending in the controls mark, passes; any other length fails
  // and leaves every field at its constructed 0.
  if (!HasUnitLayout(payload, kLayoutP6)) {
    return false;
  }
  Player = payload.Int32(0);
  FlagA = payload.Byte(4);
  FlagB = payload.Byte(5);
  return true;
}

bool COrder::HasUnitLayout(const PayloadReader& payload, int32_t layout) {
  // An exact-length payload is an order not given at the controls, so the mark is cleared
  // explicitly.
  if (payload.HasLength(layout)) {
    GivenAtControls = false;
    return true;
  }
  // The side's surrender and a group's new members build no plan step.
  const bool buildsSteps = Kind != OrderKind::kRunAway && Kind != OrderKind::kAddToGroup;
  // Example with layout 10: an 11-byte goto-thing payload whose byte 10 is the mark passes with
  // GivenAtControls set, while the same payload of an addtogroup order, or with byte 10 not the
  // mark, fails.
  if (!buildsSteps || !payload.HasLength(layout + 1) || payload.Byte(layout) != kGivenAtControlsMark) {
    return false;
  }
  GivenAtControls = true;
  return true;
}

PsychicPlanItem* COrder::MakePlanStep(PsychicPlanItem* step, int32_t param1, int32_t param2) const {
  // Fills only the fields every step shares. Fields the caller set for its kind, such as a chant's
  // Period, are kept, and the step is handed back for the caller to own.
  step->Action = Kind;
  step->Param1 = param1;
  step->Param2 = param2;
  step->Fast = FlagB != 0;
  step->GivenAtControls = GivenAtControls;
  return step;
}

PsychicPlanItem* COrder::BuildPlan() const {
  PsychicPlanItem* step = nullptr;
  switch (Kind) {
    case OrderKind::kChant: {
      auto* chant = new PsychicPlanChant;
      // Only the chant step gets a field of its own here, a Period of -1; the other kinds take
      // just the shared fields.
      chant->Period = -1;
      step = chant;
      break;
    }
    case OrderKind::kBerserk:
      step = new PsychicPlanBerserk;
      break;
    case OrderKind::kRave:
      step = new PsychicPlanRave;
      break;
    case OrderKind::kStandBy:
      step = new PsychicPlanStandBy;
      break;
    default:
      step = new PsychicPlanItem;
      break;
  }
  // Orders of the base class carry no target or cell, so both parameters are 0.
  return MakePlanStep(step, 0, 0);
}

void COrder::Execute(CPlayer* player) {
  DebugPrint("%s::Execute(%d)\n", OrderKindName(Kind), player->ID);
  // A surrender goes to the logic rather than to the player's orders, and nothing happens when
  // there is no current logic.
  if (Kind == OrderKind::kRunAway) {
    if (CLogic* logic = TheLogic()) {
      logic->RunAway(player->ID);
    }
    return;
  }
  // Flag A 0 replaces the player's current orders with this one; otherwise it is queued behind
  // them (Refusal has already limited it to 1).
  if (FlagA == 0) {
    player->NewOrder(*this);
  } else {
    player->AddToOrderQueue(*this);
  }
}

const char* COrder::Refusal(const CLogic&) const {
  if (!IsFlag(FlagA) || !IsFlag(FlagB)) {
    return "a flag byte is neither 0 nor 1";
  }
  return nullptr;
}

void LogRefusedOrder(int32_t kind, int32_t player, const char* reason) {
  DebugPrint("::AcceptOrder: refused kind %d (%s) of player %d: %s\n", kind, OrderKindName(kind), player, reason);
}

std::unique_ptr<COrder> CreateOrder(int32_t kind) {
  // Kinds that share a payload layout share a class, whose Unpack reads that layout; a kind not
  // listed here answers null.
  switch (kind) {
    case OrderKind::kCancel:
    case OrderKind::kChant:
    case OrderKind::kBerserk:
    case OrderKind::kRave:
    case OrderKind::kStandBy:
    case OrderKind::kRunAway:
      return std::make_unique<COrder>(kind);
    case OrderKind::kSelection:
      return std::make_unique<COrderSelection>(kind);
    case OrderKind::kGroupSelection:
      return std::make_unique<COrderGroupSelection>(kind);
    case OrderKind::kGoto:
    case OrderKind::kBaricade:
    case OrderKind::kBomb:
    case OrderKind::kPatroll:
    case OrderKind::kCordon:
    case OrderKind::kCharge:
    case OrderKind::kTearGas:
    case OrderKind::kArrest:
    case OrderKind::kPositionedMolotov:
      return std::make_unique<COrderDestination>(kind);
    case OrderKind::kGotoThing:
    case OrderKind::kAttack:
    case OrderKind::kShoot:
    case OrderKind::kThrow:
    case OrderKind::kMolotov:
    case OrderKind::kEnter:
    case OrderKind::kLoot:
    case OrderKind::kLeave:
    case OrderKind::kGetDope:
    case OrderKind::kBurgle:
    case OrderKind::kFlirt:
    case OrderKind::kHijack:
    case OrderKind::kAddToGroup:
    case OrderKind::kInvestigate:
    case OrderKind::kInvestigateUnit:
    case OrderKind::kAssistance:
    case OrderKind::kTurret:
      return std::make_unique<COrderTarget>(kind);
    case OrderKind::kBuyUnit:
      return std::make_unique<COrderBuy>(kind);
    case OrderKind::kGiveBeer:
      return std::make_unique<COrderGiveBeer>(kind);
    case OrderKind::kBuyWhore:
      return std::make_unique<COrderBuyWhore>(kind);
    case OrderKind::kBuySuit:
      return std::make_unique<COrderBuySuit>(kind);
    case OrderKind::kBuyDopeSelection:
      return std::make_unique<COrderBuyDopeSelection>(kind);
    case OrderKind::kBuyDopeLeader:
      return std::make_unique<COrderBuyDopeLeader>(kind);
    case OrderKind::kBuyPleasureSelection:
      return std::make_unique<COrderBuyPleasureSelection>(kind);
    case OrderKind::kBuyPleasureUnit:
      return std::make_unique<COrderBuyPleasureUnit>(kind);
    case OrderKind::kUpgradeSelection:
      return std::make_unique<COrderUpgradeSelection>(kind);
    case OrderKind::kUpgradeUnit:
      return std::make_unique<COrderUpgradeUnit>(kind);
    case OrderKind::kBuyAmmo:
      return std::make_unique<COrderBuyAmmoUnit>(kind);
    default:
      return nullptr;
  }
}

bool CLogic::ApplyOrder(COrder& order) {
  // The player lookup comes first, so Refusal and Execute always see an existing player, and
  // Execute gets the very pointer found here.
  CPlayer* player = GetPlayer(order.Player);
  if (player == nullptr) {
    LogRefusedOrder(order.Kind, order.Player, "the logic has no such player");
    return false;
  }
  if (const char* reason = order.Refusal(*this)) {
    LogRefusedOrder(order.Kind, order.Player, reason);
    return false;
  }
  order.Execute(player);
  return true;
}
