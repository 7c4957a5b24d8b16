/*
 * Drives the police officer and the riot officer (MEUnit, which is also a driver). Each frame
 * ComputeUpdateModel runs the unit model, then AssessThreat, which weighs the enemies in view by
 * damage and distance against the friends around, speaks of what they do and pulls Fear toward the
 * threat. ComputeReflexes turns hit and call stimuli into flee or attack plan items.
 * ComputeIntentions offers the current plan leaf or an idle step. ExecutePlan fixes a motivation
 * per order kind, and MakePlan expands a leaf into a route. The Do* methods answer a move code, or
 * kReached when the order is done. The arrest runs over several calls and is tied together by
 * WorstUnit, kStatusBusy and Alreadythere.
 */
#include "logic/world/Police.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "base/Random.h"
#include "base/tString.h"
#include "logic/core/CLogic.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/GroundMap.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/RecordFields.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLWeapon.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/UnitRoutes.h"
#include "logic/world/YLPoliceContainer.h"
#include "logic/world/YLTCar.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLUnitLeader.h"

namespace {

// Registers the class under its parent "YLUnit" and exposes its four fields as properties; MEUnit
// is registered with "Police" as its parent.
LumoClassOf<Police> classOfPolice(kVersion_1_6_0_6, "Police", "YLUnit");
LOGIC_FIELD_PROPERTY(Police, Threat, PropertySingle, "tSingle");
LOGIC_FIELD_PROPERTY(Police, WorstUnit, PropertyInteger, "tInteger");
LOGIC_FIELD_PROPERTY(Police, WorstValue, PropertySingle, "tSingle");
LOGIC_FIELD_PROPERTY(Police, CrimeCount, PropertyInteger, "tInteger");
LumoClassOf<MEUnit> classOfMEUnit(kVersion_1_6_0_6, "MEUnit", "Police");

constexpr uint32_t kStatusTypeBit17 = 1u << 17;
constexpr float kOfficerArmor = 0.3f;
// An enemy this many cells away adds nothing; farther ones take off.
constexpr int32_t kThreatReach = 13;
// About 1/13, so an enemy with damage D one cell away adds 12 × D/13 ≈ 0.92 × D.
constexpr float kThreatScale = 0.07692308f;
constexpr float kAngerFade = 0.95f;
constexpr float kFearFollows = 0.4f;
constexpr int32_t kStimulusHit = 3;
constexpr int32_t kStimulusCall = 9;
constexpr float kCallAttack = 0.95f;
constexpr int32_t kMoveWeapon = 11;
constexpr int32_t kMoveFist = 12;
constexpr int32_t kMoveKick = 13;
constexpr int32_t kMoveThrow = 14;
constexpr int32_t kMoveBarricade = 23;
constexpr int32_t kMoveBomb = 25;
constexpr int32_t kMoveMolotov = 27;
constexpr float kIdleChance = 0.1f;
constexpr float kIdleMotivation = 0.25f;
// In the order of the factor getters below: neutral, fright, beer, double, stamina rate.
constexpr float kPoliceFactors[5] = {1.2f, 0.8f, 0.9f, 1.5f, 1.4f};
constexpr float kRiotFactors[5] = {0.85f, 1.0f, 0.9f, 1.5f, 0.8f};

// -1 when the thing has no record or no current move, which matches no move code.
int32_t CurrentMoveCode(const YLThing& thing) {
  return thing.Info != nullptr && thing.Info->Move != nullptr ? thing.Info->Move->code : -1;
}

}  // namespace

LUMO_GENERIC_FIELD(Police, Threat)
LUMO_GENERIC_FIELD(Police, WorstUnit)
LUMO_GENERIC_FIELD(Police, WorstValue)
LUMO_GENERIC_FIELD(Police, CrimeCount)

Police::Police() = default;
const char* Police::GetClassName() const { return "Police"; }
bool Police::IsSelectable() const { return true; }
bool Police::IsPolice() const { return true; }

// Replaces whatever status the unit record got with the new-unit flag and bit 17, and gives the
// officer its armor.
ThingInfo* Police::MakeInfo() const {
  ThingInfo* info = YLUnit::MakeInfo();
  if (auto* unit = dynamic_cast<UnitInfo*>(info)) {
    unit->Status = kStatusNewUnit | kStatusTypeBit17;
    unit->Armor = kOfficerArmor;
  }
  return info;
}

