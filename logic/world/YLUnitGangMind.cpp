// The raver's and the yobb's own steps.

#include <algorithm>

#include "base/DebugFormat.h"
#include "base/Random.h"
#include "logic/core/CLogic.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/WeaponCatalog.h"
#include "logic/core/YLWeapon.h"
#include "logic/core/CMap.h"
#include "logic/world/MoveInfo.h"
#include "logic/world/PsychicPlanKinds.h"
#include "logic/world/YLTBaricade.h"
#include "logic/world/YLTBuilding.h"
#include "logic/world/YLTPushable.h"
#include "navigation/YLKnowledgeMap.h"
#include "logic/world/YLUnitSupporter.h"

namespace {

// Each frame of a rave adds one to RaveCounter; after this many frames the unit stops raving.
constexpr int32_t kRaveFrames = 35;
constexpr float kJoinMotivation = 0.5f;
constexpr int32_t kMoveRave = 24;
constexpr int32_t kMoveJoinRave = 31;
constexpr int32_t kGangMindMoveMolotov = 27;
constexpr int32_t kMolotovReach = 16;
constexpr int32_t kYobbWeaponSlot = 61;

// A quarter turn either way, drawn with even chance.
int32_t EitherTurn() {
  // Used when the target lies straight behind the unit, so neither way round is shorter.
  return RandomFloat() < 0.5 ? YLUnit::kMoveTurnClockwise : YLUnit::kMoveTurnCounterClockwise;
}

// The first cell from the thing's position, going in the direction, that
// the knowledge map does not give to the thing.
void WalkPastThing(const YLThing& thing, int32_t direction, int32_t& x, int32_t& y) {
  // The walk starts on the thing's own cell, so with no map the result is that cell.
  x = thing.GetX();
  y = thing.GetY();
  const CLogic* logic = YLThing::GetLogic();
  const YLKnowledgeMap* grid = logic != nullptr && logic->Map != nullptr ? logic->Map->GetStratMap() : nullptr;
  if (grid == nullptr) {
    return;
  }
  // The grid stores the thing's id in every cell it covers; the walk stops at the first cell
  // holding anything else.
  const int32_t id = thing.GetTid();
  // The walk leaves the map at the latest after its width and height.
  for (int32_t steps = 0; steps < 0x10000 && grid->IsInside(x, y) && grid->GetUnit(x, y) == id; ++steps) {
    x += kDirectionX[direction];
    y += kDirectionY[direction];
  }
}

constexpr int32_t kMoveBaricade = 23;
constexpr int32_t kGangMindMoveWeapon = 11;
constexpr int32_t kGangMindMoveFist = 12;
constexpr int32_t kGangMindMoveThrow = 14;
constexpr int32_t kMoveBurgle = 22;
constexpr int32_t kEntranceReach = 2;
constexpr float kYobbCalming = 3.0f;
constexpr int32_t kStimulusMakeWay = 3;

}  // namespace

// ---- The rozav ----

