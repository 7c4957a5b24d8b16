/*
 * Turns the controller's search tree into a flat vector of int32 values and rebuilds a tree from
 * such a vector. Write numbers the situations root-first with each before its children, and gives
 * crews and shared tables places in the order first met. It stores floats as bit patterns, and
 * names each proposition's task by its place in a bot's list. When something cannot be named,
 * Write answers an empty vector, so no partial tree is saved. Read parses the whole vector into
 * plain records and checks every place, range and ownership rule before it makes a single object.
 * Only after that does it build crews, propositions, shared tables, situations and links. LoadTree
 * only stores the values, and RestoreTree builds the tree later, and only when there is no root
 * yet.
 */
#include "bot/YBSearchSave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBFightPropositions.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBProposition.h"
#include "bot/YBPropositionDrive.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituationCommon.h"
#include "bot/YBSearchSaveFields.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTask.h"

namespace {

using search_save::Cursor;
using search_save::FieldReader;
using search_save::FieldWriter;
using search_save::KindOf;
using search_save::kNone;
using search_save::tKind;

constexpr int32_t kPlayers = YBSituation::kPlayers;
constexpr int32_t kOverlaid = YBSituation::kOverlaidCrews;
constexpr int32_t kInline = YBSituation::kInlineObjectiveValues;
// A root's ply counts the players' turns since the game began.
constexpr int32_t kMostPly = 1 << 28;
// The fewest values of a situation's record (no further made crews), and
// of a crew's (no route, no proposition).
constexpr int32_t kSituationValues = 21 + 2 * kOverlaid + 2 * kPlayers + kInline;
// 24 fixed values, in tCrewValue order, plus the route's step count and the proposition's kind
// (kNone when the crew has none); these are the 26 values of a crew with no route and no
// proposition.
constexpr int32_t kCrewValues = 26;

// The place of each thing of a list, in the order first met; lookups only,
// never walked.
template <typename T>
class Places {
 public:
  // Answers the place already given, or gives the next place and remembers the item; null gets
  // kNone and takes no place. Places are therefore dense, from 0, in first-met order, which is the
  // order Items lists and the order in which the records are written.
  int32_t Note(const T* item) {
    if (item == nullptr) {
      return kNone;
    }
    const auto [at, added] = places_.emplace(item, static_cast<int32_t>(items_.size()));
    if (added) {
      items_.push_back(item);
    }
    return at->second;
  }
  // Unlike Note, a missing item gets kNone and is not added.
  int32_t Find(const T* item) const {
    const auto at = item != nullptr ? places_.find(item) : places_.end();
    return at != places_.end() ? at->second : kNone;
  }
  const std::vector<const T*>& Items() const { return items_; }

 private:
  std::map<const T*, int32_t> places_;
  std::vector<const T*> items_;
};

}  // namespace