void Police::GetFactors(float (&factors)[5]) const {
  for (int32_t index = 0; index < 5; ++index) {
    factors[index] = kPoliceFactors[index];
  }
}

// Each getter goes through the virtual GetFactors, so a riot officer answers from its own table.
#define POLICE_FACTOR(Name, index) \
  float Police::Name() const {     \
    float factors[5] = {};         \
    GetFactors(factors);           \
    return factors[index];         \
  }
POLICE_FACTOR(GetNeutralFactor, 0)
POLICE_FACTOR(GetFrightFactor, 1)
POLICE_FACTOR(GetBeerFactor, 2)
POLICE_FACTOR(GetDoubleFactor, 3)
POLICE_FACTOR(GetStaminaRate, 4)
#undef POLICE_FACTOR

int32_t Police::WeaponSlotOf(const UnitInfo*) const {
  // Worked out on the first call and kept: -1 means not yet known, 1 a riot officer (tear gas
  // slot), 0 a plain officer (gun slot).
  if (riotOfficer < 0) {
    riotOfficer = dynamic_cast<const MEUnit*>(this) != nullptr ? 1 : 0;
  }
  return riotOfficer != 0 ? WeaponSlot::kTearGas : WeaponSlot::kGun;
}

// Answers null for ids outside 1 to kDirectionCodes - 1, for things that are not units, and for
// units without a record or the alive bit; callers may then read Info without a check.
YLUnit* Police::FindUnit(int32_t id) const {
  const CLogic* logic = GetLogic();
  auto* unit = logic != nullptr && id > 0 && id < kDirectionCodes ? UnitOf(logic->GetThing(id)) : nullptr;
  return unit != nullptr && unit->Info != nullptr && (unit->Info->Status & StatusAlive) != 0 ? unit : nullptr;
}

// ---- Threat ----

float Police::ThreatOf(float sum, int32_t friends) {
  // The threat is 1 - 1/(1 + 4·sum/friends). For example, a sum of 0.5 with 2 friends gives a
  // denominator of 2 and a threat of 0.5.
  if (friends == 0) {
    // sum / 0 is an infinity of the sum's sign (1 - 1/inf = 1) or, for a
    // zero sum, not a number (counted as 0).
    return sum != 0.0f ? 1.0f : 0.0f;
  }
  const float denominator = 1.0f + 4.0f * sum / static_cast<float>(friends);
  if (denominator == 0.0f) {
    // 1 - 1/0 is minus infinity.
    return 0.0f;
  }
  // When the sum is below -friends/4 the denominator is negative and the result is above 1, which
  // the last line caps at 1; a denominator between 0 and 1 gives a negative threat, which is
  // clamped to 0.
  const float threat = 1.0f - 1.0f / denominator;
  if (std::isnan(threat) || threat < 0.0f) {
    return 0.0f;
  }
  return threat > 1.0f ? 1.0f : threat;
}

