/*
 * Saves the master mind's play state into a game stream and restores it in two stages. The Load
 * handlers only read and check values into a pending tSavedPlay record, and change no live
 * objects. RestorePlay applies that record later, once objectives, bots and things exist. Most
 * data is written as flat lists of 32-bit values. Objectives are named by their place in the
 * objective list, and tasks by player and task index, so each Save walk and its restore must visit
 * in the same order. LoadPlay replaces the pending record, so it must run before the other Load
 * handlers that fill it through Pending().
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

// The play state's lists: a count, then that many lists of 32-bit values in
// the identifier list's stream form. No game has more bots, or more crew
// assignments or tasks than it has things.
constexpr int32_t kMaxSavedBots = 16;
// Caps each list count at 65536 (1 << 16); the same bound limits the objective places and task
// indices checked in alarms and programs.
constexpr int32_t kMaxSavedLists = 1 << 16;
// The program objectives' record: the count of program tasks numbered,
// then for each program objective its place, its count of tasks and these
// values a task: its number, and the player and place in the list of the
// bot that holds it (-1 and -1 for none).
constexpr size_t kProgramTaskValues = 3;

// The places of a crew assignment's fields in its saved list; its units'
// identifiers follow them.
enum tSavedAssignment : size_t {
  // A field left at -1 means none: no crew (the restore then makes no YBCrew), no objective, or no
  // holding task.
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

// Wraps the values in an identifier list so they take its stream form; the result is the list's
// own Save result.
bool SaveValues(LumoStream* stream, const std::vector<int32_t>& values) {
  const YBIdentifierList list(values);
  return YBIdentifierList::Save(stream, &list);
}

// A list read as null gives an empty vector; on a failed read the values are left as they were and
// false is returned.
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
  // A negative remainder skips the length check, leaving only the range check. The product is
  // taken in 64 bits so a count near INT32_MAX cannot overflow; e.g. a count of 3 with 10 bytes
  // left needs 12 and is refused.
  const int64_t remaining = stream->GetBytesRemaining();
  if (count < 0 || count > most || (remaining >= 0 && int64_t{count} * 4 > remaining)) {
    DebugPrint("(BOT) YBMasterMind::LoadPlay() refused a count of %d\n", count);
    return false;
  }
  return true;
}

// Stops at the first list that fails and returns false with the earlier lists already filled;
// callers throw the whole result away.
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

// Keeps a bot quiet while it lives, also when a task's start throws.
class QuietBot {
 public:
  explicit QuietBot(YBBot& bot) : bot_(bot) { bot_.SetQuiet(true); }
  ~QuietBot() { bot_.SetQuiet(false); }
  QuietBot(const QuietBot&) = delete;
  QuietBot& operator=(const QuietBot&) = delete;

 private:
  // Held by reference, so the bot must outlive the guard; RestoreStartedTasks makes one per bot
  // inside its loop.
  YBBot& bot_;
};

}  // namespace

// ---- Stream form ----

bool YBMasterMind::LoadObjectives(LumoStream* stream, const LumoProperty*) {
  // Anything read that is not a LumoList is destroyed and the load fails, so Objectives keeps its
  // former list.
  LumoObject* loaded = LoadObject(stream, nullptr);
  auto* list = dynamic_cast<LumoList*>(loaded);
  if (list == nullptr) {
    DebugPrint("(BOT) YBMasterMind::LoadObjectives() could not read the objectives\n");
    DestroyObject(loaded);
    return false;
  }
  // Returning false from the visitor keeps the visit going over every item; each item that is no
  // YBObjective is handed to DestroyObject.
  list->VisitItems([](LumoNode* item) {
    if (dynamic_cast<YBObjective*>(item) == nullptr) {
      DebugPrint("(BOT) YBMasterMind::LoadObjectives() dropped a %s that is no objective\n", item->GetClassName());
      DestroyObject(item);
    }
    return false;
  });
  // Objectives takes ownership of the loaded list; reset releases the one it held before.
  Objectives.reset(list);
  return true;
}

bool YBMasterMind::SaveObjectives(LumoStream* stream, const LumoProperty*) {
  return Objectives->SaveObject(stream, 0);
}

bool YBMasterMind::LoadCriminals(LumoStream* stream, const LumoProperty*) {
  // The loaded container is destroyed on every return, together with any records still in it.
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
    // Out-of-range identifiers and any second record for an identifier already placed are dropped,
    // so the first record met for an identifier wins.
    if (criminal == nullptr || id < 0 || id >= kMaxThingId || criminals->At(id) != nullptr) {
      DebugPrint("(BOT) YBMasterMind::LoadCriminals() dropped a %s at slot %d\n", element->GetClassName(), slot);
      continue;
    }
    (*stored)[slot] = nullptr;
    // Grows the container only as far as needed: a record with identifier 7 in an empty container
    // gives a count of 8, with slots 0 to 6 empty.
    if (criminals->count <= id) {
      criminals->SetCount(id + 1);
    }
    (*criminals)[id] = criminal;
  }
  Criminals = std::move(criminals);
  return true;
}

bool YBMasterMind::SaveCriminals(LumoStream* stream, const LumoProperty*) {
  // A missing record container is saved as an empty one, so the load always finds an object to
  // read.
  if (Criminals == nullptr) {
    LumoObjects empty(true);
    return empty.SaveObject(stream, 0);
  }
  return Criminals->SaveObject(stream, 0);
}

// Writes, in order: the header list, the crime list, the assignment count and lists, then the bot
// count and, for each bot, its identifier, released list, task count and one list per task.
// LoadPlay reads this same order.
bool YBMasterMind::SavePlay(LumoStream* stream, const LumoProperty*) {
  // The fixed header holds the call counter, the last gas frame and four money slots, all zero
  // until filled; the stances of the units in Things order are appended after them.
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
    // Stores each sector's crime as the float's bits. An empty sector slot saves 0.0f, so the
    // list's places keep matching Sectors' indices at the restore.
    crime.push_back(FloatBits(sector != nullptr ? sector->Crime : 0.0f));
  }
  if (!SaveValues(stream, header) || !SaveValues(stream, crime) ||
      !stream->WriteInteger(GetAssignmentCount())) {
    return false;
  }
  for (const YBCrewAssignment* assignment : Assignments) {
    // All fixed fields start at -1, so an assignment with no crew, objective or bot task leaves
    // those places at -1.
    std::vector<int32_t> values(kSavedUnits, -1);
    if (assignment->Crew != nullptr) {
      values[kSavedCrewId] = static_cast<int32_t>(assignment->Crew->ID);
      values[kSavedPlayer] = assignment->Crew->Player;
      values[kSavedSystemFlags] = static_cast<int32_t>(assignment->Crew->SystemFlags);
    }
    values[kSavedSector] = assignment->Sector;
    values[kSavedDestination] = assignment->DestinationSector;
    int32_t objectiveIndex = 0;
    // The objective is found by its place in the list; the visit stops at the match, and an
    // objective not in the list leaves the -1.
    Objectives->VisitItems([&](LumoNode* item) {
      if (item == assignment->Objective) {
        values[kSavedObjective] = objectiveIndex;
        return true;
      }
      ++objectiveIndex;
      return false;
    });
    values[kSavedBrokenOffLoot] = assignment->BrokenOffLoot;
    // The task is found by scanning its bot's tasks. If the task sits at more than one index, the
    // last index found is saved. The bot's ID is written as the player, which TaskAt later hands
    // to GetBot.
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
  // Nodes that are not bots are skipped, and at most 16 bots are written, matching the cap
  // LoadPlay accepts.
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
    // A null task still writes an empty list, so each task's record keeps its index when restored
    // through TaskAt.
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

// Everything is read into a fresh record, which replaces PendingPlay only when the whole play
// state reads and checks. Any groups, alarms, search, programs or routes already loaded through
// Pending() are lost at that point.
bool YBMasterMind::LoadPlay(LumoStream* stream, const LumoProperty*) {
  auto play = std::make_unique<tSavedPlay>();
  int32_t botCount = 0;
  if (!LoadValues(stream, play->Header) || !LoadValues(stream, play->Crime) || !LoadLists(stream, play->Assignments) ||
      !LoadListCount(stream, kMaxSavedBots, botCount)) {
    DebugPrint("(BOT) YBMasterMind::LoadPlay() could not read the play state\n");
    return false;
  }
  // The count was already bounded by kMaxSavedBots, so at most 16 records are made here.
  play->Bots.assign(static_cast<size_t>(botCount), {});
  for (tSavedPlay::tBotPlay& bot : play->Bots) {
    if (!stream->ReadInteger(bot.Player) || !LoadValues(stream, bot.Released) || !LoadLists(stream, bot.Tasks)) {
      DebugPrint("(BOT) YBMasterMind::LoadPlay() could not read the play state of the bots\n");
      return false;
    }
    // A task's record whose section lengths do not add up was damaged: no
    // field of it can be trusted, so the save is refused.
    for (size_t index = 0; index < bot.Tasks.size(); ++index) {
      if (!YBPlayFields::HoldsTogether(bot.Tasks[index])) {
        DebugPrint("(BOT) YBMasterMind::LoadPlay() refused the damaged play record of task %zu of player %d\n", index,
                   bot.Player);
        return false;
      }
    }
  }
  PendingPlay = std::move(play);
  return true;
}

// Makes the record on demand, so a handler whose property is read without play state still has
// somewhere to put its values.
YBMasterMind::tSavedPlay& YBMasterMind::Pending() {
  if (PendingPlay == nullptr) {
    PendingPlay = std::make_unique<tSavedPlay>();
  }
  return *PendingPlay;
}

// Writes two flat lists. The ordered list has five values for each unit: the unit, bot, task
// index, group slot and OrderedID. The members list has four values for each group member: the
// member, bot, task index and slot.
bool YBMasterMind::SaveGroups(LumoStream* stream, const LumoProperty*) {
  // Where a group stands: its bot, its task's place and its place in the
  // task's started state; none for a group of no task of a bot.
  const auto placeOf = [](const YBCommandGroup* group, std::array<int32_t, 3>& place) {
    const YBTask* task = group != nullptr ? group->Task : nullptr;
    if (task == nullptr || task->Bot == nullptr || task->State == nullptr) {
      return false;
    }
    place = {static_cast<int32_t>(task->Bot->ID), -1, -1};
    // The loop ends at the first match because a matched place is no longer negative; a mismatch
    // resets it to -1.
    for (int32_t index = 0; index < task->Bot->GetTaskCount() && place[1] < 0; ++index) {
      place[1] = task->Bot->GetTask(index) == task ? index : -1;
    }
    for (int32_t index = 0; index < task->State->count && place[2] < 0; ++index) {
      place[2] = (*task->State)[index] == group ? index : -1;
    }
    // A group that cannot be placed in both its bot's tasks and its task's state is not saved;
    // after a restore, such a unit's OrderedBy stays null.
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
  // Each list must divide into whole entries: ordered into fives and members into fours. For
  // example, 10 ordered values are two units, while 11 values refuse the save.
  if (!LoadValues(stream, ordered) || ordered.size() % kOrderedEntry != 0 || !LoadValues(stream, members) ||
      members.size() % kMemberEntry != 0) {
    DebugPrint("(BOT) YBMasterMind::LoadGroups() could not read the command groups\n");
    return false;
  }
  Pending().Ordered = std::move(ordered);
  Pending().Members = std::move(members);
  // Marks that the groups property was read; without it RestorePlay neither restarts tasks nor
  // rebuilds groups.
  Pending().HasGroups = true;
  return true;
}

bool YBMasterMind::SaveSearch(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values(kSearchSize, 0);
  // Without a root, both the ply and the time save as zero.
  values[kSearchPly] = Root != nullptr ? Root->Ply : 0;
  values[kSearchTime] = Root != nullptr ? Root->Time : 0;
  return SaveValues(stream, values);
}

bool YBMasterMind::LoadSearch(LumoStream* stream, const LumoProperty*) {
  std::vector<int32_t> values;
  // Needs exactly two values, with a ply from 0 to 1 << 28.
  if (!LoadValues(stream, values) || values.size() != kSearchSize || values[kSearchPly] < 0 ||
      values[kSearchPly] > kMaxSavedPly) {
    DebugPrint("(BOT) YBMasterMind::LoadSearch() could not read the search's round\n");
    return false;
  }
  Pending().Search = std::move(values);
  return true;
}

// Writes a count, then one list for each patrol objective with a non-empty check list: the
// objective's place followed by its check list entries.
bool YBMasterMind::SaveAlarms(LumoStream* stream, const LumoProperty*) {
  std::vector<std::vector<int32_t>> lists;
  int32_t index = 0;
  Objectives->VisitItems([&](LumoNode* item) {
    if (const auto* patrol = dynamic_cast<const YBObjectivePatrol*>(item);
        patrol != nullptr && !patrol->CheckList.empty()) {
      // Makes a one-element list holding the place, then appends the check list behind it.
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
        // Scans players 0 to kPlayers through GetBot to turn the holding bot into a player number.
        // A task whose bot is none of these saves -1 and -1.
        for (int32_t player = 0; task != nullptr && task->Bot != nullptr && player < kPlayers; ++player) {
          const YBBot* bot = GetBot(player);
          // The inner scan runs only for the bot that holds the task.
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
  // Only the record's form is checked here; whether it fits the loaded objectives and bots is
  // checked at the restore.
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
  // A missing path finder passes null for every slot, so the same number of path entries is
  // written either way.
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

// Rebuilds all cached paths, then the vehicle path, from one flat list. A failed read or any
// values left over drops them all and leaves the finder's current routes. Only a full, exact match
// is handed to the finder.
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

// Checks the layout described at the top. Places must strictly rise, so each objective appears
// once. Each task count must fit in what is left. For example, {5, 0, 1, 3, -1, -1} passes: 5
// numbered, place 0, one task with number 3 and no holder.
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
    // The end of this objective's tasks is two values past the place, plus three values a task.
    const size_t end = at + 2 + static_cast<size_t>(values[at + 1]) * kProgramTaskValues;
    for (at += 2; at < end; at += kProgramTaskValues) {
      const int32_t number = values[at];
      const int32_t player = values[at + 1];
      const int32_t index = values[at + 2];
      // The player and index must both be -1 or both be non-negative, and a task number may not
      // exceed the count numbered.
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
  // Every node gets a slot, null when it is no objective, so the saved places index this vector
  // directly.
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
    // The objective at the saved place must be a program with the saved task count; otherwise the
    // loaded objectives do not match the save.
    if (program == nullptr || program->GetTaskCount() != values[at + 1]) {
      return refuse("an objective that is not the save's program");
    }
    at += 2;
    for (int32_t index = 0; index < program->GetTaskCount(); ++index, at += kProgramTaskValues) {
      // Each held task must exist at the saved player and index, and must have the same class as
      // the program's own task at that index. No task may be claimed twice.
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
  // Only reached once every entry has passed, so a refusal leaves the task numbers, the count and
  // the tasks as they were.
  ProgramTaskCount = static_cast<uint32_t>(values[0]);
  for (const tHeld& task : tasks) {
    task.program->SetTaskNumber(task.index, task.number);
    if (task.held != nullptr) {
      // Hands the bot's task to the program at that index.
      task.program->TakeHeldTask(task.index, task.held);
    }
  }
}

// Returns null for an unknown player or task, a task without started state, a slot out of range,
// or a slot that holds no command group.
YBCommandGroup* YBMasterMind::GroupAt(int32_t player, int32_t task, int32_t slot) const {
  const YBTask* found = TaskAt(player, task);
  return found != nullptr && found->State != nullptr && slot >= 0 && slot < found->State->count
             ? dynamic_cast<YBCommandGroup*>((*found->State)[slot])
             : nullptr;
}

// Starts each task that was started when saved but is not started now. The bot is kept quiet while
// its tasks start.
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
  // Entries whose unit or group cannot be found now are skipped.
  for (size_t at = 0; at + kMemberEntry <= play.Members.size(); at += kMemberEntry) {
    const int32_t* entry = &play.Members[at];
    YBUnit* unit = GetUnit(entry[kMemberUnit]);
    YBCommandGroup* group = GroupAt(entry[kMemberPlayer], entry[kMemberTask], entry[kMemberGroup]);
    if (unit != nullptr && group != nullptr) {
      joins.emplace_back(unit, group);
    }
  }
  // All target groups are emptied in one pass before any unit is added. Emptying a group inside
  // the add loop would drop members added to it earlier.
  for (const auto& [unit, group] : joins) {
    while (group->GetMemberCount() > 0) {
      group->RemoveMember(group->GetMember(0));
    }
  }
  for (const auto& [unit, group] : joins) {
    group->AddMember(unit, false);
  }
  // A unit whose saved group cannot be found keeps the null set above.
  for (size_t at = 0; at + kOrderedEntry <= play.Ordered.size(); at += kOrderedEntry) {
    const int32_t* entry = &play.Ordered[at];
    if (YBUnit* unit = GetUnit(entry[kOrderedUnit]); unit != nullptr) {
      unit->OrderedBy = GroupAt(entry[kOrderedPlayer], entry[kOrderedTask], entry[kOrderedGroup]);
      unit->OrderedID = entry[kOrderedID];
    }
  }
}

// Returns null for a negative player, a missing bot, or an index outside the bot's tasks.
YBTask* YBMasterMind::TaskAt(int32_t player, int32_t index) const {
  const YBBot* bot = player >= 0 ? GetBot(player) : nullptr;
  return bot != nullptr && index >= 0 && index < bot->GetTaskCount() ? bot->GetTask(index) : nullptr;
}

void YBMasterMind::RestorePlay() {
  if (PendingPlay == nullptr) {
    return;
  }
  // Takes the record out of PendingPlay, so a second call does nothing until another load.
  const std::unique_ptr<tSavedPlay> play = std::move(PendingPlay);
  // First: the tree and the assignments refer to the programs' tasks.
  RestorePrograms(play->Programs);
  // A header shorter than the fixed part leaves the counter, gas frame and money as they are.
  if (play->Header.size() >= kSavedHeaderSize) {
    CallCounter = play->Header[kSavedCallCounter];
    LastGasFrame = play->Header[kSavedLastGasFrame];
    for (int32_t player = 0; player < kPlayers; ++player) {
      Money[player] = play->Header[kSavedMoney + static_cast<size_t>(player)];
    }
  }
  // Stances are present only after the fixed header, so an older save's header skips this step.
  if (play->Header.size() > kSavedHeaderSize) {
    YBPlayFields stances;
    stances.Values.assign(play->Header.begin() + kSavedHeaderSize, play->Header.end());
    YBTaskSelfdefence::TakeStances(this, stances, "YBMasterMind::LoadPlay()");
  }
  // Crime is restored only for indices that exist in both the save and Sectors.
  for (size_t index = 0; index < play->Crime.size() && index < Sectors.size(); ++index) {
    if (Sectors[index] != nullptr) {
      Sectors[index]->Crime = BitsFloat(play->Crime[index]);
    }
  }
  // The crews as saved take the place of those the things' arrival made.
  for (YBCrewAssignment* assignment : Assignments) {
    // The existing assignments are destroyed before the saved ones are built.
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
    // A crew identifier of -1 means the assignment had no crew, so none is made.
    if (values[kSavedCrewId] >= 0) {
      auto* crew = new YBCrew;
      crew->ID = static_cast<uint32_t>(values[kSavedCrewId]);
      crew->Player = values[kSavedPlayer];
      crew->SystemFlags = static_cast<uint32_t>(values[kSavedSystemFlags]);
      assignment->SetCrew(crew);
    }
    // A sector the map does not have (a damaged save) reads as none.
    const auto sectorOf = [&](int32_t value) {
      // For example, a value of 12 on a map with 10 sectors reads as -1.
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
      // A unit already in an assignment stays there, so a unit saved in two assignments joins only
      // the first.
      if (YBUnit* unit = GetUnit(values[index]); unit != nullptr && unit->Assignment == nullptr) {
        assignment->AddUnit(unit);
      }
    }
  }
  // The tasks take their saved play fields before the assignments are tied to them and before
  // started tasks restart.
  for (const tSavedPlay::tBotPlay& saved : play->Bots) {
    for (size_t index = 0; index < saved.Tasks.size(); ++index) {
      if (YBTask* task = TaskAt(saved.Player, static_cast<int32_t>(index)); task != nullptr) {
        YBPlayFields fields;
        fields.Values = saved.Tasks[index];
        task->LoadPlay(fields);
      }
    }
  }
  // The index lines up with restored because both vectors were pushed together above.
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
    // A negative saved player, or one with no bot now, is skipped.
    if (YBBot* bot = saved.Player >= 0 ? GetBot(saved.Player) : nullptr; bot != nullptr) {
      bot->SetReleased(saved.Released);
    }
  }
  // Only when the alarms property was read is every patrol's check list cleared and refilled from
  // the save.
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
  // Without a search record, the ply reads as -1 and the time as 0.
  restoredPly_ = -1;
  restoredTime_ = 0;
  if (play->Search.size() == kSearchSize) {
    restoredPly_ = play->Search[kSearchPly];
    restoredTime_ = play->Search[kSearchTime];
  }
  restoredPlay_ = true;
  // Routes are restored before the tree, which is restored last.
  RestoreRoutes(*play);
  RestoreTree(*play);
}
