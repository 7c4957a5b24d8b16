// The controller's search: the first step, the expansions of every call,
// the realisation every 16th call, and the debug display and keys.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBBotList.h"
#include "bot/YBCrew.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBCriminal.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBObjectiveKinds.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBProposition.h"
#include "bot/YBSector.h"
#include "bot/YBSectorPropositions.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"
#include "bot/YBTaskAttack.h"
#include "bot/YBTaskCheck.h"
#include "bot/YBTaskLoot.h"
#include "bot/YBTaskMove.h"
#include "bot/YBTaskPolice.h"
#include "bot/YBThing.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoGraphicNode.h"
#include "logic/core/ThingInfo.h"
#include "runtime/Input.h"
#include "runtime/Timer.h"

namespace {

constexpr int32_t kRealiseEvery = 16;
constexpr int32_t kExpansionsPerPlayer = 2;
constexpr float kCriminalCrime = 10.0f;
// The police side's player, whose attacked crews defend themselves.
constexpr int32_t kPolicePlayer = 3;

// The debug keys.
constexpr int32_t kKeyViewChild = 187;
constexpr int32_t kKeyViewParent = 189;
constexpr int32_t kKeyScoreChild = 192;
constexpr int32_t kKeyLowerLevel = 219;
constexpr int32_t kKeyBestLineStep = 220;
constexpr int32_t kKeyRaiseLevel = 221;

bool IsAlive(const YBUnit* unit) { return unit->Info->Gfx < kFirstNonCrewType && unit->Info->Hp > 0; }

// Whether a task is the plain one the tree recreation gives a crew of the
// player that has none: of exactly that class, and neither kept by its
// creator nor an answer to an attack.
bool IsPlainTaskOf(const YBTask* task, int32_t player) {
  const char* plainClass = player == kPolicePlayer ? "YBTaskPolice" : "YBTask";
  return std::strcmp(task->GetClassName(), plainClass) == 0 && !task->IsKept() && !task->IsAnswer();
}

// Whether two crews follow the same proposition: both none, or both of
// equal keys.
bool SameProposition(YBCrew* first, YBCrew* second) {
  YBProposition* a = first != nullptr ? first->GetProposition() : nullptr;
  YBProposition* b = second != nullptr ? second->GetProposition() : nullptr;
  if (a == nullptr || b == nullptr) {
    return a == b;
  }
  if (a->Key == 0) {
    a->Key = a->GetKey();
  }
  if (b->Key == 0) {
    b->Key = b->GetKey();
  }
  return a->Key == b->Key;
}

// Appends every child of the situation that keeps its ply, and their
// children of that ply, to the open list.
void CollectSamePly(YBSituation* situation, int32_t ply, std::vector<YBSituation*>& list) {
  for (LumoNode* node = situation->first; node != nullptr; node = node->next) {
    auto* child = static_cast<YBSituation*>(node);
    if (child->Ply == ply) {
      list.push_back(child);
      CollectSamePly(child, ply, list);
    }
  }
}

// The child situation in which the crew makes a move the test accepts;
// null when the search made none.
YBSituation* ChildGoingOn(YBSituation* situation, uint32_t crew,
                          const std::function<bool(const YBProposition*)>& accepts) {
  for (LumoNode* node = situation->first; node != nullptr; node = node->next) {
    auto* child = static_cast<YBSituation*>(node);
    const YBCrew* moved = child->GetMovedCrew();
    if (moved != nullptr && moved->ID == crew && accepts(moved->GetProposition())) {
      return child;
    }
  }
  return nullptr;
}

// The child situation in which the crew makes the move of that kind on that
// sector; null when the search made none.
YBSituation* ChildDoing(YBSituation* situation, uint32_t crew, int32_t kind, int32_t sector) {
  return ChildGoingOn(situation, crew, [&](const YBProposition* proposition) {
    const auto* going = dynamic_cast<const YBSectorProposition*>(proposition);
    return going != nullptr && going->GetKind() == kind && going->SectorNumber == sector;
  });
}

}  // namespace

