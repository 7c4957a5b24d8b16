/*
 * Holds the bot's knowledge of the level, with one controller at a time reachable through
 * GetCurrent. SetMap drops every record, assignment and search state and rebuilds the sectors, the
 * path finder and a triangular table of distances between sector centres. AddThing then files each
 * reported thing into Things by ID, into its sector and, for crew units, into an assignment keyed
 * by owner, objective and sector. The search tree, criminals, objectives and money sit beside
 * this. Tasks must be stopped before records go, because command groups hold records; SetMap,
 * OnFree and ReleaseRecord all stop them first.
 */
#include "bot/YBMasterMind.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "base/TextUtils.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBCriminal.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskSelfdefence.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLPath.h"
#include "navigation/YLPathFinder.h"
#include "navigation/YLSectors.h"
#include "runtime/Timer.h"

namespace {

LumoClassOf<YBMasterMind> classOfYBMasterMind(kVersion_1_6_0_6, "YBMasterMind", "LumoObject");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBMasterMind, Objectives, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_7, YBMasterMind, Criminals, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_8, YBMasterMind, Play, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_9, YBMasterMind, Groups, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_10, YBMasterMind, Search, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_10, YBMasterMind, Alarms, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_11, YBMasterMind, Tree, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_12, YBMasterMind, Programs, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_13, YBMasterMind, Routes, PropertyPointer, "tPointer");

// The newest controller made, or last made current. The destructor and OnFree clear it only when
// it still names that controller.
YBMasterMind* currentController = nullptr;

constexpr int32_t kBuildingTypePoliceDepartment = 13;
constexpr int32_t kBuildingTypeSpecial = 14;
constexpr uint32_t kVehicleKindPoliceBase = 2;
// The top bit of a node's Flags, set by MarkNode.
constexpr uint32_t kMarkedNodeFlag = 1u << 31;

// The vehicle kind lives in a bit field of Status, masked and then shifted down.
uint32_t VehicleKind(const ThingInfo* info) {
  return (info->Status & StatusVehicleTypeMask) >> kStatusVehicleTypeShift;
}

// The units of a crew: types below 15 of the four players.
bool IsCrewType(const YBUnit* unit) { return unit->Info->Gfx < kFirstNonCrewType; }

}  // namespace

YBMasterMind::YBMasterMind() : Objectives(new LumoList) { currentController = this; }

YBMasterMind::~YBMasterMind() {
  LeaveSectorMap();
  if (currentController == this) {
    currentController = nullptr;
  }
}

YBMasterMind* YBMasterMind::GetCurrent() { return currentController; }

void YBMasterMind::MakeCurrent() { currentController = this; }

void YBMasterMind::OnFree() {
  // Order matters. Tasks stop before records go, because command groups hold records.
  // LeaveSectorMap runs while SectorMap still names the map it compares against.
  StopAllTasks();
  ResetSearch();
  ReleaseKnowledge();
  Objectives.reset();
  Criminals.reset();
  PathFinder.reset();
  Distances.clear();
  SetBots(nullptr);
  LeaveSectorMap();
  Map = nullptr;
  SectorMap = nullptr;
  if (currentController == this) {
    currentController = nullptr;
  }
}

void YBMasterMind::DoAbortReferenceTo(LumoObject* other) {
  if (other == Bots) {
    Bots = nullptr;
  }
  LumoObject::DoAbortReferenceTo(other);
}

void YBMasterMind::SetBots(YBBotList* bots) {
  if (bots == Bots) {
    return;
  }
  RemoveReference(Bots);
  Bots = bots;
  AddReference(bots);
}

// ---- Knowledge ----

void YBMasterMind::StopAllTasks() {
  if (Bots == nullptr) {
    return;
  }
  for (LumoNode* node = Bots->first; node != nullptr; node = node->next) {
    auto* bot = dynamic_cast<YBBot*>(node);
    if (bot == nullptr || bot->Tasks == nullptr) {
      continue;
    }
    for (LumoNode* item = bot->Tasks->first; item != nullptr; item = item->next) {
      if (auto* task = dynamic_cast<YBTask*>(item); task != nullptr) {
        task->Stop();
      }
    }
  }
}

