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

YBMasterMind* currentController = nullptr;

// Thing identifiers index the records and the criminal records; the
// logic's thing table never comes near this, so a larger identifier from a
// damaged stream is refused rather than allocated.
constexpr int32_t kMaxThingId = 1 << 20;

constexpr int32_t kBuildingTypePoliceDepartment = 13;
constexpr int32_t kBuildingTypeSpecial = 14;
constexpr uint32_t kVehicleKindPoliceBase = 2;
constexpr uint32_t kMarkedNodeFlag = 1u << 31;

// The play state's lists: a count, then that many lists of 32-bit values in
// the identifier list's stream form. No game has more bots, or more crew
// assignments or tasks than it has things.
constexpr int32_t kMaxSavedBots = 16;
constexpr int32_t kMaxSavedLists = 1 << 16;
// The program objectives' record: the count of program tasks numbered,
// then for each program objective its place, its count of tasks and these
// values a task: its number, and the player and place in the list of the
// bot that holds it (-1 and -1 for none).
constexpr size_t kProgramTaskValues = 3;

// The places of a crew assignment's fields in its saved list; its units'
// identifiers follow them.
enum tSavedAssignment : size_t {
  kSavedCrewId,
  kSavedPlayer,
  kSavedSystemFlags,
  kSavedSector,
  kSavedDestination,
  kSavedObjective,
  kSavedBrokenOffLoot,
  kSavedTaskPlayer,
  kSavedTaskIndex,
  kSavedUnits
};

// The places of a unit's entry in the saved ordering groups.
enum tSavedOrdered : size_t {
  kOrderedUnit,
  kOrderedPlayer,
  kOrderedTask,
  kOrderedGroup,
  kOrderedID,
  kOrderedEntry
};

// The places of a group member's entry.
enum tSavedMember : size_t { kMemberUnit, kMemberPlayer, kMemberTask, kMemberGroup, kMemberEntry };

// The places of the search's saved values.
enum tSavedSearch : size_t { kSearchPly, kSearchTime, kSearchSize };
// A root's ply counts the players' turns since the game began, a few a
// realisation; no game comes near this.
constexpr int32_t kMaxSavedPly = 1 << 28;

// The header's places. The units' stances in self-defence follow them
// (YBTaskSelfdefence::PutStances); an older save's header ends here.
enum tSavedHeader : size_t { kSavedCallCounter, kSavedLastGasFrame, kSavedMoney, kSavedHeaderSize = kSavedMoney + 4 };

bool SaveValues(LumoStream* stream, const std::vector<int32_t>& values) {
  const YBIdentifierList list(values);
  return YBIdentifierList::Save(stream, &list);
}

bool LoadValues(LumoStream* stream, std::vector<int32_t>& values) {
  std::unique_ptr<YBIdentifierList> list;
  if (!YBIdentifierList::Load(stream, list, "YBMasterMind::LoadPlay")) {
    return false;
  }
  values = list != nullptr ? std::move(list->Values) : std::vector<int32_t>{};
  return true;
}

// A count of lists, each at least four bytes long in what is left.
bool LoadListCount(LumoStream* stream, int32_t most, int32_t& count) {
  if (!stream->ReadInteger(count)) {
    return false;
  }
  const int64_t remaining = stream->GetBytesRemaining();
  if (count < 0 || count > most || (remaining >= 0 && int64_t{count} * 4 > remaining)) {
    DebugPrint("(BOT) YBMasterMind::LoadPlay() refused a count of %d\n", count);
    return false;
  }
  return true;
}

bool LoadLists(LumoStream* stream, std::vector<std::vector<int32_t>>& lists) {
  int32_t count = 0;
  if (!LoadListCount(stream, kMaxSavedLists, count)) {
    return false;
  }
  lists.assign(static_cast<size_t>(count), {});
  for (std::vector<int32_t>& values : lists) {
    if (!LoadValues(stream, values)) {
      return false;
    }
  }
  return true;
}