bool YBMasterMind::Compute() {
  return BotGuard("(BOT)Unhandled exception during YBMasterMind::Compute()\n", [&] {
    const uint32_t start = GetSystemUpTime();
    RestorePlay();
    ClearLookedChecks();
    const bool realising = Root != nullptr && CallCounter % kRealiseEvery == 0;
    if (Root == nullptr) {
      Start();
    } else if (realising) {
      Realize();
    }
    ++CallCounter;
    SearchBudget = 8 * (kRealiseEvery - CallCounter % kRealiseEvery);
    for (int32_t player = 0; player < kPlayers; ++player) {
      std::vector<YBSituation*>& open = OpenLists[player];
      for (int32_t round = 0; round < kExpansionsPerPlayer && !open.empty(); ++round) {
        YBSituation* situation = open.back();
        open.pop_back();
        if (situation->GetPlayer() != player) {
          DebugPrint("Situation in openlist of player %p which is not his move\n",
                     reinterpret_cast<void*>(static_cast<intptr_t>(player)));
          continue;
        }
        YBSituation* result = situation->Expand(Objectives.get());
        CollectSamePly(situation, situation->Ply, open);
        if (static_cast<int32_t>(open.size()) > SearchBudget) {
          open.resize(static_cast<size_t>(SearchBudget));
        }
        if (result == nullptr) {
          continue;
        }
        std::vector<YBSituation*>& target = OpenLists[result->GetPlayer()];
        if (result == situation || std::find(target.begin(), target.end(), result) == target.end()) {
          target.push_back(result);
        }
      }
    }
    if (!realising) {
      FreeRetired(retiredSlice_);
    }
    ComputeTime = static_cast<int32_t>(GetSystemUpTime() - start);
    return true;
  });
}

void YBMasterMind::Start() {
  if (Root != nullptr) {
    // Starting again drops the old tree first: it owns the crews of the
    // assignments, so the new root must not take them over.
    for (auto& list : OpenLists) {
      list.clear();
    }
    ViewedSituation = nullptr;
    YBSituation* old = Root;
    Root = nullptr;
    DestroyObject(old);
  }
  auto* root = new YBSituation;
  const bool restored = restoredPlay_;
  restoredPlay_ = false;
  if (restored && restoredPly_ >= 0) {
    root->Ply = restoredPly_;
    root->Time = restoredTime_;
  }
  restoredPly_ = -1;
  for (YBCrewAssignment* assignment : Assignments) {
    if (!restored) {
      assignment->Update();
    }
    if (assignment->Crew == nullptr) {
      auto* crew = new YBCrew;
      crew->ID = NextCrewID();
      assignment->SetCrew(crew);
    }
    root->AddCrew(assignment->Crew);
    assignment->Crew->UpdateFrom(assignment);
  }
  root->CountVehicles();
  root->CopyCrime();
  root->SetMoney(Money);
  root->RecomputeThreat();
  root->Score(Objectives.get());
  Root = root;
  ViewedSituation = root;
  OpenLists[root->GetPlayer()].push_back(root);
}

bool YBMasterMind::Realize() {
  BotGuard("(BOT) Unhandled exception during YBMasterMind::Realize() - Crew assignments\n",
           [&] { AssignStrayUnits(); });
  BotGuard("(BOT) Unhandled exception during YBMasterMind::Realize() - Answers\n", [&] { EndSpentAnswers(); });
  BotGuard("(BOT) Unhandled exception during YBMasterMind::Realize() - Freed units\n", [&] { TakeInFreedUnits(); });
  YBSituation* stopped = nullptr;
  BotGuard("(BOT) Unhandled exception during YBMasterMind::Realize() - Tree interpretation\n",
           [&] { stopped = InterpretTree(); });
  BotGuard("(BOT) Unhandled exception during YBMasterMind::Realize() - Tree recreation\n",
           [&] { RecreateTree(stopped); });
  RemoveIdleTasks();
  return true;
}

void YBMasterMind::ClearLookedChecks() {
  VisitTasks([&](YBBot&, YBTask& task) {
    const auto* check = dynamic_cast<const YBTaskCheck*>(&task);
    if (check != nullptr && check->IsLookedAt()) {
      YBObjectivePatrol::Checked(this, check->Target);
    }
  });
}

