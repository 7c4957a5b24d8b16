/*
 * Implements the base crew task. Its kind table maps kind numbers to text names and registered
 * class names, so tasks can be made by number or parsed from text and then filled through
 * SetProperty by index. A task holds its Assignment as unit identifiers and counts as started once
 * Start makes the owned State list of working objects; stopping destroys that list through
 * LetStateGo. Answering is a reference to the crew assignment an attack answer took its units
 * from, and DoAbortReferenceTo clears it. SavePlay and LoadPlay keep play state in YBPlayFields,
 * whose PutSection and TakeSection frame each class's values behind a leading count.
 */
#include "bot/YBTask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/LumoClass.h"
#include "base/LumoStream.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"

namespace {

LumoClassOf<YBTask> classOfYBTask(kVersion_1_6_0_6, "YBTask", "LumoNode");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTask, Assignment, PropertyPointer, "tPointer");

// One row per kind number: the name that CreateFromText matches as a prefix and GetKindNameOf
// answers, and the class that CreateOfKind makes.
struct KindEntry {
  const char* name;
  const char* className;  // null: the kind makes no task
};

// Kind numbers index this table; the names are those of the text form.
constexpr KindEntry kKinds[YBTask::kKindCount] = {
    {"Dummy", "YBTask"},
    {"Wait", "YBTaskWait"},
    {"Move", "YBTaskMove"},
    {"Drive", "YBTaskDrive"},
    {"Attack", "YBTaskAttack"},
    {"Destroy", "YBTaskDestroy"},
    {"Bomb", "YBTaskBomb"},
    {"Loot", "YBTaskLoot"},
    {"Guardborder", "YBTaskGuardBorder"},
    {"Pushobstacle", "YBTaskPushObstacle"},
    {"Enter", "YBTaskEnter"},
    {"Hide", "YBTaskHide"},
    {"Chant", "YBTaskChant"},
    {"Brick", "YBTaskBrick"},
    {"Turret", "YBTaskTurret"},
    {"Beer", "YBTaskBeer"},
    {"Check", "YBTaskCheck"},
    {"Gas", "YBTaskGas"},
    {"Rout", "YBTaskRout"},
    {"Guard", "YBTaskGuard"},
    {"Arrest", "YBTaskArrest"},
    {"Cordon", "YBTaskCordonBorder"},
    {"Advance", "YBTaskAdvance"},
    {"Patrol", "YBTaskPatrol"},
    {"Regroup", nullptr},
    {"SelfDefence", "YBTaskSelfdefence"},
    {"Program", nullptr},
};

// The Assignment text that stands for no list: GetProperties writes it for a null or empty list,
// and SetProperty clears the list when it reads it.
constexpr const char* kAutomaticAssignment = "AI";
// A second spelling accepted for kind kKindSelfDefence, whose table name is "SelfDefence".
constexpr const char* kSelfDefenceAlias = "Selfdefence";

}  // namespace

// Drops the Answering reference before the state is destroyed, then frees the identifier list.
void YBTask::OnFree() {
  SetAnswering(nullptr);
  LetStateGo();
  Assignment.reset();
}

// LettingGo is restored rather than cleared, so a nested call made while the State is destroyed
// leaves the flag true for the outer call.
void YBTask::LetStateGo() {
  const bool before = LettingGo;
  LettingGo = true;
  State.reset();
  LettingGo = before;
}

// Clearing Answering here is what makes GetAnswering answer null once the referenced assignment is
// gone.
void YBTask::DoAbortReferenceTo(LumoObject* other) {
  if (other == Answering) {
    Answering = nullptr;
  }
  LumoNode::DoAbortReferenceTo(other);
}

// Passing the assignment already held does nothing, so its reference is never added twice. Answer
// only ever turns on; passing null later leaves it true.
void YBTask::SetAnswering(YBCrewAssignment* assignment) {
  if (assignment == Answering) {
    return;
  }
  RemoveReference(Answering);
  Answering = assignment;
  AddReference(assignment);
  Answer = Answer || assignment != nullptr;
}

// Writes kSectionedTag first while the record is still empty, then a 0 placeholder for this
// section's count, and remembers where it is. For a fresh record, Values becomes [tag, 0] and
// count_ is 1.
YBPlayFields::PutSection::PutSection(YBPlayFields& fields) : fields_(fields), count_(0) {
  if (fields_.Values.empty()) {
    fields_.Put(kSectionedTag);
  }
  count_ = fields_.Values.size();
  fields_.Put(0);
}