int32_t FloatBits(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(int32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Keeps a bot quiet while it lives, also when a task's start throws.
class QuietBot {
 public:
  explicit QuietBot(YBBot& bot) : bot_(bot) { bot_.SetQuiet(true); }
  ~QuietBot() { bot_.SetQuiet(false); }
  QuietBot(const QuietBot&) = delete;
  QuietBot& operator=(const QuietBot&) = delete;

 private:
  YBBot& bot_;
};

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

// ---- Stream form ----

bool YBMasterMind::LoadObjectives(LumoStream* stream, const LumoProperty*) {
  LumoObject* loaded = LoadObject(stream, nullptr);
  auto* list = dynamic_cast<LumoList*>(loaded);
  if (list == nullptr) {
    DebugPrint("(BOT) YBMasterMind::LoadObjectives() could not read the objectives\n");
    DestroyObject(loaded);
    return false;
  }
  list->VisitItems([](LumoNode* item) {
    if (dynamic_cast<YBObjective*>(item) == nullptr) {
      DebugPrint("(BOT) YBMasterMind::LoadObjectives() dropped a %s that is no objective\n", item->GetClassName());
      DestroyObject(item);
    }
    return false;
  });
  Objectives.reset(list);
  return true;
}

bool YBMasterMind::SaveObjectives(LumoStream* stream, const LumoProperty*) {
  return Objectives->SaveObject(stream, 0);
}

bool YBMasterMind::LoadCriminals(LumoStream* stream, const LumoProperty*) {
  std::unique_ptr<LumoObject, tObjectDestroyer> loaded(LoadObject(stream, nullptr));
  auto* stored = dynamic_cast<LumoObjects*>(loaded.get());
  if (stored == nullptr) {
    DebugPrint("(BOT) YBMasterMind::LoadCriminals() could not read the criminal records\n");
    return false;
  }
  // Each record goes to the slot of its own identifier, whatever slot the
  // stream gave it, so a lookup by thing identifier finds it.
  std::unique_ptr<LumoObjects, tObjectDestroyer> criminals(new LumoObjects(true));
  for (int32_t slot = 0; slot < stored->count; ++slot) {
    LumoObject* element = (*stored)[slot];
    if (element == nullptr) {
      continue;
    }
    auto* criminal = dynamic_cast<YBCriminal*>(element);
    const int32_t id = criminal != nullptr ? static_cast<int32_t>(criminal->ID) : -1;
    if (criminal == nullptr || id < 0 || id >= kMaxThingId || criminals->At(id) != nullptr) {
      DebugPrint("(BOT) YBMasterMind::LoadCriminals() dropped a %s at slot %d\n", element->GetClassName(), slot);
      continue;
    }
    (*stored)[slot] = nullptr;
    if (criminals->count <= id) {
      criminals->SetCount(id + 1);
    }
    (*criminals)[id] = criminal;
  }
  Criminals = std::move(criminals);
  return true;
}

bool YBMasterMind::SaveCriminals(LumoStream* stream, const LumoProperty*) {
  if (Criminals == nullptr) {
    LumoObjects empty(true);
    return empty.SaveObject(stream, 0);
  }
  return Criminals->SaveObject(stream, 0);
}

bool YBMasterMind::SavePlay(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> header(kSavedHeaderSize, 0);
  header[kSavedCallCounter] = CallCounter;
  header[kSavedLastGasFrame] = LastGasFrame;
  for (int32_t player = 0; player < kPlayers; ++player) {
    header[kSavedMoney + static_cast<size_t>(player)] = Money[player];
  }
  std::vector<int32_t> units;
  for (const YBThing* record : Things) {
    if (const auto* unit = dynamic_cast<const YBUnit*>(record); unit != nullptr) {
      units.push_back(unit->GetID());
    }
  }
  YBPlayFields stances;
  YBTaskSelfdefence::PutStances(*this, units, stances);
  header.insert(header.end(), stances.Values.begin(), stances.Values.end());
  std::vector<int32_t> crime;
  for (const YBSector* sector : Sectors) {
    crime.push_back(FloatBits(sector != nullptr ? sector->Crime : 0.0f));
  }
  if (!SaveValues(stream, header) || !SaveValues(stream, crime) ||
      !stream->WriteInteger(GetAssignmentCount())) {
    return false;
  }
  for (const YBCrewAssignment* assignment : Assignments) {
    std::vector<int32_t> values(kSavedUnits, -1);
    if (assignment->Crew != nullptr) {
      values[kSavedCrewId] = static_cast<int32_t>(assignment->Crew->ID);
      values[kSavedPlayer] = assignment->Crew->Player;
      values[kSavedSystemFlags] = static_cast<int32_t>(assignment->Crew->SystemFlags);
    }
    values[kSavedSector] = assignment->Sector;
    values[kSavedDestination] = assignment->DestinationSector;
    int32_t objectiveIndex = 0;
    Objectives->VisitItems([&](LumoNode* item) {
      if (item == assignment->Objective) {
        values[kSavedObjective] = objectiveIndex;
        return true;
      }
      ++objectiveIndex;
      return false;
    });
    values[kSavedBrokenOffLoot] = assignment->BrokenOffLoot;
    if (const YBTask* task = assignment->Task; task != nullptr && task->Bot != nullptr) {
      for (int32_t index = 0; index < task->Bot->GetTaskCount(); ++index) {
        if (task->Bot->GetTask(index) == task) {
          values[kSavedTaskPlayer] = static_cast<int32_t>(task->Bot->ID);
          values[kSavedTaskIndex] = index;
        }
      }
    }
    for (int32_t index = 0; index < assignment->count; ++index) {
      values.push_back(assignment->GetUnit(index)->GetID());
    }
    if (!SaveValues(stream, values)) {
      return false;
    }
  }
  std::vector<const YBBot*> bots;
  for (LumoNode* node = Bots != nullptr ? Bots->first : nullptr; node != nullptr; node = node->next) {
    if (const auto* bot = dynamic_cast<const YBBot*>(node); bot != nullptr && bots.size() < kMaxSavedBots) {
      bots.push_back(bot);
    }
  }
  if (!stream->WriteInteger(static_cast<int32_t>(bots.size()))) {
    return false;
  }
  for (const YBBot* bot : bots) {
    if (!stream->WriteInteger(static_cast<int32_t>(bot->ID)) || !SaveValues(stream, bot->GetReleased()) ||
        !stream->WriteInteger(bot->GetTaskCount())) {
      return false;
    }
    for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
      YBPlayFields fields;
      if (const YBTask* task = bot->GetTask(index); task != nullptr) {
        task->SavePlay(fields);
      }
      if (!SaveValues(stream, fields.Values)) {
        return false;
      }
    }
  }
  return true;
}

bool YBMasterMind::LoadPlay(LumoStream* stream, const LumoProperty*) {
  auto play = std::make_unique<tSavedPlay>();
  int32_t botCount = 0;
  if (!LoadValues(stream, play->Header) || !LoadValues(stream, play->Crime) || !LoadLists(stream, play->Assignments) ||
      !LoadListCount(stream, kMaxSavedBots, botCount)) {
    DebugPrint("(BOT) YBMasterMind::LoadPlay() could not read the play state\n");
    return false;
  }
  play->Bots.assign(static_cast<size_t>(botCount), {});
  for (tSavedPlay::tBotPlay& bot : play->Bots) {
    if (!stream->ReadInteger(bot.Player) || !LoadValues(stream, bot.Released) || !LoadLists(stream, bot.Tasks)) {
      DebugPrint("(BOT) YBMasterMind::LoadPlay() could not read the play state of the bots\n");
      return false;
    }
  }
  PendingPlay = std::move(play);
  return true;
}

YBMasterMind::tSavedPlay& YBMasterMind::Pending() {
  if (PendingPlay == nullptr) {
    PendingPlay = std::make_unique<tSavedPlay>();
  }
  return *PendingPlay;
}

bool YBMasterMind::SaveGroups(LumoStream* stream, const LumoProperty*) {
  // Where a group stands: its bot, its task's place and its place in the
  // task's started state; none for a group of no task of a bot.
  const auto placeOf = [](const YBCommandGroup* group, std::array<int32_t, 3>& place) {
    const YBTask* task = group != nullptr ? group->Task : nullptr;
    if (task == nullptr || task->Bot == nullptr || task->State == nullptr) {
      return false;
    }
    place = {static_cast<int32_t>(task->Bot->ID), -1, -1};
    for (int32_t index = 0; index < task->Bot->GetTaskCount() && place[1] < 0; ++index) {
      place[1] = task->Bot->GetTask(index) == task ? index : -1;
    }
    for (int32_t index = 0; index < task->State->count && place[2] < 0; ++index) {
      place[2] = (*task->State)[index] == group ? index : -1;
    }
    return place[1] >= 0 && place[2] >= 0;
  };
  std::vector<int32_t> ordered;
  std::vector<int32_t> members;
  for (const YBThing* record : Things) {
    const auto* unit = dynamic_cast<const YBUnit*>(record);
    std::array<int32_t, 3> place{};
    if (unit != nullptr && placeOf(unit->OrderedBy, place)) {
      ordered.insert(ordered.end(), {unit->GetID(), place[0], place[1], place[2], unit->OrderedID});
    }
  }
  // Each group's members in their order, which is the order they are sent
  // orders in.
  for (LumoNode* node = Bots != nullptr ? Bots->first : nullptr; node != nullptr; node = node->next) {
    const auto* bot = dynamic_cast<const YBBot*>(node);
    for (int32_t index = 0; bot != nullptr && index < bot->GetTaskCount(); ++index) {
      const YBTask* task = bot->GetTask(index);
      for (int32_t slot = 0; task != nullptr && task->State != nullptr && slot < task->State->count; ++slot) {
        const auto* group = dynamic_cast<const YBCommandGroup*>((*task->State)[slot]);
        for (int32_t member = 0; group != nullptr && member < group->GetMemberCount(); ++member) {
          members.insert(members.end(),
                         {group->GetMember(member)->GetID(), static_cast<int32_t>(bot->ID), index, slot});
        }
      }
    }
  }
  return SaveValues(stream, ordered) && SaveValues(stream, members);
}

bool YBMasterMind::LoadGroups(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> ordered;
  std::vector<int32_t> members;
  if (!LoadValues(stream, ordered) || ordered.size() % kOrderedEntry != 0 || !LoadValues(stream, members) ||
      members.size() % kMemberEntry != 0) {
    DebugPrint("(BOT) YBMasterMind::LoadGroups() could not read the command groups\n");
    return false;
  }
  Pending().Ordered = std::move(ordered);
  Pending().Members = std::move(members);
  Pending().HasGroups = true;
  return true;
}

bool YBMasterMind::SaveSearch(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values(kSearchSize, 0);
  values[kSearchPly] = Root != nullptr ? Root->Ply : 0;
  values[kSearchTime] = Root != nullptr ? Root->Time : 0;
  return SaveValues(stream, values);
}

bool YBMasterMind::LoadSearch(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values;
  if (!LoadValues(stream, values) || values.size() != kSearchSize || values[kSearchPly] < 0 ||
      values[kSearchPly] > kMaxSavedPly) {
    DebugPrint("(BOT) YBMasterMind::LoadSearch() could not read the search's round\n");
    return false;
  }
  Pending().Search = std::move(values);
  return true;
}

bool YBMasterMind::SaveAlarms(LumoStream* stream, const LumoProperty*) {
  std::vector<std::vector<int32_t>> lists;
  int32_t index = 0;
  Objectives->VisitItems([&](LumoNode* item) {
    if (const auto* patrol = dynamic_cast<const YBObjectivePatrol*>(item);
        patrol != nullptr && !patrol->CheckList.empty()) {
      std::vector<int32_t>& values = lists.emplace_back(1, index);
      values.insert(values.end(), patrol->CheckList.begin(), patrol->CheckList.end());
    }
    ++index;
    return false;
  });
  if (!stream->WriteInteger(static_cast<int32_t>(lists.size()))) {
    return false;
  }
  for (const std::vector<int32_t>& values : lists) {
    if (!SaveValues(stream, values)) {
      return false;
    }
  }
  return true;
}

bool YBMasterMind::LoadAlarms(LumoStream* stream, const LumoProperty*) {
  std::vector<std::vector<int32_t>> lists;
  const bool read = LoadLists(stream, lists);
  // An objective's place, then at most a full check list of things.
  const bool whole = read && std::all_of(lists.begin(), lists.end(), [](const std::vector<int32_t>& values) {
                       return !values.empty() && values.size() <= 1 + YBObjectivePatrol::kMaxChecks &&
                              values[0] >= 0 && values[0] < kMaxSavedLists;
                     });
  if (!whole) {
    DebugPrint("(BOT) YBMasterMind::LoadAlarms() could not read the alarms to check\n");
    return false;
  }
  Pending().Alarms = std::move(lists);
  Pending().HasAlarms = true;
  return true;
}

bool YBMasterMind::SavePrograms(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values{static_cast<int32_t>(ProgramTaskCount)};
  int32_t place = 0;
  Objectives->VisitItems([&](LumoNode* item) {
    if (const auto* program = dynamic_cast<const YBObjectiveProgram*>(item); program != nullptr) {
      values.insert(values.end(), {place, program->GetTaskCount()});
      for (int32_t index = 0; index < program->GetTaskCount(); ++index) {
        const YBTask* task = program->GetTask(index);
        std::pair<int32_t, int32_t> held{-1, -1};
        for (int32_t player = 0; task != nullptr && task->Bot != nullptr && player < kPlayers; ++player) {
          const YBBot* bot = GetBot(player);
          for (int32_t at = 0; bot == task->Bot && at < bot->GetTaskCount(); ++at) {
            if (bot->GetTask(at) == task) {
              held = {player, at};
            }
          }
        }
        values.insert(values.end(),
                      {static_cast<int32_t>(program->GetTaskNumber(index)), held.first, held.second});
      }
    }
    ++place;
    return false;
  });
  return SaveValues(stream, values);
}

bool YBMasterMind::LoadPrograms(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values;
  if (!LoadValues(stream, values) || !ProgramsHoldTogether(values)) {
    DebugPrint("(BOT) YBMasterMind::LoadPrograms() could not read the program objectives' tasks\n");
    return false;
  }
  Pending().Programs = std::move(values);
  return true;
}

bool YBMasterMind::SaveRoutes(LumoStream* stream, const LumoProperty*) {
  const YLSectors* sectors = Map != nullptr ? Map->GetSectors() : nullptr;
  std::vector<int32_t> values;
  for (int32_t slot = 0; slot < YLPathFinder::kCacheSize; ++slot) {
    AppendPathValues(PathFinder != nullptr ? PathFinder->GetCachedPath(slot) : nullptr, sectors, values);
  }
  AppendPathValues(PathFinder != nullptr ? PathFinder->GetVehiclePath() : nullptr, sectors, values);
  return SaveValues(stream, values);
}

bool YBMasterMind::LoadRoutes(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values;
  if (!LoadValues(stream, values)) {
    DebugPrint("(BOT) YBMasterMind::LoadRoutes() could not read the cached routes\n");
    return false;
  }
  Pending().Routes = std::move(values);
  Pending().HasRoutes = true;
  return true;
}

void YBMasterMind::RestoreRoutes(const tSavedPlay& play) {
  if (!play.HasRoutes || PathFinder == nullptr) {
    return;
  }
  const YLSectors* sectors = Map != nullptr ? Map->GetSectors() : nullptr;
  std::unique_ptr<YLPath> routes[YLPathFinder::kCacheSize];
  std::unique_ptr<YLPath> vehicle;
  size_t at = 0;
  for (std::unique_ptr<YLPath>& route : routes) {
    if (!ReadPathValues(play.Routes, at, sectors, route, "(BOT) YBMasterMind::RestorePlay()")) {
      return;
    }
  }
  if (!ReadPathValues(play.Routes, at, sectors, vehicle, "(BOT) YBMasterMind::RestorePlay()")) {
    return;
  }
  if (at != play.Routes.size()) {
    DebugPrint("(BOT) YBMasterMind::RestorePlay() refused the cached routes: %zu values left over\n",
               play.Routes.size() - at);
    return;
  }
  PathFinder->RestoreRoutes(routes, std::move(vehicle));
}

bool YBMasterMind::ProgramsHoldTogether(const std::vector<int32_t>& values) {
  if (values.empty() || values[0] < 0) {
    return false;
  }
  const int32_t numbered = values[0];
  int32_t lastPlace = -1;
  for (size_t at = 1; at < values.size();) {
    if (values.size() - at < 2 || values[at] <= lastPlace || values[at] >= kMaxSavedLists || values[at + 1] < 0 ||
        static_cast<size_t>(values[at + 1]) > (values.size() - at - 2) / kProgramTaskValues) {
      return false;
    }
    lastPlace = values[at];
    const size_t end = at + 2 + static_cast<size_t>(values[at + 1]) * kProgramTaskValues;
    for (at += 2; at < end; at += kProgramTaskValues) {
      const int32_t number = values[at];
      const int32_t player = values[at + 1];
      const int32_t index = values[at + 2];
      if (number < 0 || number > numbered || player < -1 || player >= kPlayers || (player < 0) != (index < 0) ||
          index >= kMaxSavedLists) {
        return false;
      }
    }
  }
  return true;
}

void YBMasterMind::RestorePrograms(const std::vector<int32_t>& values) {
  if (values.empty()) {
    return;
  }
  std::vector<YBObjective*> objectives;
  Objectives->VisitItems([&](LumoNode* item) {
    objectives.push_back(dynamic_cast<YBObjective*>(item));
    return false;
  });
  const auto refuse = [](const char* what) {
    DebugPrint("(BOT) YBMasterMind::RestorePlay() refused the program objectives' tasks: %s\n", what);
  };
  // Checked whole against the loaded objectives and bots before anything
  // changes; the record's form was checked at the load.
  struct tHeld {
    YBObjectiveProgram* program;
    int32_t index;
    uint32_t number;
    YBTask* held;
  };
  std::vector<tHeld> tasks;
  for (size_t at = 1; at < values.size();) {
    const auto place = static_cast<size_t>(values[at]);
    auto* program = place < objectives.size() ? dynamic_cast<YBObjectiveProgram*>(objectives[place]) : nullptr;
    if (program == nullptr || program->GetTaskCount() != values[at + 1]) {
      return refuse("an objective that is not the save's program");
    }
    at += 2;
    for (int32_t index = 0; index < program->GetTaskCount(); ++index, at += kProgramTaskValues) {
      YBTask* held = values[at + 1] >= 0 ? TaskAt(values[at + 1], values[at + 2]) : nullptr;
      const YBTask* copy = program->GetTask(index);
      if (values[at + 1] >= 0 && (held == nullptr || copy == nullptr ||
                                  std::strcmp(held->GetClassName(), copy->GetClassName()) != 0 ||
                                  std::any_of(tasks.begin(), tasks.end(),
                                              [&](const tHeld& other) { return other.held == held; }))) {
        return refuse("a task no bot holds");
      }
      tasks.push_back({program, index, static_cast<uint32_t>(values[at]), held});
    }
  }
  ProgramTaskCount = static_cast<uint32_t>(values[0]);
  for (const tHeld& task : tasks) {
    task.program->SetTaskNumber(task.index, task.number);
    if (task.held != nullptr) {
      task.program->TakeHeldTask(task.index, task.held);
    }
  }
}

YBCommandGroup* YBMasterMind::GroupAt(int32_t player, int32_t task, int32_t slot) const {
  const YBTask* found = TaskAt(player, task);
  return found != nullptr && found->State != nullptr && slot >= 0 && slot < found->State->count
             ? dynamic_cast<YBCommandGroup*>((*found->State)[slot])
             : nullptr;
}

void YBMasterMind::RestoreStartedTasks(const tSavedPlay& play) {
  for (LumoNode* node = Bots != nullptr ? Bots->first : nullptr; node != nullptr; node = node->next) {
    auto* bot = dynamic_cast<YBBot*>(node);
    if (bot == nullptr) {
      continue;
    }
    const QuietBot quiet(*bot);
    for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
      if (YBTask* task = bot->GetTask(index); task != nullptr && task->WasStarted() && !task->IsStarted()) {
        task->Start();
      }
    }
  }
  // No unit holds an order now, so moving one between groups lets no order
  // go.
  for (YBThing* record : Things) {
    if (auto* unit = dynamic_cast<YBUnit*>(record); unit != nullptr) {
      unit->OrderedBy = nullptr;
    }
  }
  // The groups made again take their members as saved, in the saved order.
  std::vector<std::pair<YBUnit*, YBCommandGroup*>> joins;
  for (size_t at = 0; at + kMemberEntry <= play.Members.size(); at += kMemberEntry) {
    const int32_t* entry = &play.Members[at];
    YBUnit* unit = GetUnit(entry[kMemberUnit]);
    YBCommandGroup* group = GroupAt(entry[kMemberPlayer], entry[kMemberTask], entry[kMemberGroup]);
    if (unit != nullptr && group != nullptr) {
      joins.emplace_back(unit, group);
    }
  }
  for (const auto& [unit, group] : joins) {
    while (group->GetMemberCount() > 0) {
      group->RemoveMember(group->GetMember(0));
    }
  }
  for (const auto& [unit, group] : joins) {
    group->AddMember(unit, false);
  }
  for (size_t at = 0; at + kOrderedEntry <= play.Ordered.size(); at += kOrderedEntry) {
    const int32_t* entry = &play.Ordered[at];
    if (YBUnit* unit = GetUnit(entry[kOrderedUnit]); unit != nullptr) {
      unit->OrderedBy = GroupAt(entry[kOrderedPlayer], entry[kOrderedTask], entry[kOrderedGroup]);
      unit->OrderedID = entry[kOrderedID];
    }
  }
}