void Police::AssessThreat() {
  UnitInfo* info = GetUnitInfo();
  const CLogic* logic = GetLogic();
  if (info == nullptr || logic == nullptr) {
    return;
  }
  float sum = 0.0f;
  CrimeCount = 0;
  int32_t friends = 0;
  // Every unit answers its moves from the one unit move table, so the
  // molotov move is looked up once, not for every unit around.
  const MoveInfo* molotovMove = GetMoveInfo(kMoveMolotov);
  const int32_t ownX = GetX();
  const int32_t ownY = GetY();
  // The officer speaks of every enemy it sees, every frame: with nobody to
  // hear, nothing is said, and no listener can come in the look itself.
  const bool heard = logic->HasListeners();
  const auto say = [&](int32_t message, int32_t id) {
    if (heard) {
      Speak(message, id);
    }
  };
  for (const Perceived& seen : PerceivedThings()) {
    const int32_t id = seen.id;
    // Only ids in the perceivable range are weighed; the same bound is used by FindUnit.
    if (id >= kDirectionCodes || id <= 0) {
      continue;
    }
    const YLThing* thing = seen.thing;
    if (thing == nullptr || thing->Info == nullptr) {
      continue;
    }
    const YLUnit* unit = seen.unit;
    if (unit == nullptr) {
      // Of the things that are not units, only a car belonging to another owner is reported, and
      // it adds nothing to the threat.
      if (CarOf(thing) != nullptr && thing->GetOwner() != GetOwner()) {
        say(kSayVehicle, id);
      }
      continue;
    }
    // Ownerless units count as friends along with the officer's own side, which makes the threat
    // smaller.
    if (unit->GetOwner() == 0 || unit->GetOwner() == GetOwner()) {
      ++friends;
      continue;
    }
    say(kSayEnemy, id);
    const int32_t distance = IntDistance(ownX, ownY, unit->GetX(), unit->GetY());
    // An enemy at exactly kThreatReach adds nothing, and one farther away makes the sum smaller,
    // so a crowd far off can bring the threat down.
    sum += unit->GetDamage() * static_cast<float>(kThreatReach - distance) * kThreatScale;
    // The molotov move plays under the throw's code: it is told by its
    // place in the move table.
    const bool molotov = unit->Info->Move != nullptr && unit->Info->Move == molotovMove;
    switch (molotov ? kMoveMolotov : CurrentMoveCode(*unit)) {
      case kMoveWeapon:
        say(dynamic_cast<const YLUnitLeader*>(unit) != nullptr ? kSayArmedLeader : kSayArmed, id);
        break;
      case kMoveFist:
      case kMoveKick:
      case kMoveThrow:
        say(kSayFighting, id);
        break;
      case kMoveBarricade:
        say(kSayBarricade, id);
        break;
      case kMoveBomb:
        say(kSayBomb, id);
        break;
      case kMoveMolotov:
        say(kSayMolotov, id);
        break;
      default:
        break;
    }
  }
  // Anger fades by 5% per assessment. Fear is clamped into 0-1 and then moves 40% of the way
  // toward the threat: fear 0.2 and threat 0.7 give 0.4.
  info->Anger *= kAngerFade;
  Threat = ThreatOf(sum, friends);
  info->Fear = info->Fear < 0.0f ? 0.0f : info->Fear > 1.0f ? 1.0f : info->Fear;
  info->Fear += kFearFollows * (Threat - info->Fear);
}

void Police::ComputeUpdateModel() {
  YLUnit::ComputeUpdateModel();
  AssessThreat();
}

// ---- Reflexes and feelings ----

void Police::ComputeReflexes() {
  const CLogic* logic = GetLogic();
  // Runs over the held stimuli, at most three; without a logic none of them is handled.
  for (int32_t index = 0; logic != nullptr && index < GetStimulusCount(); ++index) {
    const Stimulus* stimulus = GetStimulus(index);
    if (stimulus == nullptr) {
      continue;
    }
    const int32_t kind = stimulus->kind & 0xFF;
    const YLThing* source = stimulus->source > 0 ? logic->GetThing(stimulus->source) : nullptr;
    // A hit from an ownerless or police-player source pushes a flee item carrying the stimulus
    // strength, unless the officer is already fleeing, so repeated hits do not stack flee items.
    if (kind == kStimulusHit && source != nullptr && GetPlanLeaf()->Action != OrderKind::kFuckOff &&
        (source->GetOwner() == 0 || source->GetOwner() == CLogic::kPolicePlayer)) {
      // Away from where the source is: its car when it sits in one.
      const YLThing* from = source;
      if (const YLThing* container = source->GetContainer(); CarOf(container) != nullptr) {
        from = container;
      }
      PushPlanItem(new PsychicPlanFuckOff(from->GetX(), from->GetY(), stimulus->strength, false));
    } else if (kind == kStimulusCall && source != nullptr && GetPlanLeaf()->Motivation < kCallAttack) {
      PushPlanItem(new PsychicPlanAttack(stimulus->source, 0, kCallAttack, true));
    }
  }
  YLUnit::ComputeReflexes();
}

void Police::ComputeIntentions() {
  MaybeIdle();
  const PsychicPlanItem* leaf = GetPlanLeaf();
  // A leaf other than the plan root is offered again as a clone when it has an action; a riot
  // officer offers it even when the action is 0.
  if (leaf != &Plan && (leaf->Action != 0 || dynamic_cast<MEUnit*>(this) != nullptr)) {
    OfferStep(leaf->Clone());
  }
  if (Plan.child == nullptr) {
    ChooseIdle();
  }
}

void Police::ChooseIdle() {
  // An officer inside a container never idles; otherwise each call with an empty plan has a 10%
  // chance of an ambient item at motivation 0.25.
  if (GetContainer() != nullptr) {
    return;
  }
  if (RandomFloat() < kIdleChance) {
    ExecutePlan(new PsychicPlanAmbient(0, 0, kIdleMotivation, false));
  }
}