bool YLUnitRozav::MakePlan() {
  try {
    // The hard-core planning gets the first chance; only the barricade order is planned here.
    if (YLUnitHardCore::MakePlan()) {
      return true;
    }
  } catch (...) {
    // Logged, and planning goes on as if the answer were false.
    DebugPrint("YLUnitRozav::MakePlan exception in YLUnitHardCore::MakePlan\n");
  }
  PsychicPlanItem* step = GetPlanLeaf();
  const CLogic* logic = GetLogic();
  if (step == nullptr || step == &Plan || logic == nullptr) {
    return false;
  }
  // A leaf that is already expanded is kept as planned.
  if (!step->Expandable) {
    return true;
  }
  if (step->Action != OrderKind::kBaricade) {
    return false;
  }
  // The order names the cell the player pointed at, as peers and saves
  // keep it; the step takes the thing to work on from that cell now.
  // Reading the column as a thing id would send the rozav to whatever
  // thing has that number.
  const YLThing* thing = TakeBarricadeAt(*step);
  if (thing == nullptr) {
    return true;
  }
  // A barricade can be worked from either side: both cells just past it are found, and the nearer
  // reachable one is taken.
  if (const auto* barricade = dynamic_cast<const YLTBaricade*>(thing)) {
    const int32_t facing = barricade->Info->GetFacing();
    if (auto* baricade = dynamic_cast<PsychicPlanBaricade*>(step)) {
      // DoBaricade ends the step once the barricade's Cleaned state differs from Down, so the work
      // stops when the state changes.
      baricade->Down = barricade->Cleaned ? 1 : 0;
    }
    int32_t ax = 0;
    int32_t ay = 0;
    int32_t bx = 0;
    int32_t by = 0;
    // Side A lies opposite the barricade's facing, side B in front of it; with eight directions,
    // facing 1 gives 5 for A.
    WalkPastThing(*barricade, (facing + 4) % kDirectionCount, ax, ay);
    WalkPastThing(*barricade, facing, bx, by);
    const int32_t toA = GetPathLength(ax, ay);
    const int32_t toB = GetPathLength(bx, by);
    // A negative path length means the cell cannot be reached. A wins ties, so with toA 6 and toB
    // 6 the rozav goes to A; when neither side is reachable, no path is planned.
    if (toA >= 0 && (toB < 0 || toA <= toB)) {
      // Param2 is the direction the rozav faces while it works; DoBaricade walks past the thing
      // opposite that direction and so finds the same cell again.
      step->Param2 = facing;
      BarricadeX = ax;
      BarricadeY = ay;
      PlanPath(GetX(), GetY(), ax, ay, step, 0);
    } else if (toB >= 0) {
      step->Param2 = (facing + 4) % kDirectionCount;
      BarricadeX = bx;
      BarricadeY = by;
      PlanPath(GetX(), GetY(), bx, by, step, 0);
    }
  } else {
    int32_t x = 0;
    int32_t y = 0;
    // For a pushed thing, Param2 points from the rozav to the thing, so the cell taken is past the
    // thing on the rozav's side, and the push goes away from the rozav.
    WalkPastThing(*thing, WrapDirection(step->Param2 + 4), x, y);
    BarricadeX = x;
    BarricadeY = y;
    // On failure the step stays expandable and is planned again on a later call.
    if (!PlanPath(GetX(), GetY(), x, y, step, 0)) {
      return false;
    }
  }
  step->Expandable = false;
  return true;
}

// Turns the order's cell (Param1, Param2) into a thing id in Param1 and a direction in Param2;
// anything but a barricade or pushable thing gives null.
const YLThing* YLUnitRozav::TakeBarricadeAt(PsychicPlanItem& step) {
  const CLogic* logic = GetLogic();
  const int32_t x = step.Param1;
  const int32_t y = step.Param2;
  // Nothing to work on: the step ends at its first execution.
  step.Param1 = 0;
  YLThing* there = logic != nullptr ? logic->GetThingAt(x, y) : nullptr;
  if (there == nullptr && logic != nullptr) {
    // Falls back to a search by position when nothing is registered at the cell itself.
    there = logic->FindThingAtPosition(x, y);
  }
  if (there == nullptr || there->Info == nullptr ||
      (dynamic_cast<YLTBaricade*>(there) == nullptr && dynamic_cast<YLTPushableThing*>(there) == nullptr)) {
    return nullptr;
  }
  step.Param1 = there->GetTid();
  // A pushed thing is worked from the side the rozav comes from; a
  // barricade's side is chosen by the shorter way round.
  step.Param2 = GetDirection(GetX(), GetY(), 0, there->GetX(), there->GetY());
  return there;
}

