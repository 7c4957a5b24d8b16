/*
 * Drives units: a shared table of unit moves, a plan tree of PsychicPlanItems rooted at Plan, and
 * a current step in CurrentMove that Move executes each tick. Orders arrive through ExecutePlan,
 * ExecuteBefore, InsertPlanItem or PushPlanItem; each places an item in the plan and calls
 * MakePlan on the innermost step, which turns movement orders into waypoint children through
 * PlanPath. AnswerStep and PlanStartingStep turn the planning outcome into speech and order-answer
 * events, and OfferStep hands a copy to CurrentMove when it is motivated enough. When Move reports
 * kReached, PlanReached removes the innermost step, may leave a hold behind, and plans the next
 * one. Helpers also cache perceived neighbours, pick turns toward a point and choose nearest
 * footprint cells.
 */
#include "logic/world/YLUnit.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoObjects.h"
#include "base/Random.h"
#include "logic/core/CLogic.h"
#include "logic/core/CMap.h"
#include "logic/core/CPlayer.h"
#include "logic/core/KnownCasts.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLConfig.h"
#include "logic/world/MoveInfoKinds.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLPoliceContainer.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLTContainerThing.h"
#include "logic/world/YLTDriver.h"
#include "navigation/YLPathPlanNode.h"
#include "navigation/YLSectors.h"

namespace {

// The unit's situation inside each kind of place.
constexpr int32_t kSituationOnFoot = 1;
// SetContainer writes these three and 1 into UnitInfo::Situation; a container of none of its four
// kinds leaves the previous situation in place.
constexpr int32_t kSituationPlaceD = 5;
constexpr int32_t kSituationPlaceAB = 6;
constexpr int32_t kSituationPlaceC = 7;

// What a unit says (the message of the logic's speech event).
constexpr int32_t kSaySpawned = 1;
constexpr int32_t kSayReached = 2;
constexpr int32_t kSayAccepted = 3;
constexpr int32_t kSayRefused = 4;

// The per-type tables hold unit types 0-12.
constexpr int32_t kUnitTypes = 13;
// GetNearestPoint looks at footprint cells nearer than this.
constexpr int32_t kNearestPointRange = 15;

// C++ % keeps the dividend's sign, so a negative Gfx is lifted back into 0-12: Gfx -1 gives -1 %
// 13 = -1, then 12; Gfx 27 gives 1; a null record is type 0.
int32_t TypeOfUnit(const ThingInfo* info) {
  const int32_t type = info != nullptr ? info->Gfx % kUnitTypes : 0;
  return type < 0 ? type + kUnitTypes : type;
}

// ---- The unit move table ----

template <typename Kind>
MoveInfo* MakeMove() {
  return new Kind;
}

void NoChange(MoveInfo&) {}

void Rename(MoveInfo& move, const char* name, int32_t code) {
  move.name = name;
  move.code = code;
}

void ConfigureRest(MoveInfo& move) { Rename(move, "MoveRest", 0); }
void ConfigureRunLeft(MoveInfo& move) { Rename(move, "MoveRunLeft", 3); }
void ConfigureRunRight(MoveInfo& move) { Rename(move, "MoveRunRight", 4); }

// Type 0 keeps the 8 from SetAllTimes; types 1-12 read the table one behind their number, e.g.
// type 8 takes times[7] = 1.
void ConfigureFall(MoveInfo& move) {
  Rename(move, "MoveFall", 15);
  move.SetAllTimes(8);
  const uint8_t times[kUnitTypes - 1] = {5, 7, 8, 5, 7, 7, 8, 1, 8, 11, 6, 9};
  for (int32_t type = 1; type < kUnitTypes; ++type) {
    move.SetTime(type, times[type - 1]);
  }
}

void ConfigureDope(MoveInfo& move) {
  Rename(move, "MoveDope", 17);
  // Every type gets 13 frames except the three set below.
  move.SetAllTimes(13);
  move.SetTime(1, 14);
  move.SetTime(9, 19);
  move.SetTime(11, 26);
}

void ConfigureOut(MoveInfo& move) { Rename(move, "MoveOut", 18); }

void ConfigureHurt(MoveInfo& move) {
  Rename(move, "MoveHurt", 20);
  // Unlike the fall, the table has an entry for type 0 too, so every type is set explicitly.
  const uint8_t times[kUnitTypes] = {4, 4, 4, 6, 3, 6, 5, 5, 1, 4, 3, 4, 5};
  for (int32_t type = 0; type < kUnitTypes; ++type) {
    move.SetTime(type, times[type]);
  }
}

void ConfigureBerserk(MoveInfo& move) { Rename(move, "MoveBerserk", 26); }
void ConfigureHijack(MoveInfo& move) { Rename(move, "MoveHijack", 28); }

// Joining a rave is a step of the walking code with its own durations, and
// gives stamina back.
void ConfigureJoinRave(MoveInfo& move) {
  // Code 2 is the walk's code, so MoveNumberOf cannot take it (entry 2 is the walk) and finds this
  // move by scanning, at index 31.
  Rename(move, "MoveJoinRave", 2);
  move.SetTime(2, 8);
  // The table makes this entry as a MoveInfoDiagonal, so the cast succeeds there; for another kind
  // only the plain time would be set.
  if (auto* diagonal = dynamic_cast<MoveInfoDiagonal*>(&move)) {
    diagonal->SetDiagonalTime(2, 10);
  }
  move.stamina = -0.005f;
}

// A factory for the move's class and a configurator applied after construction or after
// SetDefaults, letting InitMoveTable rebuild a slot in place.
struct UnitMove {
  MoveInfo* (*make)();
  void (*configure)(MoveInfo&);
};

// Index = move code. The second turns (7, 8) are moves of their own with the
// codes of the first (5, 6).
const UnitMove kUnitMoves[YLUnit::kUnitMoveCount] = {
    {MakeMove<MoveInfo>, ConfigureRest},
    {MakeMove<MoveInfoAmbient>, NoChange},
    {MakeMove<MoveInfoWalk>, NoChange},
    {MakeMove<MoveInfoRun>, ConfigureRunLeft},
    {MakeMove<MoveInfoRun>, ConfigureRunRight},
    {MakeMove<MoveInfoCW>, NoChange},
    {MakeMove<MoveInfoCCW>, NoChange},
    {MakeMove<MoveInfoCW>, NoChange},
    {MakeMove<MoveInfoCCW>, NoChange},
    {MakeMove<MoveInfoEnter>, NoChange},
    {MakeMove<MoveInfoLeave>, NoChange},
    {MakeMove<MoveInfoWeapon>, NoChange},
    {MakeMove<MoveInfoFist>, NoChange},
    {MakeMove<MoveInfoKick>, NoChange},
    {MakeMove<MoveInfoThrow>, NoChange},
    {MakeMove<MoveInfo>, ConfigureFall},
    {MakeMove<MoveInfoChant>, NoChange},
    {MakeMove<MoveInfo>, ConfigureDope},
    {MakeMove<MoveInfo>, ConfigureOut},
    {MakeMove<MoveInfoPickUp>, NoChange},
    {MakeMove<MoveInfo>, ConfigureHurt},
    {MakeMove<MoveInfoFlirt>, NoChange},
    {MakeMove<MoveInfoBurgle>, NoChange},
    {MakeMove<MoveInfoBaricade>, NoChange},
    {MakeMove<MoveInfoRave>, NoChange},
    {MakeMove<MoveInfoBomb>, NoChange},
    {MakeMove<MoveInfo>, ConfigureBerserk},
    {MakeMove<MoveInfoMolotov>, NoChange},
    {MakeMove<MoveInfoEnter>, ConfigureHijack},
    {MakeMove<MoveInfoDrawGun>, NoChange},
    {MakeMove<MoveInfoArrest>, NoChange},
    {MakeMove<MoveInfoDiagonal>, ConfigureJoinRave},
};

}  // namespace

