/*
 * Implements every concrete objective kind. Each kind is registered by class name and offers an
 * editable list of sectors, things, units or vehicles, stored through a shared ListProperty. A
 * kind's CreatePropositions starts from the base list and adds moves and actions, each with a
 * priority from fixed weights or from threat, crime and might squashed into 0 to 1 by A and B. Its
 * Evaluate adds a situation score to the base 0, most often as the mean of per-entry terms over
 * the list length. Clear builds its routes lazily and Contain grows its unit list from the crews
 * it sees. Patrol objectives share alarm lists through static helpers that reach every patrol of
 * the controller.
 */
#include "bot/YBObjectiveKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBMasterMind.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSector.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTask.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLSectors.h"

namespace {

using ListProperty = LumoFieldProperty<YBListObjective, &YBListObjective::LoadList, &YBListObjective::SaveList>;

// Each kind is registered with "YBObjective" as its parent, and its list property is registered
// under the name its editor uses; Clear and Contain also store one integer field each.
LumoClassOf<YBObjectiveControl> classOfControl(kVersion_1_6_0_6, "YBObjectiveControl", "YBObjective");
ListProperty controlTargets(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");
LumoClassOf<YBObjectiveTrouble> classOfTrouble(kVersion_1_6_0_6, "YBObjectiveTrouble", "YBObjective");
ListProperty troubleSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveParty> classOfParty(kVersion_1_6_0_6, "YBObjectiveParty", "YBObjective");
ListProperty partySectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveEnter> classOfEnter(kVersion_1_6_0_6, "YBObjectiveEnter", "YBObjective");
ListProperty enterTargets(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");
LumoClassOf<YBObjectivePatrol> classOfPatrol(kVersion_1_6_0_6, "YBObjectivePatrol", "YBObjective");
ListProperty patrolSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveClear> classOfClear(kVersion_1_6_0_6, "YBObjectiveClear", "YBObjective");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBObjectiveClear, Destination, PropertyInteger, "tInteger");
ListProperty clearSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveAvoid> classOfAvoid(kVersion_1_6_0_6, "YBObjectiveAvoid", "YBObjective");
ListProperty avoidSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveMoney> classOfMoney(kVersion_1_6_0_6, "YBObjectiveMoney", "YBObjective");
ListProperty moneySectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveContain> classOfContain(kVersion_1_6_0_6, "YBObjectiveContain", "YBObjective");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBObjectiveContain, Sector, PropertyInteger, "tInteger");
ListProperty containUnits(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Units");
LumoClassOf<YBObjectiveDefend> classOfDefend(kVersion_1_6_0_6, "YBObjectiveDefend", "YBObjective");
ListProperty defendSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveProtect> classOfProtect(kVersion_1_6_0_6, "YBObjectiveProtect", "YBObjective");
ListProperty protectTargets(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");
LumoClassOf<YBObjectiveBackup> classOfBackup(kVersion_1_6_0_6, "YBObjectiveBackup", "YBObjective");
ListProperty backupVehicles(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Vehicles");
LumoClassOf<YBObjectiveDonut> classOfDonut(kVersion_1_6_0_6, "YBObjectiveDonut", "YBObjective");
ListProperty donutSectors(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Sectors");
LumoClassOf<YBObjectiveDestroy> classOfDestroy(kVersion_1_6_0_6, "YBObjectiveDestroy", "YBObjective");
ListProperty destroyTargets(kVersion_1_6_0_6, PropertyPointer, "tPointer", "Targets");

// A(x): 0..inf onto 0..1. B(x): -inf..inf onto 0..1.
float A(float x) { return SquashUnsigned(x); }
float B(float x) { return SquashSigned(x); }

// Gives values between -0.5 and 0.5: 0 at 0, 0.25 at 1.
float AtanOverPi(float x) { return static_cast<float>(std::atan(static_cast<double>(x)) / std::numbers::pi); }

// A list of the one identifier, for the propositions that copy a list.
YBIdentifierList One(int32_t id) { return YBIdentifierList(std::vector<int32_t>{id}); }

// Whether a border answers the brick pile's test: crossable by the limited
// search when its selector is false, with sectors on both sides.
bool HasFlag3(const YLSectorBorder* border) { return border != nullptr && border->IsLimitedPassable(false); }

// The sector on the other side of one of the sector's borders; -1 when none.
int32_t BeyondOf(const YLSector* sector, const YLSectorBorder* border) {
  // Borders lacking one side give no neighbour, whatever OtherSide would answer.
  const YLSector* beyond = border != nullptr && border->HasBothSides() ? border->OtherSide(sector) : nullptr;
  return beyond != nullptr ? static_cast<int32_t>(beyond->ID) : -1;
}

uint32_t BorderIdOf(YLSectorBorder* border) { return border->GetID(); }

// A crew's share of the party objective's sum.
float PartyTermOf(const YBCrew& crew) {
  return crew.PartyTerm([](float support, float loyalty, float intoxication) {
    // The crew's support is squashed and weighted by its loyalty, and intoxication adds straight
    // in at 0.7.
    return A(0.3f * support) * loyalty + 0.7f * intoxication;
  });
}

}  // namespace

// ---- The list kinds' shared part ----

void YBListObjective::OnFree() {
  // Both identifier lists are released: this kind's own list, then the base kind's Assignment.
  List.reset();
  YBObjective::OnFree();
}

bool YBListObjective::LoadList(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, List, "YBObjective::LoadList");
}

bool YBListObjective::SaveList(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, List.get());
}

// The list is appended after the four base properties, so it sits at index 4, the index
// SetProperty expects.
void YBListObjective::GetProperties(YBTextList& names, YBTextList& values) {
  YBObjective::GetProperties(names, values);
  names.emplace_back(GetListName());
  values.emplace_back(List != nullptr ? List->ToText() : " ");
}

int32_t YBListObjective::SetProperty(int32_t index, const char* text) {
  // Any other index goes to the base, which answers 0 for indices it does not know.
  if (index != 4) {
    return YBObjective::SetProperty(index, text);
  }
  List = YBIdentifierList::FromText(text);
  return -1;
}

// A count of 0 gives 0 instead of dividing by zero; callers pass the full list length, so entries
// they skipped still count in the mean.
float YBListObjective::Mean(float sum, int32_t count) { return count > 0 ? sum / static_cast<float>(count) : 0.0f; }

void YBListObjective::Propose(LumoList* list, YBProposition* proposition, float priority) {
  // Every kind adds its propositions through this, appending first and then setting the priority.
  list->Append(proposition);
  proposition->SetPriority(priority);
}

float YBListObjective::OtherThreat(const YBSituation* situation, int32_t sector) const {
  // With no situation there is no threat, so scores and priorities built on it fall to their
  // zero-threat values.
  return situation != nullptr ? situation->GetOthersThreat(sector, GetPlayer()) : 0.0f;
}

float YBListObjective::OwnThreat(const YBSituation* situation, int32_t sector) const {
  return situation != nullptr ? situation->GetThreat(sector, GetPlayer()) : 0.0f;
}

bool YBListObjective::IsHostile(const YBCrew* crew) const {
  // Crews of player 0 are never hostile, nor are the objective's own crews.
  return crew != nullptr && crew->Player != GetPlayer() && crew->Player != 0;
}

YBThing* YBListObjective::RecordOf(int32_t id) {
  // Each lookup returns null when there is no current controller; callers treat that like a
  // missing record.
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr ? controller->GetThing(id) : nullptr;
}

YBSector* YBListObjective::SectorOfRecord(const YBThing* record) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr && record != nullptr ? controller->GetSector(record) : nullptr;
}

YBSector* YBListObjective::SectorRecord(int32_t number) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  return controller != nullptr ? controller->GetSector(number) : nullptr;
}