void YBMasterMind::ResetSearch() {
  // Open lists and the viewed situation are cleared before the root is destroyed, so nothing still
  // points into the freed tree.
  for (auto& list : OpenLists) {
    list.clear();
  }
  ViewedSituation = nullptr;
  FreeRetired(-1);
  YBSituation* root = Root;
  Root = nullptr;
  DestroyObject(root);
  CallCounter = 0;
  LastGasFrame = 0;
}

void YBMasterMind::ReleaseRecord(YBThing* record) {
  // Started tasks hold records in their command groups: stopping them lets
  // every group go before the record does.
  StopAllTasks();
  // Every link to the record is cut first: its group, its assignment, each sector and the police
  // base.
  if (auto* unit = dynamic_cast<YBUnit*>(record); unit != nullptr) {
    if (unit->Group != nullptr) {
      unit->Group->RemoveMember(unit);
    }
    if (unit->Assignment != nullptr) {
      unit->Assignment->RemoveUnit(unit);
    }
  }
  for (YBSector* sector : Sectors) {
    if (sector != nullptr) {
      sector->Forget(record);
    }
  }
  if (PoliceBase == record) {
    PoliceBase = nullptr;
  }
  DestroyObject(record);
}

void YBMasterMind::ReleaseKnowledge() {
  // Assignments go first. Their DoDeactivate clears the units' Assignment while those units still
  // exist.
  for (YBCrewAssignment* assignment : Assignments) {
    DestroyObject(assignment);
  }
  Assignments.clear();
  for (YBSector* sector : Sectors) {
    DestroyObject(sector);
  }
  Sectors.clear();
  PoliceBase = nullptr;
  // The sectors are already destroyed, so records need no Forget. Only group membership is cut.
  for (YBThing* record : Things) {
    if (auto* unit = dynamic_cast<YBUnit*>(record); unit != nullptr && unit->Group != nullptr) {
      unit->Group->RemoveMember(unit);
    }
    DestroyObject(record);
  }
  Things.clear();
}

void YBMasterMind::LeaveSectorMap() {
  // A logic in a library of its own frees the map through its copy of the
  // navigation, which clears only that copy's current map: this build's
  // would be left pointing at the freed map.
  if (MadeSectorMapCurrent && SectorMap != nullptr && GetCurrentSectorMap() == SectorMap) {
    SetCurrentSectorMap(nullptr);
  }
  MadeSectorMapCurrent = false;
}

void YBMasterMind::SetMap(YLKnowledgeMap* map) {
  StopAllTasks();
  ResetSearch();
  ReleaseKnowledge();
  LeaveSectorMap();
  Map = map;
  SectorMap = map != nullptr ? map->GetSectors() : nullptr;
  // The program holds its own copy of the navigation beside the logic
  // library's, and its borders and sectors find their corners through that
  // copy's current map: the logic's map is made the current one here. In
  // one build the logic made it current already and clears it as it frees
  // it; otherwise this controller clears it as it lets the map go.
  if (SectorMap != nullptr && GetCurrentSectorMap() != SectorMap) {
    SetCurrentSectorMap(SectorMap);
    MadeSectorMapCurrent = true;
  }
  // Sectors past kMaxSectors are left out of Sectors and of the distance table.
  int32_t count = SectorMap != nullptr ? SectorMap->GetSectorCount() : 0;
  if (count > kMaxSectors) {
    // A cell names sectors 0-254 only; more would only make the distance
    // table grow with the square of the count.
    DebugPrint("(BOT) YBMasterMind::SetMap() keeps %d of the map's %d sectors\n", kMaxSectors, count);
    count = kMaxSectors;
  }
  // A map slot without a sector stays null. Lookups and distances skip it.
  Sectors.assign(static_cast<size_t>(count), nullptr);
  for (int32_t index = 0; index < count; ++index) {
    YLSector* sector = SectorMap->GetSector(index);
    if (sector == nullptr) {
      continue;
    }
    int32_t x = 0;
    int32_t y = 0;
    sector->GetCentre(x, y);
    Sectors[static_cast<size_t>(index)] = new YBSector(sector, x, y);
  }
  PathFinder.reset();
  if (map != nullptr) {
    PathFinder = std::make_unique<YLPathFinder>();
    PathFinder->Attach(map);
  }
  if (Criminals == nullptr) {
    Criminals.reset(new LumoObjects(true));
  }
  // The distance table needs the finished Sectors. MapDiagonal is the denominator of
  // GetSectorCloseness.
  BuildDistances();
  const double width = map != nullptr ? map->GetWidth() : 0;
  const double height = map != nullptr ? map->GetHeight() : 0;
  MapDiagonal = static_cast<float>(std::sqrt(width * width + height * height));
}

