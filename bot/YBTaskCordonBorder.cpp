/*
 * Holds a sector border with a cordon of the whole crew. Start finds the border, makes Line as the
 * cordon's destination and a YBCordon filled with the crew at even positions. The first Compute
 * sends the cordon once, with Word1 as the sent flag. SavePlay stores that flag and the cordon's
 * groups, and the next Start resumes a cordon that was already sent and remakes its groups instead
 * of sending it again.
 */
#include "bot/YBTaskCordonBorder.h"

#include <utility>

#include "base/LumoClass.h"
#include "base/DebugFormat.h"
#include "bot/YBCordon.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskCordonBorder> classOfYBTaskCordonBorder(kVersion_1_6_0_6, "YBTaskCordonBorder", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskCordonBorder, Border, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskCordonBorder, Sector, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskCordonBorder, Border)
LUMO_GENERIC_FIELD(YBTaskCordonBorder, Sector)

void FillCordonEvenly(YBCordon& cordon, const YBIdentifierList* assignment) {
  // Example: four identifiers give positions 0, 0.25, 0.5 and 0.75; an identifier the controller
  // does not know gets no place but still counts in n, which leaves a gap.
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (assignment == nullptr || controller == nullptr) {
    return;
  }
  const int32_t count = assignment->Count();
  for (int32_t index = 0; index < count; ++index) {
    YBUnit* unit = controller->GetUnit(assignment->Values[static_cast<size_t>(index)]);
    if (unit != nullptr) {
      cordon.Append(new YBCordonPlace(unit, static_cast<float>(index) / static_cast<float>(count)));
    }
  }
}

YBTaskCordonBorder::YBTaskCordonBorder() = default;
YBTaskCordonBorder::~YBTaskCordonBorder() = default;

void YBTaskCordonBorder::OnFree() {
  // The cordon is destroyed before Line because it was started with a pointer to that node.
  Cordon.reset();
  Line.reset();
  YBTask::OnFree();
}

void YBTaskCordonBorder::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Border", Border);
  YBTaskForm::AppendNumber(names, values, "Sector", Sector);
}

int32_t YBTaskCordonBorder::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    SetBorder(ReadNumber(text));
  } else if (index == 2) {
    SetSector(ReadNumber(text));
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Nothing);
}

void YBTaskCordonBorder::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  fields.Put(Cordon != nullptr && Cordon->Word1 != 0 ? 1 : 0);
  SaveCordonGroups(*this, fields);
}

void YBTaskCordonBorder::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  const char* reader = "YBTaskCordonBorder::LoadPlay()";
  // The flag is read only for a task that was started; a flag read as 0 means not sent, and groups
  // that fail to load clear the flag too.
  savedSent_ = WasStarted() && fields.TakeWithin(0, 0, 1, reader) != 0;
  savedSent_ = savedSent_ && LoadCordonGroups(fields, savedGroups_, reader);
}

bool YBTaskCordonBorder::Start() {
  // Both saved values are taken before the base start, so they serve one start only, even a
  // failing one.
  const bool sent = std::exchange(savedSent_, false);
  const std::vector<std::array<int32_t, 3>> groups = std::exchange(savedGroups_, {});
  if (!YBTask::Start()) {
    return false;
  }
  const YLSectorBorder* border = YBTaskForm::GetBorder(Border);
  if (border == nullptr) {
    DebugPrint("(BOT) YBTaskCordonBorder::Start() found no border %d\n", Border);
    Stop();
    return false;
  }
  Line = std::make_unique<YBCordonPathNode>(border);
  Cordon = std::make_unique<YBCordon>();
  Cordon->Start(nullptr, Line.get());
  FillCordonEvenly(*Cordon, Assignment.get());
  // On the border already: its groups come back for the saved members,
  // whose orders they are.
  if (sent) {
    // Word1 is set so that Compute does not send the cordon a second time.
    Cordon->Resume(0.0f, true);
    Cordon->Word1 = 1;
    MakeCordonGroups(Bot, *this, groups);
  }
  return true;
}

bool YBTaskCordonBorder::Stop() {
  YBTask::Stop();
  Cordon.reset();
  Line.reset();
  return true;
}

bool YBTaskCordonBorder::Compute() {
  // Word1 at 0 means not yet sent; after this single send, Compute does nothing more for the task.
  if (Cordon != nullptr && Cordon->Word1 == 0) {
    Cordon->Compute(Bot, this);
    Cordon->Word1 = 1;
  }
  return true;
}

bool YBTaskCordonBorder::IsFinished() { return YBTaskForm::GetBorder(Border) == nullptr; }

void YBTaskCordonBorder::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 32, 32); }