void YBMasterMind::TakeInFreedUnits() {
  for (YBCrewAssignment* assignment : Assignments) {
    if (assignment->Task != nullptr && assignment->Task->IsStarted()) {
      assignment->Task->TakeInFreedUnits(*assignment);
    }
  }
}

void YBMasterMind::AssignStrayUnits() {
  for (YBThing* record : Things) {
    auto* unit = dynamic_cast<YBUnit*>(record);
    if (unit == nullptr || !IsAlive(unit) || unit->Assignment != nullptr || !HasValidOwner(unit)) {
      continue;
    }
    const int32_t owner = unit->Info->Owner;
    const int32_t sector = GetSectorID(unit);
    YBCrewAssignment* chosen = nullptr;
    // A unit an objective was given goes back to the crew that works for
    // it, or to a new one for it when that crew is gone (a unit knocked out
    // leaves its crew, and the crew goes when all of them are down): in a
    // crew of its own no objective would give it work, since an objective
    // with units proposes to their crew alone.
    if (YBObjective* objective = ObjectiveNaming(unit); objective != nullptr) {
      for (YBCrewAssignment* assignment : Assignments) {
        if (assignment->Objective == objective) {
          chosen = assignment;
          break;
        }
      }
      if (chosen == nullptr) {
        chosen = NewAssignment(owner, sector, objective);
        chosen->DestinationSector = static_cast<int16_t>(sector);
      }
    }
    for (size_t index = 0; chosen == nullptr && index < Assignments.size(); ++index) {
      YBCrewAssignment* assignment = Assignments[index];
      if (assignment->GetPlayer() == owner && assignment->Sector == sector && assignment->Objective == nullptr) {
        chosen = assignment;
      }
    }
    if (chosen == nullptr) {
      // A crew of the unit's owner from the start, as AddUnit makes one: an
      // assignment without a crew would count as player 0's, so the owner's
      // next stray unit would miss it.
      chosen = NewAssignment(owner, sector, nullptr);
      chosen->DestinationSector = static_cast<int16_t>(sector);
    }
    chosen->AddUnit(unit);
  }
  for (size_t index = 0; index < Assignments.size();) {
    YBCrewAssignment* assignment = Assignments[index];
    assignment->Update();
    if (assignment->count == 0) {
      RemoveAssignment(assignment);
      continue;
    }
    ++index;
  }
}

YBObjective* YBMasterMind::ObjectiveNaming(const YBUnit* unit) const {
  YBObjective* found = nullptr;
  if (Objectives != nullptr) {
    Objectives->VisitItems([&](LumoNode* item) {
      auto* objective = dynamic_cast<YBObjective*>(item);
      if (objective != nullptr && objective->Priority >= 0.0f && objective->GetPlayer() == unit->Info->Owner &&
          objective->IsAssigned(unit->GetID())) {
        found = objective;
        return true;
      }
      return false;
    });
  }
  return found;
}

YBSituation* YBMasterMind::InterpretTree() {
  YBSituation* situation = Root;
  if (situation == nullptr) {
    return nullptr;
  }
  const int32_t round = Root->Ply / kPlayers;
  for (;;) {
    if (situation->GetChildCount() == 0) {
      return situation;
    }
    const int32_t player = situation->GetPlayer();
    YBSituation* chosen = nullptr;
    if (GetBot(player) != nullptr) {
      chosen = KeepWork(situation, situation->GetBestLine(player), player);
      for (YBSituation* step = chosen; step != nullptr && step != situation; step = step->GetParent()) {
        RealiseProposition(step->MovedCrew);
      }
    } else {
      chosen = situation->PredictHuman();
    }
    // A situation with children but no best child (an expansion cut short)
    // answers itself; the walk ends there instead of going round forever.
    if (chosen == nullptr || chosen == situation) {
      return situation;
    }
    if (chosen->GetPlayer() == player && chosen->GetChildCount() == 0) {
      chosen->Pass();
    }
    situation = chosen;
    if (situation->Ply / kPlayers != round) {
      return situation;
    }
  }
}

