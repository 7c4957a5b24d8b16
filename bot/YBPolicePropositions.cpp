/*
 * Defines how each police proposition builds its task and predicts the next situation for the
 * search. Each GetTask creates its task on the first call through PeekTask and SetTask, using the
 * proposition's fields, and returns the cached task after that. Each Apply returns null for cases
 * that do not fit. Otherwise it takes the base's child situation and edits the moved crew, and for
 * arrest, gas and rout also the other crews involved. GetKey combines the kind with the fields
 * through YBTaskForm helpers, and CreateNew copies the same fields. The helpers at the top read
 * the current controller and the situation's crews and keep no state of their own.
 */
#include "bot/YBPolicePropositions.h"

#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskArrest.h"
#include "bot/YBTaskCheck.h"
#include "bot/YBTaskCordonBorder.h"
#include "bot/YBTaskForm.h"
#include "bot/YBTaskGas.h"
#include "bot/YBTaskPatrol.h"
#include "bot/YBTaskRout.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLSectors.h"

namespace {

YBMasterMind* Controller() { return YBMasterMind::GetCurrent(); }

// Null when there is no current controller or no such sector.
YBSector* SectorRecord(int32_t sector) {
  const YBMasterMind* controller = Controller();
  return controller != nullptr ? controller->GetSector(sector) : nullptr;
}

// The identifier of a border's side other than the given sector: the second
// side when the first is that sector, else the first; -1 when that side is
// missing.
int32_t OtherSideOf(const YLSectorBorder* border, int32_t sector) {
  // With Left id 3 and Right id 7, sector 3 gives 7, and any other sector, even one not on the
  // border, gives 3.
  const YLSector* other = border->Left != nullptr && border->Left->ID == sector ? border->Right : border->Left;
  return other != nullptr ? static_cast<int32_t>(other->ID) : -1;
}

// Whether another player's crew with a crime to its name stands in the
// crew's sector.
bool CriminalsBeside(const YBSituation* situation, const YBCrew* crew) {
  for (int32_t index = 0; index < situation->GetCrewCount(); ++index) {
    const YBCrew* other = situation->GetCrew(index);
    // Crews of player 0 never count, nor crews of the crew's own player. Any non-zero Crime, even
    // a negative one, counts.
    if (other->Player != crew->Player && other->Player != 0 && other->Sector == crew->Sector &&
        other->Crime != 0.0f) {
      return true;
    }
  }
  return false;
}

// Where an arrest predicts its crew bound: the police base, else the thing
// of the prison identifier.
const YBThing* PrisonOf(const YBMasterMind* controller, int32_t prison) {
  // The prison identifier is used only when the controller has no police base.
  const YBThing* base = controller->GetPoliceBase();
  return base != nullptr ? base : controller->GetThing(prison);
}

// Whether another player's crew stands in, or heads for, the sector.
bool OthersAt(const YBSituation* situation, int32_t player, int32_t sector) {
  for (int32_t index = 0; index < situation->GetCrewCount(); ++index) {
    const YBCrew* other = situation->GetCrew(index);
    // A crew only heading for the sector counts as much as one standing in it; player 0 is
    // ignored.
    if (other->Player != player && other->Player != 0 && (other->Sector == sector || other->Destination == sector)) {
      return true;
    }
  }
  return false;
}

// Whether a unit of another player than the given one is inside the thing.
bool OthersInside(const YBMasterMind* controller, const YBThing* thing, int32_t player) {
  // A thing that is not a container has nothing inside and gives false. Units the controller
  // cannot find, units without info and units owned by 0 are skipped.
  const auto* container = dynamic_cast<const YBContainer*>(thing);
  for (int32_t index = 0; container != nullptr && index < container->GetContainedCount(); ++index) {
    const YBUnit* unit = controller->GetUnit(container->GetContainedID(index));
    if (unit != nullptr && unit->Info != nullptr && unit->Info->Owner != player && unit->Info->Owner != 0) {
      return true;
    }
  }
  return false;
}

// The Tids of the units of the crew assignment whose crew has the
// identifier; none without such an assignment.
std::unique_ptr<YBIdentifierList> UnitsOfCrew(int32_t crewId) {
  const YBMasterMind* controller = Controller();
  const YBCrewAssignment* assignment = controller != nullptr ? controller->FindAssignment(crewId) : nullptr;
  if (assignment == nullptr) {
    return nullptr;
  }
  auto list = std::make_unique<YBIdentifierList>();
  for (int32_t index = 0; index < assignment->count; ++index) {
    if (const YBUnit* unit = assignment->GetUnit(index); unit != nullptr) {
      list->Append(unit->GetID());
    }
  }
  return list;
}

// The child's copy of a crew, standing in a sector.
YBCrew* PlacedCopy(const YBCrew* crew, int32_t sector) {
  auto* copy = new YBCrew(*crew);
  copy->SetSector(sector);
  return copy;
}

}  // namespace