// Fills the placeholder with the number of values put since it. With count_ 1 and Values of size
// 5, the count is 5 - 1 - 1 = 3.
YBPlayFields::PutSection::~PutSection() {
  fields_.Values[count_] = static_cast<int32_t>(fields_.Values.size() - count_ - 1);
}

// The first section taken decides the record's form once. A leading tag means sectioned, and
// reading starts after it; anything else is flat and read from 0 with no section bounds. A tagged
// record that fails HoldsTogether moves next_ to the end, so every later take answers its
// fallback.
YBPlayFields::TakeSection::TakeSection(YBPlayFields& fields) : fields_(fields) {
  if (fields_.form_ == Form::Unknown) {
    const bool tagged = !fields_.Values.empty() && fields_.Values[0] == kSectionedTag;
    fields_.form_ = tagged ? Form::Sectioned : Form::Flat;
    fields_.next_ = tagged ? 1 : 0;
    if (tagged && !HoldsTogether(fields_.Values)) {
      DebugPrint("(BOT) YBPlayFields refused a damaged play record of %zu values\n", fields_.Values.size());
      fields_.next_ = fields_.Values.size();
    }
  }
  if (fields_.form_ != Form::Sectioned) {
    return;
  }
  // A record of fewer sections (a class that kept none when it was saved)
  // reads as empty sections.
  const int32_t count = fields_.Take(0);
  // Take moves next_ past the count first. With next_ at 1 and a count of 3, end_ is 2 + 3 = 5. A
  // section past the record's end reads a count of 0 and so is empty.
  fields_.end_ = fields_.next_ + static_cast<size_t>(count);
}

// Jumps to the section's end whatever the class took, then lifts the bound so the next section's
// count is read from the whole record.
YBPlayFields::TakeSection::~TakeSection() {
  if (fields_.form_ == Form::Sectioned) {
    fields_.next_ = fields_.End();
    fields_.end_ = SIZE_MAX;
  }
}

// Walks count by count from index 1. Each count must be non-negative, within kMostSectionValues,
// and no more than the values after it. For example, [tag, 2, a, b, 1, c] passes with at going 1,
// 4, 6, and a walk that ends exactly at the size holds together.
bool YBPlayFields::HoldsTogether(const std::vector<int32_t>& values) {
  if (values.empty() || values[0] != kSectionedTag) {
    return true;
  }
  for (size_t at = 1; at < values.size();) {
    const int32_t count = values[at];
    if (count < 0 || count > kMostSectionValues || static_cast<size_t>(count) > values.size() - at - 1) {
      return false;
    }
    at += 1 + static_cast<size_t>(count);
  }
  return true;
}

// At the section's end the fallback is answered without a log line; only a value that is present
// but out of range is logged.
int32_t YBPlayFields::TakeWithin(int32_t fallback, int32_t lowest, int32_t highest, const char* reader) {
  if (Remaining() == 0) {
    return fallback;
  }
  const int32_t value = Take(fallback);
  if (value < lowest || value > highest) {
    DebugPrint("(BOT) %s refused a saved value of %d\n", reader, value);
    return fallback;
  }
  return value;
}

// The product is formed in 64 bits, so a large count times its size cannot wrap. For example, 4
// items of size 3 need 12 values left after the count.
int32_t YBPlayFields::TakeCount(const char* reader, const CountOf& count) {
  const int32_t taken = Take(count.fallback);
  if (taken < count.least || taken > count.most || static_cast<uint64_t>(taken) * count.size > Remaining()) {
    DebugPrint("(BOT) %s refused a count of %d %s\n", reader, taken, count.items);
    return -1;
  }
  return taken;
}

// Three values: the made flag as 0 or 1, then X and Y, in the order LoadGroupPoint takes them.
void YBTask::SaveGroupPoint(YBPlayFields& fields, const GroupPoint& point) {
  fields.Put(point.Made ? 1 : 0);
  fields.Put(point.X);
  fields.Put(point.Y);
}

// Answers nothing when the section holds no values or the task was not started when saved. A made
// flag outside 0..1 reads as not made.
std::optional<YBTask::GroupPoint> YBTask::LoadGroupPoint(YBPlayFields& fields, const char* reader) const {
  if (fields.Remaining() == 0 || !WasStarted()) {
    return std::nullopt;
  }
  GroupPoint point;
  point.Made = fields.TakeWithin(0, 0, 1, reader) != 0;
  point.X = fields.Take(0);
  point.Y = fields.Take(0);
  return point;
}