YBSituation* YBMasterMind::KeepWork(YBSituation* situation, YBSituation* best, int32_t player) const {
  YBSituation* first = best;
  while (first != nullptr && first->GetParent() != situation) {
    first = first->GetParent();
  }
  const YBCrew* crew = first != nullptr ? first->GetMovedCrew() : nullptr;
  if (YBSituation* checking = KeepCheck(situation, crew); checking != nullptr) {
    return checking;
  }
  const auto* turn = crew != nullptr ? dynamic_cast<const YBSectorProposition*>(crew->GetProposition()) : nullptr;
  if (turn == nullptr || (turn->GetKind() != YBPropositionMove::kKind && turn->GetKind() != YBPropositionLoot::kKind)) {
    return best;
  }
  // The crew's work under way: a move toward a sector or a loot of one.
  const YBCrewAssignment* assignment = FindAssignment(static_cast<int32_t>(crew->ID));
  YBTask* task = assignment != nullptr ? assignment->Task : nullptr;
  int32_t kind = 0;
  int32_t sector = -1;
  if (const auto* move = dynamic_cast<const YBTaskMove*>(task); move != nullptr) {
    kind = YBPropositionMove::kKind;
    sector = move->Sector;
  } else if (const auto* loot = dynamic_cast<const YBTaskLoot*>(task); loot != nullptr) {
    kind = YBPropositionLoot::kKind;
    sector = loot->Sector;
  }
  const bool underWay = kind != 0 && !task->IsFinished();
  if (const int32_t back = GoingBackToLoot(assignment, underWay ? kind : 0, sector); back >= 0) {
    // The loot an answer broke off is gone back to, and finished first.
    if (turn->SectorNumber == back) {
      return best;
    }
    YBSituation* child = ChildDoing(situation, crew->ID, YBPropositionLoot::kKind, back);
    child = child != nullptr ? child : ChildDoing(situation, crew->ID, YBPropositionMove::kKind, back);
    return child != nullptr ? child->GetBestLine(player) : best;
  }
  if (!underWay || (turn->GetKind() == kind && turn->SectorNumber == sector)) {
    return best;
  }
  YBSituation* child = ChildDoing(situation, crew->ID, kind, sector);
  if (child == nullptr) {
    return best;
  }
  // A loot under way that the crew can go on with is finished first.
  // Two headings are compared one ply deep each: the search looks deeper
  // down some lines than others, and a line looked at deeper backs up a
  // better score, so two headings could take turns ahead from one
  // realisation to the next and walk the crew back and forth.
  const bool keep = kind == YBPropositionLoot::kKind || child->GetScore(player) >= first->GetScore(player);
  return keep ? child->GetBestLine(player) : best;
}

int32_t YBMasterMind::GoingBackToLoot(const YBCrewAssignment* assignment, int32_t kind, int32_t sector) const {
  const int32_t back = assignment != nullptr ? assignment->BrokenOffLoot : -1;
  const YBSector* record = GetSector(back);
  if (record == nullptr || record->GetLootableMoney() < 1) {
    return -1;
  }
  // On its way back, or with no work under way.
  return kind == 0 || (kind == YBPropositionMove::kKind && sector == back) ? back : -1;
}

YBSituation* YBMasterMind::KeepCheck(YBSituation* situation, const YBCrew* crew) const {
  if (crew == nullptr) {
    return nullptr;
  }
  const YBProposition* turn = crew->GetProposition();
  const YBCrewAssignment* assignment = FindAssignment(static_cast<int32_t>(crew->ID));
  auto* check = assignment != nullptr ? dynamic_cast<YBTaskCheck*>(assignment->Task) : nullptr;
  // Officers on their way to an alarm go on to it unless the turn is an
  // arrest: a guard or a patrol that scores a little better in one
  // realisation would turn them back halfway, and the looters would never
  // see them.
  if (check == nullptr || turn == nullptr || turn->GetKind() == YBPropositionArrest::kKind || check->IsFinished()) {
    return nullptr;
  }
  if (const auto* same = dynamic_cast<const YBPropositionCheck*>(turn); same != nullptr && same->Thing == check->Target) {
    return nullptr;
  }
  YBSituation* child = ChildGoingOn(situation, crew->ID, [&](const YBProposition* proposition) {
    const auto* going = dynamic_cast<const YBPropositionCheck*>(proposition);
    return going != nullptr && going->Thing == check->Target;
  });
  return child != nullptr ? child->GetBestLine(situation->GetPlayer()) : nullptr;
}