// Called each time the step plays: it returns a move to play, or kReached when the step is over.
int32_t YLUnitRozav::DoBaricade(float motivation, int32_t id, int32_t side, bool fast, bool down) {
  CLogic* logic = GetLogic();
  const YLThing* thing = logic != nullptr && id != 0 ? logic->GetThing(id) : nullptr;
  const UnitInfo* info = GetUnitInfo();
  if (thing == nullptr || thing->Info == nullptr || info == nullptr) {
    return kReached;
  }
  const auto* barricade = dynamic_cast<const YLTBaricade*>(thing);
  // The barricade has already changed state, so there is nothing left to do.
  if (barricade != nullptr && barricade->Cleaned != down) {
    return kReached;
  }
  side = WrapDirection(side);
  // kNoCell means no work cell has been chosen yet, as after a save or right after a push, when it
  // is reset below.
  if (BarricadeX == kNoCell) {
    WalkPastThing(*thing, WrapDirection(side + 4), BarricadeX, BarricadeY);
  }
  const int32_t walk = DoGoto(motivation, BarricadeX, BarricadeY, fast, 0);
  if (walk != kReached) {
    return walk;
  }
  const YLKnowledgeMap* grid = logic->Map != nullptr ? logic->Map->GetStratMap() : nullptr;
  // With no grid, or a cell off the map, the occupant counts as the rozav itself, and the cell is
  // treated as free.
  const int32_t occupant = grid != nullptr && grid->IsInside(BarricadeX, BarricadeY) ? grid->GetUnit(BarricadeX, BarricadeY)
                                                                                     : GetTid();
  if (occupant != GetTid() && (GetX() != BarricadeX || GetY() != BarricadeY)) {
    // Someone stands on the cell: only a unit can be asked to make way.
    if (FindLivingUnit(occupant) != nullptr) {
      logic->SendUnitMessage(this, occupant, kStimulusMakeWay, motivation);
    }
    // The rozav waits with a rest move until the cell is free.
    return kMoveRest;
  }
  const int32_t facing = Info->GetFacing();
  if (side != facing) {
    // The sign of the difference picks the turn: side 6 and facing 2 give 4, a clockwise turn.
    return side - facing > 0 ? kMoveTurnClockwise : kMoveTurnCounterClockwise;
  }
  const MoveInfo* move = GetMoveInfo(kMoveBaricade);
  // If the push would take stamina below zero, the rozav rests instead: with stamina 0.1 and a
  // move cost of 0.3, it rests.
  if (move == nullptr || info->Stamina - move->stamina < 0.0f) {
    return kMoveRest;
  }
  // The push aims at the cell in front. Clearing the work cell makes the next push look for its
  // cell afresh.
  DestinationX = GetX() + kDirectionX[side];
  DestinationY = GetY() + kDirectionY[side];
  BarricadeX = kNoCell;
  BarricadeY = kNoCell;
  return kMoveBaricade;
}

// ---- The rat ----

int32_t YLUnitRat::DoBurgle(float, int32_t id, bool) {
  const CLogic* logic = GetLogic();
  const auto* building = dynamic_cast<const YLTBuilding*>(logic != nullptr && id != 0 ? logic->GetThing(id) : nullptr);
  if (building == nullptr || GetContainer() == building) {
    return kReached;
  }
  // Within two cells of the building the rat goes in; farther away it plays its burgle move. At
  // distance 3 the move is kMoveBurgle.
  return IntDistance(GetX(), GetY(), building->GetX(), building->GetY()) <= kEntranceReach ? kMoveEnter : kMoveBurgle;
}

// ---- The raver ----

void YLUnitRaver::ComputeReflexes() {
  int32_t caller = 0;
  // Each rave call from another unit ends a rave step in progress; when several arrive, the last
  // one's source is followed.
  for (uint8_t index = 0; index < GetStimulusCount(); ++index) {
    const Stimulus* stimulus = GetStimulus(index);
    if (stimulus == nullptr || (stimulus->kind & 0xFF) != kRaveCall || stimulus->source == GetTid()) {
      continue;
    }
    PsychicPlanItem* leaf = GetPlanLeaf();
    if (leaf != nullptr && leaf->Action == OrderKind::kRave) {
      PlanReached(leaf);
    }
    caller = stimulus->source;
  }
  YLUnitHardCore::ComputeReflexes();
  // The join step is pushed only after the base reflexes have run, and only if the caller is still
  // a living unit.
  if (caller != 0 && FindLivingUnit(caller) != nullptr) {
    RaveID = caller;
    PushPlanItem(new PsychicPlanJoinRave(caller, 0, kJoinMotivation, false));
  }
}

void YLUnitRaver::SetActive(uint8_t frames) {
  PsychicPlanItem* leaf = GetPlanLeaf();
  // Being made active, as a hurt move does, ends a rave step in progress.
  if (leaf != &Plan && leaf->Action == OrderKind::kRave) {
    PlanReached(leaf);
  }
  YLUnitHardCore::SetActive(frames);
}

