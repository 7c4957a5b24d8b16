/*
 * Keeps a proposition's task and a static doubly linked list of the live propositions that hold
 * something LetGo would let go of. HoldTask and ReleaseTask change the task and its ownership,
 * then call NoteLinks, which puts the proposition into the list or takes it out by what HasLinks
 * answers. CreateNew and Copy make same-class propositions that refer to the task without owning
 * it, and Apply builds the child situation in which a crew copy follows this proposition.
 */
#include "bot/YBProposition.h"

#include <utility>
#include <vector>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/YBCrew.h"
#include "bot/YBSituation.h"
#include "bot/YBTask.h"

namespace {

// The class record names its base "LumoObject", though the class is a node.
LumoClassOf<YBProposition> classOfYBProposition(kVersion_1_6_0_6, "YBProposition", "LumoObject");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBProposition, Priority, PropertySingle, "tSingle");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBProposition, Time, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBProposition, Priority)
LUMO_GENERIC_FIELD(YBProposition, Time)

YBProposition::~YBProposition() {
  // The destructor takes itself out of the static list so that GetLinked never reaches a freed
  // proposition; when it is the head, linkedFirst_ moves on to the next one.
  if (linked_) {
    (linkedPrevious_ != nullptr ? linkedPrevious_->linkedNext_ : linkedFirst_) = linkedNext_;
    if (linkedNext_ != nullptr) {
      linkedNext_->linkedPrevious_ = linkedPrevious_;
    }
  }
}

void YBProposition::OnFree() { LetGo(); }

// ReleaseTask returns early when there is no task, so the NoteLinks call after it still brings the
// list up to date for kinds whose HasLinks also answers for other references.
void YBProposition::LetGo() {
  ReleaseTask();
  NoteLinks();
}

// Does nothing when membership already matches HasLinks. Linking pushes onto the head, which is
// why GetLinked lists the most recently linked first; unlinking splices this proposition out and
// clears both of its pointers.
void YBProposition::NoteLinks() {
  const bool links = HasLinks();
  if (links == linked_) {
    return;
  }
  linked_ = links;
  if (links) {
    linkedPrevious_ = nullptr;
    linkedNext_ = linkedFirst_;
    if (linkedFirst_ != nullptr) {
      linkedFirst_->linkedPrevious_ = this;
    }
    linkedFirst_ = this;
    return;
  }
  (linkedPrevious_ != nullptr ? linkedPrevious_->linkedNext_ : linkedFirst_) = linkedNext_;
  if (linkedNext_ != nullptr) {
    linkedNext_->linkedPrevious_ = linkedPrevious_;
  }
  linkedPrevious_ = linkedNext_ = nullptr;
}

// Answers a copy rather than the live list, so a caller may LetGo each entry (which unlinks it)
// while walking the result.
std::vector<YBProposition*> YBProposition::GetLinked() {
  std::vector<YBProposition*> linked;
  for (YBProposition* proposition = linkedFirst_; proposition != nullptr; proposition = proposition->linkedNext_) {
    linked.push_back(proposition);
  }
  return linked;
}

// The task is going away on its own, so it is only forgotten here: it is not destroyed, and no
// reference is removed.
void YBProposition::DoAbortReferenceTo(LumoObject* other) {
  if (other == Task) {
    Task = nullptr;
    ownsTask_ = false;
    NoteLinks();
  }
  LumoNode::DoAbortReferenceTo(other);
}

// Names are compared by pointer, not by text. A name that finds no class is not cached and is
// looked up again at each call. A registered class that is not a proposition has its new object
// destroyed, and null is returned.
YBProposition* YBProposition::CreateNew() const {
  // The search copies thousands of propositions a frame: each kind's class
  // is looked up by its name once (a class names itself by one constant
  // text), not at every copy.
  thread_local std::vector<std::pair<const char*, const LumoClass*>> known;
  const char* name = GetClassName();
  const LumoClass* record = nullptr;
  for (const auto& [knownName, knownRecord] : known) {
    if (knownName == name) {
      record = knownRecord;
      break;
    }
  }
  if (record == nullptr) {
    record = FindClass(name);
    if (record != nullptr) {
      known.emplace_back(name, record);
    }
  }
  LumoObject* made = record != nullptr ? record->Create() : nullptr;
  auto* proposition = dynamic_cast<YBProposition*>(made);
  if (proposition == nullptr && made != nullptr) {
    DestroyObject(made);
  }
  return proposition;
}

YBTask* YBProposition::GetTask() {
  if (Task == nullptr) {
    HoldTask(new YBTask, true);
  }
  return Task;
}

// Holding the same task again would first release it, which could destroy a task this proposition
// owns, so that case returns at once. A task set here is always held as owned.
void YBProposition::SetTask(YBTask* task) {
  if (task == Task) {
    return;
  }
  ReleaseTask();
  HoldTask(task, true);
}

YBProposition* YBProposition::Copy() const {
  YBProposition* copy = CreateNew();
  if (copy == nullptr) {
    return nullptr;
  }
  copy->Priority = Priority;
  copy->Time = Time;
  copy->Key = Key;
  copy->Objective = Objective;
  // A copy holds the task without owning it, so only the proposition that owns it can destroy it.
  // Holder is not copied.
  copy->HoldTask(Task, false);
  return copy;
}

// The previous task is not released here; callers release it first. The added reference is what
// lets the task's removal reach DoAbortReferenceTo.
void YBProposition::HoldTask(YBTask* task, bool owns) {
  Task = task;
  ownsTask_ = owns && task != nullptr;
  if (task != nullptr) {
    AddReference(task);
  }
  NoteLinks();
}

void YBProposition::ReleaseTask() {
  YBTask* task = Task;
  if (task == nullptr) {
    return;
  }
  // Whether to destroy is decided before the fields are cleared. Task is cleared and the reference
  // removed before destroying, so this proposition no longer refers to the task when it is
  // destroyed.
  const bool destroy = ownsTask_ && !task->HasJoinedBot();
  Task = nullptr;
  ownsTask_ = false;
  NoteLinks();
  RemoveReference(task);
  if (destroy) {
    DestroyObject(task);
  }
}

// Null situation or crew gives null. The child's MoveCrew swaps the crew for a copy with no route
// that holds this proposition and its objective; Time is set to the parent situation's ply.
YBSituation* YBProposition::Apply(YBSituation* situation, YBCrew* crew) {
  if (situation == nullptr || crew == nullptr) {
    return nullptr;
  }
  YBSituation* child = situation->MakeChild();
  auto* copy = new YBCrew(*crew);
  copy->SetProposition(this);
  copy->Objective = Objective;
  copy->ClearRoute();
  child->MoveCrew(crew, copy);
  SetTime(situation->Ply);
  return child;
}