void YBMasterMind::RealiseProposition(YBCrew* crew) {
  YBBot* bot = crew != nullptr ? GetBot(crew->Player) : nullptr;
  if (bot == nullptr) {
    return;
  }
  for (size_t index = 0; index < Assignments.size() && crew->GetProposition() != nullptr; ++index) {
    YBCrewAssignment* assignment = Assignments[index];
    if (assignment->GetCrewID() != static_cast<int32_t>(crew->ID)) {
      continue;
    }
    YBProposition* proposition = crew->GetProposition();
    YBTask* task = proposition->GetTask();
    YBTask* present = assignment->Task;
    if (task != nullptr && task == present) {
      // The plan goes on with the running task: the crew's units come
      // free since join it, and its units that put its orders aside are
      // given them again.
      present->TakeInFreedUnits(*assignment);
      present->RenewOrders();
      continue;
    }
    if (task == nullptr || (present != nullptr && present->GetKind() == YBTask::kKindSelfDefence)) {
      continue;
    }
    if (present != nullptr && !present->IsKept() && !task->IsKept() && present->DoesSameWork(*task) &&
        !present->IsFinished()) {
      // The crew is already at this work: a task made anew would stop the
      // running one and give its units the same orders again. The
      // proposition carries on the running one, whose units that put its
      // orders aside are given them again.
      proposition->SetTask(present);
      present->TakeInFreedUnits(*assignment);
      present->RenewOrders();
      continue;
    }
    if (present != nullptr) {
      present->Assign(nullptr);
    }
    task->Assign(assignment);
    bot->AddTask(task);
    if (task->Start()) {
      // Work the plan gives the crew ends its way back to a broken-off loot,
      // unless it is the way back itself.
      const auto* move = dynamic_cast<const YBTaskMove*>(task);
      if (move == nullptr || move->Sector != assignment->BrokenOffLoot) {
        assignment->BrokenOffLoot = -1;
      }
    } else {
      if (task->IsKept()) {
        task->Assign(nullptr);
      } else {
        // The bot destroys it; the assignment and the propositions that
        // refer to it hear so and forget it.
        bot->RemoveTask(task);
      }
      assignment->SetTask(nullptr);
      if (crew->GetProposition() != nullptr) {
        crew->GetProposition()->SetTask(nullptr);
      }
    }
  }
}

void YBMasterMind::MergeAssignments(size_t index) {
  YBCrewAssignment* assignment = Assignments[index];
  for (size_t later = index + 1; later < Assignments.size();) {
    YBCrewAssignment* other = Assignments[later];
    // An assignment without a crew yet counts as player 0's.
    const uint32_t otherFlags = other->Crew != nullptr ? other->Crew->SystemFlags : 0;
    const bool alike = other->GetPlayer() == assignment->GetPlayer() && other->Sector == assignment->Sector &&
                       (otherFlags & YBCrew::kObjectiveFlag) == 0 &&
                       other->Objective == assignment->Objective && SameProposition(assignment->Crew, other->Crew) &&
                       (assignment->Task == nullptr || !assignment->Task->IsKept()) &&
                       (other->Task == nullptr || !other->Task->IsKept());
    if (!alike) {
      ++later;
      continue;
    }
    if (YBTask* task = other->Task; task != nullptr) {
      // The task also sits in its bot's list, which would run it freed: it
      // leaves the list first, and the references to it are cleared.
      if (task->Bot != nullptr && task->parent == task->Bot->Tasks.get()) {
        task->Bot->RemoveTask(task);
      } else {
        DestroyObject(task);
      }
    }
    assignment->TakeUnits(other);
    RemoveAssignment(other);
    if (YBTask* task = assignment->Task; task != nullptr) {
      task->Stop();
      task->Assign(assignment);
      task->Start();
    }
  }
}