YBTask* YBMasterMind::TaskAt(int32_t player, int32_t index) const {
  const YBBot* bot = player >= 0 ? GetBot(player) : nullptr;
  return bot != nullptr && index >= 0 && index < bot->GetTaskCount() ? bot->GetTask(index) : nullptr;
}

void YBMasterMind::RestorePlay() {
  if (PendingPlay == nullptr) {
    return;
  }
  const std::unique_ptr<tSavedPlay> play = std::move(PendingPlay);
  // First: the tree and the assignments refer to the programs' tasks.
  RestorePrograms(play->Programs);
  if (play->Header.size() >= kSavedHeaderSize) {
    CallCounter = play->Header[kSavedCallCounter];
    LastGasFrame = play->Header[kSavedLastGasFrame];
    for (int32_t player = 0; player < kPlayers; ++player) {
      Money[player] = play->Header[kSavedMoney + static_cast<size_t>(player)];
    }
  }
  if (play->Header.size() > kSavedHeaderSize) {
    YBPlayFields stances;
    stances.Values.assign(play->Header.begin() + kSavedHeaderSize, play->Header.end());
    YBTaskSelfdefence::TakeStances(this, stances, "YBMasterMind::LoadPlay()");
  }
  for (size_t index = 0; index < play->Crime.size() && index < Sectors.size(); ++index) {
    if (Sectors[index] != nullptr) {
      Sectors[index]->Crime = BitsFloat(play->Crime[index]);
    }
  }
  // The crews as saved take the place of those the things' arrival made.
  for (YBCrewAssignment* assignment : Assignments) {
    DestroyObject(assignment);
  }
  Assignments.clear();
  std::vector<YBObjective*> objectives;
  Objectives->VisitItems([&](LumoNode* item) {
    objectives.push_back(dynamic_cast<YBObjective*>(item));
    return false;
  });
  // The saved fields of each assignment made, in order.
  std::vector<const std::vector<int32_t>*> restored;
  for (const std::vector<int32_t>& values : play->Assignments) {
    // A crew's player is one of the four, or -1 for a crew that has not
    // found its units' owner yet; a damaged save's other values are left.
    if (values.size() < kSavedUnits || values[kSavedPlayer] < -1 || values[kSavedPlayer] >= kPlayers) {
      continue;
    }
    auto* assignment = new YBCrewAssignment;
    Assignments.push_back(assignment);
    restored.push_back(&values);
    if (values[kSavedCrewId] >= 0) {
      auto* crew = new YBCrew;
      crew->ID = static_cast<uint32_t>(values[kSavedCrewId]);
      crew->Player = values[kSavedPlayer];
      crew->SystemFlags = static_cast<uint32_t>(values[kSavedSystemFlags]);
      assignment->SetCrew(crew);
    }
    // A sector the map does not have (a damaged save) reads as none.
    const auto sectorOf = [&](int32_t value) {
      return static_cast<int16_t>(value >= 0 && value < GetSectorCount() ? value : -1);
    };
    assignment->Sector = sectorOf(values[kSavedSector]);
    assignment->DestinationSector = sectorOf(values[kSavedDestination]);
    const int32_t objective = values[kSavedObjective];
    assignment->Objective =
        objective >= 0 && static_cast<size_t>(objective) < objectives.size() ? objectives[static_cast<size_t>(objective)]
                                                                             : nullptr;
    assignment->BrokenOffLoot = sectorOf(values[kSavedBrokenOffLoot]);
    for (size_t index = kSavedUnits; index < values.size(); ++index) {
      if (YBUnit* unit = GetUnit(values[index]); unit != nullptr && unit->Assignment == nullptr) {
        assignment->AddUnit(unit);
      }
    }
  }
  for (const tSavedPlay::tBotPlay& saved : play->Bots) {
    for (size_t index = 0; index < saved.Tasks.size(); ++index) {
      if (YBTask* task = TaskAt(saved.Player, static_cast<int32_t>(index)); task != nullptr) {
        YBPlayFields fields;
        fields.Values = saved.Tasks[index];
        task->LoadPlay(fields);
      }
    }
  }
  for (size_t index = 0; index < Assignments.size(); ++index) {
    const std::vector<int32_t>& values = *restored[index];
    Assignments[index]->SetTask(TaskAt(values[kSavedTaskPlayer], values[kSavedTaskIndex]));
  }
  // Groups made again may let units go: the units let go are the saved
  // ones.
  if (play->HasGroups) {
    RestoreStartedTasks(*play);
  }
  for (const tSavedPlay::tBotPlay& saved : play->Bots) {
    if (YBBot* bot = saved.Player >= 0 ? GetBot(saved.Player) : nullptr; bot != nullptr) {
      bot->SetReleased(saved.Released);
    }
  }
  if (play->HasAlarms) {
    std::vector<YBObjectivePatrol*> patrols;
    Objectives->VisitItems([&](LumoNode* item) {
      patrols.push_back(dynamic_cast<YBObjectivePatrol*>(item));
      return false;
    });
    for (YBObjectivePatrol* patrol : patrols) {
      if (patrol != nullptr) {
        patrol->CheckList.clear();
      }
    }
    for (const std::vector<int32_t>& values : play->Alarms) {
      // A place that holds no patrol objective (a damaged save) is left.
      const auto index = static_cast<size_t>(values[0]);
      if (index < patrols.size() && patrols[index] != nullptr) {
        patrols[index]->CheckList.assign(values.begin() + 1, values.end());
      }
    }
  }
  restoredPly_ = -1;
  restoredTime_ = 0;
  if (play->Search.size() == kSearchSize) {
    restoredPly_ = play->Search[kSearchPly];
    restoredTime_ = play->Search[kSearchTime];
  }
  restoredPlay_ = true;
  RestoreRoutes(*play);
  RestoreTree(*play);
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
  for (YBCrewAssignment* assignment : Assignments) {
    DestroyObject(assignment);
  }
  Assignments.clear();
  for (YBSector* sector : Sectors) {
    DestroyObject(sector);
  }
  Sectors.clear();
  PoliceBase = nullptr;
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
  int32_t count = SectorMap != nullptr ? SectorMap->GetSectorCount() : 0;
  if (count > kMaxSectors) {
    // A cell names sectors 0-254 only; more would only make the distance
    // table grow with the square of the count.
    DebugPrint("(BOT) YBMasterMind::SetMap() keeps %d of the map's %d sectors\n", kMaxSectors, count);
    count = kMaxSectors;
  }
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
  BuildDistances();
  const double width = map != nullptr ? map->GetWidth() : 0;
  const double height = map != nullptr ? map->GetHeight() : 0;
  MapDiagonal = static_cast<float>(std::sqrt(width * width + height * height));
}