// ---- Control ----

LumoList* YBObjectiveControl::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  // Targets already owned by this objective's player get no propositions at all.
  for (int32_t id : GetListValues()) {
    const YBThing* record = RecordOf(id);
    const YBSector* sector = SectorOfRecord(record);
    // SectorOfRecord returns null for a null record, so the record is known to be non-null when
    // Info is read.
    if (sector == nullptr || record->Info == nullptr) {
      continue;
    }
    const int32_t owner = record->Info->Owner;
    if (owner == GetPlayer()) {
      continue;
    }
    Propose(list, new YBPropositionMove(sector->GetID()), 0.3f);
    // An unowned target (owner 0) is taken over by a beer proposition in its sector, and a target
    // held by another player is destroyed; both outrank the move, which is worth 0.3.
    if (owner == 0) {
      Propose(list, new YBPropositionBeer(sector->GetID(), 0.2f), 0.8f);
    } else {
      const YBIdentifierList target = One(id);
      Propose(list, new YBPropositionDestroy(&target), 0.8f);
    }
  }
  return list;
}

float YBObjectiveControl::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t id : ListValues()) {
    const YBThing* record = RecordOf(id);
    if (record == nullptr || record->Info == nullptr) {
      continue;
    }
    const int32_t owner = record->Info->Owner;
    // Own targets add 1, another player's subtract 1, and unowned or missing ones add 0: with
    // three targets, two own and one enemy, the mean is (2-1)/3.
    if (owner == GetPlayer()) {
      sum += 1.0f;
    } else if (owner != 0) {
      sum -= 1.0f;
    }
  }
  return YBObjective::Evaluate(situation) + Mean(sum, GetListLength());
}

// ---- Trouble ----