std::vector<int32_t> YBSearchSave::Write(const YBMasterMind& controller) {
  const YBSituation* root = controller.GetRoot();
  if (root == nullptr) {
    return {};
  }
  // Answers an empty vector so that the save holds no tree rather than a tree that cannot be read
  // back.
  const auto giveUp = [](const char* what) {
    DebugPrint("(BOT) YBMasterMind::SaveTree() left the search tree out: %s\n", what);
    return std::vector<int32_t>{};
  };
  // The tasks a proposition may refer to: those of the bots' lists.
  std::map<const YBTask*, std::pair<int32_t, int32_t>> taskPlaces;
  for (int32_t player = 0; player < kPlayers; ++player) {
    if (const YBBot* bot = controller.GetBot(player); bot != nullptr) {
      for (int32_t index = 0; index < bot->GetTaskCount(); ++index) {
        taskPlaces.emplace(bot->GetTask(index), std::make_pair(player, index));
      }
    }
  }
  std::map<const YBObjective*, int32_t> objectivePlaces;
  // The program objectives, by place, whose scripts a program proposition
  // refers to.
  std::vector<std::pair<const YBObjectiveProgram*, int32_t>> programs;
  int32_t objectiveCount = 0;
  // Objective places follow the visit order; Read numbers objectives by the same visit, so the
  // places match only while the objective list is unchanged between save and load.
  controller.GetObjectives()->VisitItems([&](LumoNode* item) {
    if (const auto* program = dynamic_cast<const YBObjectiveProgram*>(item); program != nullptr) {
      programs.emplace_back(program, objectiveCount);
    }
    objectivePlaces.emplace(dynamic_cast<const YBObjective*>(item), objectiveCount++);
    return false;
  });
  // The objective's place and the task's place in its script; none for
  // no task.
  const auto scriptPlaceOf = [&](const YBTask* task) -> std::optional<std::pair<int32_t, int32_t>> {
    if (task == nullptr) {
      return std::make_pair(kNone, kNone);
    }
    for (const auto& [program, place] : programs) {
      if (const int32_t index = program->IndexOfTask(task); index != kNone) {
        return std::make_pair(place, index);
      }
    }
    return std::nullopt;
  };
  const auto objectiveOf = [&](const YBObjective* objective) {
    const auto at = objective != nullptr ? objectivePlaces.find(objective) : objectivePlaces.end();
    return at != objectivePlaces.end() ? at->second : kNone;
  };
  // Matches by pointer against each of the controller's sectors in turn; null or unknown gives
  // kNone.
  const auto sectorOf = [&](const YBSector* sector) {
    for (int32_t index = 0; sector != nullptr && index < controller.GetSectorCount(); ++index) {
      if (controller.GetSector(index) == sector) {
        return index;
      }
    }
    return kNone;
  };

  // The situations from the root, each before its children.
  Places<YBSituation> situations;
  // The children are pushed in reverse so the first child is popped first. For example, root R
  // with children A and B, where A has child C, is numbered R 0, A 1, C 2, B 3. Each subtree
  // therefore takes consecutive places, which Read's parent and subtree checks rely on.
  std::vector<const YBSituation*> stack{root};
  while (!stack.empty()) {
    const YBSituation* situation = stack.back();
    stack.pop_back();
    situations.Note(situation);
    std::vector<const YBSituation*> children;
    for (const LumoNode* node = situation->first; node != nullptr; node = node->next) {
      children.push_back(static_cast<const YBSituation*>(node));
    }
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }

  // The crews and the tables, in the order the situations meet them.
  Places<YBCrew> crews;
  Places<std::vector<YBCrew*>> crewTables;
  Places<std::vector<float>> threatTables;
  Places<std::vector<float>> crimeTables;
  Places<std::vector<uint8_t>> vehicleTables;
  Places<std::vector<int32_t>> moneyTables;
  Places<std::vector<float>> valueTables;
  // The form number, then the count of situations, come first; each situation then writes its
  // values in the order tSituationRecord lists them.
  std::vector<int32_t> out{kForm, static_cast<int32_t>(situations.Items().size())};
  for (const YBSituation* situation : situations.Items()) {
    const YBSituation* parent = situation->GetParent();
    // The root's parent is kNone; every other parent has a smaller place, because it was numbered
    // first.
    out.push_back(situation == root ? kNone : situations.Find(parent));
    out.push_back(situation->Time);
    out.push_back(situation->Ply);
    out.push_back(static_cast<int32_t>(situation->Key));
    out.push_back(static_cast<int32_t>(situation->Changes));
    out.push_back(static_cast<int32_t>(situation->Flags));
    out.push_back(situations.Find(situation->BestChild));
    out.push_back(crews.Note(situation->MovedCrew));
    // A table is noted by the address of its vector, so situations that share one table share one
    // place, and the table is written only once. Each crew in it is noted here so that it has a
    // place before the crews are written.
    const int32_t crewTable = crewTables.Note(situation->crews_.data.get());
    out.push_back(crewTable);
    if (crewTable != kNone) {
      for (const YBCrew* crew : *situation->crews_.data) {
        crews.Note(crew);
      }
    }
    out.push_back(situation->overlaidCount_);
    // Every overlay slot is written, unused ones as 0 and kNone, so each situation's record keeps
    // its length.
    for (int32_t slot = 0; slot < kOverlaid; ++slot) {
      const YBSituation::OverlaidCrew& overlaid = situation->overlaid_[static_cast<size_t>(slot)];
      const bool used = slot < situation->overlaidCount_;
      out.push_back(used ? overlaid.index : 0);
      out.push_back(used ? crews.Note(overlaid.crew) : kNone);
    }
    out.push_back(threatTables.Note(situation->threat_.data.get()));
    out.push_back(crimeTables.Note(situation->crime_.data.get()));
    out.push_back(vehicleTables.Note(situation->vehicles_.data.get()));
    out.push_back(moneyTables.Note(situation->money_.data.get()));
    // FloatBits keeps the exact bit pattern, so BitsFloat gives back the same float after a load.
    for (const float score : situation->scores_) {
      out.push_back(FloatBits(score));
    }
    out.push_back(situation->scored_ ? 1 : 0);
    out.push_back(situation->valueCount_);
    for (const float value : situation->inlineValues_) {
      out.push_back(FloatBits(value));
    }
    out.push_back(valueTables.Note(situation->objectiveValues_.data.get()));
    for (const float score : situation->backedUp_) {
      out.push_back(FloatBits(score));
    }
    out.push_back(situation->ownBackedUp_ ? 1 : 0);
    out.push_back(situation->sectorCount_);
    out.push_back(crews.Note(situation->madeCrew_));
    out.push_back(static_cast<int32_t>(situation->moreMadeCrews_.size()));
    for (const YBCrew* crew : situation->moreMadeCrews_) {
      out.push_back(crews.Note(crew));
    }
  }
  // Assignment crews are noted last, so a crew that only an assignment holds still gets a place,
  // after the situations' crews.
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    crews.Note(controller.GetAssignment(index)->Crew);
  }

  out.push_back(static_cast<int32_t>(crews.Items().size()));
  for (const YBCrew* crew : crews.Items()) {
    // A crew's maker is the place of the situation that made it; kNone for a crew with no
    // situation.
    const int32_t maker = situations.Find(crew->Situation);
    if (crew->Situation != nullptr && maker == kNone) {
      return giveUp("a crew of a situation outside the tree");
    }
    // The order of these values is the order of tCrewValue, which Read indexes by.
    out.insert(out.end(), {crew->Player,
                           static_cast<int32_t>(crew->ID),
                           crew->Sector,
                           crew->Destination,
                           crew->FinalDestination,
                           crew->X,
                           crew->Y,
                           objectiveOf(crew->Objective),
                           FloatBits(crew->Health),
                           FloatBits(crew->Consciousness),
                           FloatBits(crew->Stamina),
                           FloatBits(crew->Damage),
                           FloatBits(crew->Anger),
                           FloatBits(crew->Fear),
                           FloatBits(crew->Intoxication),
                           FloatBits(crew->Dope),
                           FloatBits(crew->Speed),
                           FloatBits(crew->Support),
                           FloatBits(crew->Loyalty),
                           static_cast<int32_t>(crew->Specials),
                           static_cast<int32_t>(crew->Flags),
                           FloatBits(crew->Crime),
                           static_cast<int32_t>(crew->SystemFlags),
                           maker});
    out.push_back(static_cast<int32_t>(crew->Route.size()));
    for (size_t step = 0; step < crew->Route.size(); ++step) {
      out.push_back(crew->Route[step]);
    }
    const YBProposition* proposition = crew->GetProposition();
    if (proposition == nullptr) {
      out.push_back(kNone);
      continue;
    }
    const int32_t kind = proposition->GetKind();
    const tKind* known = KindOf(kind);
    // The class name must match the kind's entry as well as the kind number; a class that answers
    // a known kind but is another class is not written as that kind.
    if (known == nullptr || std::strcmp(known->name, proposition->GetClassName()) != 0) {
      return giveUp("a kind of proposition this form does not know");
    }
    std::pair<int32_t, int32_t> task{kNone, kNone};
    // Read can only give a task back by its place in a bot's list, so a task held anywhere else
    // ends the save.
    if (const YBTask* held = proposition->PeekTask(); held != nullptr) {
      const auto at = taskPlaces.find(held);
      if (at == taskPlaces.end()) {
        return giveUp("a proposition's task that no bot holds");
      }
      task = at->second;
    }
    // These are the eight base values, in the order tPropositionRecord reads them; the kind's own
    // fields follow them.
    out.insert(out.end(),
               {kind, FloatBits(proposition->Priority), proposition->Time,
                static_cast<int32_t>(proposition->Key), objectiveOf(proposition->Objective),
                task.first, task.second, proposition->OwnsTask() ? 1 : 0});
    // The writer appends the kind's fields, turning sectors and program tasks into places with the
    // two lookups above; Lost reports a lookup that found nothing.
    FieldWriter fields(out, sectorOf, scriptPlaceOf);
    known->write(fields, const_cast<YBProposition&>(*proposition));
    if (fields.Lost()) {
      return giveUp("a program proposition's task that no program objective holds");
    }
  }

  // Crew tables are written after all crews, so each entry is the crew's final place.
  out.push_back(static_cast<int32_t>(crewTables.Items().size()));
  for (const std::vector<YBCrew*>* table : crewTables.Items()) {
    out.push_back(static_cast<int32_t>(table->size()));
    for (const YBCrew* crew : *table) {
      out.push_back(crews.Find(crew));
    }
  }
  // For each kind of table: how many tables there are, then each table's size followed by its
  // values.
  const auto tables = [&](const auto& places, auto convert) {
    out.push_back(static_cast<int32_t>(places.Items().size()));
    for (const auto* table : places.Items()) {
      out.push_back(static_cast<int32_t>(table->size()));
      for (const auto value : *table) {
        out.push_back(convert(value));
      }
    }
  };
  tables(threatTables, FloatBits);
  tables(crimeTables, FloatBits);
  tables(vehicleTables, [](uint8_t value) { return static_cast<int32_t>(value); });
  tables(moneyTables, [](int32_t value) { return value; });
  tables(valueTables, FloatBits);

  // One list per player, in player order; an open situation must have a place in the tree.
  for (const std::vector<YBSituation*>& open : controller.OpenLists) {
    out.push_back(static_cast<int32_t>(open.size()));
    for (const YBSituation* situation : open) {
      const int32_t place = situations.Find(situation);
      if (place == kNone) {
        return giveUp("an open situation outside the tree");
      }
      out.push_back(place);
    }
  }
  // The count, then each assignment's crew place, kNone when it has no crew; Read insists on the
  // same count.
  out.push_back(controller.GetAssignmentCount());
  for (int32_t index = 0; index < controller.GetAssignmentCount(); ++index) {
    out.push_back(crews.Find(controller.GetAssignment(index)->Crew));
  }
  // LoadTree refuses more than kMostValues, so a longer record is not written at all.
  if (out.size() > static_cast<size_t>(kMostValues)) {
    return giveUp("more values than a record may hold");
  }
  return out;
}