void YBMasterMind::BuildDistances() {
  const size_t count = Sectors.size();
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
  const size_t row = static_cast<size_t>(a > b ? a : b);
  const size_t column = static_cast<size_t>(a > b ? b : a);
  return static_cast<int16_t>(Distances[row * (row + 1) / 2 + column]);
}

float YBMasterMind::GetSectorCloseness(int32_t a, int32_t b) const {
  return 1.0f - static_cast<float>(GetSectorDistance(a, b)) / MapDiagonal;
}

YBThing* YBMasterMind::AddThing(ThingInfo* info) {
  if (info == nullptr) {
    return nullptr;
  }
  const int32_t id = info->Tid;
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
  if (!loggedBadOwner_) {
    loggedBadOwner_ = true;
    DebugPrint("(BOT) YBMasterMind: unit %d of player %d stays out of the crews\n", unit->GetID(), owner);
  }
  return false;
}

YBCrewAssignment* YBMasterMind::NewAssignment(int32_t player, int32_t sector, YBObjective* objective) {
  auto* assignment = new YBCrewAssignment;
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
    for (LumoNode* node = Objectives->first; node != nullptr && wanting == nullptr; node = node->next) {
      auto* objective = static_cast<YBObjective*>(node);
      if (objective->Priority >= 0.0f && objective->IsAssigned(unit->GetID())) {
        wanting = objective;
      }
    }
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
  assignment->Update();
  return assignment;
}