// ---- Arrest ----

uint32_t YBPropositionArrest::GetKey() {
  // Kind, crew and shifted prison are combined by XOR, so the key depends on all three.
  return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(CrewID) ^ YBTaskForm::Shifted(Prison, 8);
}

YBProposition* YBPropositionArrest::CreateNew() const { return new YBPropositionArrest(CrewID, Prison); }

// When the crew has no assignment nothing is cached, so a later call tries again.
YBTask* YBPropositionArrest::GetTask() {
  if (PeekTask() == nullptr) {
    std::unique_ptr<YBIdentifierList> targets = UnitsOfCrew(CrewID);
    if (targets == nullptr) {
      return nullptr;
    }
    auto* task = new YBTaskArrest;
    task->Targets = std::move(targets);
    task->Prison = Prison;
    SetTask(task);
  }
  return PeekTask();
}

// Rejects a missing controller, a target not in the situation, the crew itself, a target in
// another sector, or no prison found. The child's moved crew gets the prison's sector as its final
// destination. Its current destination is left as it was.
YBSituation* YBPropositionArrest::Apply(YBSituation* situation, YBCrew* crew) {
  const YBMasterMind* controller = Controller();
  if (situation == nullptr || crew == nullptr || controller == nullptr) {
    return nullptr;
  }
  YBCrew* target = situation->FindCrew(static_cast<uint32_t>(CrewID));
  // A crew does not arrest itself.
  if (target == nullptr || target == crew || target->Sector != crew->Sector) {
    return nullptr;
  }
  const YBThing* prison = PrisonOf(controller, Prison);
  if (prison == nullptr) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  child->GetMovedCrew()->FinalDestination = static_cast<int16_t>(controller->GetSectorID(prison));
  // The target is replaced in the child by a copy with zero consciousness and zero crime.
  auto* arrested = new YBCrew(*target);
  arrested->Consciousness = 0.0f;
  arrested->Crime = 0.0f;
  child->ReplaceCrew(target, arrested);
  return child;
}

std::string YBPropositionArrest::GetDescription() const {
  return YBTaskForm::Format("Arrest crew %d prison %d", CrewID, Prison);
}

// A pre-test only: it looks for a prison through PrisonOf with the identifier 0 and a criminal in
// the crew's sector, but does not pick the target.
bool YBPropositionArrest::FindsCrimeBeside(const YBSituation* situation, const YBCrew* crew) {
  const YBMasterMind* controller = Controller();
  return situation != nullptr && crew != nullptr && controller != nullptr && PrisonOf(controller, 0) != nullptr &&
         CriminalsBeside(situation, crew);
}

// ---- Gas ----

uint32_t YBPropositionGas::GetKey() { return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(CrewID); }

YBProposition* YBPropositionGas::CreateNew() const { return new YBPropositionGas(CrewID); }

// Built the same way as the arrest, without a prison.
YBTask* YBPropositionGas::GetTask() {
  if (PeekTask() == nullptr) {
    std::unique_ptr<YBIdentifierList> targets = UnitsOfCrew(CrewID);
    if (targets == nullptr) {
      return nullptr;
    }
    auto* task = new YBTaskGas;
    task->Targets = std::move(targets);
    SetTask(task);
  }
  return PeekTask();
}

YBSituation* YBPropositionGas::Apply(YBSituation* situation, YBCrew* crew) {
  // Only a crew whose Specials include kRiotSquadBit can gas.
  if (situation == nullptr || crew == nullptr || (crew->Specials & kRiotSquadBit) == 0) {
    return nullptr;
  }
  YBCrew* target = situation->FindCrew(static_cast<uint32_t>(CrewID));
  if (target == nullptr || target == crew) {
    return nullptr;
  }
  // Crews meet when the sector or destination of one equals either of the other's: a crew heading
  // for sector 5 meets a target standing in 5.
  const bool meet = target->Sector == crew->Sector || target->Sector == crew->Destination ||
                    target->Destination == crew->Sector || target->Destination == crew->Destination;
  if (!meet) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  // Clears the low seven Specials bits, kRiotSquadBit among them, so deeper in the search this
  // crew fails the riot-squad test here and in Cordon and Rout.
  child->GetMovedCrew()->Specials &= ~0x7Fu;
  auto* gassed = new YBCrew(*target);
  gassed->Consciousness = 0.0f;
  child->ReplaceCrew(target, gassed);
  // Threat is recomputed after the target is knocked out.
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionGas::GetDescription() const { return YBTaskForm::Format("Gas crew %d", CrewID); }

// ---- Check ----

uint32_t YBPropositionCheck::GetKey() { return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(Thing); }

// The key uses only the thing, so checks of one thing with and without LatestAlarm share a key,
// while the copy keeps the flag.
YBProposition* YBPropositionCheck::CreateNew() const { return new YBPropositionCheck(Thing, LatestAlarm); }

YBTask* YBPropositionCheck::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskCheck;
    task->Target = Thing;
    SetTask(task);
  }
  return PeekTask();
}