LumoList* YBObjectiveTrouble::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  const std::vector<int32_t> sectors = GetListValues();
  // With no situation the crew count is 0, so the crew loops below never touch the null situation.
  const int32_t crews = situation != nullptr ? situation->GetCrewCount() : 0;
  for (size_t index = 0; index < sectors.size(); ++index) {
    const int32_t number = sectors[index];
    bool held = false;
    for (int32_t crewIndex = 0; crewIndex < crews; ++crewIndex) {
      const YBCrew* crew = situation->GetCrew(crewIndex);
      // Move and attack are proposed once for each hostile crew in the sector, so two intruders
      // give two moves.
      if (IsHostile(crew) && crew->Sector == number) {
        held = true;
        Propose(list, new YBPropositionMove(number), 0.4f);
        Propose(list, new YBPropositionAttack(crew->ID), 0.8f);
      }
    }
    const YBSector* sector = SectorRecord(number);
    // Bricks need both the sector's special thing, which is what gets thrown, and its geometry for
    // the border walk.
    if (sector != nullptr && sector->Special != nullptr && sector->Sector != nullptr) {
      for (int32_t crewIndex = 0; crewIndex < crews; ++crewIndex) {
        const YBCrew* crew = situation->GetCrew(crewIndex);
        if (!IsHostile(crew)) {
          continue;
        }
        for (int32_t border = 0; border < sector->Sector->GetBorderCount(); ++border) {
          const YLSectorBorder* edge = sector->Sector->GetBorder(border);
          // Only hostile crews standing just across a qualifying border are targets; one crew can
          // be proposed once per such border it lies behind.
          if (HasFlag3(edge) && BeyondOf(sector->Sector, edge) == crew->Sector) {
            Propose(list, new YBPropositionBrick(static_cast<int32_t>(crew->ID), sector->Special->GetID()), 0.4f);
          }
        }
      }
    }
    if (!held) {
      // Priority rises with list position: for four sectors the moves get 0, 0.1, 0.2 and 0.3.
      Propose(list, new YBPropositionMove(number),
              static_cast<float>(index) / static_cast<float>(sectors.size()) * 0.4f);
      // A crew of ours already there, with no one to fight, holds the
      // sector: its move there is over, and it would otherwise stand on
      // one cell until someone came to hit it.
      if (HasOwnCrewIn(situation, number)) {
        Propose(list, new YBPropositionGuard(number), 0.2f);
      }
    }
  }
  return list;
}

bool YBObjectiveTrouble::HasOwnCrewIn(const YBSituation* situation, int32_t sector) const {
  // The crew's player is tested directly, so crews of player 0 can count when the objective
  // belongs to player 0.
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    if (crew->Player == GetPlayer() && crew->Sector == sector) {
      return true;
    }
  }
  return false;
}

float YBObjectiveTrouble::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t number : ListValues()) {
    const float other = OtherThreat(situation, number);
    const float own = OwnThreat(situation, number);
    // Contested sectors score by the margin of own threat over others' threat; quiet sectors held
    // by own threat earn a smaller 0.4*A(own); empty sectors earn nothing.
    if (other > 0.0f) {
      sum += A(own - other);
    } else if (own > 0.0f) {
      sum += 0.4f * A(own);
    }
  }
  return YBObjective::Evaluate(situation) + Mean(sum, GetListLength());
}

// ---- Party ----

LumoList* YBObjectiveParty::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t number : GetListValues()) {
    // The move starts at 0.2; last tracks the proposition most recently added for this sector.
    YBProposition* last = new YBPropositionMove(number);
    Propose(list, last, 0.2f);
    const YBSector* sector = SectorRecord(number);
    if (sector == nullptr) {
      continue;
    }
    for (const YBBuilding* building : sector->Buildings) {
      // Each building first lowers or raises whatever was proposed last to 0.4. So any building
      // lifts the move to 0.4, and a pub proposition followed by another building drops to 0.4,
      // leaving only the last pub proposition of the sector at 0.5 or 0.7.
      last->SetPriority(0.4f);
      const ThingInfo* info = building->Info;
      if (info == nullptr || info->BuildingType != kPubType) {
        continue;
      }
      // Pubs that are unowned or own get a beer proposition, and another player's pub is
      // destroyed.
      if (info->Owner == 0 || info->Owner == GetPlayer()) {
        last = new YBPropositionBeer(number, 0.8f);
        Propose(list, last, 0.5f);
      } else {
        const YBIdentifierList target = One(building->GetID());
        last = new YBPropositionDestroy(&target);
        Propose(list, last, 0.7f);
      }
    }
  }
  // One chant is proposed whatever the list holds, even when it is empty.
  Propose(list, new YBPropositionChant, 0.3f);
  return list;
}

float YBObjectiveParty::Evaluate(YBSituation* situation) {
  // The same sum for every party objective: the situation keeps it while
  // it is scored.
  const float sum = situation != nullptr ? situation->SumOverCrews(PartyTermOf) : 0.0f;
  return YBObjective::Evaluate(situation) + A(sum);
}

// ---- Enter ----

LumoList* YBObjectiveEnter::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t id : GetListValues()) {
    // A target whose record or sector cannot be found is left out.
    const YBSector* sector = SectorOfRecord(RecordOf(id));
    if (sector == nullptr) {
      continue;
    }
    Propose(list, new YBPropositionMove(sector->GetID()), 0.5f);
    const YBIdentifierList target = One(id);
    Propose(list, new YBPropositionEnter(&target), 0.7f);
  }
  return list;
}

// ---- Patrol ----

