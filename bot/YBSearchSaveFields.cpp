#include "bot/YBSearchSaveFields.h"

#include <array>

#include "bot/YBFightPropositions.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBProposition.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSupporterPropositions.h"

namespace search_save {
namespace {

// ---- Each kind's fields, listed once ----
//
// A kind's fields follow the base values of its record in the order its
// Fields lists them. The record's writer and its reader both walk that
// list (a visit of each field by its sort: a plain value, a sector number,
// a sector by its index, a float, a flag, an identifier list), so a field
// is added to a kind in its Fields alone. Records of an older form do not
// hold it: kForm goes up with it, and the reader visits it only in records
// of the new form.

// The base, the wait and the chant keep nothing more.
template <typename Visit>
void Fields(Visit&, YBProposition&) {}
// The move, the loot and the guard.
template <typename Visit>
void Fields(Visit& visit, YBSectorProposition& proposition) {
  visit.Sector(proposition.SectorNumber);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionDrive& proposition) {
  visit.Sector(proposition.SectorNumber);
  visit.List(proposition.Vehicles);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionAttack& proposition) {
  visit.Value(proposition.CrewID);
}
// The destroy and the bomb.
template <typename Visit>
void Fields(Visit& visit, YBListProposition& proposition) {
  visit.List(proposition.Targets);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionGuardBorder& proposition) {
  visit.Value(proposition.BorderNumber);
  visit.Sector(proposition.SectorNumber);
  visit.SectorAt(proposition.OwnSector);
  visit.SectorAt(proposition.FarSector);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionEnter& proposition) {
  visit.List(proposition.Targets);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionBrick& proposition) {
  visit.Value(proposition.CrewID);
  visit.Value(proposition.Pile);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionTurret& proposition) {
  visit.Sector(proposition.SectorNumber);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionBeer& proposition) {
  visit.Sector(proposition.SectorNumber);
  visit.Float(proposition.Limit);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionCheck& proposition) {
  visit.Value(proposition.Thing);
  visit.Flag(proposition.LatestAlarm);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionGas& proposition) {
  visit.Value(proposition.CrewID);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionRout& proposition) {
  visit.Sector(proposition.SectorNumber);
  visit.Value(proposition.BorderNumber);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionArrest& proposition) {
  visit.Value(proposition.CrewID);
  visit.Value(proposition.Prison);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionCordon& proposition) {
  visit.Value(proposition.BorderNumber);
  visit.Sector(proposition.SectorNumber);
  visit.SectorAt(proposition.NearSector);
  visit.SectorAt(proposition.FarSector);
}
template <typename Visit>
void Fields(Visit& visit, YBPropositionPatrol& proposition) {
  visit.Sector(proposition.SectorNumber);
}
// The program objective's place, the task's place in its script and the
// task's number.
template <typename Visit>
void Fields(Visit& visit, YBPropositionProgram& proposition) {
  visit.Script(proposition);
}


template <typename Kind>
YBProposition* MakeKind() {
  return new Kind;
}
// The table knows each entry's class, so the visit takes the kind's own
// Fields.
template <typename Kind, typename Visitor>
void VisitKind(Visitor& visit, YBProposition& proposition) {
  Fields(visit, static_cast<Kind&>(proposition));
}
template <typename Kind>
constexpr tKind KindEntry(const char* name) {
  return {Kind::kKind, name, MakeKind<Kind>, VisitKind<Kind, FieldWriter>, VisitKind<Kind, FieldReader>};
}

// The base's entry: the base proposition has no kind number of its own.
YBProposition* MakeBase() {
  return new YBProposition;
}
const std::array<tKind, 22> kKinds = {{
    {0, "YBProposition", MakeBase, VisitKind<YBProposition, FieldWriter>, VisitKind<YBProposition, FieldReader>},
    KindEntry<YBPropositionWait>("YBPropositionWait"),
    KindEntry<YBPropositionMove>("YBPropositionMove"),
    KindEntry<YBPropositionDrive>("YBPropositionDrive"),
    KindEntry<YBPropositionAttack>("YBPropositionAttack"),
    KindEntry<YBPropositionDestroy>("YBPropositionDestroy"),
    KindEntry<YBPropositionBomb>("YBPropositionBomb"),
    KindEntry<YBPropositionLoot>("YBPropositionLoot"),
    KindEntry<YBPropositionGuardBorder>("YBPropositionGuardBorder"),
    KindEntry<YBPropositionEnter>("YBPropositionEnter"),
    KindEntry<YBPropositionChant>("YBPropositionChant"),
    KindEntry<YBPropositionBrick>("YBPropositionBrick"),
    KindEntry<YBPropositionTurret>("YBPropositionTurret"),
    KindEntry<YBPropositionBeer>("YBPropositionBeer"),
    KindEntry<YBPropositionCheck>("YBPropositionCheck"),
    KindEntry<YBPropositionGas>("YBPropositionGas"),
    KindEntry<YBPropositionRout>("YBPropositionRout"),
    KindEntry<YBPropositionGuard>("YBPropositionGuard"),
    KindEntry<YBPropositionArrest>("YBPropositionArrest"),
    KindEntry<YBPropositionCordon>("YBPropositionCordon"),
    KindEntry<YBPropositionPatrol>("YBPropositionPatrol"),
    // From the second form on.
    KindEntry<YBPropositionProgram>("YBPropositionProgram"),
}};

// The first form that holds program propositions.
constexpr int32_t kProgramForm = 2;

}  // namespace

const tKind* KindOf(int32_t kind, int32_t form) {
  for (const tKind& known : kKinds) {
    if (known.kind == kind && (form >= kProgramForm || kind != YBPropositionProgram::kKind)) {
      return &known;
    }
  }
  return nullptr;
}

}  // namespace search_save