void YBMasterMind::RecreateTree(YBSituation* stopped) {
  auto* root = new YBSituation;
  if (stopped != nullptr) {
    root->Ply = stopped->Ply;
    root->Time = stopped->Time;
  }
  root->SetMoney(Money);
  for (size_t index = 0; index < Assignments.size();) {
    YBCrewAssignment* assignment = Assignments[index];
    if (assignment->count == 0) {
      RemoveAssignment(assignment);
      continue;
    }
    // A plain task the assignment lets go of would be made again below:
    // it is kept for that, so the crew's plain task is not made anew at
    // every realisation.
    YBTask* plain = nullptr;
    if (YBTask* task = assignment->Task; task != nullptr) {
      if (task->Assignment == nullptr || task->Assignment->IsEmpty() || task->IsFinished()) {
        task->Assign(nullptr);
        assignment->SetTask(nullptr);
        plain = IsPlainTaskOf(task, assignment->GetPlayer()) ? task : nullptr;
      }
    }
    if (assignment->Crew == nullptr) {
      auto* crew = new YBCrew;
      crew->Player = assignment->GetPlayer();
      crew->ID = NextCrewID();
      assignment->SetCrew(crew);
    }
    if ((assignment->Crew->SystemFlags & YBCrew::kObjectiveFlag) == 0) {
      MergeAssignments(index);
    }
    YBCrew* found = stopped != nullptr ? stopped->FindCrew(assignment->Crew->ID) : nullptr;
    YBCrew* source = found != nullptr ? found : assignment->Crew;
    if (found != nullptr || source->Situation != nullptr) {
      // The crews of the old tree go with it: the new root takes copies.
      auto* copy = new YBCrew(*source);
      copy->Situation = nullptr;
      if (found != nullptr) {
        copy->ID = static_cast<uint32_t>(index);
        if ((found->SystemFlags & YBCrew::kObjectiveFlag) != 0 && assignment->Objective != nullptr &&
            assignment->Objective->Priority < 0.0f) {
          copy->SystemFlags &= ~YBCrew::kObjectiveFlag;
          if (assignment->Task != nullptr) {
            assignment->Task->Assign(nullptr);
            assignment->SetTask(nullptr);
          }
          assignment->Objective = nullptr;
          copy->Objective = nullptr;
        }
      }
      if (source->GetProposition() != nullptr && assignment->Task != nullptr) {
        copy->SetProposition(source->GetProposition()->Copy());
      }
      copy->SetRoute(source->CopyRoute());
      assignment->SetCrew(copy);
    }
    root->AddCrew(assignment->Crew);
    assignment->Crew->UpdateFrom(assignment);
    if (YBBot* bot = GetBot(assignment->GetPlayer()); assignment->Task == nullptr && bot != nullptr) {
      // The police's crews without orders keep the police's plain task:
      // their officers still report the offences they see, which is what
      // makes an arrest possible.
      YBTask* task = plain != nullptr && plain->Bot == bot
                         ? plain
                         : (assignment->GetPlayer() == kPolicePlayer ? new YBTaskPolice : new YBTask);
      task->Assign(assignment);
      bot->AddTask(task);
      if (!task->Start()) {
        bot->RemoveTask(task);
        assignment->SetTask(nullptr);
      }
    }
    ++index;
  }
  for (auto& list : OpenLists) {
    list.clear();
  }
  for (YBThing* record : Things) {
    if (auto* vehicle = dynamic_cast<YBVehicle*>(record); vehicle != nullptr) {
      YBSector* now = GetNearestSector(vehicle->GetX(), vehicle->GetY());
      if (now != vehicle->Sector) {
        if (vehicle->Sector != nullptr) {
          vehicle->Sector->RemoveVehicle(vehicle);
        }
        if (now != nullptr) {
          now->AddVehicle(vehicle);
        }
      }
    } else if (auto* unit = dynamic_cast<YBUnit*>(record);
               unit != nullptr && (unit->Info->Status & kStatusCriminal) != 0) {
      YBCriminal* criminal = GetCriminal(unit->GetID());
      if (criminal == nullptr) {
        AddCriminal(unit, kCriminalCrime);
      } else if (criminal->Crime < kCriminalCrime) {
        criminal->SetCrime(kCriminalCrime);
      }
    }
  }
  root->RecomputeThreat();
  root->CopyCrime();
  root->CountVehicles();
  root->Score(Objectives.get());
  for (YBSector* sector : Sectors) {
    if (sector != nullptr) {
      sector->Crime = 0.0f;
    }
  }
  YBSituation* old = Root;
  Root = root;
  ViewedSituation = root;
  RetireTree(old);
  OpenLists[root->GetPlayer()].push_back(root);
}