// The task's own section holds three values: the answer flag, Answering as the controller's
// assignment index (-1 without a controller or an assignment), and whether State exists. The
// section's count is written when own leaves scope.
void YBTask::SavePlay(YBPlayFields& fields) const {
  const YBPlayFields::PutSection own(fields);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  fields.Put(Answer ? 1 : 0);
  fields.Put(controller != nullptr && Answering != nullptr ? controller->IndexOfAssignment(Answering) : -1);
  fields.Put(IsStarted() ? 1 : 0);
}

// Takes the values in the order SavePlay put them. The defaults make a missing section read as no
// answer, no assignment and not started.
void YBTask::LoadPlay(YBPlayFields& fields) {
  const YBPlayFields::TakeSection own(fields);
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const bool answer = fields.Take(0) != 0;
  const int32_t answering = fields.Take(-1);
  WasStartedWhenSaved = fields.Take(0) != 0;
  // SetAnswering also turns Answer on when an assignment comes back.
  SetAnswering(controller != nullptr ? controller->GetAssignment(answering) : nullptr);
  // An answer whose assignment went before the save stays an answer.
  Answer = Answer || answer;
}

bool YBTask::LoadAssignment(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Assignment, "YBTask::LoadAssignment");
}

bool YBTask::SaveAssignment(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Assignment.get());
}

// The base keeps no crew, so it is always finished.
bool YBTask::IsFinished() { return true; }

std::string YBTask::GetKindName() const { return GetKindNameOf(GetKind()); }

// Pair 0 is always the Assignment; SetProperty index 0 and DoesSameWork rely on that place.
void YBTask::GetProperties(YBTextList& names, YBTextList& values) {
  names.emplace_back("Assignment");
  values.emplace_back(Assignment != nullptr && !Assignment->IsEmpty() ? Assignment->ToText() : kAutomaticAssignment);
}

// Any index but 0 answers 0. A null text goes to YBIdentifierList::FromText rather than clearing
// the list. The task stops after the change, so it must start again with the new list.
int32_t YBTask::SetProperty(int32_t index, const char* text) {
  if (index != 0) {
    return 0;
  }
  if (text != nullptr && std::strcmp(text, kAutomaticAssignment) == 0) {
    Assignment.reset();
  } else {
    Assignment = YBIdentifierList::FromText(text);
  }
  Stop();
  return -1;
}

// Always stops first, so Start also restarts a started task. Without identifiers the task stays
// stopped and answers false.
bool YBTask::Start() {
  Stop();
  if (Assignment == nullptr || Assignment->IsEmpty()) {
    return false;
  }
  State.reset(new LumoObjects(true));
  return true;
}

bool YBTask::Stop() {
  LetStateGo();
  return true;
}

// Starts on demand: a stopped task with identifiers starts on its first Compute, and later calls
// answer true while it stays started.
bool YBTask::Compute() { return IsStarted() || Start(); }

void YBTask::GetCode(uint8_t code[3]) const { code[0] = code[1] = code[2] = ' '; }