namespace {

// A proposition's base values; its kind's fields are read into the
// proposition made for it.
struct tPropositionRecord {
  int32_t kind = kNone;
  int32_t priority = 0;
  int32_t time = 0;
  int32_t key = 0;
  int32_t objective = kNone;
  int32_t taskPlayer = kNone;
  int32_t taskIndex = kNone;
  bool owns = false;
  // The proposition made while reading its fields. It is destroyed if a later check refuses the
  // record, and released into its crew only when the tree is built.
  std::unique_ptr<YBProposition, tObjectDestroyer> made;
  // A program proposition's task, given once it holds its own.
  std::optional<FieldReader::ScriptValues> script;
};

// The crew's values in the order written, then its route and proposition.
enum tCrewValue : size_t {
  kCrewPlayer,
  kCrewId,
  kCrewSector,
  kCrewDestination,
  kCrewFinalDestination,
  kCrewX,
  kCrewY,
  kCrewObjective,
  kCrewHealth,
  kCrewConsciousness,
  kCrewStamina,
  kCrewDamage,
  kCrewAnger,
  kCrewFear,
  kCrewIntoxication,
  kCrewDope,
  kCrewSpeed,
  kCrewSupport,
  kCrewLoyalty,
  kCrewSpecials,
  kCrewFlags,
  kCrewCrime,
  kCrewSystemFlags,
  kCrewMaker,
  kCrewFixed
};

struct tCrewRecord {
  std::array<int32_t, kCrewFixed> values{};
  std::vector<int32_t> route;
  bool hasProposition = false;
  tPropositionRecord proposition;
};

struct tSituationRecord {
  int32_t parent = kNone;
  int32_t time = 0;
  int32_t ply = 0;
  int32_t key = 0;
  int32_t changes = 0;
  int32_t flags = 0;
  int32_t best = kNone;
  int32_t moved = kNone;
  int32_t crewTable = kNone;
  int32_t overlaidCount = 0;
  // Each pair is a place in the situation's crew table and the place of the crew laid over it.
  std::array<std::pair<int32_t, int32_t>, kOverlaid> overlaid{};
  int32_t threat = kNone;
  int32_t crime = kNone;
  int32_t vehicles = kNone;
  int32_t money = kNone;
  std::array<int32_t, kPlayers> scores{};
  bool scored = false;
  int32_t valueCount = 0;
  std::array<int32_t, kInline> inlineValues{};
  int32_t values = kNone;
  std::array<int32_t, kPlayers> backedUp{};
  bool ownBackedUp = false;
  int32_t sectorCount = 0;
  int32_t made = kNone;
  std::vector<int32_t> more;
};

// Only 0 and 1 are accepted.
bool ReadBool(Cursor& cursor, bool& value) {
  int32_t read = 0;
  if (!cursor.Take(read, 0, 1)) {
    return false;
  }
  value = read != 0;
  return true;
}

// Reads a count of tables, then for each its size and values, each within [low, high]. The second
// argument of Count is the fewest values each counted item takes.
bool ReadTables(Cursor& cursor, std::vector<std::vector<int32_t>>& tables, int32_t low,
                int32_t high) {
  int32_t count = 0;
  if (!cursor.Count(count, 1)) {
    return false;
  }
  tables.assign(static_cast<size_t>(count), {});
  for (std::vector<int32_t>& table : tables) {
    int32_t size = 0;
    if (!cursor.Count(size, 1)) {
      return false;
    }
    table.resize(static_cast<size_t>(size));
    for (int32_t& value : table) {
      if (!cursor.Take(value, low, high)) {
        return false;
      }
    }
  }
  return true;
}

template <typename T>
std::vector<T> Converted(const std::vector<int32_t>& values, T (*convert)(int32_t)) {
  std::vector<T> converted;
  converted.reserve(values.size());
  for (const int32_t value : values) {
    converted.push_back(convert(value));
  }
  return converted;
}

}  // namespace

