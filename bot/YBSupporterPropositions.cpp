/*
 * Each proposition checks whether a crew may take it in a situation. If it may, Apply makes a
 * child situation through the base Apply and changes the moved crew and the child's tables. Every
 * check runs on the parent before the child is made, and the crew is edited only through the
 * child's GetMovedCrew, never through the parent's crew. Sector, thing and assignment records come
 * from the current controller, and a missing controller makes the checks fail. GetTask builds the
 * task once, and GetKey mixes the kind's key with the proposition's fields.
 */
#include "bot/YBSupporterPropositions.h"

#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskBeer.h"
#include "bot/YBTaskBrick.h"
#include "bot/YBTaskChant.h"
#include "bot/YBTaskEnter.h"
#include "bot/YBTaskForm.h"
#include "bot/YBTaskGuardBorder.h"
#include "bot/YBTaskTurret.h"
#include "bot/YBThing.h"
#include "navigation/YLSectors.h"

namespace {

// Null when there is no current controller, and every caller handles that.
YBMasterMind* SupporterPropositionsController() { return YBMasterMind::GetCurrent(); }

// Null when there is no controller or no record for the sector.
YBSector* SupporterPropositionsSectorRecord(int32_t sector) {
  const YBMasterMind* controller = SupporterPropositionsController();
  return controller != nullptr ? controller->GetSector(sector) : nullptr;
}

bool IsPlayer(int32_t player) { return player >= 0 && player < YBSituation::kPlayers; }

// Specials bits that keep a crew from throwing bricks across a border.
constexpr uint32_t kBrickBarringSpecials = (1u << 5) | (1u << 6);

}  // namespace

// ---- Beer ----

uint32_t YBPropositionBeer::GetKey() {
  // The limit enters through ScaledKey, so beers in one sector with different limits need not
  // share a key.
  return YBTaskForm::ScaledKey(YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber), Limit);
}

YBProposition* YBPropositionBeer::CreateNew() const { return new YBPropositionBeer(SectorNumber, Limit); }

// Built on the first call; later calls return the same task.
YBTask* YBPropositionBeer::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskBeer;
    task->Sector = SectorNumber;
    task->Limit = Limit;
    SetTask(task);
  }
  return PeekTask();
}

// A crew with Health 0.5 and a limit of 2 pays 0.5 x 2 x 10 = 10.
double YBPropositionBeer::GetCost(const YBCrew& crew) const { return crew.Health * Limit * 10.0; }

bool YBPropositionBeer::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  const YBMasterMind* controller = SupporterPropositionsController();
  // The money table has the players 0-3 only: a crew of any other player
  // has no money to spend.
  if (situation == nullptr || crew == nullptr || controller == nullptr || !IsPlayer(crew->Player)) {
    return false;
  }
  // Written as negated comparisons, so a NaN cost or intoxication turns the crew away.
  if (!(situation->GetMoney(crew->Player) >= GetCost(*crew)) || !(crew->Intoxication < 0.5f)) {
    return false;
  }
  // A crew of might 3 reaches sectors less than 30 away; its own sector is always in reach.
  return crew->Sector == SectorNumber ||
         controller->GetSectorDistance(crew->Sector, SectorNumber) < crew->GetMight() * 10.0;
}

YBSituation* YBPropositionBeer::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  // The cost and player are read before the child is made. The money falls by the cost cut to an
  // integer, so 10.7 takes 10. The threat is rebuilt because the destination changed.
  const double cost = GetCost(*crew);
  const int32_t player = crew->Player;
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->Destination = moved->FinalDestination = static_cast<int16_t>(SectorNumber);
  child->SetPlayerMoney(player, child->GetMoney(player) - static_cast<int32_t>(cost));
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionBeer::GetDescription() const {
  return YBTaskForm::Format("Beer %.2f @ %d", static_cast<double>(Limit), SectorNumber);
}

// ---- Turret ----

uint32_t YBPropositionTurret::GetKey() { return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber); }

YBProposition* YBPropositionTurret::CreateNew() const { return new YBPropositionTurret(SectorNumber); }