std::unique_ptr<LumoObjects, tObjectDestroyer>& YLUnit::UnitMoveTableSlot() {
  static std::unique_ptr<LumoObjects, tObjectDestroyer> table;
  return table;
}

// Can be called again: the table is made once, grown to kUnitMoveCount slots if shorter, and each
// slot is reset and reconfigured.
void YLUnit::InitMoveTable() {
  auto& table = UnitMoveTableSlot();
  if (table == nullptr) {
    table.reset(new LumoObjects(true));
  }
  if (table->count < kUnitMoveCount) {
    table->SetCount(kUnitMoveCount);
  }
  // Records of running units point at the moves, so a move of the right
  // kind is refilled in place; only a missing one (or one of another kind)
  // is made anew.
  for (int32_t code = 0; code < kUnitMoveCount; ++code) {
    // A fresh move is made for every slot, even one that will be kept, only to compare class
    // names; when unused it is destroyed as the unique_ptr leaves scope.
    std::unique_ptr<MoveInfo, tObjectDestroyer> fresh(kUnitMoves[code].make());
    auto* existing = dynamic_cast<MoveInfo*>(table->At(code));
    MoveInfo* move = existing;
    // Classes are matched by name: slot 7 holding a MoveInfoCW is matched by a new MoveInfoCW and
    // refilled, so records pointing at it stay valid.
    if (existing != nullptr && std::strcmp(existing->GetClassName(), fresh->GetClassName()) == 0) {
      existing->SetDefaults();
    } else {
      // A slot of another class is destroyed before the fresh move takes its place, so no record
      // may still point at it.
      DestroyObject(table->At(code));
      move = fresh.release();
      (*table)[code] = move;
    }
    // Configuration runs after SetDefaults, so renamed codes and custom times are applied again on
    // each call.
    kUnitMoves[code].configure(*move);
  }
}

LumoObjects* YLUnit::GetUnitMoveTable() { return UnitMoveTableSlot().get(); }

// Overrides the plain table, so YLThing's StartMove, InitFromType and MoveNumberOf all resolve a
// unit's moves against the unit table.
MoveInfo* YLUnit::GetMoveInfo(int32_t number) const {
  const LumoObjects* table = GetUnitMoveTable();
  if (table == nullptr) {
    return nullptr;
  }
  return KnownCasts<LumoObject, MoveInfo>::Cast(table->At(number));
}

// ---- Life ----

// The mark a unit sets on itself would name the original in a copy.
static_assert(!std::is_copy_constructible_v<YLUnit> && !std::is_move_constructible_v<YLUnit>,
              "a unit is never copied or moved");

// The mark is set in the body, so UnitOf answers this unit from construction on; the assertion
// above rules out a copy carrying it.
YLUnit::YLUnit() {
  SetLogicRandomSeed();
  MarkUnit(this);
}

// LeaveContainer nulls Container, so after DoFree already left the container this call does
// nothing.
YLUnit::~YLUnit() {
  CurrentMove.reset();
  LeaveContainer();
}

const char* YLUnit::GetClassName() const { return "YLUnit"; }

// Plan steps are cleared before the base DoFree removes the thing from the map and drops its
// record; the container is left while the record still exists.
void YLUnit::DoFree() {
  CurrentMove.reset();
  Plan.ClearChildren();
  LeaveContainer();
  YLThing::DoFree();
}

void YLUnit::LeaveContainer() {
  if (Container != nullptr) {
    Container->Leave(this);
    // Cleared after Leave so a second call does not leave again.
    Container = nullptr;
  }
}

YLThing* YLUnit::GetContainer() const { return Container; }

int32_t YLUnit::GetSituation() const {
  const UnitInfo* info = GetUnitInfo();
  return info != nullptr ? info->Situation : YLThing::GetSituation();
}

ThingInfo* YLUnit::MakeInfo() const {
  auto* info = new UnitInfo;
  // The new record's status word is kStatusNewUnit alone, replacing any default status bits.
  info->Status = kStatusNewUnit;
  return info;
}

// Container is stored even without a record; only the situation needs one. Kind C is tested first,
// so a container reporting both C and A gives situation 7.
void YLUnit::SetContainer(YLTContainerThing* container) {
  Container = container;
  UnitInfo* info = GetUnitInfo();
  if (container == nullptr) {
    ClearStatus(StatusInContainer);
    if (info != nullptr) {
      info->Situation = kSituationOnFoot;
    }
    return;
  }
  SetStatus(StatusInContainer);
  if (info == nullptr) {
    return;
  }
  if (container->PlaceKindC()) {
    info->Situation = kSituationPlaceC;
  } else if (container->PlaceKindA() || container->PlaceKindB()) {
    info->Situation = kSituationPlaceAB;
  } else if (container->PlaceKindD()) {
    info->Situation = kSituationPlaceD;
  }
}

// Unlike YLThing::Destroy, no trashed move starts and no action is reported; moods, stamina and
// ammo are zeroed first, then the death reaches the logic only if a record exists.
void YLUnit::Destroy() {
  if (UnitInfo* info = GetUnitInfo()) {
    info->Cons = 0.0f;
    info->Fear = 0.0f;
    info->Carefulness = 0.0f;
    info->Anger = 0.0f;
    info->Boredom = 0.0f;
    info->Loyalty = 0.0f;
    info->Beer = 0.0f;
    info->Dope = 0.0f;
    info->Stamina = 0.0f;
    info->Flirt = 0.0f;
    info->Ammo = 0;
  }
  if (Info == nullptr) {
    return;
  }
  Info->Hp = 0.0f;
  ClearStatus(StatusAlive);
  if (CLogic* logic = GetLogic()) {
    logic->ThingDied(this);
  }
}