bool YBSearchSave::Read(YBMasterMind& controller, const std::vector<int32_t>& values, tTree& tree) {
  const int32_t sectorCount = controller.GetSectorCount();
  std::vector<YBObjective*> objectives;
  // Objectives are taken in the same visit order that Write used, so saved places index this
  // vector directly.
  controller.GetObjectives()->VisitItems([&](LumoNode* item) {
    objectives.push_back(dynamic_cast<YBObjective*>(item));
    return false;
  });
  const auto objectiveCount = static_cast<int32_t>(objectives.size());
  // Any place out of range, or a missing bot, gives null rather than failing.
  const auto taskAt = [&](int32_t player, int32_t index) -> YBTask* {
    const YBBot* bot = player >= 0 && player < kPlayers ? controller.GetBot(player) : nullptr;
    return bot != nullptr && index >= 0 && index < bot->GetTaskCount() ? bot->GetTask(index)
                                                                       : nullptr;
  };
  const auto refuse = [](const char* what) {
    DebugPrint("(BOT) YBMasterMind::LoadTree() refused the search tree: %s\n", what);
    return false;
  };
  // A program proposition's objective place, task place and number: none
  // and none, or a task of a program objective's script; a number the
  // controller may have given.
  const auto programAt = [&](int32_t place) {
    return place >= 0 && place < objectiveCount
               ? dynamic_cast<YBObjectiveProgram*>(objectives[static_cast<size_t>(place)])
               : nullptr;
  };
  // The three script values are the objective's place, the task's place in its script, and a
  // number. The first two must both be kNone or name a task of a program objective's script; the
  // number must lie in [0, ProgramTaskCount].
  const auto programTaskFits = [&](const FieldReader::ScriptValues& fields) {
    const YBObjectiveProgram* program = programAt(fields[0]);
    const bool none = fields[0] == kNone && fields[1] == kNone;
    return (none || (program != nullptr && program->GetTask(fields[1]) != nullptr)) &&
           fields[2] >= 0 && static_cast<uint32_t>(fields[2]) <= controller.ProgramTaskCount;
  };

  // ---- The record, read and checked whole before anything is made ----
  Cursor cursor(values);
  int32_t form = 0;
  int32_t situationCount = 0;
  // The first form differs only in holding no program propositions.
  if (!cursor.Take(form, 1, kForm)) {
    return refuse("not a form this build reads");
  }
  // A tree needs a root, so a count of zero is refused as well.
  if (!cursor.Count(situationCount, kSituationValues) || situationCount == 0) {
    return refuse("a count of situations past what the record holds");
  }
  std::vector<tSituationRecord> situations(static_cast<size_t>(situationCount));
  // The subtree of each situation ends before this place: the situations
  // come each before its children, so an ancestor's subtree holds every
  // place from it to its end.
  std::vector<int32_t> ends(situations.size(), 0);
  std::vector<int32_t> path;
  for (int32_t index = 0; index < situationCount; ++index) {
    tSituationRecord& record = situations[static_cast<size_t>(index)];
    // The root's parent must be kNone; any later situation's parent must have an earlier place.
    if (!cursor.Take(record.parent, index == 0 ? kNone : 0, index == 0 ? kNone : index - 1)) {
      return refuse("a situation's parent");
    }
    // path holds the chain from the root to the previous situation; a parent must lie on that
    // chain for the root-first order to hold. With R 0, A 1, C 2, B 3, B's parent 0 pops the path
    // [0, 1, 2] down to [0]. A later situation with parent 2 would then find the path [0, 3]
    // empty, and is refused.
    while (!path.empty() && path.back() != record.parent) {
      path.pop_back();
    }
    if (index != 0 && path.empty()) {
      return refuse("a situation out of its parent's order");
    }
    path.push_back(index);
    // Only ply, best and the overlay count are ranged here. Table and crew places are checked once
    // all of them have been read.
    bool read = cursor.Take(record.time) && cursor.Take(record.ply, 0, kMostPly) &&
                cursor.Take(record.key) && cursor.Take(record.changes) &&
                cursor.Take(record.flags) && cursor.Take(record.best, kNone, situationCount - 1) &&
                cursor.Take(record.moved) && cursor.Take(record.crewTable) &&
                cursor.Take(record.overlaidCount, 0, kOverlaid);
    for (auto& [place, crew] : record.overlaid) {
      read = read && cursor.Take(place) && cursor.Take(crew);
    }
    read = read && cursor.Take(record.threat) && cursor.Take(record.crime) &&
           cursor.Take(record.vehicles) && cursor.Take(record.money);
    for (int32_t& score : record.scores) {
      read = read && cursor.Take(score);
    }
    read =
        read && ReadBool(cursor, record.scored) && cursor.Take(record.valueCount, 0, kMostValues);
    for (int32_t& value : record.inlineValues) {
      read = read && cursor.Take(value);
    }
    read = read && cursor.Take(record.values);
    for (int32_t& score : record.backedUp) {
      read = read && cursor.Take(score);
    }
    int32_t moreCount = 0;
    // The sector count must equal the controller's, because the tables are sized by it.
    read = read && ReadBool(cursor, record.ownBackedUp) &&
           cursor.Take(record.sectorCount, sectorCount, sectorCount) && cursor.Take(record.made) &&
           cursor.Count(moreCount, 1);
    if (!read) {
      return refuse("a situation's values");
    }
    record.more.resize(static_cast<size_t>(moreCount));
    for (int32_t& crew : record.more) {
      if (!cursor.Take(crew)) {
        return refuse("a situation's crews");
      }
    }
  }
  // Walking from the last place back, each end is at least one past its own place and is passed up
  // to the parent. With R 0, A 1, C 2, B 3, the ends are C 3, A 3, B 4, R 4, so A's subtree is
  // places 1 and 2.
  for (int32_t index = situationCount - 1; index >= 0; --index) {
    int32_t& end = ends[static_cast<size_t>(index)];
    end = std::max(end, index + 1);
    if (index > 0) {
      int32_t& parentEnd = ends[static_cast<size_t>(situations[static_cast<size_t>(index)].parent)];
      parentEnd = std::max(parentEnd, end);
    }
  }
  for (int32_t index = 0; index < situationCount; ++index) {
    const int32_t best = situations[static_cast<size_t>(index)].best;
    // The best child must be a direct child, not any descendant.
    if (best != kNone && situations[static_cast<size_t>(best)].parent != index) {
      return refuse("a best child that is not a child");
    }
  }

  int32_t crewCount = 0;
  if (!cursor.Count(crewCount, kCrewValues)) {
    return refuse("a count of crews past what the record holds");
  }
  std::vector<tCrewRecord> crews(static_cast<size_t>(crewCount));
  for (tCrewRecord& crew : crews) {
    std::array<int32_t, kCrewFixed>& v = crew.values;
    bool read = true;
    for (int32_t& value : v) {
      read = read && cursor.Take(value);
    }
    int32_t steps = 0;
    // The sector values may be -1 or a sector, the coordinates must fit in int16, and the
    // objective and maker must be kNone or in range. A route may have at most UINT16_MAX steps.
    read = read && v[kCrewPlayer] >= 0 && v[kCrewPlayer] < kPlayers && v[kCrewSector] >= -1 &&
           v[kCrewSector] < sectorCount && v[kCrewDestination] >= -1 &&
           v[kCrewDestination] < sectorCount && v[kCrewFinalDestination] >= -1 &&
           v[kCrewFinalDestination] < sectorCount && v[kCrewX] >= INT16_MIN &&
           v[kCrewX] <= INT16_MAX && v[kCrewY] >= INT16_MIN && v[kCrewY] <= INT16_MAX &&
           v[kCrewObjective] >= kNone && v[kCrewObjective] < objectiveCount &&
           v[kCrewMaker] >= kNone && v[kCrewMaker] < situationCount && cursor.Count(steps, 1) &&
           steps <= UINT16_MAX;
    if (!read) {
      return refuse("a crew's values");
    }
    crew.route.resize(static_cast<size_t>(steps));
    for (int32_t& step : crew.route) {
      const YBSector* sector = nullptr;
      // Each step must be a sector whose ID equals its place; the route is later rebuilt from
      // these places.
      if (!cursor.Take(step, 0, sectorCount - 1) ||
          (sector = controller.GetSector(step)) == nullptr || sector->GetID() != step) {
        return refuse("a crew's route");
      }
    }
    tPropositionRecord& proposition = crew.proposition;
    if (!cursor.Take(proposition.kind)) {
      return refuse("a crew's proposition");
    }
    crew.hasProposition = proposition.kind != kNone;
    if (!crew.hasProposition) {
      continue;
    }
    // The kind must be known to the form being read, since the first form holds no program
    // propositions.
    const tKind* kind = KindOf(proposition.kind, form);
    int32_t owns = 0;
    read = kind != nullptr && cursor.Take(proposition.priority) && cursor.Take(proposition.time) &&
           cursor.Take(proposition.key) &&
           cursor.Take(proposition.objective, kNone, objectiveCount - 1) &&
           cursor.Take(proposition.taskPlayer) && cursor.Take(proposition.taskIndex) &&
           cursor.Take(owns, 0, 1);
    // The task place must be kNone and kNone, or name a task that a bot holds now.
    if (!read || ((proposition.taskPlayer != kNone || proposition.taskIndex != kNone) &&
                  taskAt(proposition.taskPlayer, proposition.taskIndex) == nullptr)) {
      return refuse("a proposition's values or task");
    }
    proposition.owns = owns != 0;
    proposition.made.reset(kind->make());
    // The kind reads its own fields into the new proposition; Fault gives the reason for the first
    // refusal.
    FieldReader fields(cursor, controller, programTaskFits);
    kind->read(fields, *proposition.made);
    if (fields.Fault() != nullptr) {
      return refuse(fields.Fault());
    }
    if (proposition.kind == YBPropositionProgram::kKind) {
      proposition.script = fields.TakenScript();
    }
  }

  std::vector<std::vector<int32_t>> crewTables;
  std::vector<std::vector<int32_t>> threatTables;
  std::vector<std::vector<int32_t>> crimeTables;
  std::vector<std::vector<int32_t>> vehicleTables;
  std::vector<std::vector<int32_t>> moneyTables;
  std::vector<std::vector<int32_t>> valueTables;
  // Crew tables hold crew places and vehicle tables hold bytes; the other tables hold float bits
  // or plain numbers, so any value is accepted.
  if (!ReadTables(cursor, crewTables, 0, crewCount - 1) ||
      !ReadTables(cursor, threatTables, INT32_MIN, INT32_MAX) ||
      !ReadTables(cursor, crimeTables, INT32_MIN, INT32_MAX) ||
      !ReadTables(cursor, vehicleTables, 0, UINT8_MAX) ||
      !ReadTables(cursor, moneyTables, INT32_MIN, INT32_MAX) ||
      !ReadTables(cursor, valueTables, INT32_MIN, INT32_MAX)) {
    return refuse("a table");
  }
  std::array<std::vector<int32_t>, kPlayers> open;
  for (std::vector<int32_t>& list : open) {
    int32_t count = 0;
    if (!cursor.Count(count, 1)) {
      return refuse("an open list");
    }
    list.resize(static_cast<size_t>(count));
    for (int32_t& place : list) {
      if (!cursor.Take(place, 0, situationCount - 1)) {
        return refuse("an open list");
      }
    }
  }
  int32_t assignmentCount = 0;
  // The saved assignment count must equal the controller's, because crews are given back to the
  // assignments by their index.
  if (!cursor.Take(assignmentCount, controller.GetAssignmentCount(),
                   controller.GetAssignmentCount())) {
    return refuse("crews for other crew assignments than the save's");
  }
  std::vector<int32_t> assignmentCrews(static_cast<size_t>(assignmentCount));
  for (int32_t& crew : assignmentCrews) {
    if (!cursor.Take(crew, kNone, crewCount - 1)) {
      return refuse("an assignment's crew");
    }
  }
  for (const int32_t crew : assignmentCrews) {
    // A crew may belong to at most one assignment.
    if (crew != kNone && std::count(assignmentCrews.begin(), assignmentCrews.end(), crew) > 1) {
      return refuse("a crew of two assignments");
    }
  }
  // Every value must have been used; anything left over refuses the record.
  if (!cursor.AtEnd()) {
    return refuse("values past its end");
  }

  // Every crew a situation holds was made by it or a situation above it,
  // so that freeing the tree frees no crew before the last situation
  // holding it; and a crew no situation made is an assignment's.
  const auto inTable = [](const std::vector<std::vector<int32_t>>& tables, int32_t table) {
    return table == kNone || (table >= 0 && static_cast<size_t>(table) < tables.size());
  };
  for (int32_t index = 0; index < situationCount; ++index) {
    const tSituationRecord& record = situations[static_cast<size_t>(index)];
    if (!inTable(crewTables, record.crewTable) || !inTable(threatTables, record.threat) ||
        !inTable(crimeTables, record.crime) || !inTable(vehicleTables, record.vehicles) ||
        !inTable(moneyTables, record.money) || !inTable(valueTables, record.values)) {
      return refuse("a situation's table");
    }
    const auto size = [](const std::vector<std::vector<int32_t>>& tables, int32_t table) {
      return table == kNone ? int64_t{-1}
                            : static_cast<int64_t>(tables[static_cast<size_t>(table)].size());
    };
    // The minimum sizes are: threat sectorCount times kPlayers, worked in int64 so that the
    // product cannot overflow; crime and vehicles sectorCount; money kPlayers; and the value table
    // valueCount, when more values are held than fit inline.
    if ((record.threat != kNone &&
         size(threatTables, record.threat) < int64_t{sectorCount} * kPlayers) ||
        (record.crime != kNone && size(crimeTables, record.crime) < sectorCount) ||
        (record.vehicles != kNone && size(vehicleTables, record.vehicles) < sectorCount) ||
        (record.money != kNone && size(moneyTables, record.money) < kPlayers) ||
        (record.valueCount > kInline && size(valueTables, record.values) < record.valueCount)) {
      return refuse("a situation's table too short");
    }
    // A crew is held when it was made by this situation or one of its ancestors, that is, when
    // this place lies in [maker, ends[maker]). With R 0, A 1, C 2, B 3, a crew made by A may be
    // held by C but not by B.
    const auto held = [&](int32_t crew) {
      if (crew < 0 || crew >= crewCount) {
        return false;
      }
      const int32_t maker = crews[static_cast<size_t>(crew)].values[kCrewMaker];
      return maker != kNone && maker <= index && index < ends[static_cast<size_t>(maker)];
    };
    bool whole = record.moved == kNone || held(record.moved);
    const int64_t tableSize = size(crewTables, record.crewTable);
    if (record.crewTable != kNone) {
      for (const int32_t crew : crewTables[static_cast<size_t>(record.crewTable)]) {
        whole = whole && held(crew);
      }
    }
    // Overlay places must rise strictly and lie within the crew table; with no crew table the size
    // is -1, so no overlay can pass.
    int32_t lastPlace = -1;
    for (int32_t slot = 0; slot < record.overlaidCount; ++slot) {
      const auto& [place, crew] = record.overlaid[static_cast<size_t>(slot)];
      whole = whole && place > lastPlace && place < tableSize && held(crew);
      lastPlace = place;
    }
    whole = whole && (record.made == kNone || held(record.made));
    for (const int32_t crew : record.more) {
      whole = whole && held(crew);
    }
    if (!whole) {
      return refuse("a situation's crews");
    }
  }
  // A crew that no situation made must belong to an assignment.
  for (int32_t index = 0; index < crewCount; ++index) {
    if (crews[static_cast<size_t>(index)].values[kCrewMaker] == kNone &&
        std::find(assignmentCrews.begin(), assignmentCrews.end(), index) == assignmentCrews.end()) {
      return refuse("a crew nobody holds");
    }
  }

  // ---- The tree, made from the checked record ----
  std::vector<YBCrew*> made(crews.size(), nullptr);
  for (size_t index = 0; index < crews.size(); ++index) {
    tCrewRecord& record = crews[index];
    const std::array<int32_t, kCrewFixed>& v = record.values;
    auto* crew = new YBCrew;
    made[index] = crew;
    crew->Player = v[kCrewPlayer];
    crew->ID = static_cast<uint32_t>(v[kCrewId]);
    crew->Sector = static_cast<int16_t>(v[kCrewSector]);
    crew->Destination = static_cast<int16_t>(v[kCrewDestination]);
    crew->FinalDestination = static_cast<int16_t>(v[kCrewFinalDestination]);
    crew->X = static_cast<int16_t>(v[kCrewX]);
    crew->Y = static_cast<int16_t>(v[kCrewY]);
    crew->Objective =
        v[kCrewObjective] != kNone ? objectives[static_cast<size_t>(v[kCrewObjective])] : nullptr;
    crew->Health = BitsFloat(v[kCrewHealth]);
    crew->Consciousness = BitsFloat(v[kCrewConsciousness]);
    crew->Stamina = BitsFloat(v[kCrewStamina]);
    crew->Damage = BitsFloat(v[kCrewDamage]);
    crew->Anger = BitsFloat(v[kCrewAnger]);
    crew->Fear = BitsFloat(v[kCrewFear]);
    crew->Intoxication = BitsFloat(v[kCrewIntoxication]);
    crew->Dope = BitsFloat(v[kCrewDope]);
    crew->Speed = BitsFloat(v[kCrewSpeed]);
    crew->Support = BitsFloat(v[kCrewSupport]);
    crew->Loyalty = BitsFloat(v[kCrewLoyalty]);
    crew->Specials = static_cast<uint32_t>(v[kCrewSpecials]);
    crew->Flags = static_cast<uint32_t>(v[kCrewFlags]);
    crew->Crime = BitsFloat(v[kCrewCrime]);
    crew->SystemFlags = static_cast<uint32_t>(v[kCrewSystemFlags]);
    std::vector<YBSector*> route;
    for (const int32_t step : record.route) {
      route.push_back(controller.GetSector(step));
    }
    crew->SetRoute(route);
    if (!record.hasProposition) {
      continue;
    }
    tPropositionRecord& saved = record.proposition;
    // Ownership moves out of the record; the crew takes the proposition below.
    YBProposition* proposition = saved.made.release();
    proposition->Priority = BitsFloat(saved.priority);
    proposition->Time = saved.time;
    proposition->Key = static_cast<uint32_t>(saved.key);
    proposition->Objective =
        saved.objective != kNone ? objectives[static_cast<size_t>(saved.objective)] : nullptr;
    // HoldTask keeps the saved ownership flag, so a task owned before the save is owned again
    // after the load.
    if (YBTask* task = taskAt(saved.taskPlayer, saved.taskIndex); task != nullptr) {
      proposition->HoldTask(task, saved.owns);
    }
    // The program task is set after HoldTask, as tPropositionRecord requires.
    if (saved.script.has_value()) {
      const FieldReader::ScriptValues& script = *saved.script;
      const YBObjectiveProgram* objective = programAt(script[0]);
      static_cast<YBPropositionProgram*>(proposition)
          ->SetProgramTask(objective != nullptr ? objective->GetTask(script[1]) : nullptr,
                           static_cast<uint32_t>(script[2]));
    }
    crew->SetProposition(proposition);
  }

  // Each record table becomes one shared table, so situations that wrote the same place share it
  // again, as they did when it was written.
  const auto tablesOf = [](const std::vector<std::vector<int32_t>>& records, auto convert) {
    using Value = decltype(convert(0));
    std::vector<std::shared_ptr<std::vector<Value>>> tables;
    for (const std::vector<int32_t>& record : records) {
      tables.push_back(YBSituation::MakeTable(Converted<Value>(record, convert)));
    }
    return tables;
  };
  // Crew tables are made with null entries first and then filled with the crews made above.
  const auto crewTableMade = tablesOf(
      crewTables, +[](int32_t) { return static_cast<YBCrew*>(nullptr); });
  for (size_t table = 0; table < crewTables.size(); ++table) {
    for (size_t place = 0; place < crewTables[table].size(); ++place) {
      (*crewTableMade[table])[place] = made[static_cast<size_t>(crewTables[table][place])];
    }
  }
  const auto threatMade = tablesOf(
      threatTables, +[](int32_t bits) { return BitsFloat(bits); });
  const auto crimeMade = tablesOf(
      crimeTables, +[](int32_t bits) { return BitsFloat(bits); });
  const auto vehiclesMade = tablesOf(
      vehicleTables, +[](int32_t value) { return static_cast<uint8_t>(value); });
  const auto moneyMade = tablesOf(
      moneyTables, +[](int32_t value) { return value; });
  const auto valuesMade = tablesOf(
      valueTables, +[](int32_t bits) { return BitsFloat(bits); });
  const auto tableAt = [](const auto& tables, int32_t table) {
    return table == kNone ? nullptr : tables[static_cast<size_t>(table)];
  };

  // Situations are built in place order, so each parent exists, because it has a smaller place,
  // when its child is appended.
  std::vector<YBSituation*> built(situations.size(), nullptr);
  for (size_t index = 0; index < situations.size(); ++index) {
    const tSituationRecord& record = situations[index];
    auto* situation = new YBSituation;
    built[index] = situation;
    situation->Time = record.time;
    situation->Ply = record.ply;
    situation->Key = static_cast<uint32_t>(record.key);
    situation->Changes = static_cast<uint32_t>(record.changes);
    situation->sectorCount_ = record.sectorCount;
    situation->crews_.data = tableAt(crewTableMade, record.crewTable);
    situation->overlaidCount_ = record.overlaidCount;
    for (int32_t slot = 0; slot < record.overlaidCount; ++slot) {
      const auto& [place, crew] = record.overlaid[static_cast<size_t>(slot)];
      situation->overlaid_[static_cast<size_t>(slot)] = {place, made[static_cast<size_t>(crew)]};
    }
    situation->threat_.data = tableAt(threatMade, record.threat);
    situation->crime_.data = tableAt(crimeMade, record.crime);
    situation->vehicles_.data = tableAt(vehiclesMade, record.vehicles);
    situation->money_.data = tableAt(moneyMade, record.money);
    for (size_t player = 0; player < static_cast<size_t>(kPlayers); ++player) {
      situation->scores_[player] = BitsFloat(record.scores[player]);
      situation->backedUp_[player] = BitsFloat(record.backedUp[player]);
    }
    situation->scored_ = record.scored;
    situation->ownBackedUp_ = record.ownBackedUp;
    situation->valueCount_ = record.valueCount;
    for (size_t slot = 0; slot < static_cast<size_t>(kInline); ++slot) {
      situation->inlineValues_[slot] = BitsFloat(record.inlineValues[slot]);
    }
    situation->objectiveValues_.data = tableAt(valuesMade, record.values);
    situation->MovedCrew =
        record.moved != kNone ? made[static_cast<size_t>(record.moved)] : nullptr;
    if (record.made != kNone) {
      situation->madeCrew_ = made[static_cast<size_t>(record.made)];
    }
    for (const int32_t crew : record.more) {
      situation->moreMadeCrews_.push_back(made[static_cast<size_t>(crew)]);
    }
    if (record.parent != kNone) {
      built[static_cast<size_t>(record.parent)]->Append(situation);
    }
    // Last: attaching a child may touch the flags' unique bit.
    situation->Flags = static_cast<uint32_t>(record.flags);
  }
  // A second pass is needed, because a best child has a larger place than its parent and is built
  // after it.
  for (size_t index = 0; index < situations.size(); ++index) {
    const int32_t best = situations[index].best;
    built[index]->BestChild = best != kNone ? built[static_cast<size_t>(best)] : nullptr;
  }
  // A crew's Situation is set only once all situations exist, because a maker can be any
  // situation.
  for (size_t index = 0; index < crews.size(); ++index) {
    const int32_t maker = crews[index].values[kCrewMaker];
    made[index]->Situation = maker != kNone ? built[static_cast<size_t>(maker)] : nullptr;
  }
  // Place 0 is the root, because Read refused any record whose first situation had a parent.
  tree.Root = built.front();
  for (size_t player = 0; player < static_cast<size_t>(kPlayers); ++player) {
    tree.Open[player].clear();
    for (const int32_t place : open[player]) {
      tree.Open[player].push_back(built[static_cast<size_t>(place)]);
    }
  }
  for (size_t index = 0; index < assignmentCrews.size(); ++index) {
    const int32_t crew = assignmentCrews[index];
    YBCrewAssignment* assignment = controller.GetAssignment(static_cast<int32_t>(index));
    // A kNone crew leaves the assignment's crew as it was.
    if (crew != kNone) {
      assignment->SetCrew(made[static_cast<size_t>(crew)]);
    }
  }
  return true;
}