// With no sector record or no pile, no task is stored, so a later call tries again.
YBTask* YBPropositionTurret::GetTask() {
  if (PeekTask() == nullptr) {
    const YBSector* sector = SupporterPropositionsSectorRecord(SectorNumber);
    if (sector == nullptr || sector->Special == nullptr) {
      return nullptr;
    }
    auto* task = new YBTaskTurret;
    task->Pile = sector->Special->GetID();
    SetTask(task);
  }
  return PeekTask();
}

YBSituation* YBPropositionTurret::Apply(YBSituation* situation, YBCrew* crew) {
  const YBSector* sector = SupporterPropositionsSectorRecord(SectorNumber);
  if (situation == nullptr || crew == nullptr || sector == nullptr || crew->Sector != SectorNumber ||
      sector->Special == nullptr) {
    return nullptr;
  }
  return YBProposition::Apply(situation, crew);
}

std::string YBPropositionTurret::GetDescription() const {
  return YBTaskForm::Format("Turret in sector %d", SectorNumber);
}

// ---- Brick ----

uint32_t YBPropositionBrick::GetKey() { return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(CrewID); }

YBProposition* YBPropositionBrick::CreateNew() const { return new YBPropositionBrick(CrewID, Pile); }

// Targets are the units of crew CrewID's assignment, with missing units skipped.
YBTask* YBPropositionBrick::GetTask() {
  if (PeekTask() == nullptr) {
    const YBMasterMind* controller = SupporterPropositionsController();
    const YBCrewAssignment* assignment = controller != nullptr ? controller->FindAssignment(CrewID) : nullptr;
    if (assignment == nullptr) {
      return nullptr;
    }
    auto* task = new YBTaskBrick;
    task->Targets = std::make_unique<YBIdentifierList>();
    for (int32_t index = 0; index < assignment->count; ++index) {
      if (const YBUnit* unit = assignment->GetUnit(index); unit != nullptr) {
        task->Targets->Append(unit->GetID());
      }
    }
    task->Pile = Pile;
    SetTask(task);
  }
  return PeekTask();
}

bool YBPropositionBrick::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  if (situation == nullptr || crew == nullptr) {
    return false;
  }
  // The target must exist, must not be the thrower and must stand in another sector. The thrower's
  // sector needs a pile and must border the target's, and specials bits 5 and 6 must be clear.
  const YBCrew* target = situation->FindCrew(static_cast<uint32_t>(CrewID));
  if (target == nullptr || target == crew || target->Sector == crew->Sector) {
    return false;
  }
  const YBSector* here = SupporterPropositionsSectorRecord(crew->Sector);
  const YBSector* there = SupporterPropositionsSectorRecord(target->Sector);
  return here != nullptr && here->Special != nullptr && (crew->Specials & kBrickBarringSpecials) == 0 &&
         there != nullptr && here->IsNeighbour(there);
}

YBSituation* YBPropositionBrick::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  // The target is found in the parent situation.
  YBCrew* target = situation->FindCrew(static_cast<uint32_t>(CrewID));
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->Destination = moved->FinalDestination = target->Sector;
  // The child gets a copy of the target, so the parent's crew is untouched. Its consciousness
  // falls by 0.3 of the thrower's: 0.9 - 0.3 x 0.5 = 0.75. Its anger is set to the top.
  auto* pelted = new YBCrew(*target);
  pelted->Consciousness = target->Consciousness - 0.3f * moved->Consciousness;
  pelted->Anger = 1.0f;
  child->ReplaceCrew(target, pelted);
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionBrick::GetDescription() const {
  return YBTaskForm::Format("Brick crew %d pile %d ", CrewID, Pile);
}

// ---- Chant ----

YBTask* YBPropositionChant::GetTask() {
  if (PeekTask() == nullptr) {
    SetTask(new YBTaskChant);
  }
  return PeekTask();
}

bool YBPropositionChant::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  // A crew at loyalty 0.8 or above, or with Support exactly 0, is turned away.
  return situation != nullptr && crew != nullptr && crew->Loyalty < 0.8f && crew->Support != 0.0f;
}

YBSituation* YBPropositionChant::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  const float loyalty = crew->Loyalty;
  YBSituation* child = YBProposition::Apply(situation, crew);
  // Loyalty 0.5 becomes 0.5 + 0.4 x 0.5 = 0.7, so it nears 1 without reaching it.
  child->GetMovedCrew()->Loyalty = loyalty + 0.4f * (1.0f - loyalty);
  return child;
}