LumoList* YBObjectivePatrol::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  // An alarm that calls the officers leaves them nothing to choose but its
  // check and the arrests: the patrol scores the same wherever they stand,
  // so a line that keeps to the beat for a round and answers later would
  // score as high as the one that sets off now, and the search would put
  // the answer off round after round.
  bool called = false;
  // CheckList holds alarms oldest first, as HearAlarm appends them, so IsLatestAlarm compares
  // against the back.
  for (int32_t thing : CheckList) {
    const bool latest = IsLatestAlarm(YBMasterMind::GetCurrent(), GetPlayer(), thing);
    Propose(list, new YBPropositionCheck(thing, latest), 0.8f);
    // The crew scan stops once any own crew can answer from afar; later alarms still get their
    // check proposed.
    for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount() && !called; ++index) {
      const YBCrew* crew = situation->GetCrew(index);
      called = crew->Player == GetPlayer() && YBPropositionCheck::CallsFromAfar(situation, crew, thing, latest);
    }
  }
  // So does a crime on the beat where the officers stand: a line that
  // guards a round and arrests the next scores as high as the arrest now,
  // and the guard, proposed last, wins the tie round after round while the
  // looters go on beside the officers.
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount() && !called; ++index) {
    // Only own crews standing in a sector of this beat are asked about crimes beside them.
    const YBCrew* crew = situation->GetCrew(index);
    called = crew->Player == GetPlayer() && ListHolds(crew->Sector) &&
             YBPropositionArrest::FindsCrimeBeside(situation, crew);
  }
  const std::vector<int32_t> sectors = GetListValues();
  for (size_t index = 0; index < sectors.size(); ++index) {
    const int32_t number = sectors[index];
    const float threat = A(OtherThreat(situation, number));
    // The opening move goes to the first listed sector only.
    if (index == 0 && !called) {
      Propose(list, new YBPropositionMove(number), 0.1f);
    }
    // A patrol lasts while others threaten its sector: one of a quiet
    // sector would be over as soon as it began, and its officers would
    // stand with nothing to do. Only sectors under a threat are patrolled.
    if (threat > 0.0f && !called) {
      Propose(list, new YBPropositionPatrol(number), threat * 0.5f);
    }
    for (int32_t crewIndex = 0; situation != nullptr && crewIndex < situation->GetCrewCount(); ++crewIndex) {
      const YBCrew* crew = situation->GetCrew(crewIndex);
      // Crews of any player with non-zero crime are arrested, even when called; vehicle 0 is
      // passed, as Backup does when it has no vehicles.
      if (crew->Sector == number && crew->Crime != 0.0f) {
        Propose(list, new YBPropositionArrest(static_cast<int32_t>(crew->ID), 0), A(crew->Crime));
      }
    }
    // A calm beat is still kept: its officers guard the first sector it
    // names, where they set out for, until a threat, an alarm or a crime
    // calls them elsewhere, instead of standing orderless.
    if (!called) {
      // The first sector has a floor of 0.1, so for a threat of 0.2 the guard gets 0.1 rather than
      // 0.06; later sectors get threat*0.3, which is 0 when quiet.
      Propose(list, new YBPropositionGuard(number), index == 0 ? std::max(threat * 0.3f, 0.1f) : threat * 0.3f);
    }
  }
  return list;
}

// The constant score leaves the choice between lines to the proposition priorities alone.
float YBObjectivePatrol::Evaluate(YBSituation* situation) { return YBObjective::Evaluate(situation) + 0.5f; }

namespace {

// Calls the visit with every patrol objective of the controller, in order.
template <typename Visit>
void ForEachPatrol(YBMasterMind* controller, Visit visit) {
  // Objectives of any player are visited; callers filter by player where it matters.
  if (controller == nullptr || controller->GetObjectives() == nullptr) {
    return;
  }
  controller->GetObjectives()->VisitItems([&](LumoNode* item) {
    if (auto* patrol = dynamic_cast<YBObjectivePatrol*>(item); patrol != nullptr) {
      visit(*patrol);
    }
    return false;
  });
}

}  // namespace

void YBObjectivePatrol::HearAlarm(YBMasterMind* controller, int32_t thing) {
  const YBThing* record = controller != nullptr ? controller->GetThing(thing) : nullptr;
  // An alarm whose thing has no record or sector reaches no patrol.
  if (record == nullptr || controller->GetSector(record) == nullptr) {
    return;
  }
  const int32_t sector = controller->GetSectorID(record);
  ForEachPatrol(controller, [&](YBObjectivePatrol& patrol) {
    std::vector<int32_t>& checks = patrol.CheckList;
    // A patrol hears only alarms in its own sectors, and an alarm it already holds is not added
    // twice.
    if (!patrol.ListHolds(sector) || std::find(checks.begin(), checks.end(), thing) != checks.end()) {
      return;
    }
    // At the cap the oldest alarm is dropped, so the list keeps the newest kMaxChecks entries.
    if (checks.size() >= kMaxChecks) {
      checks.erase(checks.begin());
    }
    checks.push_back(thing);
  });
}

void YBObjectivePatrol::Checked(YBMasterMind* controller, int32_t thing) {
  ForEachPatrol(controller, [&](YBObjectivePatrol& patrol) {
    // The check is removed from every patrol of every player, not only the one that answered it.
    std::erase(patrol.CheckList, thing);
  });
}