void YBMasterMind::RetireTree(YBSituation* old) {
  FreeRetired(-1);
  if (old == nullptr) {
    return;
  }
  // Freeing a tree of tens of thousands of situations takes longer than
  // the search of a call. What freeing does outside the tree (tasks that
  // propositions own are destroyed, references to tasks end) happens now,
  // as if the tree were freed here; the memory goes over the next calls,
  // in slices of the situations alive (the most the tree can hold) shared
  // out over the calls up to the next realisation.
  old->LetGo();
  retiredNext_ = old;
  const int64_t alive = YBSituation::GetMadeCount() - YBSituation::GetFreedCount();
  retiredSlice_ = std::max<int64_t>(1, (alive + kRealiseEvery - 2) / (kRealiseEvery - 1));
}

void YBMasterMind::FreeRetired(int64_t count) {
  // A situation's items are situations.
  for (; retiredNext_ != nullptr && count != 0; --count) {
    YBSituation* situation = retiredNext_;
    while (situation->last != nullptr) {
      situation = static_cast<YBSituation*>(situation->last);
    }
    retiredNext_ = static_cast<YBSituation*>(situation->parent);
    DestroyObject(situation);
  }
}

void YBMasterMind::VisitTasks(const std::function<void(YBBot& bot, YBTask& task)>& visit) {
  if (Bots == nullptr) {
    return;
  }
  for (LumoNode* node = Bots->first; node != nullptr; node = node->next) {
    auto* bot = dynamic_cast<YBBot*>(node);
    if (bot == nullptr) {
      continue;
    }
    bot->Tasks->VisitItems([&](LumoNode* item) {
      if (auto* task = dynamic_cast<YBTask*>(item); task != nullptr) {
        visit(*bot, *task);
      }
      return false;
    });
  }
}

void YBMasterMind::EndSpentAnswers() {
  VisitTasks([](YBBot& bot, YBTask& task) {
    auto* answer = dynamic_cast<YBTaskAttack*>(&task);
    if (answer != nullptr && answer->IsAnswer() && answer->IsStarted() && !answer->IsKept() &&
        (!answer->HasTargetInReach() || !answer->IsFoughtOn())) {
      // Out of reach or fought out. Its units, let go with their orders,
      // are stopped unless a task of their crew orders them in this
      // realisation.
      bot.RemoveTask(answer);
    }
  });
}

void YBMasterMind::RemoveIdleTasks() {
  VisitTasks([&](YBBot& bot, YBTask& task) {
    if (task.IsKept()) {
      return;
    }
    // A task with units goes too once it is finished and nothing holds
    // it, as the attack a speech event starts outside the crew's
    // assignment: no realisation would ask it again, and its units would
    // stay in it, out of every later task's reach.
    const bool hasUnits = task.Assignment != nullptr && !task.Assignment->IsEmpty();
    if (hasUnits && !task.IsFinished()) {
      return;
    }
    for (const YBCrewAssignment* assignment : Assignments) {
      if (assignment->Task == &task) {
        return;
      }
    }
    for (int32_t index = 0; Root != nullptr && index < Root->GetCrewCount(); ++index) {
      const YBProposition* proposition = Root->GetCrew(index)->GetProposition();
      if (proposition != nullptr && proposition->PeekTask() == &task) {
        return;
      }
    }
    bot.RemoveTask(&task);
  });
}

