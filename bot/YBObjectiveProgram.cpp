/*
 * Keeps an ordered script of tasks for an objective and proposes running them one at a time. Tasks
 * come either from a stream (LoadTasks) or from a text split at ';' (SetProperty), and both paths
 * pass the new collection to Adopt. Adopt drops the old script, flags and references each task,
 * and numbers it in numbers_, which stays matched to Tasks by index. BindTasks attaches the
 * player's bot to the tasks, and CreatePropositions picks the first unfinished one and wraps it in
 * a YBPropositionProgram whose key mixes in that task's number. References taken here are dropped
 * through ReleaseTasks, LetGo, SetProgramTask and DoAbortReferenceTo.
 */
#include "bot/YBObjectiveProgram.h"

#include <cstring>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/YBBot.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTask.h"
#include "bot/YBTaskForm.h"

namespace {

LumoClassOf<YBObjectiveProgram> classOfYBObjectiveProgram(kVersion_1_6_0_6, "YBObjectiveProgram", "YBObjective");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBObjectiveProgram, Tasks, PropertyPointer, "tPointer");

// GetProperties puts this between task texts, but SetProperty splits on the bare ';' and strips
// only leading blanks. Reading "A ; B" back gives the descriptions "A " and "B", so every
// description but the last keeps its trailing space.
constexpr const char* kTaskSeparator = " ; ";

}  // namespace

// The script starts empty, so GetTaskCount is 0 and numbers_, also empty, matches Tasks in size
// from the start.
YBObjectiveProgram::YBObjectiveProgram() : Tasks(new LumoObjects(true)) {}

void YBObjectiveProgram::OnFree() {
  // Runs before the base's OnFree, while Tasks and numbers_ are still intact.
  ReleaseTasks();
  YBObjective::OnFree();
}

// Drops this objective's reference on each task and takes each one out of its bot's task list when
// the task is parented there. It then resets Tasks through its destroyer and clears the numbers,
// after which GetTaskCount returns 0.
void YBObjectiveProgram::ReleaseTasks() {
  for (int32_t index = 0; index < GetTaskCount(); ++index) {
    if (YBTask* task = GetTask(index); task != nullptr) {
      RemoveReference(task);
      // A bot that holds it lets go of it before it goes.
      if (task->Bot != nullptr && task->parent == task->Bot->Tasks.get()) {
        task->Bot->Tasks->Remove(task);
      }
    }
  }
  Tasks.reset();
  numbers_.clear();
}

// Keeps numbers_ aligned with Tasks: the collection entry and the number at the same index are
// removed together, so later indices shift down in step. Only the first match is removed, and the
// base is always called.
void YBObjectiveProgram::DoAbortReferenceTo(LumoObject* other) {
  for (int32_t index = 0; Tasks != nullptr && index < Tasks->count; ++index) {
    if ((*Tasks)[index] == other) {
      Tasks->DoUnregisterObject(other);
      numbers_.erase(numbers_.begin() + index);
      break;
    }
  }
  YBObjective::DoAbortReferenceTo(other);
}

YBTask* YBObjectiveProgram::GetTask(int32_t index) const {
  return Tasks != nullptr && index >= 0 && index < Tasks->count ? dynamic_cast<YBTask*>((*Tasks)[index]) : nullptr;
}

uint32_t YBObjectiveProgram::GetTaskNumber(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < numbers_.size() ? numbers_[static_cast<size_t>(index)] : 0;
}

// Compares pointers only. A null task returns -1 without walking the script.
int32_t YBObjectiveProgram::IndexOfTask(const YBTask* task) const {
  for (int32_t index = 0; task != nullptr && index < GetTaskCount(); ++index) {
    if (GetTask(index) == task) {
      return index;
    }
  }
  return -1;
}

void YBObjectiveProgram::SetTaskNumber(int32_t index, uint32_t number) {
  if (index >= 0 && static_cast<size_t>(index) < numbers_.size()) {
    numbers_[static_cast<size_t>(index)] = number;
  }
}