bool YLUnitRaver::Propagate() {
  const bool going = YLUnitHardCore::Propagate();
  // RaveCounter only counts while Raving. On the frame it passes kRaveFrames (the 36th), the rave
  // ends and the counter starts again from zero.
  if (Raving && ++RaveCounter > kRaveFrames) {
    RaveCounter = 0;
    Raving = false;
  }
  return going;
}

int32_t YLUnitRaver::DoJoinRave(float motivation, int32_t raveId) {
  const YLUnit* rave = FindLivingUnit(raveId);
  if (rave == nullptr) {
    return kReached;
  }
  const int32_t distance = IntDistance(GetX(), GetY(), rave->GetX(), rave->GetY());
  const double draw = RandomFloat();
  // The same draw decides whether to walk and what to play. With a draw of 0.5, the raver walks
  // when it is 2 or more cells away (0.6 > 0.5), and never when it stands on the rave's cell
  // (distance 0).
  if (draw < 0.3 * distance) {
    const int32_t walk = DoGotoThing(motivation, raveId, false);
    if (walk != kReached) {
      return walk;
    }
  }
  // Draws up to 0.8 join the rave; from there to 0.9 the raver turns counter-clockwise, and above
  // 0.9 clockwise.
  if (draw <= 0.8) {
    return kMoveJoinRave;
  }
  return draw <= 0.9 ? kMoveTurnCounterClockwiseAgain : kMoveTurnClockwiseAgain;
}

// Every rave step plays the rave move; the step is ended from outside, by a call or by SetActive.
int32_t YLUnitRaver::DoRaveStep(float) { return kMoveRave; }

bool YLUnitRaver::MakePlan() {
  if (YLUnitHardCore::MakePlan()) {
    return true;
  }
  const PsychicPlanItem* step = GetPlanLeaf();
  // A rave leaf needs no expanding, so it counts as planned.
  return step != nullptr && step->Action == OrderKind::kRave;
}

// ---- The yobb ----

int32_t YLUnitYobb::DoMolotovPlace(float motivation, int32_t x, int32_t y, bool fast) {
  // The call after a throw reports the step reached, so each place step throws once.
  if (ThrowPending) {
    ThrowPending = false;
    return kReached;
  }
  if (IntDistance(GetX(), GetY(), x, y) > kMolotovReach) {
    // The unit walks only until it is within molotov reach (16 cells), not onto the cell.
    const int32_t walk = DoGoto(motivation, x, y, fast, kMolotovReach);
    if (walk != kReached) {
      return walk;
    }
  }
  const int32_t facing = Info != nullptr ? Info->GetFacing() : 0;
  int32_t turn = GetDirection(GetX(), GetY(), facing, x, y);
  // With the facing passed in, the result is read as a turn: 0 faces the cell, the sign picks the
  // side, and both -4 and 4 mean the cell is behind.
  if (turn == -4) {
    turn = 4;
  }
  if (turn == 4) {
    return EitherTurn();
  }
  if (turn > 0) {
    return kMoveTurnClockwise;
  }
  if (turn < 0) {
    return kMoveTurnCounterClockwise;
  }
  // The aim is stored for the throw, and ThrowPending ends the step on its next call.
  ThrowX = x;
  ThrowY = y;
  DestinationX = x;
  DestinationY = y;
  ThrowPending = true;
  return kGangMindMoveMolotov;
}