// Only the attacked message is handled, and only with a controller and a bot. The targets are the
// attacker's whole crew when it has one, otherwise the attacker alone, or else every unit held in
// an attacking vehicle; things owned by the bot's own player are never targets.
void YBTask::SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) {
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (message != kMessageAttacked || controller == nullptr || Bot == nullptr) {
    return;
  }
  const int32_t player = static_cast<int32_t>(Bot->ID);
  YBIdentifierList targets;
  if (YBUnit* attacker = controller->GetUnit(parameter); attacker != nullptr) {
    if (attacker->Info->Owner != player) {
      if (attacker->Assignment != nullptr) {
        for (int32_t index = 0; index < attacker->Assignment->count; ++index) {
          targets.Append(attacker->Assignment->GetUnit(index)->GetID());
        }
      } else {
        targets.Append(attacker->GetID());
      }
    }
  } else if (YBVehicle* vehicle = controller->GetVehicle(parameter);
             vehicle != nullptr && vehicle->Info->Owner != player) {
    for (int32_t index = 0; index < vehicle->GetContainedCount(); ++index) {
      targets.Append(vehicle->GetContainedID(index));
    }
  }
  if (targets.IsEmpty()) {
    return;
  }
  // When the bot's ID is 3 the answer is a self-defence task, and otherwise an attack task. The
  // answer's property index 1 takes the targets' text.
  YBTask* defence = CreateOfKind(player == 3 ? kKindSelfDefence : kKindAttack);
  if (defence == nullptr) {
    return;
  }
  defence->SetProperty(1, targets.ToText().c_str());
  YBBot* bot = Bot;
  bot->AddTask(defence);
  // This task gives up its Assignment, and so stops, before the attacked crew is handed to the
  // answer.
  Assign(nullptr);
  YBCrewAssignment* attacked = unit != nullptr ? unit->Assignment : nullptr;
  if (attacked == nullptr) {
    return;
  }
  // Assign takes the crew's joinable units and points the crew at the answer. An answer that
  // cannot start is taken off the bot again.
  defence->Assign(attacked);
  if (!defence->Start()) {
    bot->RemoveTask(defence);
  } else {
    // The assignment lets the answer go, but the answer keeps to it: when
    // the assignment goes, so do the answer's units.
    defence->SetAnswering(attacked);
  }
  // In either case, the attacked crew holds no task afterwards.
  attacked->SetTask(nullptr);
}

// Stops and drops any current list first. Given a crew, it takes only the units CanJoin accepts
// and points the crew at this task even when it took none.
void YBTask::Assign(YBCrewAssignment* assignment) {
  if (Assignment != nullptr) {
    Stop();
    Assignment.reset();
  }
  if (assignment == nullptr) {
    return;
  }
  Assignment = std::make_unique<YBIdentifierList>();
  for (int32_t index = 0; index < assignment->count; ++index) {
    const YBUnit* unit = assignment->GetUnit(index);
    if (CanJoin(*unit)) {
      Assignment->Append(unit->GetID());
    }
  }
  assignment->SetTask(this);
}

// Refuses Gfx types 0 and 3, every type from kFirstNonCrewType up, and any unit that already holds
// a task.
bool YBTask::CanJoin(const YBUnit& unit) {
  const int32_t type = unit.Info->Gfx;
  return type != 0 && type != 3 && type < kFirstNonCrewType && unit.GetTask() == nullptr;
}

// Appends only joinable units that are not already listed, so repeated calls add no duplicates. It
// neither starts nor stops the task.
void YBTask::TakeInFreedUnits(const YBCrewAssignment& assignment) {
  if (Assignment == nullptr) {
    return;
  }
  for (int32_t index = 0; index < assignment.count; ++index) {
    const YBUnit* unit = assignment.GetUnit(index);
    if (CanJoin(*unit) && !Assignment->Contains(unit->GetID())) {
      Assignment->Append(unit->GetID());
    }
  }
}

// Removes every copy of the identifier, and takes the unit out of its group only when that group
// belongs to this task.
void YBTask::RemoveUnit(YBUnit* unit) {
  if (unit == nullptr) {
    return;
  }
  if (Assignment != nullptr) {
    Assignment->RemoveAll(unit->GetID());
  }
  if (unit->Group != nullptr && unit->Group->Task == this) {
    unit->Group->RemoveMember(unit);
  }
}

// Makes an owning state list on demand, so adding to a stopped task makes IsStarted true.
void YBTask::AddToState(LumoObject* value) {
  if (State == nullptr) {
    State.reset(new LumoObjects(true));
  }
  State->Append(value);
}

// Walks backwards so that DeleteAt does not shift slots still to be checked.
void YBTask::RemoveFromState(LumoObject* value) {
  if (State == nullptr || value == nullptr) {
    return;
  }
  bool found = false;
  for (int32_t index = State->count - 1; index >= 0; --index) {
    if ((*State)[index] == value) {
      // The slot is emptied before it is closed, so the value is destroyed
      // once however often it was held.
      (*State)[index] = nullptr;
      State->DeleteAt(index);
      found = true;
    }
  }
  if (found) {
    // The value is destroyed only when the state held it; a value it did not hold is left alone.
    DestroyObject(value);
  }
}

// Writes values only, without names, in the order SetProperty indexes them. A base task with no
// list gives "Dummy AI".
std::string YBTask::GetText() {
  std::string text = GetKindName();
  YBTextList names;
  YBTextList values;
  GetProperties(names, values);
  for (const std::string& value : values) {
    text += ' ';
    text += value;
  }
  return text;
}