void Police::Frighten(float amount, int32_t sourceId) {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr || !HasStatus(StatusUpright)) {
    return;
  }
  // Anger grows in proportion to what is left below 1. For example, anger 0.5, a neutral factor of
  // 1.2 and an amount of 0.25 add 2 × 1.2 × 0.25 × 0.5 = 0.3, giving 0.8.
  info->Anger += 2.0f * GetNeutralFactor() * amount * (1.0f - info->Anger);
  if (sourceId != 0) {
    Speak(kSayHurt, sourceId);
  }
}

void Police::HitByThrow(float amount, int32_t, int32_t) {
  UnitInfo* info = GetUnitInfo();
  if (info == nullptr || !HasStatus(StatusUpright)) {
    return;
  }
  // The same growth as Frighten with a factor of 3 in place of 2, and no one is spoken of.
  info->Anger += 3.0f * GetNeutralFactor() * amount * (1.0f - info->Anger);
}

// ---- Plan ----

void Police::ExecutePlan(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  float motivation = -1.0f;
  // Sets the motivation by order kind and copies it into Loyalty; -1 leaves both as they are for
  // the other kinds. Assistance is set above 1, so it outranks the 0.95 of a call.
  switch (item->Action) {
    case OrderKind::kAttack:
    case 55:
      motivation = 0.6f;
      break;
    case OrderKind::kPatroll:
    case OrderKind::kStandBy:
      motivation = 0.3f;
      break;
    case OrderKind::kInvestigate:
      motivation = 0.5f;
      break;
    case OrderKind::kCordon:
      motivation = 0.7f;
      break;
    case OrderKind::kCharge:
    case OrderKind::kTearGas:
      motivation = 0.8f;
      break;
    case OrderKind::kAssistance:
      motivation = 1.1f;
      break;
    default:
      break;
  }
  if (motivation >= 0.0f) {
    item->Motivation = motivation;
    if (UnitInfo* info = GetUnitInfo()) {
      info->Loyalty = motivation;
    }
  }
  if (item->Action == OrderKind::kArrested) {
    // An officer's Arrest step is its own arrest of Param1, not its being
    // arrested.
    if (!HasStatus(StatusUpright) || !HasStatus(StatusAlive)) {
      DestroyObject(item);
      return;
    }
    ClearPlan();
    Alreadythere = 0;
    Plan.AddChild(item);
    item->Expandable = false;
    OfferStep(item->Clone());
    return;
  }
  // Any other plan ends an escort: the busy bit is cleared and the arrested mark is taken off
  // WorstUnit, so other officers may go after that unit again.
  if (HasStatus(kStatusBusy)) {
    ClearStatus(kStatusBusy);
    if (YLUnit* arrested = FindUnit(WorstUnit); arrested != nullptr && arrested->Info != nullptr) {
      arrested->Info->Status &= ~kStatusArrested;
    }
  }
  YLUnit::ExecutePlan(item);
}

bool Police::MakePlan() {
  // The unit's own expansion goes first; the police kinds below are only tried when it declines.
  if (YLUnit::MakePlan()) {
    return true;
  }
  PsychicPlanItem* step = GetPlanLeaf();
  const CLogic* logic = GetLogic();
  if (step == &Plan || logic == nullptr) {
    return false;
  }
  // The tear gas slot's attack range bounds both the Shoot and the TearGas routes; without that
  // slot both fail.
  const YLWeapon* gas = logic->Weapons != nullptr ? logic->Weapons->GetSlot(WeaponSlot::kTearGas) : nullptr;
  switch (step->Action) {
    case OrderKind::kAttack:
    case OrderKind::kInvestigate:
    case OrderKind::kInvestigateUnit:
    case OrderKind::kAssistance:
    case 55: {
      const YLThing* target = logic->GetThing(step->Param1);
      // Routes to where the thing stands now; the step is marked not expandable so it is not
      // planned again.
      if (target == nullptr || !PlanPath(GetX(), GetY(), target->GetX(), target->GetY(), step, 0)) {
        return false;
      }
      step->Expandable = false;
      return true;
    }
    case OrderKind::kShoot: {
      const YLThing* target = logic->GetThing(step->Param1);
      return target != nullptr && gas != nullptr &&
             PlanRouteWithin(*this, step, target->GetX(), target->GetY(), gas->GetAttackRange());
    }
    case OrderKind::kPatroll:
    case OrderKind::kCordon:
    case OrderKind::kBringIn:
      // For these kinds Param1 and Param2 are the target cell.
      if (!PlanPath(GetX(), GetY(), step->Param1, step->Param2, step, 0)) {
        return false;
      }
      step->Expandable = false;
      return true;
    // These need no route; they are only marked as expanded.
    case OrderKind::kStandBy:
    case OrderKind::kCharge:
      step->Expandable = false;
      return true;
    case OrderKind::kTearGas:
      return gas != nullptr && PlanRouteWithin(*this, step, step->Param1, step->Param2, gas->GetAttackRange());
    default:
      return false;
  }
}