bool YBObjectivePatrol::IsLatestAlarm(YBMasterMind* controller, int32_t player, int32_t thing) {
  bool latest = false;
  ForEachPatrol(controller, [&](YBObjectivePatrol& patrol) {
    // True when any patrol of the player has this thing as its newest alarm, even if other patrols
    // hold it further back.
    latest = latest || (patrol.GetPlayer() == player && !patrol.CheckList.empty() && patrol.CheckList.back() == thing);
  });
  return latest;
}

// ---- Clear ----

LUMO_GENERIC_FIELD(YBObjectiveClear, Destination)

bool YBObjectiveClear::LoadList(LumoStream* stream, const LumoProperty* property) {
  // Loaded sectors need new routes, so the cached ones are dropped before the list is replaced.
  routesBuilt_ = false;
  Routes.clear();
  return YBListObjective::LoadList(stream, property);
}

void YBObjectiveClear::GetProperties(YBTextList& names, YBTextList& values) {
  // The base properties are used here, not the list kind's, so Destination sits at index 4 and the
  // sectors at 5, matching SetProperty below.
  YBObjective::GetProperties(names, values);
  names.emplace_back("Destination");
  values.emplace_back(std::to_string(Destination));
  names.emplace_back("Sectors");
  values.emplace_back(List != nullptr ? List->ToText() : " ");
}

int32_t YBObjectiveClear::SetProperty(int32_t index, const char* text) {
  switch (index) {
    case 4:
      // The routes stay: they were found toward the first destination.
      SetDestination(YBTask::ReadNumber(text));
      return -1;
    case 5:
      List = YBIdentifierList::FromText(text);
      // A new list needs its own routes, one per listed sector.
      routesBuilt_ = false;
      Routes.clear();
      return -1;
    default:
      return YBObjective::SetProperty(index, text);
  }
}

void YBObjectiveClear::BuildRoutes() {
  // The flag is set first, so without a controller the routes stay -1 until the list changes;
  // there is no retry on each call.
  routesBuilt_ = true;
  const std::vector<int32_t> sectors = GetListValues();
  // One slot per listed sector; -1 marks a sector with no record or no usable route.
  Routes.assign(sectors.size(), -1);
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBSector* destination = SectorRecord(Destination);
  for (size_t index = 0; controller != nullptr && index < sectors.size(); ++index) {
    YBSector* sector = SectorRecord(sectors[index]);
    if (sector == nullptr) {
      continue;
    }
    // The search starts from the sector's X and Y toward the destination sector's record, with the
    // limited search selector false.
    auto route = controller->FindRoute(sector->X, sector->Y, destination, false);
    // The route begins with the sector it starts from; the first sector
    // beyond it is where the rioters are driven.
    for (int32_t step = 0; route != nullptr && step < route->count; ++step) {
      auto* next = static_cast<YBSector*>((*route)[step]);
      if (next != sector) {
        // The stored value is the ID of the border toward the first different sector; if every
        // step stays in the start sector, the slot keeps -1.
        Routes[index] = sector->GetBorderID(next);
        break;
      }
    }
  }
}

LumoList* YBObjectiveClear::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  // Routes are built on first use after a load or list change, when the controller's sectors can
  // be looked up.
  if (!routesBuilt_) {
    BuildRoutes();
  }
  const std::vector<int32_t> sectors = GetListValues();
  // Both bounds are checked so a list and a Routes vector of different lengths never index past
  // either.
  for (size_t index = 0; index < sectors.size() && index < Routes.size(); ++index) {
    if (Routes[index] < 0) {
      continue;
    }
    const float threat = A(OtherThreat(situation, sectors[index]));
    // Move and rout share one priority, which rises with the threat others pose in that sector.
    Propose(list, new YBPropositionMove(sectors[index]), threat);
    Propose(list, new YBPropositionRout(sectors[index], Routes[index]), threat);
  }
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    // Hostile crews standing in a listed sector or heading for one are gassed, weighted by B of
    // their consciousness.
    if (IsHostile(crew) && (ListHolds(crew->Sector) || ListHolds(crew->Destination))) {
      Propose(list, new YBPropositionGas(static_cast<int32_t>(crew->ID)), B(crew->Consciousness));
    }
  }
  return list;
}

float YBObjectiveClear::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t number : ListValues()) {
    sum += A(0.1f * OtherThreat(situation, number));
  }
  // Quiet sectors score highest: with no threat anywhere the mean is 0, and the score is 1 minus A
  // of it.
  return YBObjective::Evaluate(situation) + (1.0f - A(Mean(sum, GetListLength())));
}

// ---- Avoid ----

LumoList* YBObjectiveAvoid::CreatePropositions(YBSituation*) { return new LumoList; }