namespace {

void AppendStepLine(tString& text, const char* label, const PsychicPlanItem& step) {
  char line[256];
  // snprintf cuts a line longer than 255 characters instead of writing past the buffer.
  std::snprintf(line, sizeof line, "-%s->%s mot=%f, p1=%d,p2=%d\n", label, OrderKindName(step.Action),
                static_cast<double>(step.Motivation), step.Param1, step.Param2);
  text += line;
}

}  // namespace

void YLUnit::GetDebugText(tString& text) const {
  text = "";
  if (CurrentMove == nullptr) {
    text += "===NO MOVE?===\n";
  } else {
    AppendStepLine(text, "current", *CurrentMove);
  }
  // The root is no step of its own: an empty plan prints no plan line.
  const PsychicPlanItem* leaf = &Plan;
  // Follows first children down to the innermost step; the steps printed below are that step and
  // every step queued after it on the same level.
  while (leaf->child != nullptr) {
    leaf = leaf->child;
  }
  if (leaf == &Plan) {
    return;
  }
  for (const PsychicPlanItem* step = leaf; step != nullptr; step = step->queue) {
    AppendStepLine(text, "plan", *step);
  }
}

// ---- Fixed answers ----

float YLUnit::GetNeutralFactor() const { return 0.0f; }
float YLUnit::GetFrightFactor() const { return 2.0f; }
float YLUnit::GetBeerFactor() const { return 2.0f; }
float YLUnit::GetDoubleFactor() const { return 2.0f; }
float YLUnit::GetStaminaRate() const { return 0.8f; }

// ---- Per-type tables ----

YLWeapon* YLUnit::GetWeapon() const {
  const CLogic* logic = GetLogic();
  if (logic == nullptr || logic->Weapons == nullptr) {
    return nullptr;
  }
  // WeaponSlotOf answers -1 for a missing record or a grade outside the slot levels, and that -1
  // is passed to GetSlot as it is.
  return logic->Weapons->GetSlot(WeaponSlotOf(GetUnitInfo()));
}

int32_t YLUnit::WeaponSlotOf(const UnitInfo* record) const {
  if (record == nullptr) {
    return -1;
  }
  const int32_t type = TypeOfUnit(record);
  const int32_t grade = record->Weapon;
  // Example: Gfx 27 and Weapon 2 give type 1 and the slot OfLevel(1, 2); Weapon -1 or any grade
  // from kLevels up gives -1.
  return grade >= 0 && grade < WeaponSlot::kLevels ? WeaponSlot::OfLevel(type, grade) : -1;
}

void YLUnit::GetWeaponRow(YLWeapon* (&row)[4]) const {
  const CLogic* logic = GetLogic();
  for (int32_t level = 0; level < 4; ++level) {
    // Every one of the four entries is written, null when there is no logic or no catalogue.
    row[level] = logic != nullptr && logic->Weapons != nullptr
                     ? logic->Weapons->GetUnitWeapon(TypeOfUnit(Info.get()), level)
                     : nullptr;
  }
}

int32_t YLUnit::GetPrice() const {
  const CLogic* logic = GetLogic();
  if (logic == nullptr || logic->Config == nullptr) {
    return 0;
  }
  return logic->Config->GetUnitCost(TypeOfUnit(Info.get()));
}

void YLUnit::GetDestination(int32_t& x, int32_t& y) const {
  x = DestinationX;
  y = DestinationY;
}

void YLUnit::SetWeaponGrade(int32_t grade) {
  if (UnitInfo* info = GetUnitInfo()) {
    info->Weapon = grade;
  }
}

float YLUnit::GetAngerFactor() const {
  const UnitInfo* info = GetUnitInfo();
  // Anger 0 gives 0.7 and anger 1 gives 1.4; a missing record counts as anger 0.
  return 0.7f * (info != nullptr ? info->Anger : 0.0f) + 0.7f;
}

void YLUnit::CalmDown() {
  if (UnitInfo* info = GetUnitInfo()) {
    // Each call keeps 80% of the anger: 1.0 becomes 0.8, then 0.64.
    info->Anger *= 0.8f;
  }
}

// ---- Speech ----

void YLUnit::Speak(int32_t message, int32_t value) const {
  // The speech event is sent only when the logic has listeners.
  if (CLogic* logic = GetLogic(); logic != nullptr && logic->HasListeners()) {
    logic->UnitSpeech(this, message, value);
  }
}

// ---- Orders and the plan ----

void YLUnit::InsertPlanItem(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  // The unit owns what it is given: an item it does not keep is deleted.
  if (HasStatus(kStatusArrested | kStatusSwitchedOff)) {
    // The item is destroyed here, so a caller must not use it after handing it over.
    DestroyObject(item);
    return;
  }
  if (const UnitInfo* info = GetUnitInfo()) {
    // The item's own motivation is always overwritten with loyalty, unlike ExecutePlan, which
    // keeps a nonzero one.
    item->Motivation = info->Loyalty;
  }
  // A hold never ends: the player's step queued behind one (a leader
  // standing idle holds), or any step behind the hold of a lad the player
  // sent somewhere, would never come. It ends the holding instead.
  while (Plan.child != nullptr && Plan.child->Action == OrderKind::kHold &&
         (item->GivenAtControls || Plan.child->GivenAtControls)) {
    // The loop repeats because the next top-level step may be another hold; each removed hold
    // takes its whole subtree with it.
    PsychicPlanItem* hold = Plan.child;
    hold->Unlink();
    PsychicPlanItem::DeleteTree(hold);
  }
  Plan.AddChild(item);
  // Planning starts at once only when the new item is now the innermost step; otherwise it waits
  // until the steps ahead of it are reached.
  if (Plan.GetLeaf() == item) {
    PlanStartingStep();
  }
}

void YLUnit::PushPlanItem(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  // Put in front through PushChild and planned at once, with no status check and no change to its
  // motivation.
  Plan.PushChild(item);
  MakePlan();
}

void YLUnit::ClearPlan() {
  Plan.ClearChildren();
  // The flag stays set until ExecutePlan has placed and answered a new step.
  SetStatus(kStatusPlanReplaced);
}

void YLUnit::BeArrested() {
  CLogic* logic = GetLogic();
  const int32_t owner = GetOwner();
  // A civilian's owner 0 names no player; a missing player is skipped.
  if (logic != nullptr && owner != 0) {
    if (CPlayer* player = logic->GetPlayer(owner)) {
      player->AddParam(ParamArrests, 1);
    }
    if (CPlayer* police = logic->GetPlayer(CLogic::kPolicePlayer)) {
      police->AddParam(ParamArrests, 1);
    }
  }
  if (UnitInfo* info = GetUnitInfo()) {
    info->Anger = 0.0f;
    info->Fear = 0.0f;
    info->Weapon = 0;
    info->Ammo = 0;
    info->Cons = 1.0f;
    info->Carefulness = 1.0f;
  }
  // Set before ClearPlan, so InsertPlanItem refuses new steps from here on.
  SetStatus(kStatusArrested);
  ClearPlan();
}