// ---- Moves ----

int32_t Police::DoShoot(float motivation, int32_t targetId, bool fast) {
  const YLUnit* target = FindUnit(targetId);
  const YLWeapon* gun = GetWeapon();
  const UnitInfo* info = GetUnitInfo();
  if (target == nullptr || gun == nullptr || info == nullptr) {
    // kReached here tells DoAttack that shooting is out, and it goes on with hands and feet.
    return kReached;
  }
  // A gun without rounds does not fire: the officer fights on with its
  // fists instead of playing a shot that fails every time.
  if (gun->UsesAmmo() && info->Ammo <= 0) {
    return kReached;
  }
  int32_t x = 0;
  int32_t y = 0;
  GetNearestPoint(target, GetX(), GetY(), x, y);
  const int32_t range = gun->GetAttackRange();
  // At range or beyond, the officer walks until it is one cell inside the range: with range 6 it
  // stops 5 cells from the point.
  if (IntDistance(GetX(), GetY(), x, y) >= range) {
    return DoGoto(motivation, x, y, fast, range > 0 ? range - 1 : 0);
  }
  // No shot is fired from inside a container.
  if (GetContainer() != nullptr) {
    return kReached;
  }
  // A nonzero turn makes the officer turn first; the shot comes on a later call, once it faces the
  // target.
  const int32_t turn = GetDirection(GetX(), GetY(), Info->GetFacing(), x, y);
  if (turn != 0) {
    return TurnTowards(turn, kMoveTurnClockwiseAgain, kMoveTurnCounterClockwiseAgain);
  }
  DestinationX = x;
  DestinationY = y;
  SetStatus(kStatusGunDrawn);
  return kMoveWeapon;
}

int32_t Police::DoAttack(float motivation, int32_t targetId, bool fast) {
  const YLUnit* target = FindUnit(targetId);
  // A target that is out or inside a container ends the attack.
  if (target == nullptr || CurrentMoveCode(*target) == kMoveOut || target->GetContainer() != nullptr) {
    return kReached;
  }
  const int32_t shoot = DoShoot(motivation, targetId, fast);
  if (shoot != kReached) {
    return shoot;
  }
  int32_t x = 0;
  int32_t y = 0;
  GetNearestPoint(target, GetX(), GetY(), x, y);
  const int32_t walk = DoGoto(motivation, x, y, fast, 1);
  if (walk != kReached) {
    return walk;
  }
  DestinationX = x;
  DestinationY = y;
  // A falling target is kicked, a standing one punched; the destination tells the move which cell
  // it hits.
  return CurrentMoveCode(*target) == kMoveFall ? kMoveKick : kMoveFist;
}

// Officers never flee; the order only rests.
int32_t Police::DoFlee(float, int32_t, bool) { return kMoveRest; }

int32_t Police::DoPatroll(float motivation, int32_t x, int32_t y, bool fast, int32_t arrivalDistance) {
  return DoGoto(motivation, x, y, fast, arrivalDistance);
}
int32_t Police::DoInvestigateAlarm(float motivation, int32_t id, bool fast) { return DoGotoThing(motivation, id, fast); }
int32_t Police::DoInvestigateUnit(float motivation, int32_t id, bool fast) { return DoGotoThing(motivation, id, fast); }
int32_t Police::DoAssistance(float motivation, int32_t id, bool fast) { return DoGotoThing(motivation, id, fast); }

