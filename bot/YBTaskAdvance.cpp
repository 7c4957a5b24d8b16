/*
 * Runs a cordon of the crew's units along a path of sector borders. Start turns the Path
 * identifiers into path nodes in Way, aims the cordon at the node at Position and spreads the crew
 * over it. Compute then alternates the cordon between moving to its line and waiting until enough
 * places are held, stepping on to the next border when the destination is reached. SavePlay keeps
 * the cordon's state, lines and groups; LoadPlay holds them in saved_ until the next Start, which
 * lays them over the fresh cordon.
 */
#include "bot/YBTaskAdvance.h"

#include <bit>
#include <climits>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCordon.h"
#include "bot/YBTaskCordonBorder.h"
#include "bot/YBTaskForm.h"

namespace {

LumoClassOf<YBTaskAdvance> classOfYBTaskAdvance(kVersion_1_6_0_6, "YBTaskAdvance", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskAdvance, Position, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskAdvance, Path, PropertyPointer, "tPointer");

// The cordon's state, kept in its first word.
constexpr uintptr_t kToMove = 0;
// Word1 is kToMove while Cordon::Compute is still moving the line, and becomes kMoving once it
// reports done. LoadPlay accepts only these two values.
constexpr uintptr_t kMoving = 1;
// How many well-held places a step needs before the next one, per call
// waited.
constexpr float kPatience = 25.0f;

}  // namespace

LUMO_GENERIC_FIELD(YBTaskAdvance, Position)

YBTaskAdvance::YBTaskAdvance() = default;
YBTaskAdvance::~YBTaskAdvance() = default;

// The base frees the state and the list first; the cordon and its path nodes go after.
void YBTaskAdvance::OnFree() {
  YBTask::OnFree();
  Cordon.reset();
  Way.clear();
}

bool YBTaskAdvance::LoadPath(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Load(stream, Path, "YBTaskAdvance::LoadPath");
}

bool YBTaskAdvance::SavePath(LumoStream* stream, const LumoProperty*) {
  return YBIdentifierList::Save(stream, Path.get());
}

void YBTaskAdvance::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Position", Position);
  YBTaskForm::AppendList(names, values, "Path", Path.get());
}

// Index 1 sets Position, and index 2 replaces Path and drops the state; every other index goes to
// the base class. Indexes 1 and 2 both end in YBTaskForm::Finish.
int32_t YBTaskAdvance::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    SetPosition(ReadNumber(text));
  } else if (index == 2) {
    Path = YBTaskForm::ReadList(text);
    State.reset();
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Nothing);
}

// True when any identifier names no border; IsFinished then treats the task as done, and Start
// refuses the path.
bool YBTaskAdvance::PathNamesMissingBorder() const {
  if (Path == nullptr) {
    return false;
  }
  for (int32_t id : Path->Values) {
    if (YBTaskForm::GetBorder(id) == nullptr) {
      return true;
    }
  }
  return false;
}

// After the base sections comes a section of its own: the wait count, the cordon word, the start
// and destination lines as indexes into Way (-1 when not found), whether a line is current, the
// progress as float bits, and then the cordon groups. A stopped task puts zeros and -1s.
void YBTaskAdvance::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(WaitCount);
  fields.Put(Cordon != nullptr ? static_cast<int32_t>(Cordon->Word1) : 0);
  fields.Put(IndexOfStart());
  fields.Put(IndexOfDestination());
  fields.Put(Cordon != nullptr && Cordon->CurrentLine != nullptr ? 1 : 0);
  fields.Put(std::bit_cast<int32_t>(Cordon != nullptr ? Cordon->Progress : 0.0f));
  SaveCordonGroups(*this, fields);
}

// Any earlier saved_ is dropped first. Values are checked as they are taken, and they are kept
// only when the groups load as well.
void YBTaskAdvance::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  saved_.reset();
  // An older save, or a task saved before it started, starts afresh.
  if (fields.Remaining() == 0 || !WasStarted()) {
    return;
  }
  const char* reader = "YBTaskAdvance::LoadPlay()";
  SavedPlay saved;
  saved.waitCount = fields.TakeWithin(0, 0, INT32_MAX, reader);
  saved.word = fields.TakeWithin(static_cast<int32_t>(kToMove), static_cast<int32_t>(kToMove),
                                 static_cast<int32_t>(kMoving), reader);
  saved.start = fields.Take(-1);
  saved.destination = fields.Take(-1);
  saved.placed = fields.TakeWithin(0, 0, 1, reader) != 0;
  // The line moves in tenths from 0 to a little over 1.
  const float progress = std::bit_cast<float>(fields.Take(0));
  // The negated test also refuses NaN. A refused progress leaves SavedPlay's default.
  if (!(progress >= 0.0f && progress <= 2.0f)) {
    DebugPrint("(BOT) YBTaskAdvance::LoadPlay() refused a progress of %g\n", static_cast<double>(progress));
  } else {
    saved.progress = progress;
  }
  if (LoadCordonGroups(fields, saved.groups, reader)) {
    saved_ = std::move(saved);
  }
}