void YBMasterMind::BuildDistances() {
  const size_t count = Sectors.size();
  // The lower triangle plus its diagonal: 4 sectors need 10 entries. The diagonal stays 0, so a
  // sector is 0 from itself.
  Distances.assign(count * (count + 1) / 2, 0);
  for (size_t row = 0; row < count; ++row) {
    for (size_t column = 0; column < row; ++column) {
      const YBSector* first = Sectors[row];
      const YBSector* second = Sectors[column];
      uint16_t distance = kMissingSectorDistance;
      if (first != nullptr && second != nullptr) {
        const double dx = static_cast<double>(first->X) - second->X;
        const double dy = static_cast<double>(first->Y) - second->Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Held below the missing mark, so a far sector never reads as none.
        distance = length >= kMissingSectorDistance - 1 ? static_cast<uint16_t>(kMissingSectorDistance - 1)
                                                        : static_cast<uint16_t>(length);
      }
      // Row r starts at r(r+1)/2, so the pair (3,1) sits at 6 + 1 = 7.
      Distances[row * (row + 1) / 2 + column] = distance;
    }
  }
}

int32_t YBMasterMind::GetSectorDistance(int32_t a, int32_t b) const {
  const int32_t count = GetSectorCount();
  // 255 is no sector; an identifier past the table (a new assignment's -1,
  // a level's list) would read outside it.
  if (a < 0 || b < 0 || a >= count || b >= count || a == kMaxSectors || b == kMaxSectors) {
    return kNoSectorDistance;
  }
  // The larger ID is the row, so (1,3) and (3,1) read the same entry.
  const size_t row = static_cast<size_t>(a > b ? a : b);
  const size_t column = static_cast<size_t>(a > b ? b : a);
  return static_cast<int16_t>(Distances[row * (row + 1) / 2 + column]);
}

float YBMasterMind::GetSectorCloseness(int32_t a, int32_t b) const {
  // A distance of 50 on a map whose diagonal is 200 gives 1 - 0.25 = 0.75.
  return 1.0f - static_cast<float>(GetSectorDistance(a, b)) / MapDiagonal;
}

YBThing* YBMasterMind::AddThing(ThingInfo* info) {
  if (info == nullptr) {
    return nullptr;
  }
  const int32_t id = info->Tid;
  // IDs outside 0 to kMaxThingId are refused, which bounds the size of Things.
  if (id < 0 || id >= kMaxThingId) {
    DebugPrint("(BOT) YBMasterMind::AddThing() refused the thing identifier %d\n", id);
    return nullptr;
  }
  YBThing* record = nullptr;
  if (info->IsUnit()) {
    record = new YBUnit(info);
  } else if (info->IsBuilding()) {
    record = new YBBuilding(info);
  } else if (info->IsVehicle()) {
    record = new YBVehicle(info);
  } else {
    record = new YBThing(info);
  }
  if (Things.size() <= static_cast<size_t>(id)) {
    Things.resize(static_cast<size_t>(id) + 1, nullptr);
  }
  if (YBThing* old = Things[static_cast<size_t>(id)]; old != nullptr) {
    // The slot is emptied before the old record is released, so lookups made during the release no
    // longer find it.
    Things[static_cast<size_t>(id)] = nullptr;
    ReleaseRecord(old);
  }
  Things[static_cast<size_t>(id)] = record;
  YBSector* sector = GetSector(record);
  if (auto* unit = dynamic_cast<YBUnit*>(record); unit != nullptr) {
    AddUnit(unit);
  } else if (auto* building = dynamic_cast<YBBuilding*>(record); building != nullptr) {
    if (sector != nullptr) {
      sector->AddBuilding(building);
    }
    // A police department building, once taken as base, stays. A later department replaces a
    // vehicle base or any other base. A vehicle becomes base only when there is none.
    const bool baseIsDepartment = PoliceBase != nullptr && PoliceBase->Info->BuildingType == kBuildingTypePoliceDepartment &&
                                  dynamic_cast<YBBuilding*>(PoliceBase) != nullptr;
    if (info->BuildingType == kBuildingTypePoliceDepartment && !baseIsDepartment) {
      PoliceBase = building;
    }
  } else if (auto* vehicle = dynamic_cast<YBVehicle*>(record); vehicle != nullptr) {
    if (sector != nullptr) {
      sector->AddVehicle(vehicle);
    }
    if (PoliceBase == nullptr && VehicleKind(info) == kVehicleKindPoliceBase) {
      PoliceBase = vehicle;
    }
  } else if (info->BuildingType == kBuildingTypeSpecial && sector != nullptr) {
    sector->Special = record;
  }
  return record;
}