int32_t Police::DoArrest(float motivation, int32_t targetId, int32_t departmentId, bool fast) {
  // Stored before the lookup so that ExecutePlan and DoBringIn refer to the same unit even when it
  // has gone.
  WorstUnit = targetId;
  YLUnit* target = FindUnit(targetId);
  if (target == nullptr) {
    return kReached;
  }
  const bool marked = (target->Info->Status & kStatusArrested) != 0;
  const bool busy = HasStatus(kStatusBusy);
  // A target already marked by someone while this officer is not escorting is left alone.
  if (!busy && marked) {
    return kReached;
  }
  int32_t x = 0;
  int32_t y = 0;
  GetNearestPoint(target, GetX(), GetY(), x, y);
  if (IntDistance(GetX(), GetY(), x, y) > 1) {
    return DoGoto(motivation, x, y, fast, 1);
  }
  const CLogic* logic = GetLogic();
  YLThing* department = logic != nullptr ? logic->GetThing(departmentId) : nullptr;
  if (!marked) {
    // DoAttack answers kReached only when the target is out or in a container, so the arrest goes
    // on only once the target is down; until then the officer shoots or hits.
    const int32_t attack = DoAttack(motivation, targetId, fast);
    if (attack != kReached) {
      return attack;
    }
    const int32_t walk = DoGoto(motivation, x, y, fast, 1);
    if (walk != kReached) {
      return walk;
    }
    // This is a two-call handshake: the first call plays the arrest move, and the next one puts
    // the target under the arrest plan, with this officer's tid, and starts the escort.
    if (Alreadythere == 0) {
      Alreadythere = 1;
      return kMoveArrest;
    }
    target->ExecutePlan(new PsychicPlanArrest(GetTid(), 0, 1.0f, false));
    SetStatus(kStatusBusy);
    if (department != nullptr) {
      PushPlanItem(new PsychicPlanBringIn(department->GetX(), department->GetY(), 1.0f, false));
    }
    return kMoveRest;
  }
  // This is the escort phase: the target is marked and the officer is busy. Without a department
  // the order ends; otherwise the officer walks to within 2 cells of the department, then jails
  // the target and ends the escort.
  if (department == nullptr) {
    return kReached;
  }
  if (IntDistance(GetX(), GetY(), department->GetX(), department->GetY()) > 2) {
    return DoGoto(motivation, department->GetX(), department->GetY(), fast, 2);
  }
  target->ExecutePlan(new PsychicPlanJailed(departmentId, 0, 1.0f, false));
  ClearStatus(kStatusBusy);
  return kReached;
}

int32_t Police::DoBringIn(float motivation, int32_t x, int32_t y, bool fast) {
  const CLogic* logic = GetLogic();
  if (logic == nullptr) {
    return kReached;
  }
  // The department whose entrance is the cell.
  int32_t departmentId = 0;
  // A linear search over the things from id 1; the first police container standing on the cell
  // wins, and 0 means none.
  for (int32_t id = 1; logic->Things != nullptr && id < logic->Things->count && departmentId == 0; ++id) {
    const YLThing* thing = logic->GetThing(id);
    if (dynamic_cast<const YLPoliceContainer*>(thing) != nullptr && thing->GetX() == x && thing->GetY() == y) {
      departmentId = id;
    }
  }
  // Only an escorting officer has business here; otherwise the order is done.
  if (!HasStatus(kStatusBusy)) {
    return kReached;
  }
  // The waypoints of the route are walked; at the department the arrest
  // goes on.
  return departmentId != 0 ? DoArrest(motivation, WorstUnit, departmentId, fast) : DoGoto(motivation, x, y, fast, 0);
}

// ---- Debug text ----

void Police::GetDebugText(tString& text) const {
  YLUnit::GetDebugText(text);
  char line[128];
  // snprintf cuts the line to 127 characters.
  std::snprintf(line, sizeof(line), " -- plisie: thr:%.2f, worst:%d(%.2f), cnt:%d\n", static_cast<double>(Threat),
                static_cast<int>(WorstUnit), static_cast<double>(WorstValue), static_cast<int>(CrimeCount));
  text += line;
}

// ---- Riot police ----

MEUnit::MEUnit() = default;
const char* MEUnit::GetClassName() const { return "MEUnit"; }
// A riot officer is also a driver and answers its own tid as the driver.
YLTDriver* MEUnit::AsDriver() { return this; }
int32_t MEUnit::GetDriverTid() const { return GetTid(); }

ThingInfo* MEUnit::MakeInfo() const {
  ThingInfo* info = Police::MakeInfo();
  if (auto* unit = dynamic_cast<UnitInfo*>(info)) {
    // A riot officer starts with weapon index 1.
    unit->Weapon = 1;
  }
  return info;
}

void MEUnit::GetFactors(float (&factors)[5]) const {
  for (int32_t index = 0; index < 5; ++index) {
    factors[index] = kRiotFactors[index];
  }
}

void MEUnit::GetDebugText(tString& text) const { YLUnit::GetDebugText(text); }

