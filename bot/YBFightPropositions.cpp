/*
 * Turns three fighting choices into search propositions and tasks. An attack names an enemy crew
 * by ID. GetTask finds that crew's live assignment and targets all its units. Apply predicts the
 * fight in a child situation, scaling both sides' health, consciousness and mood by how unequal
 * their might was. Destroy and bomb share YBListProposition, which owns a list of thing IDs, mixes
 * it into the key, copies it on CreateNew, and lets Apply run only while a listed thing lies where
 * the crew is or goes.
 */
#include "bot/YBFightPropositions.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskBomb.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBPropositionAttack> classOfYBPropositionAttack(kVersion_1_6_0_6, "YBPropositionAttack",
                                                            "YBProposition");
LumoClassOf<YBPropositionDestroy> classOfYBPropositionDestroy(kVersion_1_6_0_6, "YBPropositionDestroy",
                                                              "YBProposition");
LumoClassOf<YBPropositionBomb> classOfYBPropositionBomb(kVersion_1_6_0_6, "YBPropositionBomb", "YBProposition");

// True when either crew's sector or destination equals either of the other's, i.e. they meet now
// or on arrival.
bool SharesSector(const YBCrew* a, const YBCrew* b) {
  return a->Sector == b->Sector || a->Sector == b->Destination || a->Destination == b->Sector ||
         a->Destination == b->Destination;
}

}  // namespace

// The cast guards against the base making another class; only then is CrewID copied over.
YBProposition* YBPropositionAttack::CreateNew() const {
  YBProposition* made = YBProposition::CreateNew();
  if (auto* same = dynamic_cast<YBPropositionAttack*>(made); same != nullptr) {
    same->CrewID = CrewID;
  }
  return made;
}