// A crew already in the thing's sector needs no call. A crew elsewhere goes only when
// CallsFromAfar allows it. A crime beside the crew rejects it in either case.
YBSituation* YBPropositionCheck::Apply(YBSituation* situation, YBCrew* crew) {
  const YBMasterMind* controller = Controller();
  const YBThing* thing = controller != nullptr ? controller->GetThing(Thing) : nullptr;
  if (situation == nullptr || crew == nullptr || thing == nullptr) {
    return nullptr;
  }
  // controller is not null here, because thing was found through it.
  const int32_t sector = controller->GetSectorID(thing);
  // Officers standing where a crime goes on arrest first; the alarm waits
  // on the list meanwhile.
  if (CriminalsBeside(situation, crew) || (sector != crew->Sector && !CallsFromAfar(situation, crew, Thing, LatestAlarm))) {
    return nullptr;
  }
  // The check is a move of the search like any other, so the controller
  // can realise it and hand its officers the check task.
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->SetSector(sector);
  // The moved crew is placed in the thing's sector at once, with both destinations set to it.
  moved->Destination = moved->FinalDestination = static_cast<int16_t>(sector);
  return child;
}

std::string YBPropositionCheck::GetDescription() const { return YBTaskForm::Format("Check thing %d", Thing); }

bool YBPropositionCheck::IsCalled(const YBCrew* crew, int32_t thing, bool latestAlarm) {
  if (crew == nullptr) {
    return false;
  }
  const auto* following = dynamic_cast<const YBPropositionCheck*>(crew->GetProposition());
  // A crew following a check of another thing is called only by latestAlarm.
  return (following != nullptr && following->Thing == thing) || latestAlarm;
}

// A thing with no sector record never calls. After that the order matters: a call wins even over a
// crime beside the crew. Only crews that are not called are held by a crime, and only then are
// others at or inside the thing looked for.
bool YBPropositionCheck::CallsFromAfar(const YBSituation* situation, const YBCrew* crew, int32_t thing,
                                       bool latestAlarm) {
  const YBMasterMind* controller = Controller();
  const YBThing* record = controller != nullptr ? controller->GetThing(thing) : nullptr;
  if (situation == nullptr || crew == nullptr || record == nullptr || controller->GetSector(record) == nullptr) {
    return false;
  }
  // Officers on their way to the alarm go on to it though the offenders
  // left meanwhile, and the latest alarm calls them though nobody is seen
  // there: turning back halfway, or keeping to the beat, would answer
  // nothing. A crime where they stand holds them for an arrest first, but
  // keeps them off their beat: once it is over they go on to the alarm.
  if (IsCalled(crew, thing, latestAlarm)) {
    return true;
  }
  if (CriminalsBeside(situation, crew)) {
    return false;
  }
  // Looters inside a building stand off the map, and their crew in no
  // sector near it: those inside are looked for by name.
  return OthersAt(situation, crew->Player, controller->GetSectorID(record)) ||
         OthersInside(controller, record, crew->Player);
}

// ---- Patrol ----

uint32_t YBPropositionPatrol::GetKey() { return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber); }

YBProposition* YBPropositionPatrol::CreateNew() const { return new YBPropositionPatrol(SectorNumber); }

YBTask* YBPropositionPatrol::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskPatrol;
    task->Sector = SectorNumber;
    SetTask(task);
  }
  return PeekTask();
}

// Only the sector's existence is checked, so any crew anywhere can patrol. The crew is placed in
// the sector with both destinations set to it, then threat is recomputed.
YBSituation* YBPropositionPatrol::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr || SectorRecord(SectorNumber) == nullptr) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  moved->SetSector(SectorNumber);
  moved->Destination = moved->FinalDestination = static_cast<int16_t>(SectorNumber);
  child->RecomputeThreat();
  return child;
}

std::string YBPropositionPatrol::GetDescription() const {
  return YBTaskForm::Format("Patrol sector %d", SectorNumber);
}