bool YBMasterMind::SaveTree(LumoStream* stream, const LumoProperty*) {
  // Write's values, or an empty list when it gave up, are saved as one identifier list.
  const YBIdentifierList values(YBSearchSave::Write(*this));
  return YBIdentifierList::Save(stream, &values);
}

// A list that cannot be read, or one longer than kMostValues, fails the load. A null list stores
// an empty tree, which RestoreTree skips.
bool YBMasterMind::LoadTree(LumoStream* stream, const LumoProperty*) {
  std::unique_ptr<YBIdentifierList> values;
  if (!YBIdentifierList::Load(stream, values, "YBMasterMind::LoadTree") ||
      (values != nullptr && values->Count() > YBSearchSave::kMostValues)) {
    DebugPrint("(BOT) YBMasterMind::LoadTree() could not read the search tree\n");
    return false;
  }
  Pending().Tree = values != nullptr ? std::move(values->Values) : std::vector<int32_t>{};
  return true;
}

void YBMasterMind::RestoreTree(const tSavedPlay& play) {
  // Nothing happens when no tree was saved or a root already exists. A refused record leaves the
  // controller unchanged, because Read builds nothing before all its checks pass.
  if (play.Tree.empty() || Root != nullptr) {
    return;
  }
  YBSearchSave::tTree tree;
  if (!YBSearchSave::Read(*this, play.Tree, tree)) {
    return;
  }
  Root = tree.Root;
  ViewedSituation = Root;
  for (int32_t player = 0; player < kPlayers; ++player) {
    OpenLists[player] = std::move(tree.Open[player]);
  }
  // The tree goes on as saved: no first root is made.
  restoredPlay_ = false;
  restoredPly_ = -1;
  restoredTime_ = 0;
}