// The task is made once and kept. Later calls return it without looking up the crew again.
YBTask* YBPropositionAttack::GetTask() {
  if (PeekTask() != nullptr) {
    return PeekTask();
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBCrewAssignment* enemy = nullptr;
  // A linear search over the controller's assignments by crew ID. Without a controller, or with no
  // matching crew, no task is made.
  for (int32_t index = 0; controller != nullptr && index < controller->GetAssignmentCount(); ++index) {
    const YBCrewAssignment* assignment = controller->GetAssignment(index);
    if (assignment->Crew != nullptr && assignment->Crew->ID == CrewID) {
      enemy = assignment;
      break;
    }
  }
  if (enemy == nullptr) {
    return nullptr;
  }
  YBIdentifierList targets;
  // The target list holds every unit the enemy assignment has now, in list order, as text in
  // property 1.
  for (int32_t index = 0; index < enemy->count; ++index) {
    targets.Append(enemy->GetUnit(index)->GetID());
  }
  if (YBTask* task = YBTask::CreateOfKind(kKind); task != nullptr) {
    task->SetProperty(1, targets.ToText().c_str());
    SetTask(task);
  }
  return PeekTask();
}

bool YBPropositionAttack::CanApply(const YBSituation* situation, const YBCrew* crew) const {
  const YBCrew* enemy = situation != nullptr ? situation->FindCrew(CrewID) : nullptr;
  // A crew never fights itself: its copy in the child would stand for both
  // sides, and the defender's replacement would free the attacker.
  return enemy != nullptr && crew != nullptr && enemy->ID != crew->ID && SharesSector(enemy, crew);
}

YBSituation* YBPropositionAttack::Apply(YBSituation* situation, YBCrew* crew) {
  if (!CanApply(situation, crew)) {
    return nullptr;
  }
  YBCrew* enemy = situation->FindCrew(CrewID);
  // Read from the parent situation before the child is made, so that the attacker stands where the
  // enemy was.
  const int16_t place = enemy->Sector;
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* attacker = child->GetMovedCrew();
  attacker->SetSector(place);
  attacker->Destination = place;
  attacker->FinalDestination = place;
  // The child's enemy is swapped for a fresh copy, so the losses below touch only the child and
  // not the parent's crew.
  auto* defender = new YBCrew(*enemy);
  child->ReplaceCrew(child->FindCrew(CrewID), defender);

  // A tie goes to the attacker.
  const bool attackerWins = attacker->GetMight() >= defender->GetMight();
  YBCrew* winner = attackerWins ? attacker : defender;
  YBCrew* loser = attackerWins ? defender : attacker;
  // The loser keeps 1 - k of its health and consciousness, and the winner keeps k. A wider gap in
  // might hurts the loser more and spares the winner more.
  const float k = SquashUnsigned(winner->GetMight() - loser->GetMight());
  loser->Health *= 1.0f - k;
  loser->Consciousness *= 1.0f - k;
  winner->Health *= k;
  winner->Consciousness *= k;
  winner->Stamina *= k;
  winner->Anger -= k / 2.0f;
  winner->Fear = (winner->Fear + k) / 2.0f;
  // A beaten defender leaves the situation. The moving crew stays even
  // when beaten, as it carries this proposition for the search's line.
  if (loser == defender && loser->Health < 0.0f) {
    child->RemoveCrew(defender);
    DestroyObject(defender);
  }
  // Threat is recomputed after the crews changed or one left.
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionAttack::GetDescription() const { return "Attack crew " + std::to_string(static_cast<int32_t>(CrewID)); }

// Each target ID is XORed in, shifted by its position modulo 16. With targets 5 and 7 the key
// changes by 5 ^ (7 << 1) = 5 ^ 14 = 11. Order matters, and the same ID at positions 0 and 16
// cancels.
uint32_t YBListProposition::GetKey() {
  uint32_t key = YBProposition::GetKey();
  if (Targets != nullptr) {
    for (size_t index = 0; index < Targets->Values.size(); ++index) {
      key ^= static_cast<uint32_t>(Targets->Values[index]) << (index % 16);
    }
  }
  return key;
}

YBProposition* YBListProposition::CreateNew() const {
  YBProposition* made = YBProposition::CreateNew();
  if (auto* same = dynamic_cast<YBListProposition*>(made); same != nullptr && Targets != nullptr) {
    // The copy owns a clone, so freeing either proposition leaves the other's list intact.
    same->Targets = Targets->Clone();
  }
  return made;
}

YBTask* YBListProposition::GetTask() {
  if (PeekTask() == nullptr) {
    if (YBTask* task = YBTask::CreateOfKind(GetKind()); task != nullptr) {
      // Without targets the task gets empty text.
      task->SetProperty(1, Targets != nullptr ? Targets->ToText().c_str() : "");
      SetTask(task);
    }
  }
  return PeekTask();
}

bool YBListProposition::HasTargetAt(const YBCrew* crew, bool living) const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Targets == nullptr || crew == nullptr) {
    return false;
  }
  for (int32_t id : Targets->Values) {
    const YBThing* thing = controller->GetThing(id);
    if (thing == nullptr || (living && thing->IsGone())) {
      continue;
    }
    // GetSectorID gives 0 for a thing outside every sector, so such a thing counts as lying in
    // sector 0.
    const int32_t sector = controller->GetSectorID(thing);
    if (sector == crew->Sector || sector == crew->Destination) {
      return true;
    }
  }
  return false;
}

std::string YBListProposition::Describe(const char* name) const {
  return std::string(name) + " " + (Targets != nullptr ? Targets->ToText() : std::string());
}

YBSituation* YBPropositionDestroy::Apply(YBSituation* situation, YBCrew* crew) {
  if (!HasTargetAt(crew, true)) {
    return nullptr;
  }
  return YBProposition::Apply(situation, crew);
}

YBSituation* YBPropositionBomb::Apply(YBSituation* situation, YBCrew* crew) {
  // No bombing is proposed while FindSuitBuilding finds nothing, even with targets in place.
  if (!HasTargetAt(crew, false) || YBTaskBomb::FindSuitBuilding() == nullptr) {
    return nullptr;
  }
  return YBProposition::Apply(situation, crew);
}