// ---- Cordon ----

YBPropositionCordon::YBPropositionCordon(int32_t border, int32_t sector) : BorderNumber(border), SectorNumber(sector) {
  // An unknown border leaves both sectors null. A border that does not touch the sector sets
  // NearSector but leaves FarSector null. Apply refuses in both cases.
  const YLSectorBorder* found = YBTaskForm::GetBorder(border);
  if (found == nullptr) {
    return;
  }
  NearSector = SectorRecord(sector);
  if (found->Touches(sector)) {
    const int32_t other = OtherSideOf(found, sector);
    FarSector = other >= 0 ? SectorRecord(other) : nullptr;
  }
}

// Rout combines the same two fields the same way, so the two keys differ only through KindKey.
uint32_t YBPropositionCordon::GetKey() {
  return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber) ^ YBTaskForm::Shifted(BorderNumber, 8);
}

YBProposition* YBPropositionCordon::CreateNew() const {
  // Copies the sector pointers as they were found, without looking the border up again.
  auto* copy = new YBPropositionCordon;
  copy->BorderNumber = BorderNumber;
  copy->SectorNumber = SectorNumber;
  copy->NearSector = NearSector;
  copy->FarSector = FarSector;
  return copy;
}

YBTask* YBPropositionCordon::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskCordonBorder;
    task->Border = BorderNumber;
    task->Sector = SectorNumber;
    SetTask(task);
  }
  return PeekTask();
}

YBSituation* YBPropositionCordon::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr || NearSector == nullptr || FarSector == nullptr) {
    return nullptr;
  }
  const int32_t nearId = NearSector->GetID();
  const int32_t farId = FarSector->GetID();
  // A riot-squad crew must stand in the near or far sector; other crews pass from anywhere.
  if ((crew->Specials & YBPropositionGas::kRiotSquadBit) != 0 && crew->Sector != nearId && crew->Sector != farId) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  // For a border between 3 (near) and 7, the moved crew stands in 7 heading for 3.
  moved->SetSector(farId);
  moved->Destination = moved->FinalDestination = static_cast<int16_t>(nearId);
  return child;
}

std::string YBPropositionCordon::GetDescription() const {
  return YBTaskForm::Format("Cordon %d @%d", SectorNumber, BorderNumber);
}

// ---- Rout ----

uint32_t YBPropositionRout::GetKey() {
  return YBTaskForm::KindKey(kKind) ^ YBTaskForm::Word(SectorNumber) ^ YBTaskForm::Shifted(BorderNumber, 8);
}

YBProposition* YBPropositionRout::CreateNew() const { return new YBPropositionRout(SectorNumber, BorderNumber); }

YBTask* YBPropositionRout::GetTask() {
  if (PeekTask() == nullptr) {
    auto* task = new YBTaskRout;
    task->Border = BorderNumber;
    task->Sector = SectorNumber;
    SetTask(task);
  }
  return PeekTask();
}

YBSituation* YBPropositionRout::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr) {
    return nullptr;
  }
  // A riot-squad crew standing in the sector passes, and so does any crew whose destination is the
  // sector.
  const bool sweeping = (crew->Specials & YBPropositionGas::kRiotSquadBit) != 0 && crew->Sector == SectorNumber;
  if (!sweeping && crew->Destination != SectorNumber) {
    return nullptr;
  }
  const YLSectorBorder* border = YBTaskForm::GetBorder(BorderNumber);
  // The side beyond is taken relative to the sector, so a border not touching the sector gives its
  // Left side.
  const int32_t beyond = border != nullptr ? OtherSideOf(border, SectorNumber) : -1;
  if (beyond < 0 || SectorRecord(beyond) == nullptr) {
    return nullptr;
  }
  YBSituation* child = YBProposition::Apply(situation, crew);
  YBCrew* moved = child->GetMovedCrew();
  // With sector 4 and a border between 4 and 9, the moved crew's destinations become 9. Each crew
  // of another player standing in 4, player 0 included, is replaced by a copy placed in 9. Crews
  // of the moved crew's player stay.
  moved->Destination = moved->FinalDestination = static_cast<int16_t>(beyond);
  for (int32_t index = 0; index < child->GetCrewCount(); ++index) {
    YBCrew* other = child->GetCrew(index);
    if (other != moved && other->Player != moved->Player && other->Sector == SectorNumber) {
      child->ReplaceCrew(other, PlacedCopy(other, beyond));
    }
  }
  return child;
}

std::string YBPropositionRout::GetDescription() const {
  return YBTaskForm::Format("Rout %d to %d", SectorNumber, BorderNumber);
}