void YLUnit::StopAmbient() {
  // Only an ambient move is interrupted; any other current move goes on.
  if (Info == nullptr || Info->Move == nullptr || Info->Move->code != kMoveAmbient) {
    return;
  }
  const int32_t frames = StartMove(GetMoveInfo(kMoveRest));
  ReportAction();
  // The rest move's length in frames becomes the active count passed to SetActive.
  SetActive(static_cast<uint8_t>(frames));
}

// The innermost step is the run away, or the way out it was expanded into:
// the unit takes no other order until the whole step ends.
bool YLUnit::IsRunningAway() {
  // Walks from the innermost step out to the root's child, so a run away anywhere on that chain
  // counts.
  for (const PsychicPlanItem* step = GetPlanLeaf(); step != nullptr && step != &Plan; step = step->parent) {
    if (step->Action == OrderKind::kRunAway) {
      return true;
    }
  }
  return false;
}

void YLUnit::ExecutePlan(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  const int32_t innermost = GetPlanLeaf()->Action;
  // A passed-out unit takes any order: the plan is dropped and the item goes through
  // InsertPlanItem, which still refuses it for an arrested or switched-off unit.
  if (innermost == OrderKind::kPassOut) {
    ClearPlan();
    InsertPlanItem(item);
    return;
  }
  // Orders the unit ignores are deleted, as every item it does not keep.
  if (IsRunningAway() ||
      (HasStatus(kStatusArrested) && item->Action != OrderKind::kJailed)) {
    DestroyObject(item);
    return;
  }
  UnitInfo* info = GetUnitInfo();
  // An already arrested unit never gets here with kArrested, since the test above drops every item
  // but kJailed; otherwise BeArrested clears the plan before the item is added.
  if (item->Action == OrderKind::kArrested) {
    BeArrested();
    Plan.AddChild(item);
    return;
  }
  // A run away skips the upright and alive checks below; the mood becomes pure fear with full
  // stamina before MakePlan expands the escape.
  if (item->Action == OrderKind::kRunAway) {
    if (info != nullptr) {
      info->Anger = 0.0f;
      info->Fear = 1.0f;
      info->Cons = 1.0f;
      info->Carefulness = 0.0f;
      info->Stamina = 1.0f;
    }
    ClearPlan();
    Plan.AddChild(item);
    MakePlan();
    return;
  }
  // The ambient move stops even when the order is then refused for a unit that is down, dead or
  // switched off.
  StopAmbient();
  if (!HasStatus(StatusUpright) || !HasStatus(StatusAlive) || HasStatus(kStatusSwitchedOff)) {
    DestroyObject(item);
    return;
  }
  ClearPlan();
  Alreadythere = 0;
  // Zero motivation is taken as unset and replaced with loyalty; any other value, negative
  // included, is kept.
  if (item->Motivation == 0.0f && info != nullptr) {
    item->Motivation = info->Loyalty;
  }
  Plan.AddChild(item);
  if (item->Action == OrderKind::kSpawn) {
    // A spawn is announced without planning or answering the order.
    Speak(kSaySpawned, 0);
  } else {
    AnswerStep(item);
  }
  ClearStatus(kStatusPlanReplaced);
}

void YLUnit::ExecuteBefore(PsychicPlanItem* item, PsychicPlanItem* kept) {
  if (item == nullptr) {
    return;
  }
  bool topLevel = false;
  // Tests whether kept is a top-level step; the loop runs to the end of the queue rather than
  // stopping at a match.
  for (const PsychicPlanItem* step = Plan.child; step != nullptr; step = step->queue) {
    topLevel = topLevel || step == kept;
  }
  // In every state where a plain order is refused or handled specially, the item goes through
  // ExecutePlan instead, as if kept had not been named.
  if (!topLevel || IsRunningAway() || GetPlanLeaf()->Action == OrderKind::kPassOut ||
      HasStatus(kStatusArrested | kStatusSwitchedOff) || !HasStatus(StatusUpright) ||
      !HasStatus(StatusAlive)) {
    ExecutePlan(item);
    return;
  }
  StopAmbient();
  // kept is known to be in the top-level queue, so this loop ends once every step ahead of it is
  // gone.
  while (Plan.child != kept) {
    PsychicPlanItem* first = Plan.child;
    first->Unlink();
    PsychicPlanItem::DeleteTree(first);
  }
  // The route the kept step had planned starts where the unit stood then.
  PsychicPlanItem::DeleteTree(kept->child);
  kept->child = nullptr;
  // Marked expandable again so that, once the new item is reached, MakePlan routes kept afresh.
  kept->Expandable = true;
  Alreadythere = 0;
  if (item->Motivation == 0.0f) {
    if (const UnitInfo* info = GetUnitInfo()) {
      item->Motivation = info->Loyalty;
    }
  }
  // Pushed in front of kept, so AnswerStep plans the item first and kept waits behind it.
  Plan.PushChild(item);
  AnswerStep(item);
}

void YLUnit::AnswerStep(PsychicPlanItem* item) {
  // Copied first because a refusing MakePlan may have deleted the item; the refusal path then
  // reads only these copies and Plan.child.
  const int32_t action = item->Action;
  const int32_t target = item->Param1;
  const bool given = item->GivenAtControls;
  if (MakePlan()) {
    Speak(kSayAccepted, action);
    if (given) {
      OrderAnswered(YLEventListener::kOrderTakenUpMessage, action, target);
    }
    // The current step receives a copy, never the plan's item; OfferStep destroys the copy if the
    // running step is more motivated.
    OfferStep(item->Clone());
    return;
  }
  Speak(kSayRefused, action);
  if (given) {
    OrderAnswered(YLEventListener::kOrderRefusedMessage, action, target);
  }
  // A refusing plan may have dropped the step already (a loot that cannot
  // be carried out): only a step still in the plan is ended here.
  if (Plan.child == item) {
    PlanReached(item);
  }
}

bool YLUnit::PlanStartingStep() {
  const PsychicPlanItem* starting = GetPlanLeaf();
  const PsychicPlanItem* holder = starting->parent;
  const PsychicPlanItem* next = starting->queue;
  // Only a player's step that is still awaiting expansion and has a holder earns an answer; a step
  // planned before answers nothing again.
  const bool given = holder != nullptr && starting->GivenAtControls && starting->Expandable;
  const int32_t action = starting->Action;
  const int32_t target = starting->Param1;
  if (MakePlan()) {
    if (given) {
      OrderAnswered(YLEventListener::kOrderTakenUpMessage, action, target);
    }
    return true;
  }
  // A dropped step left its place to the one queued behind it. A step that
  // could not be planned but was kept is still carried out as it stands.
  if (given && holder->child == next) {
    OrderAnswered(YLEventListener::kOrderRefusedMessage, action, target);
  }
  return false;
}