bool YLUnitYobb::MakePlan() {
  if (YLUnitHardCore::MakePlan()) {
    return true;
  }
  PsychicPlanItem* step = GetPlanLeaf();
  const CLogic* logic = GetLogic();
  const UnitInfo* info = GetUnitInfo();
  // A molotov plan needs a weapon catalogue to look up its range.
  if (step == nullptr || logic == nullptr || info == nullptr || logic->Weapons == nullptr) {
    return false;
  }
  int32_t x = 0;
  int32_t y = 0;
  if (step->Action == OrderKind::kPositionedMolotov) {
    x = step->Param1;
    y = step->Param2;
  } else if (step->Action == OrderKind::kMolotov) {
    const YLThing* target = logic->GetThing(step->Param1);
    if (target == nullptr) {
      return false;
    }
    x = target->GetX();
    y = target->GetY();
  } else {
    return false;
  }
  // The yobb's weapons sit after slot 61: Weapon 2 reads slot 63, and Weapon 0 means no molotov.
  const YLWeapon* weapon = info->Weapon != 0 ? logic->Weapons->GetSlot(kYobbWeaponSlot + info->Weapon) : nullptr;
  if (weapon == nullptr || info->Ammo < 1) {
    return false;
  }
  // The route ends where the target first lies within the molotov's range.
  const int32_t range = weapon->GetAttackRange();
  // A target already in range needs no route; the step is marked planned as it stands.
  if (IntDistance(GetX(), GetY(), x, y) > range) {
    if (!PlanPath(GetX(), GetY(), x, y, step, 0)) {
      return false;
    }
    // The route is cut after the first waypoint within range, and later waypoints are deleted, so
    // the yobb stops there to throw.
    for (PsychicPlanItem* waypoint = step->child; waypoint != nullptr; waypoint = waypoint->queue) {
      if (IntDistance(waypoint->Param1, waypoint->Param2, x, y) <= range) {
        PsychicPlanItem::DeleteTree(waypoint->queue);
        waypoint->queue = nullptr;
        break;
      }
    }
  }
  step->Expandable = false;
  return true;
}

int32_t YLUnitYobb::DoMolotovThing(float motivation, int32_t id, bool fast) {
  if (ThrowPending) {
    ThrowPending = false;
    return kReached;
  }
  const CLogic* logic = GetLogic();
  const YLThing* target = logic != nullptr && id != 0 ? logic->GetThing(id) : nullptr;
  // A target that has died ends the step.
  if (target == nullptr || target->Info == nullptr || (target->Info->Status & StatusAlive) == 0) {
    return kReached;
  }
  // The yobb counts as holding something to throw while this step lasts, even while it waits out
  // the pace.
  SetStatus(kStatusHoldsBrick);
  if (ThrowPaced()) {
    return kMoveRest;
  }
  const int32_t x = target->GetX();
  const int32_t y = target->GetY();
  const int32_t answer = ThrowAt(motivation, x, y, fast, 0.2f, 0.25f);
  // Walk and turn answers pass through unchanged; only a throw answer becomes the molotov move.
  if (answer != kGangMindMoveThrow) {
    return answer;
  }
  ThrowPending = true;
  ThrowX = x;
  ThrowY = y;
  DestinationX = x;
  DestinationY = y;
  return kGangMindMoveMolotov;
}

// Every yobb uses entry 61, whatever its record says.
int32_t YLUnitYobb::WeaponSlotOf(const UnitInfo*) const { return kYobbWeaponSlot; }

int32_t YLUnitYobb::OnBrainMove(int32_t move) {
  UnitInfo* info = GetUnitInfo();
  if ((move == kGangMindMoveWeapon || move == kGangMindMoveFist) && info != nullptr && Info != nullptr) {
    // Both strike with entry 61 (the yobb's own weapon, and the fist of its
    // type) at the cell in front.
    if (const YLWeapon* weapon = GetWeapon()) {
      // Each blow calms the yobb by three times the weapon's damage, not below zero: anger 0.5
      // with damage 0.1 becomes 0.2; with damage 0.2 it becomes 0.
      info->Anger = std::max(info->Anger - kYobbCalming * weapon->GetTotalDamage(), 0.0f);
    }
    const int32_t facing = Info->GetFacing();
    DestinationX = GetX() + kDirectionX[facing];
    DestinationY = GetY() + kDirectionY[facing];
  }
  // This is read before the base call plays the move. The weapon grade is cleared only when the
  // molotov move has actually started.
  const bool throwing = move == kGangMindMoveMolotov && ThrowPending && info != nullptr && info->Weapon >= 1;
  const int32_t frames = YLUnitHardCore::OnBrainMove(move);
  if (throwing && Info != nullptr && Info->Move != nullptr && Info->Move == GetMoveInfo(kGangMindMoveMolotov)) {
    SetWeaponGrade(0);
  }
  return frames;
}
