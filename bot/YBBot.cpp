#include "bot/YBBot.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/BotSupport.h"
#include "bot/YBMasterMind.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBTask.h"
#include "bot/YBThing.h"
#include "logic/core/COrderPackage.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderKinds.h"
#include "logic/core/OrderBuilders.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/PsychicPlanItem.h"

namespace {

LumoClassOf<YBBot> classOfYBBot(kVersion_1_6_0_6, "YBBot", "LumoNode");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBBot, Tasks, PropertyPointer, "tPointer");

}  // namespace

YBBot::YBBot() : Tasks(new LumoList) {}

void YBBot::OnFree() {
  Tasks.reset();
  SetController(nullptr);
}

void YBBot::DoAbortReferenceTo(LumoObject* other) {
  if (other == Controller) {
    Controller = nullptr;
  }
  LumoNode::DoAbortReferenceTo(other);
}

void YBBot::SetController(YBMasterMind* controller) {
  if (Controller == controller) {
    return;
  }
  RemoveReference(Controller);
  Controller = controller;
  AddReference(Controller);
}

bool YBBot::LoadTasks(LumoStream* stream, const LumoProperty*) {
  LumoObject* loaded = LoadObject(stream, nullptr);
  auto* list = dynamic_cast<LumoList*>(loaded);
  if (list == nullptr) {
    DebugPrint("(BOT) YBBot::LoadTasks() could not read the task list\n");
    DestroyObject(loaded);
    return false;
  }
  list->VisitItems([&](LumoNode* item) {
    auto* task = dynamic_cast<YBTask*>(item);
    if (task == nullptr) {
      DebugPrint("(BOT) YBBot::LoadTasks() dropped a %s that is no task\n", item->GetClassName());
      DestroyObject(item);
    } else {
      task->Bot = this;
      task->JoinedBot = true;
    }
    return false;
  });
  Tasks.reset(list);
  return true;
}

bool YBBot::SaveTasks(LumoStream* stream, const LumoProperty*) { return Tasks->SaveObject(stream, 0); }

bool YBBot::RunTasks() {
  Tasks->VisitItems([](LumoNode* item) {
    auto* task = dynamic_cast<YBTask*>(item);
    if (task == nullptr) {
      return false;
    }
    try {
      if (!task->IsStarted() && !task->Start()) {
        return false;
      }
      task->Compute();
    } catch (...) {
      DebugPrint("(BOT)Unhandled exception in task %s\n", task->GetText().c_str());
      throw;
    }
    return false;
  });
  StopReleasedUnits();
  sentNow_.clear();
  return true;
}

void YBBot::NoteSentNow(int32_t unitId) {
  const auto at = std::lower_bound(sentNow_.begin(), sentNow_.end(), unitId);
  if (!quiet_ && (at == sentNow_.end() || *at != unitId)) {
    sentNow_.insert(at, unitId);
  }
}

bool YBBot::WasSentNow(int32_t unitId) const {
  return std::binary_search(sentNow_.begin(), sentNow_.end(), unitId);
}

void YBBot::NoteReleased(int32_t unitId) {
  if (std::find(released_.begin(), released_.end(), unitId) == released_.end()) {
    released_.push_back(unitId);
  }
}

bool YBBot::IsHittingOneDown(const YBUnit* unit, int32_t player) const {
  if (unit == nullptr || unit->Info == nullptr || unit->IsGone() ||
      (unit->Group != nullptr && (unit->Group->Package == nullptr || unit->Group->Holds(unit) ||
                                  unit->Group->IsSentThisRun(*unit))) ||
      unit->Info->Owner != player || IsKnockedDown(unit) || YBCommandGroup::IsOutOfAction(unit) ||
      IsInCustody(unit->Info)) {
    return false;
  }
  const PsychicPlanItem* move = GetCurrMove(unit->GetID());
  if (move == nullptr || move->Action != OrderKind::kAttack) {
    return false;
  }
  const YBUnit* target = Controller->GetUnit(move->Param1);
  // One lying dead is as far out of the fight as one knocked out.
  return target != nullptr && target->Info != nullptr &&
         (!(target->Info->Hp > 0.0f) || IsKnockedDown(target));
}