bool YBMasterMind::HasValidOwner(const YBUnit* unit) {
  const int32_t owner = unit->Info->Owner;
  if (owner >= 0 && owner < kPlayers) {
    return true;
  }
  // Logs only the first bad owner this controller sees; the unit is refused every time.
  if (!loggedBadOwner_) {
    loggedBadOwner_ = true;
    DebugPrint("(BOT) YBMasterMind: unit %d of player %d stays out of the crews\n", unit->GetID(), owner);
  }
  return false;
}

YBCrewAssignment* YBMasterMind::NewAssignment(int32_t player, int32_t sector, YBObjective* objective) {
  auto* assignment = new YBCrewAssignment;
  // The new crew has no situation, so SetCrew makes it the assignment's own, and SetCrew destroys
  // it when replaced.
  auto* crew = new YBCrew;
  crew->Player = player;
  crew->ID = NextCrewID();
  if (objective != nullptr) {
    crew->SystemFlags |= YBCrew::kObjectiveFlag;
  }
  assignment->SetCrew(crew);
  assignment->Sector = static_cast<int16_t>(sector);
  assignment->Objective = objective;
  Assignments.push_back(assignment);
  return assignment;
}

// With crews 0 and 2 among the assignments, 5 in the root and 7 assignments, the result is max(6,
// 7) = 7.
uint32_t YBMasterMind::NextCrewID() const {
  int64_t largest = -1;
  for (const YBCrewAssignment* assignment : Assignments) {
    if (assignment->Crew != nullptr) {
      largest = std::max<int64_t>(largest, static_cast<int32_t>(assignment->Crew->ID));
    }
  }
  if (Root != nullptr) {
    for (int32_t index = 0; index < Root->GetCrewCount(); ++index) {
      largest = std::max<int64_t>(largest, static_cast<int32_t>(Root->GetCrew(index)->ID));
    }
  }
  // Never below the assignment count: the tree recreation numbers the
  // crews it carries over by assignment index, and a new crew must not take
  // one of those numbers.
  return static_cast<uint32_t>(std::max<int64_t>(largest + 1, static_cast<int64_t>(Assignments.size())));
}