void YLUnit::OrderAnswered(int32_t message, int32_t action, int32_t target) const {
  if (CLogic* logic = GetLogic(); logic != nullptr && logic->HasListeners() && Info != nullptr) {
    // The event carries the owner and the order's target, not the unit's own id.
    logic->NotifySpeech(Info->Owner, target, message, action);
  }
}

void YLUnit::PlanReached(PsychicPlanItem* item) {
  if (item == nullptr) {
    return;
  }
  PsychicPlanItem* leaf = GetPlanLeaf();
  // Only the innermost step is ended, and only when item equals it; reaching any other step, such
  // as a current step left over after the plan changed, does nothing.
  if (leaf == &Plan || !leaf->Equals(*item)) {
    return;
  }
  try {
    // The arrival is spoken only for a step whose parent has action 0.
    if (leaf->parent != nullptr && leaf->parent->Action == 0) {
      Speak(kSayReached, item->Action);
    }
    Alreadythere = 0;
    // The item may be the current step itself: it is not used after this.
    if (CurrentMove != nullptr && CurrentMove->Equals(*leaf)) {
      ClearMove();
    }
    // Read before the step is unlinked and destroyed, since it tests the step's links.
    const bool sentHere = leaf->parent == &Plan && leaf->GivenAtControls && leaf->Action == OrderKind::kGoto &&
                          leaf->queue == nullptr && StaysWhereSent();
    const float motivation = leaf->Motivation;
    leaf->Unlink();
    DestroyObject(leaf);
    // The hold takes the motivation of the goto it replaces and is added only when nothing else is
    // left in the plan.
    if (sentHere && Plan.child == nullptr) {
      // Held as the move was given: the player's next order ends it, a
      // fight of the lad's own goes before it.
      auto* hold = new PsychicPlanHold(0, 0, motivation, false);
      hold->GivenAtControls = true;
      hold->Expandable = false;
      Plan.AddChild(hold);
    }
  } catch (...) {
    DebugPrint("YLUnit::PlanReached : exception in planitem::planreached\n");
  }
  try {
    PlanStartingStep();
  } catch (...) {
    DebugPrint("YLUnit::PlanReached : exception in makeplan\n");
  }
}

namespace {

// An Attack or Shoot step on a unit that is no longer alive.
bool FightsTheDead(const CLogic& logic, const PsychicPlanItem& step) {
  if (step.Action != OrderKind::kAttack && step.Action != OrderKind::kShoot) {
    return false;
  }
  const YLThing* target = logic.GetThing(step.Param1);
  // Only targets that UnitOf answers as units count; fallen things of other kinds stay fair
  // targets.
  return UnitOf(target) != nullptr && target->Info != nullptr && (target->Info->Status & StatusAlive) == 0;
}

}  // namespace

void YLUnit::EndFightsWithTheDead() {
  const CLogic* logic = GetLogic();
  if (logic == nullptr || Info == nullptr || !HasStatus(StatusAlive)) {
    return;
  }
  // Each round ends one step and plans what follows, which may be another
  // fight with the dead; a plan holds only so many steps.
  constexpr int32_t kMostEnded = 64;
  for (int32_t ended = 0; ended < kMostEnded; ++ended) {
    PsychicPlanItem* fight = nullptr;
    // Searching from the innermost step outward ends the innermost fight first.
    for (PsychicPlanItem* step = GetPlanLeaf(); step != nullptr && step != &Plan; step = step->parent) {
      if (FightsTheDead(*logic, *step)) {
        fight = step;
        break;
      }
    }
    if (fight == nullptr) {
      break;
    }
    // The way to the fallen target goes with the fight.
    PsychicPlanItem::DeleteTree(fight->child);
    fight->child = nullptr;
    // With its children gone the fight is the innermost step, which is what PlanReached needs to
    // end it.
    PlanReached(fight);
  }
  // The current step is a copy outside the plan, so it is checked on its own.
  if (CurrentMove != nullptr && FightsTheDead(*logic, *CurrentMove)) {
    ClearMove();
  }
}

bool YLUnit::CannotBeDone(const PsychicPlanItem& step) const {
  // Only Enter and Loot on a building the unit is not already in are judged; every other step
  // counts as possible.
  if (step.Action != OrderKind::kEnter && step.Action != OrderKind::kLoot) {
    return false;
  }
  const CLogic* logic = GetLogic();
  auto* building = dynamic_cast<YLTBuilding*>(logic != nullptr ? logic->GetThing(step.Param1) : nullptr);
  if (building == nullptr || building->Info == nullptr || Container == building) {
    return false;
  }
  if (step.Action == OrderKind::kLoot && (building->Info->Status & StatusWrecked) != 0) {
    return true;
  }
  // A wrecked building cannot be looted; otherwise the building's CanEnter decides, and it takes a
  // non-const unit, hence the cast.
  return !building->CanEnter(const_cast<YLUnit*>(this));
}

bool YLUnit::MatesWithin(int32_t id) const {
  const CLogic* logic = GetLogic();
  // A missing thing or one that is no container holds no mates, and the loop does not run.
  const auto* container = dynamic_cast<const YLTContainerThing*>(logic != nullptr ? logic->GetThing(id) : nullptr);
  for (int32_t index = 0; container != nullptr && index < container->GetContainedCount(); ++index) {
    const YLUnit* inside = container->GetContainedThing(index);
    // Any other unit of the same owner inside counts; the unit itself is skipped.
    if (inside != nullptr && inside != this && inside->GetOwner() == GetOwner()) {
      return true;
    }
  }
  return false;
}

// Only the player's top-level order is given up; the given-up event is skipped when a mate of the
// same owner is already inside the target.
void YLUnit::GiveUpOrderThatCannotBeDone() {
  PsychicPlanItem* order = Plan.child;
  if (order == nullptr || !order->GivenAtControls || Info == nullptr || !HasStatus(StatusAlive) ||
      !CannotBeDone(*order)) {
    return;
  }
  const int32_t action = order->Action;
  const int32_t target = order->Param1;
  Speak(kSayRefused, action);
  if (!MatesWithin(target)) {
    OrderAnswered(YLEventListener::kOrderGivenUpMessage, action, target);
  }
  order->Unlink();
  PsychicPlanItem::DeleteTree(order);
  ClearMove();
  Alreadythere = 0;
  // The next step is planned only if one remains.
  if (Plan.child != nullptr) {
    PlanStartingStep();
  }
}

void YLUnit::EndBreakInOnceOpen() {
  PsychicPlanItem* order = Plan.child;
  if (order == nullptr || !order->GivenAtControls || order->Action != OrderKind::kAttack || Info == nullptr ||
      !HasStatus(StatusAlive)) {
    return;
  }
  const CLogic* logic = GetLogic();
  const auto* building = dynamic_cast<const YLTBuilding*>(logic != nullptr ? logic->GetThing(order->Param1) : nullptr);
  // A player's attack on a building ends once the building leaves kStateNormal; attacks on
  // anything else are left running.
  if (building == nullptr || building->GetState() == YLTBuilding::kStateNormal) {
    return;
  }
  // The way to the building goes with the break-in.
  PsychicPlanItem::DeleteTree(order->child);
  order->child = nullptr;
  PlanReached(order);
}