bool YBBot::IsStopped(const YBUnit* unit) {
  // A cancel to a unit on the step a cancel leaves would change nothing,
  // and in a network game it goes to every peer.
  const PsychicPlanItem* move = GetCurrMove(unit->GetID());
  const PsychicPlanItem* top = unit->GetPlannedOrder();
  return move != nullptr && move->Action == OrderKind::kCancel &&
         (top == nullptr || top->Action == OrderKind::kCancel);
}

void YBBot::StopReleasedUnits() {
  const int32_t player = static_cast<int32_t>(ID);
  size_t kept = 0;
  bool stopping = false;
  for (int32_t id : released_) {
    const YBUnit* unit = Controller != nullptr ? Controller->GetUnit(id) : nullptr;
    // Gone, not this player's any more, an officer bringing someone in, in
    // custody, given an order by its task again, or standing stopped
    // already: nothing to stop.
    if (unit == nullptr || unit->Info == nullptr || unit->IsGone() || unit->Info->Owner != player ||
        YBCommandGroup::IsOutOfAction(unit) || IsInCustody(unit->Info) ||
        (unit->Group != nullptr && unit->Group->Package != nullptr) || IsStopped(unit)) {
      continue;
    }
    if (IsKnockedDown(unit)) {
      released_[kept++] = id;
      continue;
    }
    if (!stopping) {
      BroadcastOnce(GenerateSelectionOrder(player, 0, false, true));
      stopping = true;
    }
    BroadcastOnce(GenerateSelectionOrder(player, id, true, true));
  }
  released_.resize(kept);
  // A unit no group orders may still be hitting one lying knocked out or
  // dead: the logic keeps an attack on a target that falls, and a fan's own
  // temper starts one. Nothing this player wants is served by it. A unit of
  // a group that its own temper turned from the group's target to one lying
  // down goes back to its group's order instead: no renewal reaches it
  // while its task is no crew's, as an answer is.
  std::vector<YBCommandGroup*> turnedBack;
  for (int32_t id = 0; Controller != nullptr && id < Controller->GetThingRecordCount(); ++id) {
    const YBUnit* unit = Controller->GetUnit(id);
    if (!IsHittingOneDown(unit, player)) {
      continue;
    }
    if (unit->Group != nullptr) {
      if (std::find(turnedBack.begin(), turnedBack.end(), unit->Group) == turnedBack.end()) {
        turnedBack.push_back(unit->Group);
      }
      continue;
    }
    if (!stopping) {
      BroadcastOnce(GenerateSelectionOrder(player, 0, false, true));
      stopping = true;
    }
    BroadcastOnce(GenerateSelectionOrder(player, id, true, true));
  }
  if (stopping) {
    BroadcastOnce(GenerateCancelOrder(player, false));
  }
  // After the cancel: the groups' orders select units of their own.
  for (YBCommandGroup* group : turnedBack) {
    group->IssueToNew();
  }
}

void YBBot::BroadcastOnce(COrderPackage* package) {
  const std::unique_ptr<COrderPackage, void (*)(COrderPackage*)> owned(package, DeleteOrderPackage);
  Broadcast(owned.get());
}

YBTask* YBBot::AddTask(YBTask* task) {
  if (task == nullptr) {
    return nullptr;
  }
  if (task->Bot != nullptr && task->Bot != this && task->parent == task->Bot->Tasks.get()) {
    task->Bot->Tasks->Remove(task);
  }
  if (task->parent != Tasks.get()) {
    Tasks->Append(task);
    task->JoinNumber = ++TasksJoined;
  }
  task->Bot = this;
  task->JoinedBot = true;
  return task;
}

void YBBot::RemoveTask(YBTask* task) {
  if (task == nullptr || task->parent != Tasks.get()) {
    return;
  }
  Tasks->Remove(task);
  task->Bot = nullptr;
  if (!task->IsKept()) {
    DestroyObject(task);
  }
}

void YBBot::Broadcast(const COrderPackage* package) {
  if (quiet_) {
    return;
  }
  if (!broadcast_) {
    DebugPrint("(BOT) No broadcast function\n");
    return;
  }
  broadcast_(CopyOrderPackage(package));
}

YBTask* YBBot::GetTask(int32_t index) const { return dynamic_cast<YBTask*>(Tasks->At(index)); }