void YBMasterMind::RemoveAssignment(YBCrewAssignment* assignment) {
  const auto found = std::find(Assignments.begin(), Assignments.end(), assignment);
  if (found == Assignments.end()) {
    return;
  }
  Assignments.erase(found);
  // The task gives up the units of an assignment that goes. Held on, they
  // would sit in a task that no realisation asks whether it is finished and
  // that no later task may take them from.
  if (YBTask* task = assignment->Task; task != nullptr) {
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
  if (Criminals->count <= id) {
    Criminals->SetCount(id + 1);
  }
  auto* criminal = static_cast<YBCriminal*>((*Criminals)[id]);
  if (criminal == nullptr) {
    criminal = new YBCriminal;
    criminal->SetID(static_cast<uint32_t>(id));
    (*Criminals)[id] = criminal;
  }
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
  if (unit->Info != nullptr && (unit->Info->Status & kStatusContained) != 0) {
    if (const YBContainer* container = GetContainerOf(unit); container != nullptr) {
      return {container->GetX(), container->GetY()};
    }
  }
  return {unit->GetX(), unit->GetY()};
}

YBUnit* YBMasterMind::GetUnitAt(int32_t x, int32_t y) const {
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
  YBSector* sector = GetSectorAt(x, y);
  return sector != nullptr ? sector : GetSectorNearestCentre(x, y);
}

YBSector* YBMasterMind::GetSector(const YBThing* record) const {
  return record != nullptr ? GetSectorAt(record->GetX(), record->GetY()) : nullptr;
}

int32_t YBMasterMind::GetSectorID(const YBThing* record) const {
  const YBSector* sector = GetSector(record);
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
  return player >= 0 && player < kPlayers ? Money[player] : 0;
}

void YBMasterMind::SetMoney(int32_t player, int32_t value) {
  if (player >= 0 && player < kPlayers) {
    Money[player] = value;
  }
}