bool YLUnit::MakePlan() {
  // Frustration restarts whenever planning runs, so DoIdle counts afresh for the new step.
  Frustration = 0.0f;
  PsychicPlanItem* step = GetPlanLeaf();
  // A step that is no longer expandable counts as planned, so planning it again changes nothing.
  if (!step->Expandable) {
    return true;
  }
  CLogic* logic = GetLogic();
  switch (step->Action) {
    case OrderKind::kCancel:
    case OrderKind::kHold:
    case OrderKind::kSpawn:
    case OrderKind::kArrested:
    case OrderKind::kJailed:
    case OrderKind::kAmbient:
    case OrderKind::kPassOut:
      return true;
    case OrderKind::kGoto:
      // A failed search leaves the step expandable, so a later call can try again.
      if (!PlanPath(GetX(), GetY(), step->Param1, step->Param2, step, 0)) {
        return false;
      }
      step->Expandable = false;
      return true;
    case OrderKind::kGotoThing:
    case OrderKind::kEnter:
    case OrderKind::kBurgle: {
      const YLThing* target = logic != nullptr ? logic->GetThing(step->Param1) : nullptr;
      // A missing target counts as success here, and the step stays expandable.
      if (target == nullptr) {
        return true;
      }
      if (!PlanPath(GetX(), GetY(), target->GetX(), target->GetY(), step, 0)) {
        return false;
      }
      step->Expandable = false;
      return true;
    }
    case OrderKind::kLeave:
      // A leave with target 0 names the current container; with no container it stays 0.
      if (step->Param1 == 0 && Container != nullptr) {
        step->Param1 = Container->GetTid();
      }
      return true;
    case OrderKind::kRunAway: {
      // The escape is a fast goto with motivation 2 to the run-away point; its own planning result
      // is ignored.
      auto* escape = new PsychicPlanGoto(step->Param1, step->Param2, 2.0f, true);
      step->PushChild(escape);
      MakePlan();
      // The step's parameters are marked, so the reached way out no longer
      // equals the step itself.
      step->Expandable = false;
      // Examples: (0, 5) becomes (-1, 5), (3, 0) becomes (3, -1), and (3, 5) becomes (4, 6).
      if (step->Param1 == 0) {
        step->Param1 = -1;
      } else if (step->Param2 == 0) {
        step->Param2 = -1;
      } else {
        // Wrapping as 32-bit values do: a stored step may hold any value.
        step->Param1 = static_cast<int32_t>(static_cast<uint32_t>(step->Param1) + 1u);
        step->Param2 = static_cast<int32_t>(static_cast<uint32_t>(step->Param2) + 1u);
      }
      return true;
    }
    default:
      // Any other action cannot be planned here, and callers take the false as a refusal.
      return false;
  }
}

bool YLUnit::OfferStep(PsychicPlanItem* step) {
  if (step == nullptr) {
    return false;
  }
  // A negative motivation never takes over; an equal one replaces the running step, which is
  // destroyed by the reset.
  if (step->Motivation >= 0.0f && (CurrentMove == nullptr || CurrentMove->Motivation <= step->Motivation)) {
    CurrentMove.reset(step);
    DestinationX = 0;
    DestinationY = 0;
    return true;
  }
  // The step is destroyed either way it is not kept, so OfferStep always owns what it is given.
  DestroyObject(step);
  return false;
}

bool YLUnit::PlanPath(int32_t x, int32_t y, int32_t tx, int32_t ty, PsychicPlanItem* step, int32_t limit) {
  CLogic* logic = GetLogic();
  if (step == nullptr || logic == nullptr || logic->Map == nullptr) {
    return false;
  }
  // A unit at the wheel routes its vehicle over the borders vehicles cross.
  YLPathFinder& finder = logic->Map->GetPathFinder();
  const YLTDriver* driver = AsDriver();
  YLPathPlanNode* first = nullptr;
  if (driver != nullptr && driver->IsDriving()) {
    first = finder.FindVehiclePath(x, y, tx, ty);
  } else {
    // limit above 0 asks for a search bounded by it, and a shoot step is passed on to that search.
    first = limit > 0 ? finder.FindPathLimited(x, y, tx, ty, limit, step->Action == OrderKind::kShoot)
                      : finder.FindPath(x, y, tx, ty);
  }
  // No path leaves the step without children and reports failure.
  if (first == nullptr) {
    return false;
  }
  const YLKnowledgeMap* knowledge = logic->Map->GetStratMap();
  const YLSectors* sectors = knowledge != nullptr ? knowledge->GetSectors() : nullptr;
  if (sectors != nullptr) {
    // Every node, the first included, gets its crossing point fixed in place before waypoints are
    // made.
    for (YLPathPlanNode* node = first; node != nullptr; node = node->next.get()) {
      node->GetCrossingPoint(*sectors);
    }
  }
  // The first node is the start and is skipped; a path of 4 nodes adds 3 non-expandable waypoints
  // of the step's kind, each with its motivation and speed.
  for (const YLPathPlanNode* node = first->next.get(); node != nullptr; node = node->next.get()) {
    PsychicPlanItem* waypoint = nullptr;
    if (step->Action == OrderKind::kPatroll) {
      waypoint = new PsychicPlanPatroll(node->x, node->y, step->Motivation, step->Fast);
    } else if (step->Action == OrderKind::kBringIn) {
      waypoint = new PsychicPlanBringIn(node->x, node->y, step->Motivation, step->Fast);
    } else {
      waypoint = new PsychicPlanGoto(node->x, node->y, step->Motivation, step->Fast);
    }
    waypoint->Expandable = false;
    step->AddChild(waypoint);
  }
  return true;
}

// ---- Brain ----

int32_t YLUnit::Move() {
  if (CurrentMove == nullptr) {
    return 0;
  }
  int32_t code = 0;
  try {
    code = CurrentMove->Execute(this);
  } catch (...) {
    DebugPrint("YLUnit%d::Move() exception while executing move %s(%d,%d)\n", Info != nullptr ? Info->Tid : 0,
               OrderKindName(CurrentMove->Action), CurrentMove->Param1, CurrentMove->Param2);
    return 0;
  }
  // Any code but kReached is passed up; CurrentMove is checked again because Execute may have
  // cleared it.
  if (code != kReached || CurrentMove == nullptr) {
    return code;
  }
  // Read before PlanReached, which may destroy CurrentMove.
  const char* name = OrderKindName(CurrentMove->Action);
  try {
    PlanReached(CurrentMove.get());
  } catch (...) {
    DebugPrint("YLUnit%d::Move() exception in Planreached(%s)\n", Info != nullptr ? Info->Tid : 0, name);
  }
  // Reaching a step answers 0, not kReached.
  return 0;
}