// ---- Enter ----

YBPropositionEnter::YBPropositionEnter(const YBIdentifierList* targets)
    : Targets(targets != nullptr ? targets->Clone() : std::make_unique<YBIdentifierList>()) {}

// Index 16 shifts by 0 again, just like index 0.
uint32_t YBPropositionEnter::GetKey() {
  uint32_t key = YBTaskForm::KindKey(kKind);
  for (size_t index = 0; index < Targets->Values.size(); ++index) {
    key ^= YBTaskForm::Shifted(Targets->Values[index], static_cast<uint32_t>(index % 16));
  }
  return key;
}

YBProposition* YBPropositionEnter::CreateNew() const { return new YBPropositionEnter(Targets.get()); }

// The task gets its own copy of the list.
YBTask* YBPropositionEnter::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskEnter;
    task->Targets = Targets->Clone();
    SetTask(task);
  }
  return PeekTask();
}

// The first listed thing that exists, is not gone and stands in the crew's sector or destination
// sector allows the move. An empty list allows none.
YBSituation* YBPropositionEnter::Apply(YBSituation* situation, YBCrew* crew) {
  const YBMasterMind* controller = SupporterPropositionsController();
  if (situation == nullptr || crew == nullptr || controller == nullptr) {
    return nullptr;
  }
  for (int32_t id : Targets->Values) {
    const YBThing* target = controller->GetThing(id);
    const YBSector* sector = target != nullptr && !target->IsGone() ? controller->GetSector(target) : nullptr;
    if (sector != nullptr && (sector->GetID() == crew->Sector || sector->GetID() == crew->Destination)) {
      return YBProposition::Apply(situation, crew);
    }
  }
  return nullptr;
}

std::string YBPropositionEnter::GetDescription() const {
  return YBTaskForm::Format("Enter %s", Targets->ToText().c_str());
}

// ---- Guard border ----

YBPropositionGuardBorder::YBPropositionGuardBorder(int32_t border, int32_t sector)
    : BorderNumber(border), SectorNumber(sector) {
  // When the border is unknown or does not touch the sector, both sector records stay null, and
  // Apply then refuses every crew.
  const YLSectorBorder* found = YBTaskForm::GetBorder(border);
  if (found == nullptr || !found->Touches(sector)) {
    return;
  }
  OwnSector = SupporterPropositionsSectorRecord(sector);
  const YLSector* other = found->Left != nullptr && found->Left->ID == sector ? found->Right : found->Left;
  FarSector = other != nullptr ? SupporterPropositionsSectorRecord(static_cast<int32_t>(other->ID)) : nullptr;
}

uint32_t YBPropositionGuardBorder::GetKey() {
  return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber) ^ YBTaskForm::Shifted(BorderNumber, 8);
}

// The fields are copied over the default ones, so the copy keeps the sectors found at construction
// without looking the border up again.
YBProposition* YBPropositionGuardBorder::CreateNew() const {
  auto* copy = new YBPropositionGuardBorder;
  copy->BorderNumber = BorderNumber;
  copy->SectorNumber = SectorNumber;
  copy->OwnSector = OwnSector;
  copy->FarSector = FarSector;
  return copy;
}

YBTask* YBPropositionGuardBorder::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskGuardBorder;
    task->Border = BorderNumber;
    task->Sector = SectorNumber;
    SetTask(task);
  }
  return PeekTask();
}

YBSituation* YBPropositionGuardBorder::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr || OwnSector == nullptr || FarSector == nullptr ||
      crew->Sector != OwnSector->GetID()) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  // The crew stays on its own side: its destination is the far sector, and it comes back to its
  // own as its final destination. The threat is rebuilt for the new destination.
  moved->SetSector(OwnSector->GetID());
  moved->Destination = static_cast<int16_t>(FarSector->GetID());
  moved->FinalDestination = static_cast<int16_t>(OwnSector->GetID());
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionGuardBorder::GetDescription() const {
  return YBTaskForm::Format("Guard border %d", BorderNumber);
}