// Reissues only the state objects that are command groups; other objects are passed over.
void YBTask::RenewOrders() {
  if (State == nullptr) {
    return;
  }
  for (int32_t index = 0; index < State->count; ++index) {
    if (auto* group = dynamic_cast<YBCommandGroup*>((*State)[index])) {
      group->IssueToNew();
    }
  }
}

// Class names are compared as strings. The property names must all match, and the values from
// index 1 on, so two tasks that differ only in their Assignment do the same work.
bool YBTask::DoesSameWork(YBTask& other) {
  if (std::strcmp(GetClassName(), other.GetClassName()) != 0) {
    return false;
  }
  YBTextList names;
  YBTextList values;
  GetProperties(names, values);
  YBTextList otherNames;
  YBTextList otherValues;
  other.GetProperties(otherNames, otherValues);
  // The first pair is the Assignment.
  return names == otherNames && values.size() == otherValues.size() &&
         std::equal(values.begin() + (values.empty() ? 0 : 1), values.end(),
                    otherValues.begin() + (otherValues.empty() ? 0 : 1));
}

const char* YBTask::GetKindClassName(int32_t kind) {
  return kind >= 0 && kind < kKindCount ? kKinds[kind].className : nullptr;
}

const char* YBTask::GetKindNameOf(int32_t kind) { return kind >= 0 && kind < kKindCount ? kKinds[kind].name : ""; }

// An object of another class made under the name is destroyed and null is answered, so the caller
// gets only a YBTask or null.
YBTask* YBTask::CreateOfKind(int32_t kind) {
  const char* className = GetKindClassName(kind);
  if (className == nullptr) {
    return nullptr;
  }
  LumoObject* made = CreateObject(className, nullptr);
  auto* task = dynamic_cast<YBTask*>(made);
  if (task == nullptr && made != nullptr) {
    DestroyObject(made);
  }
  return task;
}

// Kinds are tried in table order, and the first name that prefixes the text wins; "Guardborder"
// sits before "Guard", so it is matched first. The rest of the text is split at blanks, and each
// word goes to SetProperty at its index, so "Advance AI 2 L" sets the Assignment, Position 2 and
// Path L.
YBTask* YBTask::CreateFromText(const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  for (int32_t kind = 0; kind < kKindCount; ++kind) {
    size_t length = std::strlen(kKinds[kind].name);
    if (std::strncmp(text, kKinds[kind].name, length) != 0) {
      // The self-defence kind is also read as levels spell it.
      if (kind != kKindSelfDefence || std::strncmp(text, kSelfDefenceAlias, std::strlen(kSelfDefenceAlias)) != 0) {
        continue;
      }
      length = std::strlen(kSelfDefenceAlias);
    }
    YBTask* task = CreateOfKind(kind);
    // A kind without a class, or with an unregistered class, ends the search with null instead of
    // trying later kinds.
    if (task == nullptr) {
      return nullptr;
    }
    const char* at = text + length;
    int32_t index = 0;
    for (;;) {
      while (*at == ' ') {
        ++at;
      }
      if (*at == '\0') {
        break;
      }
      const char* end = at;
      while (*end != '\0' && *end != ' ') {
        ++end;
      }
      const std::string word(at, end);
      task->SetProperty(index++, word.c_str());
      at = end;
    }
    task->Flags |= kKeptFlag;
    return task;
  }
  return nullptr;
}

// Looks only at slot 0; a first object that is not a command group gives null.
YBCommandGroup* YBTask::GetFirstGroup() const {
  return State != nullptr && State->count > 0 ? dynamic_cast<YBCommandGroup*>((*State)[0]) : nullptr;
}

// Skips units the controller no longer knows, and issues the group only when a unit was added.
void YBTask::GatherInto(YBCommandGroup* group) {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (group == nullptr || controller == nullptr || Assignment == nullptr) {
    return;
  }
  bool added = false;
  for (int32_t id : Assignment->Values) {
    YBUnit* unit = controller->GetUnit(id);
    if (unit != nullptr && unit->Group != group) {
      group->AddMember(unit, false);
      added = true;
    }
  }
  if (added) {
    group->IssueToNew();
  }
}

// strtoll stops at the first non-digit and gives 0 for text that starts with none. Results beyond
// 32 bits are clamped, so "9999999999" gives INT32_MAX.
int32_t YBTask::ReadNumber(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value));
}