void YLUnit::ClearMove() { CurrentMove.reset(); }

// ---- Base actions ----

int32_t YLUnit::DoFlee(float motivation, int32_t threatId, bool fast) {
  // For ids from kDirectionCodes up no distance is measured, distance stays 1 and the unit stands
  // its ground.
  int32_t distance = 1;
  if (threatId < kDirectionCodes) {
    int32_t x = 0;
    int32_t y = 0;
    // A threat that no longer exists is nothing to flee from.
    if (!NearestCellOf(threatId, x, y)) {
      return kReached;
    }
    distance = IntDistance(GetX(), GetY(), x, y);
  }
  // A threat 3 cells away is faced with StandGround; 4 cells away the unit flees.
  return distance <= 3 ? StandGround(motivation, threatId, fast) : FleeFrom(motivation, threatId, fast);
}

// These answer kReached without acting, so a base unit given such a step has it ended by Move.
int32_t YLUnit::DoLoot(float, int32_t, bool) { return kReached; }
int32_t YLUnit::DoAttack(float, int32_t, bool) { return kReached; }
int32_t YLUnit::DoChant(float) { return kReached; }
int32_t YLUnit::DoThrow(float, int32_t, int32_t, bool) { return kReached; }
int32_t YLUnit::DoSubLoot(float, int32_t) { return kReached; }
int32_t YLUnit::DoPatroll(float, int32_t, int32_t, bool, int32_t) { return kReached; }
int32_t YLUnit::DoPickUp(float, int32_t, bool) { return kReached; }

int32_t YLUnit::DoLedAway(float motivation, int32_t policeId, bool fast) {
  const YLThing* police = FindThing(policeId);
  if (police == nullptr || police->Info == nullptr || !police->IsPolice() ||
      (police->Info->Status & StatusAlive) == 0 || (police->Info->Status & kStatusArrested) == 0) {
    ClearStatus(kStatusArrested);
    return kReached;
  }
  if (Container != nullptr) {
    // A unit inside a container first leaves it.
    return DoLeave(motivation, Container->GetTid(), fast);
  }
  int32_t x = 0;
  int32_t y = 0;
  GetNearestPoint(police, GetX(), GetY(), x, y);
  // Within one cell of the police footprint the unit waits at rest.
  if (IntDistance(GetX(), GetY(), x, y) > 1) {
    return DoGotoThing(motivation, policeId, fast);
  }
  return kMoveRest;
}

// Only a police container (a station, the riot police's bus) takes a
// prisoner in; the police containers add that branch. Anything else lets
// the unit go.
int32_t YLUnit::DoJailed(float motivation, int32_t id, bool fast) {
  YLThing* jail = FindThing(id);
  if (dynamic_cast<YLPoliceContainer*>(jail) == nullptr) {
    ClearStatus(kStatusArrested);
    return kReached;
  }
  const int32_t enter = DoEnter(motivation, id, fast);
  // The enter code is answered until the unit is inside this very jail.
  if (enter != kReached || GetContainer() != jail) {
    return enter;
  }
  // Inside: the unit leaves the game.
  Destroy();
  if (CLogic* logic = GetLogic()) {
    logic->MoveThingOffMap(this);
  }
  return kMoveRest;
}

int32_t YLUnit::DoIdle() {
  // With each draw adding about 0.1, the unit rests, plays ambient near 0.2, rests again, and ends
  // the step once 0.5 is reached, with Frustration reset.
  Frustration += static_cast<float>(RandomFloat()) * 0.1f + 0.05f;
  if (Frustration < 0.2f) {
    return kMoveRest;
  }
  if (Frustration < 0.3f) {
    return kMoveAmbient;
  }
  if (Frustration < 0.5f) {
    return kMoveRest;
  }
  Frustration = 0.0f;
  return kReached;
}

int32_t YLUnit::DoShop(int32_t buildingId) {
  // The grade is raised only while the unit is inside that very building; the step ends either
  // way.
  if (Container != nullptr && Container->GetTid() == buildingId) {
    // Wrapping as 32-bit values do: a stored grade may hold any value.
    const uint32_t added = static_cast<uint32_t>(RandomSigned(45) + 10);
    Container->SetInfoGrade(static_cast<int32_t>(static_cast<uint32_t>(Container->GetInfoGrade()) + added));
  }
  return kReached;
}

int32_t YLUnit::DoRunAway(int32_t x, int32_t y) {
  if (GetX() == x && GetY() == y) {
    // At the run-away point the unit is destroyed, and its owner, if any, counts both a lost unit
    // and a team kill.
    Destroy();
    CLogic* logic = GetLogic();
    if (CPlayer* player = logic != nullptr && GetOwner() != 0 ? logic->GetPlayer(GetOwner()) : nullptr) {
      player->AddParam(ParamUnitsLost, 1);
      player->AddParam(ParamTeamKills, 1);
    }
    return kMoveOut;
  }
  const int32_t facing = Info != nullptr ? Info->GetFacing() : 0;
  // Away from the point the unit turns toward it one step at a time and runs only once it faces
  // it.
  const int32_t turn = GetDirection(GetX(), GetY(), facing, x, y);
  if (turn > 0) {
    return kMoveTurnClockwiseAgain;
  }
  if (turn < 0) {
    return kMoveTurnCounterClockwiseAgain;
  }
  return kMoveRun;
}

void YLUnit::DoAmbient() {}

// ---- Geometry ----

int32_t YLUnit::GetDirection(int32_t x1, int32_t y1, int32_t facing, int32_t x2, int32_t y2) {
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  // dy is flipped so that up counts as positive; the 2:1 slopes split the plane into eight
  // sectors, clockwise from 0: a target straight up is 0, straight right is 2, and the unit's own
  // cell gives 4.
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  int32_t direction = 0;
  if (dy > -2 * dx) {
    if (dx < 2 * dy) {
      direction = dy <= 2 * dx ? 1 : 0;
    } else {
      direction = dx <= -2 * dy ? 3 : 2;
    }
  } else if (dx < 2 * dy) {
    direction = dx > -2 * dy ? 7 : 6;
  } else {
    direction = dy > 2 * dx ? 5 : 4;
  }
  // The turn is folded into -4..4: direction 7 with facing 1 gives 6, folded to -2, a turn
  // counter-clockwise.
  int32_t relative = direction - facing;
  if (relative < -4) {
    relative += 8;
  }
  if (relative > 4) {
    relative -= 8;
  }
  return relative;
}