// Hits from thrown things leave a riot officer's anger as it is.
void MEUnit::HitByThrow(float, int32_t, int32_t) {}

int32_t MEUnit::OnBrainMove(int32_t move) {
  int32_t answer = 0;
  // Driving moves are handled by the wheel logic first; only a move it declines reaches the
  // officer's brain move.
  return WheelBrainMove(move, answer) ? answer : Police::OnBrainMove(move);
}

int32_t MEUnit::DoGoto(float motivation, int32_t x, int32_t y, bool fast, int32_t arrivalDistance) {
  int32_t answer = 0;
  // While the wheel logic handles it, the route is driven; otherwise the officer walks.
  if (WheelGoto(motivation, x, y, fast, arrivalDistance, answer)) {
    return answer;
  }
  return Police::DoGoto(motivation, x, y, fast, arrivalDistance);
}

bool MEUnit::MakePlan() {
  PsychicPlanItem* step = GetPlanLeaf();
  const YLTCar* bus = GetCar();
  // This special case covers only an unexpanded Enter step aimed at the very bus the officer
  // drives; everything else goes to the officer's plan.
  if (step == &Plan || !step->Expandable || step->Action != OrderKind::kEnter || !IsDriving() || bus == nullptr ||
      bus->GetTid() != step->Param1) {
    return Police::MakePlan();
  }
  Frustration = 0.0f;
  const auto* record = dynamic_cast<const ContainerInfo*>(bus->Info.get());
  int32_t x = bus->GetX();
  int32_t y = bus->GetY();
  // The route leads to the bus entrance when the bus has a container record, otherwise to the
  // bus's own cell.
  if (record != nullptr) {
    record->GetEntrance(x, y);
  }
  if (!PlanPath(GetX(), GetY(), x, y, step, 0)) {
    return false;
  }
  const int32_t id = bus->GetTid();
  // Adds four children, alternating Leave and GotoThing on the bus, with the step's motivation and
  // speed.
  for (int32_t round = 0; round < 2; ++round) {
    step->AddChild(new PsychicPlanLeave(id, 0, step->Motivation, step->Fast));
    step->AddChild(new PsychicPlanGotoThing(id, 0, step->Motivation, step->Fast));
  }
  step->Expandable = false;
  return true;
}

void MEUnit::GetDriveWeights(float (&weights)[kDriveWeightCount], int32_t direction, int32_t distance,
                             int32_t vehicleType) const {
  // Only vehicle types 1, 2 and 6 use these bus weights; other types use the driver's weights.
  if (vehicleType != 1 && vehicleType != 2 && vehicleType != 6) {
    YLTDriver::GetDriveWeights(weights, direction, distance, vehicleType);
    return;
  }
  for (float& weight : weights) {
    weight = 0.0f;
  }
  // w[1] drive on, w[2]/w[3] the drive turns, w[4] reverse, w[5]/w[6] the
  // reverse turns; the direction counted clockwise from the bus's facing.
  float& on = weights[1];
  float& turnCW = weights[2];
  float& turnCCW = weights[3];
  float& reverse = weights[4];
  float& reverseCW = weights[5];
  float& reverseCCW = weights[6];
  const bool near = distance < 4;
  // Weight 0 is always left at 0. For example, with direction 2 (a quarter turn clockwise) and a
  // distance of 6, the weights are drive CW 1 and drive on 0.3; at a distance of 3 they are drive
  // on 0.1 and reverse CW 0.3 as well.
  switch (direction & 7) {
    case 0:
      on = 1.0f;
      turnCW = 0.3f;
      turnCCW = 0.3f;
      break;
    case 1:
      on = 0.3f;
      turnCW = 1.0f;
      break;
    case 2:
      turnCW = 1.0f;
      on = near ? 0.1f : 0.3f;
      if (near) {
        reverseCW = 0.3f;
      }
      break;
    case 3:
      reverseCW = 1.0f;
      reverse = 0.3f;
      turnCW = 0.1f;
      reverseCCW = 0.1f;
      break;
    case 4:
      reverse = 0.7f;
      reverseCW = 1.0f;
      reverseCCW = 1.0f;
      break;
    case 5:
      reverseCCW = 1.0f;
      reverse = 0.3f;
      turnCCW = 0.1f;
      reverseCW = 0.1f;
      break;
    case 6:
      turnCCW = 1.0f;
      on = near ? 0.1f : 0.3f;
      if (near) {
        reverseCCW = 0.3f;
      }
      break;
    default:
      on = 0.3f;
      turnCCW = 1.0f;
      break;
  }
}