float YBObjectiveAvoid::Evaluate(YBSituation* situation) {
  float score = 0.0f;
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    if (crew->Player != GetPlayer()) {
      continue;
    }
    // A crew that stands in and also heads for listed sectors loses 1 only once.
    if (ListHolds(crew->Sector) || ListHolds(crew->Destination)) {
      score -= 1.0f;
    }
    for (size_t step = 0; step < crew->Route.size(); ++step) {
      if (ListHolds(crew->Route[step])) {
        // Listed sectors early on the route cost more: steps 0 and 2 cost 0.5 and 0.5/3, about
        // 0.67 together.
        score -= 0.5f / static_cast<float>(step + 1);
      }
    }
  }
  return YBObjective::Evaluate(situation) + score;
}

// ---- Money ----

LumoList* YBObjectiveMoney::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t number : GetListValues()) {
    // A yard with nothing left to loot is no place to go: every yard
    // scores a crew standing in it alike, and the crew's nearest
    // destination scores best, so a crew in an emptied yard would be sent
    // to the next yard, and from there back, for as long as both stay
    // empty. A crew with no yard worth going to stays where it is.
    const YBSector* sector = SectorRecord(number);
    if (sector == nullptr || sector->GetLootableMoney() < 1) {
      continue;
    }
    // The move priority falls from 0.6 toward 0.1 as others' threat grows.
    Propose(list, new YBPropositionMove(number), 0.6f - 0.5f * A(OtherThreat(situation, number)));
    // The loot priority is lowered by the threat GetThreat reports for player 3 in that sector,
    // from 1 down toward 0.5.
    const float police = situation != nullptr ? situation->GetThreat(number, 3) : 0.0f;
    Propose(list, new YBPropositionLoot(number), 1.0f - 0.5f * A(police));
  }
  return list;
}

int64_t YBObjectiveMoney::GetRoundGain(const YBSituation* situation) const {
  int64_t gain = 0;
  if (situation == nullptr) {
    return gain;
  }
  // Situations in the same round share Ply/4: plies 8 to 11 form round 2.
  const int32_t round = situation->Ply / 4;
  const int32_t player = GetPlayer();
  // The walk goes up through parents while the parent is in the same round. Money of 100, 150, 120
  // and 200 at plies 8 to 11 gives rises of 50 and 80, and the drop is ignored, for a gain of 130.
  for (const YBSituation* step = situation; step->GetParent() != nullptr && step->GetParent()->Ply / 4 == round;
       step = step->GetParent()) {
    // Widening before subtracting keeps the difference of two 32-bit amounts from overflowing.
    const int64_t rise = int64_t{step->GetMoney(player)} - step->GetParent()->GetMoney(player);
    if (rise > 0) {
      gain += rise;
    }
  }
  return gain;
}

float YBObjectiveMoney::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t number : ListValues()) {
    const float other = OtherThreat(situation, number);
    const float own = OwnThreat(situation, number);
    if (other <= 0.0f) {
      // A quiet sector earns a little for own presence and loses the fixed kQuietSectorShift.
      sum += 0.6f * AtanOverPi(0.1f * own);
      sum -= kQuietSectorShift;
    } else {
      // In a contested sector, equal threats score 0.7*0.25 = 0.175, and the score moves toward
      // 0.525 or -0.175 as the margin grows either way.
      sum += 0.7f * (AtanOverPi(0.1f * (own - other)) + 0.25f);
    }
  }
  const float mean = Mean(sum, GetListLength());
  const float gain = static_cast<float>(GetRoundGain(situation));
  // Money gained so far this round adds A(gain/100) on top of the sector mean.
  return YBObjective::Evaluate(situation) + (mean + A(0.01f * gain));
}

// ---- Contain ----

LUMO_GENERIC_FIELD(YBObjectiveContain, Sector)

void YBObjectiveContain::GetProperties(YBTextList& names, YBTextList& values) {
  // As with Clear, the base properties come first, then Sector at index 4 and Units at index 5.
  YBObjective::GetProperties(names, values);
  names.emplace_back("Sector");
  values.emplace_back(std::to_string(Sector));
  names.emplace_back("Units");
  values.emplace_back(List != nullptr ? List->ToText() : " ");
}

int32_t YBObjectiveContain::SetProperty(int32_t index, const char* text) {
  switch (index) {
    case 4:
      SetSector(YBTask::ReadNumber(text));
      return -1;
    case 5:
      List = YBIdentifierList::FromText(text);
      return -1;
    default:
      return YBObjective::SetProperty(index, text);
  }
}

void YBObjectiveContain::UpdateUnits(const YBSituation* situation) {
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    // Only crews of other players that stand in the sector and are heading elsewhere are added;
    // player 0 crews count too.
    if (crew->Player == GetPlayer() || crew->Sector != Sector || crew->Destination == Sector) {
      continue;
    }
    const auto id = static_cast<int32_t>(crew->ID);
    // The scan stops at the first such crew already listed, so later crews in this situation are
    // not added on this call.
    if (ListHolds(id)) {
      break;
    }
    // The list is created on first need; ids stay listed across calls even after the crew has
    // gone.
    if (List == nullptr) {
      List = std::make_unique<YBIdentifierList>();
    }
    List->Append(id);
  }
}