// The cells as near as the nearest are found in a first pass and drawn
// from in a second, so the search keeps no list of them.
void YLUnit::NearestFootprintCell(const YLThing& thing, int32_t x, int32_t y, int32_t& px, int32_t& py) {
  // The thing must have a record and a ground map; px and py enter as the thing's position and
  // leave as the chosen cell.
  const GroundMap& ground = *thing.Info->Ground;
  const int32_t facing = thing.Info->GetFacing();
  const int32_t points = ground.GetPointCount(facing);
  const auto ownX = static_cast<uint32_t>(px);
  const auto ownY = static_cast<uint32_t>(py);
  // Wrapping as 32-bit values do: a stored position may hold any value.
  const auto cellOf = [&](int32_t index, int32_t& cellX, int32_t& cellY) {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    ground.GetPoint(facing, index, offsetX, offsetY);
    cellX = static_cast<int32_t>(ownX + static_cast<uint32_t>(offsetX));
    cellY = static_cast<int32_t>(ownY + static_cast<uint32_t>(offsetY));
    return IntDistance(cellX, cellY, x, y);
  };
  // Cells at distance 15 also match by the equality branch; when no cell is at 15 or nearer, px
  // and py stay as they came.
  int32_t best = kNearestPointRange;
  int32_t nearest = 0;
  for (int32_t index = 0; index < points; ++index) {
    int32_t cellX = 0;
    int32_t cellY = 0;
    const int32_t distance = cellOf(index, cellX, cellY);
    if (distance < best) {
      best = distance;
      nearest = 1;
    } else if (distance == best) {
      ++nearest;
    }
  }
  if (nearest == 0) {
    return;
  }
  // With exactly three equally near cells, the answer is (x, y) moved by half the sum of the three
  // offsets from (x, y).
  if (nearest == 3) {
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int32_t index = 0; index < points; ++index) {
      int32_t cellX = 0;
      int32_t cellY = 0;
      if (cellOf(index, cellX, cellY) == best) {
        sumX += static_cast<int64_t>(cellX) - x;
        sumY += static_cast<int64_t>(cellY) - y;
      }
    }
    // Integer division truncates toward zero, as the halving should.
    px = static_cast<int32_t>(x + sumX / 2);
    py = static_cast<int32_t>(y + sumY / 2);
    return;
  }
  // Otherwise one of the equal cells is drawn and found again by counting matches down in a second
  // pass.
  int32_t chosen = RandomSigned(nearest - 1);
  for (int32_t index = 0; index < points; ++index) {
    int32_t cellX = 0;
    int32_t cellY = 0;
    if (cellOf(index, cellX, cellY) == best && chosen-- == 0) {
      px = cellX;
      py = cellY;
      return;
    }
  }
}

YLThing* YLUnit::FindThing(int32_t id) {
  CLogic* logic = GetLogic();
  YLThing* thing = logic != nullptr ? logic->GetThing(id) : nullptr;
  // A destroyed thing keeps its place in the table, off the map with its
  // record kept: it is no longer there to go to, flee from or make way for.
  if (thing == nullptr || thing->Info == nullptr || (thing->Info->Status & StatusAlive) == 0) {
    return nullptr;
  }
  return thing;
}

namespace {

// The logic's GetThing, read inline: a crowd's unit perceives hundreds.
struct ThingSlots {
  // The table's item array and count are read once; Holds and LookUp check each id against this
  // count.
  explicit ThingSlots(const CLogic* logic) {
    const LumoObjects* table = logic != nullptr ? logic->Things.get() : nullptr;
    slots = table != nullptr ? table->items : nullptr;
    count = table != nullptr ? table->count : 0;
  }
  bool Holds(int32_t id, const YLThing* thing) const { return id >= 0 && id < count && slots[id] == thing; }
  YLUnit::Perceived LookUp(int32_t id) const {
    YLThing* thing = id >= 0 && id < count ? KnownCasts<LumoObject, YLThing>::Cast(slots[id]) : nullptr;
    // An out-of-range id gives an entry that keeps the id with null thing and unit.
    return {id, thing, UnitOf(thing)};
  }
  LumoObject* const* slots;
  int32_t count;
};

}  // namespace

std::span<const YLUnit::Perceived> YLUnit::PerceivedThings() const {
  const CLogic* logic = GetLogic();
  const uint32_t stamp = logic != nullptr ? logic->GetThingTableStamp() : 0;
  // The cache is reused while the table stamp is nonzero and unchanged and the perception counter
  // matches; stamp 0 always rebuilds.
  if (stamp != 0 && stamp == perceivedStamp && perceivedChanges == GetPerceptionChanges()) {
    return perceived;
  }
  const std::span<const int32_t> ids = GetNeighbours();
  perceived.resize(ids.size());
  const ThingSlots table(logic);
  Perceived* seen = perceived.data();
  for (const int32_t id : ids) {
    *seen++ = table.LookUp(id);
  }
  perceivedStamp = stamp;
  perceivedChanges = GetPerceptionChanges();
  // The span points into the member vector and is invalidated by the next rebuild or
  // KeepPerceived.
  return perceived;
}

void YLUnit::KeepPerceived(std::span<YLThing* const> found) const {
  const CLogic* logic = GetLogic();
  const uint32_t stamp = logic != nullptr ? logic->GetThingTableStamp() : 0;
  const std::span<const int32_t> ids = GetNeighbours();
  // found must line up with GetNeighbours, one entry per id; on a size mismatch or stamp 0 the
  // cache is left as it was.
  if (stamp == 0 || found.size() != ids.size()) {
    return;
  }
  perceived.resize(ids.size());
  const ThingSlots table(logic);
  Perceived* seen = perceived.data();
  const int32_t* id = ids.data();
  for (YLThing* thing : found) {
    // A thing holds the slot of its id as that thing itself, whatever its
    // class: the lookup would answer it too.
    *seen++ = thing != nullptr && table.Holds(*id, thing) ? Perceived{*id, thing, thing->UnitSelf()} : table.LookUp(*id);
    ++id;
  }
  perceivedStamp = stamp;
  perceivedChanges = GetPerceptionChanges();
}

bool YLUnit::NearestCellOf(int32_t id, int32_t& x, int32_t& y) const {
  const YLThing* thing = FindThing(id);
  if (thing == nullptr) {
    return false;
  }
  GetNearestPoint(thing, GetX(), GetY(), x, y);
  return true;
}

// ---- Orders for a player's units ----

void GiveOrderToUnitsOf(CLogic& logic, int32_t owner, const PsychicPlanItem& order) {
  // Each matching unit gets its own clone through ExecutePlan; the order itself stays with the
  // caller.
  for (int32_t id = 0; logic.Things != nullptr && id < logic.Things->count; ++id) {
    auto* unit = UnitOf(logic.GetThing(id));
    if (unit != nullptr && unit->GetOwner() == owner) {
      unit->ExecutePlan(order.Clone());
    }
  }
}

void CelebrateWin(CLogic& logic, int32_t owner) {
  // The chant is a local prototype with motivation 2 and fast set; only its clones reach the
  // units.
  const PsychicPlanChant chant(0, 0, 2.0f, true);
  GiveOrderToUnitsOf(logic, owner, chant);
}