void YBMasterMind::AddUnit(YBUnit* unit) {
  BotGuard("(BOT) Unhandled exception during YBMasterMind::AddUnit( )\n", [&] {
    if (unit == nullptr || !IsCrewType(unit) || !HasValidOwner(unit)) {
      return;
    }
    const int32_t owner = unit->Info->Owner;
    const int32_t sector = GetSectorID(unit);
    YBCrewAssignment* chosen = nullptr;
    YBObjective* wanting = nullptr;
    // The first objective with a non-negative priority that lists the unit claims it. Otherwise
    // wanting stays null and only objective-free assignments match.
    for (LumoNode* node = Objectives->first; node != nullptr && wanting == nullptr; node = node->next) {
      auto* objective = static_cast<YBObjective*>(node);
      if (objective->Priority >= 0.0f && objective->IsAssigned(unit->GetID())) {
        wanting = objective;
      }
    }
    // The first assignment with the same owner, objective and sector takes the unit. If none
    // matches, a new one is made.
    for (YBCrewAssignment* assignment : Assignments) {
      if (assignment->Crew != nullptr && assignment->Crew->Player == owner && assignment->Objective == wanting &&
          assignment->Sector == sector) {
        chosen = assignment;
        break;
      }
    }
    if (chosen == nullptr) {
      chosen = NewAssignment(owner, sector, wanting);
    }
    chosen->Crew->Player = owner;
    if (unit->Assignment != nullptr && unit->Assignment != chosen) {
      unit->Assignment->RemoveUnit(unit);
    }
    chosen->AddUnit(unit);
  });
}

YBCrewAssignment* YBMasterMind::AddAssigment(const YBIdentifierList* list, YBObjective* objective) {
  // The player stays -1 when no listed unit qualifies. Otherwise it is the first qualifying unit's
  // owner; units of other owners are logged but still added.
  YBCrewAssignment* assignment = NewAssignment(-1, -1, nullptr);
  int32_t player = -1;
  bool found = false;
  if (list != nullptr) {
    for (int32_t id : list->Values) {
      YBUnit* unit = GetUnit(id);
      if (unit == nullptr) {
        DebugPrint("(BOT) YBMasterMind::AddAssigment(...) with thing %d that is NOT a unit.\n", id);
        continue;
      }
      if (!IsCrewType(unit) || !HasValidOwner(unit)) {
        continue;
      }
      if (!found) {
        player = unit->Info->Owner;
        found = true;
      } else if (unit->Info->Owner != player) {
        DebugPrint("(BOT) YBMasterMind::AddAssigment(...) with units owner by different players (%d and %d)\n",
                   player, unit->Info->Owner);
      }
      if (unit->Assignment != nullptr && unit->Assignment != assignment) {
        unit->Assignment->RemoveUnit(unit);
      }
      // Units given to an objective leave the task they are in, as a task
      // that a script hands out takes its units from theirs: otherwise a
      // task that no crew holds (a script's guard) would keep them from
      // every task their objective's crew is given.
      if (YBTask* holder = objective != nullptr ? unit->GetTask() : nullptr; holder != nullptr) {
        holder->RemoveUnit(unit);
      }
      assignment->AddUnit(unit);
    }
  }
  assignment->Crew->Player = player;
  if (objective != nullptr) {
    assignment->Crew->SystemFlags |= YBCrew::kObjectiveFlag;
    assignment->Objective = objective;
  }
  // Update sets the sectors at once. With an objective given, the assignment keeps every unit,
  // however spread.
  assignment->Update();
  return assignment;
}

void YBMasterMind::RemoveAssignment(YBCrewAssignment* assignment) {
  // An assignment not held here is left alone and not destroyed.
  const auto found = std::find(Assignments.begin(), Assignments.end(), assignment);
  if (found == Assignments.end()) {
    return;
  }
  Assignments.erase(found);
  // The task gives up the units of an assignment that goes. Held on, they
  // would sit in a task that no realisation asks whether it is finished and
  // that no later task may take them from.
  if (YBTask* task = assignment->Task; task != nullptr) {
    // The task reference is dropped before the task is given away.
    assignment->SetTask(nullptr);
    task->Assign(nullptr);
  }
  // So does a task that answered an attack on the assignment's units, which
  // the assignment never held: it would fight on for a crew that is no
  // more.
  for (LumoNode* node = Bots != nullptr ? Bots->first : nullptr; node != nullptr; node = node->next) {
    auto* bot = dynamic_cast<YBBot*>(node);
    for (LumoNode* item = bot != nullptr ? bot->Tasks->first : nullptr; item != nullptr; item = item->next) {
      if (auto* task = dynamic_cast<YBTask*>(item); task != nullptr && task->GetAnswering() == assignment) {
        task->SetAnswering(nullptr);
        task->Assign(nullptr);
      }
    }
  }
  DestroyObject(assignment);
}