LumoList* YBObjectiveContain::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  // The move to the contained sector is proposed even when its record is missing.
  Propose(list, new YBPropositionMove(Sector), 0.2f);
  const float weight = A(OtherThreat(situation, Sector));
  const YBSector* sector = SectorRecord(Sector);
  for (int32_t index = 0; sector != nullptr && sector->Sector != nullptr && index < sector->Sector->GetBorderCount();
       ++index) {
    YLSectorBorder* border = sector->Sector->GetBorder(index);
    if (border != nullptr && border->IsPassable()) {
      // Each passable border gets a cordon, all with the same weight, A of the threat others pose
      // in the sector.
      Propose(list, new YBPropositionCordon(static_cast<int32_t>(BorderIdOf(border)), Sector), weight);
    }
  }
  // The list is refreshed before it is read, so crews first seen now are attacked at once.
  UpdateUnits(situation);
  for (int32_t id : GetListValues()) {
    // Listed ids with no crew in this situation are skipped.
    const YBCrew* crew = situation != nullptr ? situation->FindCrew(static_cast<uint32_t>(id)) : nullptr;
    if (crew == nullptr) {
      continue;
    }
    Propose(list, new YBPropositionMove(crew->Sector), 0.8f);
    Propose(list, new YBPropositionAttack(crew->ID), 1.0f);
  }
  return list;
}

float YBObjectiveContain::Evaluate(YBSituation* situation) {
  const float base = YBObjective::Evaluate(situation);
  const YBSector* sector = SectorRecord(Sector);
  // OtherThreat is 0 without a situation, so from here on the situation is known to be non-null.
  if (OtherThreat(situation, Sector) <= 0.0f || sector == nullptr || sector->Sector == nullptr) {
    return base;
  }
  float sum = 0.0f;
  float unmatched = 0.0f;  // C
  float uncovered = 1.0f;  // U
  const int32_t crews = situation->GetCrewCount();
  for (int32_t index = 0; index < sector->Sector->GetBorderCount(); ++index) {
    YLSectorBorder* border = sector->Sector->GetBorder(index);
    if (border == nullptr || !border->IsPassable()) {
      continue;
    }
    float length = 0.0f;
    if (const YLVertex* a = border->GetVertexA(), *b = border->GetVertexB(); a != nullptr && b != nullptr) {
      const double dx = static_cast<double>(a->X) - static_cast<double>(b->X);
      const double dy = static_cast<double>(a->Y) - static_cast<double>(b->Y);
      // Border length is the straight distance between its two vertices; a border missing a vertex
      // counts as length 0.
      length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    const auto id = static_cast<int32_t>(BorderIdOf(border));
    bool matched = false;
    // Crews are scanned in order until an own crew cordoning this border is found; each crew
    // passed over before it, or every crew when none matches, adds 1 to the unmatched count.
    for (int32_t crewIndex = 0; crewIndex < crews; ++crewIndex) {
      const YBCrew* crew = situation->GetCrew(crewIndex);
      const auto* cordon = dynamic_cast<const YBPropositionCordon*>(crew->GetProposition());
      if (crew->Player == GetPlayer() && cordon != nullptr && cordon->BorderNumber == id) {
        const float might = crew->GetMight();
        // A crew of no might cannot hold any border: the quotient counts as
        // an endless one.
        sum += might != 0.0f ? A(length / might) : 1.0f;
        matched = true;
        break;
      }
      unmatched += 1.0f;
    }
    if (!matched) {
      // With two passable borders, three crews, the first border matched at crew index 1 and the
      // second unmatched, unmatched is 4 and uncovered is 2, giving sum/4/2.
      uncovered += 1.0f;
    }
  }
  // Every examined crew matched: there is nothing to divide by.
  const float divisor = unmatched > 0.0f ? unmatched : 1.0f;
  return base + sum / divisor / uncovered;
}

// ---- Defend ----

LumoList* YBObjectiveDefend::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  const int32_t crews = situation != nullptr ? situation->GetCrewCount() : 0;
  for (int32_t number : GetListValues()) {
    // The move priority goes from 0.1 up toward 0.3 as others' threat grows.
    Propose(list, new YBPropositionMove(number), 0.1f + 0.2f * A(OtherThreat(situation, number)));
    const YBSector* sector = SectorRecord(number);
    if (sector == nullptr || sector->Sector == nullptr) {
      continue;
    }
    for (int32_t index = 0; index < sector->Sector->GetBorderCount(); ++index) {
      YLSectorBorder* border = sector->Sector->GetBorder(index);
      const int32_t beyond = BeyondOf(sector->Sector, border);
      if (beyond < 0) {
        continue;
      }
      // Borders between two listed sectors need no guard; others are weighted by the threat beyond
      // them.
      if (border->IsPassable() && !ListHolds(beyond)) {
        Propose(list, new YBPropositionGuardBorder(static_cast<int32_t>(BorderIdOf(border)), number),
                0.1f + 0.6f * A(OtherThreat(situation, beyond)));
      }
      // Hostile crews just across a qualifying border get a brick from the sector's special thing,
      // weighted by their might.
      if (sector->Special != nullptr && HasFlag3(border)) {
        for (int32_t crewIndex = 0; crewIndex < crews; ++crewIndex) {
          const YBCrew* crew = situation->GetCrew(crewIndex);
          if (IsHostile(crew) && crew->Sector == beyond) {
            Propose(list, new YBPropositionBrick(static_cast<int32_t>(crew->ID), sector->Special->GetID()), B(crew->GetMight()));
          }
        }
      }
    }
  }
  for (int32_t index = 0; index < crews; ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    // Crews with kSpareBit set in Specials are never attacked here, even inside the listed
    // sectors.
    if (IsHostile(crew) && (crew->Specials & kSpareBit) == 0 &&
        (ListHolds(crew->Sector) || ListHolds(crew->Destination))) {
      Propose(list, new YBPropositionAttack(crew->ID), B(crew->GetMight()));
    }
  }
  return list;
}