int32_t MEUnit::DoTearGas(float motivation, int32_t x, int32_t y, bool fast) {
  // Frustration set to kGasThrown marks the gas as thrown, so the order ends after one throw;
  // MakePlan's bus branch resets Frustration to 0.
  if (Frustration == kGasThrown) {
    return kReached;
  }
  if (YLThing* container = GetContainer()) {
    // An officer in a vehicle gets out before anything else.
    return DoLeave(motivation, container->GetTid(), fast);
  }
  if (Info == nullptr) {
    return kReached;
  }
  constexpr int32_t kGasReach = 15;
  // Beyond 15 cells the officer approaches to within 15.
  if (IntDistance(GetX(), GetY(), x, y) > kGasReach) {
    return DoGoto(motivation, x, y, fast, kGasReach);
  }
  if (!HasStatus(kStatusGunDrawn)) {
    // 29 is the code of the draw-gun move; the throw waits until the gun is drawn.
    return 29;
  }
  const int32_t turn = GetDirection(GetX(), GetY(), Info->GetFacing(), x, y);
  if (turn != 0) {
    return TurnTowards(turn, kMoveTurnClockwise, kMoveTurnCounterClockwise);
  }
  DestinationX = x;
  DestinationY = y;
  // Marks the throw before it is played, so the next call ends the order.
  Frustration = kGasThrown;
  return kMoveWeapon;
}

void MEUnit::Charge() {
  CLogic* logic = GetLogic();
  const YLTCar* bus = GetCar();
  if (logic == nullptr || bus == nullptr || bus->Info == nullptr || bus->Info->Ground == nullptr) {
    return;
  }
  const ThingInfo& info = *bus->Info;
  const int32_t facing = info.GetFacing();
  // Walks every footprint point of the bus for its facing. Each unit on one of those cells, other
  // than this officer, gets a hit stimulus of strength 0.85, which an officer's reflexes may turn
  // into a flight.
  for (int32_t index = 0; index < info.Ground->GetPointCount(facing); ++index) {
    int32_t dx = 0;
    int32_t dy = 0;
    if (!info.Ground->GetPoint(facing, index, dx, dy)) {
      continue;
    }
    const YLThing* there = logic->GetThingAt(info.X + dx, info.Y + dy);
    if (UnitOf(there) != nullptr && there != this) {
      logic->SendUnitMessage(this, there->GetTid(), kStimulusHit, 0.85f);
    }
  }
}

int32_t MEUnit::DoCharge(float motivation, int32_t x, int32_t y, bool fast) {
  if (IsDriving()) {
    // Units are only hit while the officer drives; it then goes on to the cell with an arrival
    // distance of 0.
    Charge();
  }
  return DoGoto(motivation, x, y, fast, 0);
}

int32_t MEUnit::ChooseTarget() const {
  const CLogic* logic = GetLogic();
  if (logic == nullptr || Info == nullptr) {
    return 0;
  }
  int32_t nearest = kNoThingDistance;
  int32_t best = 0;
  // 5 is above the largest turn magnitude of a facing change, so the first candidate at a new
  // nearest distance is always taken.
  int32_t bestTurn = 5;
  for (int32_t index = 0; index < GetNeighbourCount(); ++index) {
    const int32_t id = GetNeighbour(index);
    const YLUnit* unit = FindUnit(id);
    if (unit == nullptr || unit->GetOwner() == 0 || unit->GetOwner() == CLogic::kPolicePlayer ||
        CurrentMoveCode(*unit) == kMoveOut || (unit->Info->Status & kStatusArrested) != 0) {
      continue;
    }
    const int32_t distance = IntDistance(GetX(), GetY(), unit->GetX(), unit->GetY());
    // Keeps only the nearest unarrested enemy that is not out; among units at the same distance
    // the one needing the smallest turn wins, and ties keep the first seen.
    if (distance > nearest) {
      continue;
    }
    if (distance < nearest) {
      nearest = distance;
      best = 0;
      bestTurn = 5;
    }
    const int32_t turn = std::abs(GetDirection(GetX(), GetY(), Info->GetFacing(), unit->GetX(), unit->GetY()));
    if (turn < bestTurn) {
      bestTurn = turn;
      best = id;
    }
  }
  // A target is named only when it stands next to the officer; otherwise the answer is 0.
  return nearest == 1 ? best : 0;
}