YBCriminal* YBMasterMind::AddCriminal(YBUnit* unit, float amount) {
  const int32_t id = unit != nullptr ? unit->GetID() : -1;
  if (id < 0 || id >= kMaxThingId) {
    return nullptr;
  }
  if (Criminals == nullptr) {
    Criminals.reset(new LumoObjects(true));
  }
  // Criminals are indexed by unit ID, so the list grows to the largest ID seen.
  if (Criminals->count <= id) {
    Criminals->SetCount(id + 1);
  }
  auto* criminal = static_cast<YBCriminal*>((*Criminals)[id]);
  if (criminal == nullptr) {
    criminal = new YBCriminal;
    criminal->SetID(static_cast<uint32_t>(id));
    (*Criminals)[id] = criminal;
  }
  // Crime accumulates per unit, and Time records the call counter of the latest addition.
  criminal->SetCrime(criminal->Crime + amount);
  criminal->SetTime(CallCounter);
  return criminal;
}

YBCriminal* YBMasterMind::GetCriminal(int32_t id) const {
  return Criminals != nullptr ? dynamic_cast<YBCriminal*>(Criminals->At(id)) : nullptr;
}

// ---- Lookups ----

YBThing* YBMasterMind::GetThing(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < Things.size() ? Things[static_cast<size_t>(id)] : nullptr;
}
// Units are looked up many times a frame, by every task of every bot: the
// record's exact class answers, where a dynamic_cast walked the class chain
// of every building and vehicle asked about. AddThing, beside this, makes a
// record of a unit as a YBUnit itself, never as a class derived from it, and
// in the same library, so the class's one type record is compared by its
// address, never by its name.
YBUnit* YBMasterMind::GetUnit(int32_t id) const {
  YBThing* thing = GetThing(id);
  return thing != nullptr && &typeid(*thing) == &typeid(YBUnit) ? static_cast<YBUnit*>(thing) : nullptr;
}
YBBuilding* YBMasterMind::GetBuilding(int32_t id) const { return dynamic_cast<YBBuilding*>(GetThing(id)); }
YBContainer* YBMasterMind::GetContainer(int32_t id) const { return dynamic_cast<YBContainer*>(GetThing(id)); }
YBVehicle* YBMasterMind::GetVehicle(int32_t id) const { return dynamic_cast<YBVehicle*>(GetThing(id)); }

// A linear scan of every record, asked for each contained unit GetPlace sees.
YBContainer* YBMasterMind::GetContainerOf(const YBThing* record) const {
  if (record == nullptr) {
    return nullptr;
  }
  for (YBThing* thing : Things) {
    auto* container = dynamic_cast<YBContainer*>(thing);
    if (container != nullptr && container->Contains(record)) {
      return container;
    }
  }
  return nullptr;
}

std::pair<int32_t, int32_t> YBMasterMind::GetPlace(const YBUnit* unit) const {
  // A contained unit takes its container's place. If no container claims it, its own coordinates
  // are used.
  if (unit->Info != nullptr && (unit->Info->Status & kStatusContained) != 0) {
    if (const YBContainer* container = GetContainerOf(unit); container != nullptr) {
      return {container->GetX(), container->GetY()};
    }
  }
  return {unit->GetX(), unit->GetY()};
}

YBUnit* YBMasterMind::GetUnitAt(int32_t x, int32_t y) const {
  // A map ID of 0 or less means no unit is there.
  const int32_t id = Map != nullptr ? Map->GetUnit(x, y) : 0;
  return id > 0 ? GetUnit(id) : nullptr;
}

YBSector* YBMasterMind::GetSector(int32_t index) const {
  return index >= 0 && index < GetSectorCount() ? Sectors[static_cast<size_t>(index)] : nullptr;
}

YBSector* YBMasterMind::GetSectorAt(int32_t x, int32_t y) const {
  return Map != nullptr ? GetSector(Map->GetSector(x, y)) : nullptr;
}