// Runs after Start has made a fresh cordon. The start may be -1 for no start line, but the
// destination must name a node of Way; with a bad index the fresh cordon is kept as it is.
void YBTaskAdvance::StartSaved(const SavedPlay& saved) {
  const auto last = static_cast<int32_t>(Way.size()) - 1;
  if (saved.start < -1 || saved.start > last || saved.destination < 0 || saved.destination > last) {
    DebugPrint("(BOT) YBTaskAdvance::Start() refused the saved lines %d and %d\n", saved.start, saved.destination);
    return;
  }
  Cordon->Start(saved.start >= 0 ? Way[static_cast<size_t>(saved.start)].get() : nullptr,
                Way[static_cast<size_t>(saved.destination)].get());
  Cordon->Resume(saved.progress, saved.placed);
  // A line not placed is moved first, whatever a damaged save says.
  Cordon->Word1 = saved.placed ? static_cast<uintptr_t>(saved.word) : kToMove;
  WaitCount = saved.waitCount;
  MakeCordonGroups(Bot, *this, saved.groups);
}

bool YBTaskAdvance::Start() {
  // saved_ is taken out before anything else, so a saved state is applied at most once and a
  // failed start discards it.
  const std::optional<SavedPlay> saved = std::exchange(saved_, std::nullopt);
  if (!YBTask::Start()) {
    return false;
  }
  // Way starts empty because YBTask::Start calls Stop, which clears it here. It is then filled in
  // Path order, so its indexes match Path's. A Position outside Path, or a border that is not
  // found, stops the task.
  if (Path == nullptr || Position < 0 || Position >= Path->Count()) {
    Stop();
    return false;
  }
  for (int32_t id : Path->Values) {
    const YLSectorBorder* border = YBTaskForm::GetBorder(id);
    if (border == nullptr) {
      DebugPrint("(BOT) YBTaskAdvance::Start() found no border %d\n", id);
      Stop();
      return false;
    }
    Way.push_back(std::make_unique<YBCordonPathNode>(border));
  }
  // The cordon starts without a start line, aimed at the node at Position.
  Cordon = std::make_unique<YBCordon>();
  Cordon->Start(nullptr, Way[static_cast<size_t>(Position)].get());
  FillCordonEvenly(*Cordon, Assignment.get());
  WaitCount = 0;
  if (saved.has_value()) {
    StartSaved(*saved);
  }
  return true;
}

bool YBTaskAdvance::Stop() {
  YBTask::Stop();
  Cordon.reset();
  Way.clear();
  return true;
}

int32_t YBTaskAdvance::IndexOfDestination() const {
  for (size_t index = 0; index < Way.size(); ++index) {
    if (Cordon != nullptr && Way[index].get() == Cordon->DestinationLine) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

int32_t YBTaskAdvance::IndexOfStart() const {
  for (size_t index = 0; index < Way.size(); ++index) {
    if (Cordon != nullptr && Way[index].get() == Cordon->StartLine) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

// Every path in the body answers true.
bool YBTaskAdvance::Compute() {
  return BotGuard("(BOT) Unhandled exception in YBTaskAdvance::Compute\n", [&] {
    if (Path == nullptr || Position >= Path->Count() || Cordon == nullptr) {
      return true;
    }
    if (Cordon->Word1 == kToMove) {
      if (Cordon->Compute(Bot, this)) {
        Cordon->Word1 = kMoving;
      }
      return true;
    }
    if (Cordon->Word1 != kMoving) {
      return true;
    }
    // Nothing happens until Arrived gives more than 0.
    const float arrived = Cordon->Arrived();
    if (arrived <= 0.0f) {
      return true;
    }
    // With no call waited the bound is infinite: every step waits once.
    if (WaitCount == 0 || arrived <= kPatience / static_cast<float>(WaitCount)) {
      // For example, after 5 waits the bound is 25 / 5 = 5, so an arrival above 5 ends the wait;
      // each further wait lowers the bound.
      ++WaitCount;
      return true;
    }
    // The step ends here, and the next call moves the line again.
    WaitCount = 0;
    Cordon->Word1 = kToMove;
    if (Cordon->IsAtDestination()) {
      // Position advances only when the cordon had a start line, so reaching the first line from
      // nowhere does not count.
      if (Cordon->StartLine != nullptr) {
        ++Position;
      }
      // The next leg runs from the reached line to the node after it. At the last node the cordon
      // is not restarted, and only Position marks the end.
      const int32_t destination = IndexOfDestination();
      if (destination >= 0 && static_cast<size_t>(destination) + 1 < Way.size()) {
        Cordon->Start(Way[static_cast<size_t>(destination)].get(), Way[static_cast<size_t>(destination) + 1].get());
      }
    }
    return true;
  });
}

// Done with no path, a missing border, no destination line, or Position past the path's end.
bool YBTaskAdvance::IsFinished() {
  return Path == nullptr || PathNamesMissingBorder() || (Cordon != nullptr && Cordon->DestinationLine == nullptr) ||
         Position >= Path->Count();
}

void YBTaskAdvance::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 32, 32); }