float YBMasterMind::GetAssignmentShare(int32_t player, const YBSituation* situation) const {
  int32_t crews = 0;
  int32_t placed = 0;
  for (int32_t index = 0; situation != nullptr && index < situation->GetCrewCount(); ++index) {
    const YBCrew* crew = situation->GetCrew(index);
    if (crew->Player != player) {
      continue;
    }
    ++crews;
    for (const YBCrewAssignment* assignment : Assignments) {
      if (assignment->GetCrewID() == static_cast<int32_t>(crew->ID) && assignment->Sector == crew->Sector) {
        ++placed;
        break;
      }
    }
  }
  return crews == 0 ? 1.0f : static_cast<float>(placed) / static_cast<float>(crews);
}

// ---- Debug display ----

std::string YBMasterMind::GetDebugLine() const {
  const int64_t situationsMade = YBSituation::GetMadeCount();
  const int64_t situationsFreed = YBSituation::GetFreedCount();
  const int64_t crewsMade = YBCrew::GetMadeCount();
  const int64_t crewsFreed = YBCrew::GetFreedCount();
  const int64_t bytesMade = YBSituation::GetTableBytesMade();
  const int64_t bytesFreed = YBSituation::GetTableBytesFreed();
  char text[160];
  std::snprintf(text, sizeof text, "Situations: %d-%d=%d Crews: %d-%d=%d Memory %ld-%ld=%ld",
                static_cast<int32_t>(situationsMade), static_cast<int32_t>(situationsFreed),
                static_cast<int32_t>(situationsMade - situationsFreed), static_cast<int32_t>(crewsMade),
                static_cast<int32_t>(crewsFreed), static_cast<int32_t>(crewsMade - crewsFreed),
                static_cast<long>(bytesMade), static_cast<long>(bytesFreed), static_cast<long>(bytesMade - bytesFreed));
  return text;
}

void YBMasterMind::DebugDraw(LumoGraphicNode* graphic, LumoFontNode* font, int32_t x, int32_t y, float scale) {
  if (graphic == nullptr) {
    return;
  }
  int32_t lineY = y;
  if (font != nullptr) {
    const sRGB ink = font->InkColour;
    font->SetInkColour(sRGB{255, 255, 255});
    font->RenderText(GetDebugLine().c_str(), graphic, x, y, true, -1);
    font->SetInkColour(ink);
    lineY += font->LineHeight;
  }
  if (ViewedSituation != nullptr) {
    ViewedSituation->DebugDraw(graphic, font, x, lineY, scale, DebugLevel);
  }
}

bool YBMasterMind::OnKey(const tInputEvent* event, bool keyDown) {
  if (event == nullptr || !keyDown) {
    return false;
  }
  const int32_t code = event->Code;
  if (code >= '0' && code <= '9') {
    KeyNumber = KeyNumber * 10 + (code - '0');
    return true;
  }
  switch (code) {
    case kKeyViewChild:
      if (ViewedSituation != nullptr) {
        if (YBSituation* child = ViewedSituation->GetChild(KeyNumber - 1); child != nullptr) {
          ViewedSituation = child;
        }
      }
      KeyNumber = 0;
      return true;
    case kKeyViewParent:
      if (ViewedSituation != nullptr && ViewedSituation->GetParent() != nullptr) {
        ViewedSituation = ViewedSituation->GetParent();
      }
      KeyNumber = 0;
      return true;
    case kKeyScoreChild:
      if (ViewedSituation != nullptr) {
        if (YBSituation* child = ViewedSituation->GetChild(KeyNumber); child != nullptr) {
          child->Score(Objectives.get());
        }
      }
      return true;
    case kKeyBestLineStep:
      if (ViewedSituation == nullptr) {
        ViewedSituation = Root;
      } else {
        YBSituation* target = ViewedSituation->GetBestLine(ViewedSituation->GetPlayer());
        // The child of the viewed situation on the way to the best line.
        while (target != nullptr && target->GetParent() != ViewedSituation) {
          target = target->GetParent();
        }
        if (target != nullptr) {
          ViewedSituation = target;
        }
      }
      return true;
    case kKeyLowerLevel:
      --DebugLevel;
      return true;
    case kKeyRaiseLevel:
      ++DebugLevel;
      return true;
    default:
      return false;
  }
}