YBSector* YBMasterMind::GetSectorNearestCentre(int32_t x, int32_t y) const {
  YBSector* nearest = nullptr;
  int64_t nearestDistance = 0;
  for (YBSector* sector : Sectors) {
    if (sector == nullptr) {
      continue;
    }
    // Squared distances in 64 bits. A strict comparison keeps the earliest sector on a tie.
    // Returns null when there are no sectors.
    const int64_t dx = int64_t{sector->X} - x;
    const int64_t dy = int64_t{sector->Y} - y;
    const int64_t distance = dx * dx + dy * dy;
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = sector;
      nearestDistance = distance;
    }
  }
  return nearest;
}

YBSector* YBMasterMind::GetNearestSector(int32_t x, int32_t y) const {
  // Falls back to the nearest centre for places outside every sector.
  YBSector* sector = GetSectorAt(x, y);
  return sector != nullptr ? sector : GetSectorNearestCentre(x, y);
}

YBSector* YBMasterMind::GetSector(const YBThing* record) const {
  return record != nullptr ? GetSectorAt(record->GetX(), record->GetY()) : nullptr;
}

int32_t YBMasterMind::GetSectorID(const YBThing* record) const {
  const YBSector* sector = GetSector(record);
  // 0 for a record outside every sector, so callers cannot tell that case from sector 0.
  return sector != nullptr ? static_cast<uint8_t>(sector->GetID()) : 0;
}

YBCrewAssignment* YBMasterMind::FindAssignment(int32_t crewId) const {
  for (YBCrewAssignment* assignment : Assignments) {
    if (assignment->GetCrewID() == crewId) {
      return assignment;
    }
  }
  return nullptr;
}

YBCrewAssignment* YBMasterMind::GetAssignment(int32_t index) const {
  return index >= 0 && index < GetAssignmentCount() ? Assignments[static_cast<size_t>(index)] : nullptr;
}

int32_t YBMasterMind::IndexOfAssignment(const YBCrewAssignment* assignment) const {
  const auto found = std::find(Assignments.begin(), Assignments.end(), assignment);
  return found != Assignments.end() ? static_cast<int32_t>(found - Assignments.begin()) : -1;
}

void YBMasterMind::BindProgramTasks() {
  if (Objectives == nullptr) {
    return;
  }
  Objectives->VisitItems([this](LumoNode* item) {
    if (auto* program = dynamic_cast<YBObjectiveProgram*>(item); program != nullptr) {
      program->BindTasks(this);
    }
    return false;
  });
}

YBBot* YBMasterMind::GetBot(int32_t player) const { return Bots != nullptr ? Bots->GetBot(player) : nullptr; }

std::unique_ptr<LumoObjects, tObjectDestroyer> YBMasterMind::FindRoute(int32_t x, int32_t y, const YBSector* target,
                                                                       bool vehicle) {
  std::unique_ptr<LumoObjects, tObjectDestroyer> route;
  std::vector<YBSector*> sectors;
  // Null when AppendRoute finds no route, including when the start already lies in the target
  // sector.
  if (AppendRoute(x, y, target, vehicle, sectors)) {
    route.reset(new LumoObjects(false));
    for (YBSector* sector : sectors) {
      route->Append(sector);
    }
  }
  return route;
}

bool YBMasterMind::AppendRoute(int32_t x, int32_t y, const YBSector* target, bool vehicle,
                               std::vector<YBSector*>& route) {
  if (target == nullptr || PathFinder == nullptr || GetSectorAt(x, y) == target) {
    return false;
  }
  // Vehicles use their own path search. The sector list is built from the path's nodes.
  const YLPathPlanNode* node = vehicle ? PathFinder->FindVehiclePath(x, y, target->X, target->Y)
                                       : PathFinder->FindPath(x, y, target->X, target->Y);
  if (node == nullptr) {
    return false;
  }
  for (; node != nullptr; node = node->next.get()) {
    // A crossing counts for the sector it leads into; the start for the
    // sector it stands in; the goal is the target.
    YBSector* sector = nullptr;
    if (node->next == nullptr) {
      sector = const_cast<YBSector*>(target);
    } else if (node->border != nullptr) {
      const YLSector* next = node->NextSector();
      sector = next != nullptr ? GetSector(static_cast<int32_t>(next->ID)) : nullptr;
    } else {
      sector = GetSectorAt(node->x, node->y);
    }
    if (sector != nullptr) {
      route.push_back(sector);
    }
  }
  return true;
}