float YBObjectiveDefend::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t number : ListValues()) {
    const float other = OtherThreat(situation, number);
    const float own = OwnThreat(situation, number);
    // Both terms can apply to one sector: others' threat subtracts A(other) and own threat adds
    // 0.4*A(own).
    if (other > 0.0f) {
      sum -= A(other);
    }
    if (own > 0.0f) {
      sum += 0.4f * A(own);
    }
  }
  return YBObjective::Evaluate(situation) + Mean(sum, GetListLength());
}

// ---- Protect ----

LumoList* YBObjectiveProtect::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t id : GetListValues()) {
    const YBSector* sector = SectorOfRecord(RecordOf(id));
    if (sector == nullptr) {
      continue;
    }
    // Each findable target's sector gets a move and a stronger guard.
    Propose(list, new YBPropositionMove(sector->GetID()), 0.5f);
    Propose(list, new YBPropositionGuard(sector->GetID()), 0.7f);
  }
  return list;
}

float YBObjectiveProtect::Evaluate(YBSituation* situation) {
  float sum = 0.0f;
  for (int32_t id : ListValues()) {
    const YBSector* sector = SectorOfRecord(RecordOf(id));
    if (sector == nullptr) {
      continue;
    }
    const float other = OtherThreat(situation, sector->GetID());
    const float own = OwnThreat(situation, sector->GetID());
    // Scored as Trouble scores its sectors, but for the sector each target stands in; missing
    // targets still count in the mean's length.
    if (other > 0.0f) {
      sum += A(own - other);
    } else if (own > 0.0f) {
      sum += 0.4f * A(own);
    }
  }
  return YBObjective::Evaluate(situation) + Mean(sum, GetListLength());
}

// ---- Backup ----

int32_t YBObjectiveBackup::SetProperty(int32_t index, const char* text) {
  const int32_t answer = YBListObjective::SetProperty(index, text);
  // When the text gives no list, an empty one is made, so after the vehicle property is set List
  // is never null.
  if (index == 4 && List == nullptr) {
    List = std::make_unique<YBIdentifierList>();
  }
  return answer;
}

LumoList* YBObjectiveBackup::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  const std::vector<int32_t> vehicles = GetListValues();
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    if (!IsHostile(crew) || !(crew->Crime > 0.0f)) {
      continue;
    }
    const auto id = static_cast<int32_t>(crew->ID);
    // With no vehicles a single arrest with vehicle 0 is proposed; otherwise one arrest per
    // vehicle.
    if (vehicles.empty()) {
      Propose(list, new YBPropositionArrest(id, 0), A(crew->Crime));
    }
    for (int32_t vehicle : vehicles) {
      Propose(list, new YBPropositionArrest(id, vehicle), A(crew->Crime));
    }
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const int32_t sectors = controller != nullptr ? controller->GetSectorCount() : 0;
  // Every sector of the controller is scanned, not only listed ones; sectors with no crime are
  // skipped.
  for (int32_t number = 0; situation != nullptr && number < sectors; ++number) {
    const float crime = situation->GetCrime(number);
    if (crime == 0.0f) {
      continue;
    }
    // The drive carries the vehicle list pointer, and is offset by less than the move, 0.1 against
    // 0.2.
    Propose(list, new YBPropositionDrive(number, List.get()), A(crime - 0.1f));
    Propose(list, new YBPropositionMove(number), A(crime - 0.2f));
  }
  return list;
}

// ---- Donut ----

LumoList* YBObjectiveDonut::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t number : GetListValues()) {
    // Every listed sector gets a move with the same low priority and nothing else.
    Propose(list, new YBPropositionMove(number), 0.2f);
  }
  return list;
}

// ---- Destroy ----

LumoList* YBObjectiveDestroy::CreatePropositions(YBSituation* situation) {
  LumoList* list = YBObjective::CreatePropositions(situation);
  for (int32_t id : GetListValues()) {
    const YBThing* record = RecordOf(id);
    const YBSector* sector = SectorOfRecord(record);
    // SectorOfRecord is null for a null record, so IsGone is only called on a found record; gone
    // targets are left out.
    if (sector == nullptr || record->IsGone()) {
      continue;
    }
    Propose(list, new YBPropositionMove(sector->GetID()), 0.5f);
    const YBIdentifierList target = One(id);
    Propose(list, new YBPropositionDestroy(&target), 1.0f);
  }
  return list;
}