// Returns true, with no change, when held already sits at the index. Returns false when held is
// null or the index holds no task. Otherwise the slot is overwritten in place, so numbers_ keeps
// the number of that index. The held task gets the kept flag and this objective's reference, and
// the old copy loses its reference before it is destroyed.
bool YBObjectiveProgram::TakeHeldTask(int32_t index, YBTask* held) {
  YBTask* copy = GetTask(index);
  if (held == nullptr || copy == nullptr || copy == held) {
    return copy != nullptr && copy == held;
  }
  RemoveReference(copy);
  (*Tasks)[index] = held;
  held->Flags |= YBTask::kKeptFlag;
  AddReference(held);
  DestroyObject(copy);
  return true;
}

// Takes ownership of tasks, which must not be null because its count is read. Each non-null task
// gets one call to the controller's NumberProgramTask, in order. Without a controller the number
// is the 1-based index, so three tasks get 1, 2 and 3.
void YBObjectiveProgram::Adopt(LumoObjects* tasks) {
  ReleaseTasks();
  Tasks.reset(tasks);
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Sized to the full count, null entries included, so indices match Tasks; a null entry keeps the
  // number 0.
  numbers_.assign(static_cast<size_t>(tasks->count), 0);
  for (int32_t index = 0; index < tasks->count; ++index) {
    YBTask* task = GetTask(index);
    if (task == nullptr) {
      continue;
    }
    task->Flags |= YBTask::kKeptFlag;
    AddReference(task);
    numbers_[static_cast<size_t>(index)] =
        controller != nullptr ? controller->NumberProgramTask() : static_cast<uint32_t>(index + 1);
  }
}

// Anything that is not a collection is destroyed and replaced by an empty one. Each non-task entry
// is unregistered and destroyed without advancing the index, because the next entry slides into
// that slot. Null entries stay. The function always returns true.
bool YBObjectiveProgram::LoadTasks(LumoStream* stream, const LumoProperty*) {
  LumoObject* loaded = LoadObject(stream, nullptr);
  auto* tasks = dynamic_cast<LumoObjects*>(loaded);
  if (tasks == nullptr) {
    if (loaded != nullptr) {
      DebugPrint("(BOT) YBObjectiveProgram::LoadTasks() dropped a %s that is no task collection\n",
                 loaded->GetClassName());
      DestroyObject(loaded);
    }
    tasks = new LumoObjects(true);
  }
  // Only tasks belong in the script.
  for (int32_t index = 0; index < tasks->count;) {
    LumoObject* element = (*tasks)[index];
    if (element != nullptr && dynamic_cast<YBTask*>(element) == nullptr) {
      DebugPrint("(BOT) YBObjectiveProgram::LoadTasks() dropped a %s that is no task\n", element->GetClassName());
      tasks->DoUnregisterObject(element);
      DestroyObject(element);
      continue;
    }
    ++index;
  }
  Adopt(tasks);
  return true;
}

bool YBObjectiveProgram::SaveTasks(LumoStream* stream, const LumoProperty*) {
  // Creates an empty collection when none exists, so the stream always gets a collection that
  // LoadTasks can read back.
  if (Tasks == nullptr) {
    Tasks.reset(new LumoObjects(true));
  }
  return Tasks->SaveObject(stream, 0);
}

void YBObjectiveProgram::GetProperties(YBTextList& names, YBTextList& values) {
  YBObjective::GetProperties(names, values);
  std::string text;
  for (int32_t index = 0; index < GetTaskCount(); ++index) {
    if (YBTask* task = GetTask(index); task != nullptr) {
      // Null tasks are skipped, and the separator goes only between texts: tasks with the texts A
      // and B give "A ; B".
      text += (text.empty() ? "" : kTaskSeparator) + task->GetText();
    }
  }
  names.emplace_back("Tasks");
  values.emplace_back(text.empty() ? " " : text);
}

int32_t YBObjectiveProgram::SetProperty(int32_t index, const char* text) {
  // Index 4 is the task script; every other index goes to the base.
  if (index != 4) {
    return YBObjective::SetProperty(index, text);
  }
  auto* tasks = new LumoObjects(true);
  const std::string all = text != nullptr ? text : "";
  size_t start = 0;
  // The test start <= size lets the loop examine the piece after the last ';'. For "a;;  b" the
  // pieces are "a", "" and "  b": the empty one is skipped and the last is trimmed to "b", so two
  // tasks are made. A null text gives one empty piece and an empty script.
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) {
      end = all.size();
    }
    size_t first = start;
    while (first < end && (all[first] == ' ' || all[first] == '\t')) {
      ++first;
    }
    // A blank between separators (or a blank text) describes nothing.
    if (first < end) {
      const std::string description = all.substr(first, end - first);
      YBTask* task = YBTask::CreateFromText(description.c_str());
      // A description CreateFromText rejects still adds a default task, so every non-blank piece
      // makes exactly one task.
      if (task == nullptr) {
        task = new YBTask;
      }
      tasks->RegisterObject(task);
    }
    start = end + 1;
  }
  Adopt(tasks);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Without a controller the new tasks stay unbound until BindTasks is called.
  if (controller != nullptr) {
    BindTasks(controller);
  }
  return -1;
}