// Each unit adds (health damage + consciousness damage) × (Hp + Cons). Damages of 3 and 2 with 40
// Hp and 10 Cons add 5 × 50 = 250. Unknown IDs add nothing.
float YBMasterMind::GetMight(const YBIdentifierList* list) const {
  float might = 0.0f;
  if (list == nullptr) {
    return might;
  }
  for (int32_t id : list->Values) {
    const YBUnit* unit = GetUnit(id);
    const UnitInfo* info = unit != nullptr ? unit->GetUnitInfo() : nullptr;
    if (info == nullptr) {
      continue;
    }
    might += (GetWeaponHealthDamage(info->Gfx, info->Weapon) + GetWeaponConsDamage(info->Gfx, info->Weapon)) *
             (info->Hp + info->Cons);
  }
  return might;
}

// ---- Objective values ----

void YBMasterMind::SetObjectiveValue(int32_t objectiveId, int32_t code, const char* text) {
  const char* value = text != nullptr ? text : "";
  Objectives->VisitItems([&](LumoNode* node) {
    auto* objective = static_cast<YBObjective*>(node);
    if (objective->GetObjectiveID() != objectiveId) {
      return false;
    }
    // Codes 0 and 1 are refused. Code 2 sets the priority: "Off" (any case) gives kOff, and a
    // number is read as a percentage, so "75" gives 0.75. Code 3 replaces the assignment list.
    // Other codes go to SetProperty.
    if (code == 0 || code == 1) {
      DebugPrint("(BOT) External change of Objective ID or Objective Player is not allowed\n");
    } else if (code == 2) {
      objective->ChangePriority(CompareNoCase(value, "Off") == 0 ? YBObjective::kOff
                                                                 : static_cast<float>(std::atof(value) * 0.01));
    } else if (code == 3) {
      const std::unique_ptr<YBIdentifierList> list = YBIdentifierList::FromText(value);
      objective->SetAssignment(list.get());
    } else {
      objective->SetProperty(code, value);
    }
    return false;
  });
}

void YBMasterMind::MarkCriminal(YBUnit* unit) {
  AddCriminal(unit, 1.0f);
  AddSectorCrime(GetSector(unit), 1.0f);
}

void YBMasterMind::SetGlobalValue(int32_t code, int32_t player, const char* text) {
  // Code 1 marks units in listed sectors, code 2 listed unit IDs, and code 3 units whose status
  // has the criminal bit. A player of -1 takes every owner.
  if (code < 1 || code > 3) {
    return;
  }
  const std::unique_ptr<YBIdentifierList> list = YBIdentifierList::FromText(text);
  for (YBThing* record : Things) {
    auto* unit = dynamic_cast<YBUnit*>(record);
    if (unit == nullptr || (player != -1 && unit->Info->Owner != player)) {
      continue;
    }
    bool marked = false;
    if (code == 1) {
      const YBSector* sector = GetSector(unit);
      marked = sector != nullptr && list->Contains(sector->GetID());
    } else if (code == 2) {
      marked = list->Contains(unit->GetID());
    } else {
      marked = (unit->Info->Status & kStatusCriminal) != 0;
    }
    if (marked) {
      // Each marked unit adds 1 crime to itself and 1 to the sector it stands in.
      MarkCriminal(unit);
    }
  }
}

void YBMasterMind::AddSectorCrime(YBSector* sector, float amount) {
  if (sector != nullptr) {
    sector->Crime += amount;
  }
}

void YBMasterMind::MarkNode(LumoNode* node) {
  if (node != nullptr) {
    node->Flags |= kMarkedNodeFlag;
  }
}

int32_t YBMasterMind::GetMoney(int32_t player) const {
  // Players outside 0 to kPlayers read as 0 money, and SetMoney ignores them.
  return player >= 0 && player < kPlayers ? Money[player] : 0;
}

void YBMasterMind::SetMoney(int32_t player, int32_t value) {
  if (player >= 0 && player < kPlayers) {
    Money[player] = value;
  }
}
