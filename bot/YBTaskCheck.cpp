/*
 * Sends the crew to the point of a thing and reports when it has been looked at. Start uses a
 * point saved by LoadPlay if there is one, else the position of the Target thing, and makes a run
 * group there; Compute gathers the crew into that first group. GetProgress, read by IsFinished and
 * IsLookedAt, needs every known crew unit in the group and one of them within kLookedSquared of
 * its point. SavePlay stores that point, so a loaded task runs to the same place.
 */
#include "bot/YBTaskCheck.h"

#include <utility>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskCheck> classOfYBTaskCheck(kVersion_1_6_0_6, "YBTaskCheck", "YBTaskPolice");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskCheck, Target, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskCheck, Target)

void YBTaskCheck::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  names.emplace_back("Target");
  values.emplace_back(Target == -1 ? " " : std::to_string(Target));
}

int32_t YBTaskCheck::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTaskPolice::SetProperty(index, text);
  }
  SetTarget(ReadNumber(text));
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

void YBTaskCheck::SavePlay(YBPlayFields& fields) const {
  YBTaskPolice::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  const YBCommandGroup* group = GetFirstGroup();
  // A task without a group saves a point that is not marked as made, so a loaded task makes no
  // group either.
  SaveGroupPoint(fields, group != nullptr ? GroupPoint{true, group->GetX(), group->GetY()} : GroupPoint{});
}

void YBTaskCheck::LoadPlay(YBPlayFields& fields) {
  YBTaskPolice::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  saved_ = LoadGroupPoint(fields, "YBTaskCheck::LoadPlay()");
}

bool YBTaskCheck::Start() {
  // Taken before the base start, so even a start that fails uses up the saved point.
  const std::optional<GroupPoint> saved = std::exchange(saved_, std::nullopt);
  if (!YBTask::Start()) {
    return false;
  }
  // A loaded task trusts the saved point and does not look up Target again, even when the saved
  // point was not made.
  if (saved.has_value()) {
    if (saved->Made) {
      AddToState(new YBCommandRunGroup(Bot, this, saved->X, saved->Y));
    }
    return true;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // Any thing the controller knows is gone to, not only a unit: the things
  // a patrol checks are those that raised an alarm, broken buildings.
  if (const YBThing* target = controller != nullptr ? controller->GetThing(Target) : nullptr; target != nullptr) {
    AddToState(new YBCommandRunGroup(Bot, this, target->GetX(), target->GetY()));
  }
  return true;
}

bool YBTaskCheck::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskCheck::Compute()\n", [&] {
    if (!YBTask::Compute() || !YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

YBTaskCheck::Progress YBTaskCheck::GetProgress() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (controller == nullptr || Assignment == nullptr) {
    return Progress::kNoOfficer;
  }
  const YBCommandGroup* group = GetFirstGroup();
  bool known = false;
  bool looked = false;
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    if (unit == nullptr) {
      continue;
    }
    // A known unit outside the run group, or no run group at all, means the crew is still on its
    // way.
    if (group == nullptr || unit->Group != group) {
      return Progress::kOnTheWay;
    }
    known = true;
    // The sums are done in 64 bits so far-apart positions cannot overflow. Example: offsets 3 and
    // 4 give 25, which is within kLookedSquared; offsets 4 and 4 give 32, which is not.
    const int64_t dx = static_cast<int64_t>(unit->GetX()) - group->GetX();
    const int64_t dy = static_cast<int64_t>(unit->GetY()) - group->GetY();
    looked = looked || dx * dx + dy * dy <= kLookedSquared;
  }
  // An assignment whose units are all unknown to the controller counts as having no officer, which
  // IsFinished treats as done.
  if (!known) {
    return Progress::kNoOfficer;
  }
  // The thing is looked at once an officer stands within sight of it. A
  // crew that stopped as it entered the thing's sector, a whole block of
  // streets, turned back short of the looters it was sent for.
  return looked ? Progress::kLookedAt : Progress::kOnTheWay;
}

bool YBTaskCheck::IsFinished() { return GetProgress() != Progress::kOnTheWay; }

bool YBTaskCheck::IsLookedAt() const { return GetProgress() == Progress::kLookedAt; }

void YBTaskCheck::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 32, 176); }