void YBObjectiveProgram::BindTasks(const YBMasterMind* controller) {
  // Overwrites every task's Bot, with null when the controller is null or has no bot for the
  // objective's player.
  YBBot* bot = controller != nullptr ? controller->GetBot(GetPlayer()) : nullptr;
  for (int32_t index = 0; index < GetTaskCount(); ++index) {
    if (YBTask* task = GetTask(index); task != nullptr) {
      task->Bot = bot;
    }
  }
}

// Null and unbound tasks count as done, so the walk in CreatePropositions passes over them.
bool YBObjectiveProgram::IsDone(YBTask* task) { return task == nullptr || task->Bot == nullptr || task->IsFinished(); }

// The chosen index follows every non-null task and stops at the first one not done. If all are
// done it ends on the last non-null task, so [finished, null, finished] chooses index 2. With no
// non-null task the list comes back empty. The situation argument is unused.
LumoList* YBObjectiveProgram::CreatePropositions(YBSituation*) {
  auto* list = new LumoList;
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBBot* bot = controller != nullptr ? controller->GetBot(GetPlayer()) : nullptr;
  int32_t chosen = -1;
  for (int32_t index = 0; index < GetTaskCount(); ++index) {
    YBTask* task = GetTask(index);
    if (task == nullptr) {
      continue;
    }
    // A bot that dropped the task let go of it; it is the player's again.
    if (task->Bot == nullptr) {
      task->Bot = bot;
    }
    chosen = index;
    if (!IsDone(task)) {
      break;
    }
  }
  if (chosen >= 0) {
    // Carries the slot's number, so the proposition's key is tied to that number.
    auto* proposition = new YBPropositionProgram(GetTask(chosen), GetTaskNumber(chosen));
    list->Append(proposition);
    proposition->SetPriority(1.0f);
  }
  return list;
}

float YBObjectiveProgram::Evaluate(YBSituation*) { return 0.0f; }

// ---- The program proposition ----

YBPropositionProgram::YBPropositionProgram(YBTask* task, uint32_t number) : ProgramTask(task), TaskNumber(number) {
  // This reference is matched by RemoveReference in LetGo or SetProgramTask. NoteLinks runs
  // whenever ProgramTask changes.
  if (task != nullptr) {
    AddReference(task);
  }
  NoteLinks();
}

void YBPropositionProgram::LetGo() {
  if (ProgramTask != nullptr) {
    RemoveReference(ProgramTask);
    ProgramTask = nullptr;
  }
  YBProposition::LetGo();
}

void YBPropositionProgram::DoAbortReferenceTo(LumoObject* other) {
  // The task is going away elsewhere, so the pointer is cleared without RemoveReference;
  // TaskNumber is kept.
  if (other == ProgramTask) {
    ProgramTask = nullptr;
    NoteLinks();
  }
  YBProposition::DoAbortReferenceTo(other);
}

// A number of 0 leaves the base key unchanged. Otherwise two propositions with the same base key
// differ exactly when their numbers differ.
uint32_t YBPropositionProgram::GetKey() { return YBProposition::GetKey() ^ TaskNumber; }

void YBPropositionProgram::SetProgramTask(YBTask* task, uint32_t number) {
  if (ProgramTask != nullptr) {
    RemoveReference(ProgramTask);
  }
  ProgramTask = task;
  TaskNumber = number;
  if (task != nullptr) {
    AddReference(task);
  }
  NoteLinks();
}

// The copy shares the task and takes its own reference through the constructor.
YBProposition* YBPropositionProgram::CreateNew() const { return new YBPropositionProgram(ProgramTask, TaskNumber); }

std::string YBPropositionProgram::GetDescription() const {
  if (ProgramTask == nullptr) {
    return "Program nuthin";
  }
  return "Program " + ProgramTask->GetText();
}
