/*
 * Posts a crew at one sector border. Start resolves Border through YBTaskForm::GetBorder and makes
 * a single border goto group, and each Compute gathers the assignment's units into it. Sector
 * names the controller's sector record that counts as the own side, and GetFarSector derives the
 * opposite side from it. IsFinished weighs the threat on that far side, whether the crew works for
 * an objective, and how near each unit stands to the group.
 */
#include "bot/YBTaskGuardBorder.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBBot.h"
#include "bot/YBCommandGotoGroup.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBSituation.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "navigation/YLSectors.h"

namespace {

LumoClassOf<YBTaskGuardBorder> classOfYBTaskGuardBorder(kVersion_1_6_0_6, "YBTaskGuardBorder", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuardBorder, Border, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuardBorder, Sector, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskGuardBorder, Border)
LUMO_GENERIC_FIELD(YBTaskGuardBorder, Sector)

void YBTaskGuardBorder::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Border", Border);
}

int32_t YBTaskGuardBorder::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  SetBorder(ReadNumber(text));
  // The group was built for the old border, so the task restarts to build one for the new border.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskGuardBorder::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  YLSectorBorder* border = YBTaskForm::GetBorder(Border);
  if (border == nullptr) {
    // A border the level or a script named that the map does not have:
    // there is nowhere to go, so the task does not start.
    DebugPrint("(BOT) YBTaskGuardBorder::Start() found no border %d\n", Border);
    // Stop undoes what the base Start set up, so a task that cannot start is not left half
    // started.
    Stop();
    return false;
  }
  AddToState(new YBCommandGotoBorderGroup(Bot, this, border));
  return true;
}

bool YBTaskGuardBorder::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskGuardBorder::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

int32_t YBTaskGuardBorder::GetFarSector(const YLSectorBorder& border) const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // With no record, or a record without a navigation sector, the answer is 0, and IsFinished then
  // skips the threat check.
  const YBSector* record = controller != nullptr ? controller->GetSector(Sector) : nullptr;
  if (record == nullptr || record->Sector == nullptr) {
    return 0;
  }
  const YLSector* own = record->Sector;
  // OtherSide is only asked when the border touches the own sector; a border elsewhere yields 0.
  const YLSector* far = border.Left == own || border.Right == own ? border.OtherSide(own) : nullptr;
  return far != nullptr ? static_cast<int32_t>(far->ID) : 0;
}

bool YBTaskGuardBorder::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YLSectorBorder* border = YBTaskForm::GetBorder(Border);
  // Without its border the task has nothing to guard.
  if (controller == nullptr || border == nullptr) {
    return true;
  }
  const int32_t far = GetFarSector(*border);
  const int32_t player = Bot != nullptr ? static_cast<int32_t>(Bot->ID) : 0;
  // Any threat from players other than this bot's in the far sector keeps the guard running, even
  // if every unit already stands posted; without a bot, the player counts as 0.
  if (far != 0 && controller->GetRoot() != nullptr && controller->GetRoot()->GetOthersThreat(far, player) != 0.0f) {
    return false;
  }
  if (Assignment == nullptr) {
    return true;
  }
  if (HeldForObjective()) {
    return false;
  }
  const int64_t count = Assignment->Count();
  // The allowed squared distance grows with the crew. For example, 3 units give a reach of 9, so
  // each unit must be within distance 3 of the group; 64-bit values keep the squares from
  // overflowing.
  const int64_t reach = count * count;
  const YBCommandGroup* group = GetFirstGroup();
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    // Units the controller no longer knows do not hold the task open.
    if (unit == nullptr) {
      continue;
    }
    // A unit outside the first group has not been posted yet.
    if (group == nullptr || unit->Group != group) {
      return false;
    }
    const int64_t dx = static_cast<int64_t>(unit->GetX()) - group->GetX();
    const int64_t dy = static_cast<int64_t>(unit->GetY()) - group->GetY();
    if (dx * dx + dy * dy > reach) {
      return false;
    }
  }
  return true;
}

bool YBTaskGuardBorder::HeldForObjective() const {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // This reads the controller and Assignment without checks; IsFinished calls it only after both
  // were checked.
  for (int32_t id : Assignment->Values) {
    const YBUnit* unit = controller->GetUnit(id);
    if (unit != nullptr && unit->Assignment != nullptr && unit->Assignment->Task == this &&
        unit->Assignment->Objective != nullptr) {
      return true;
    }
  }
  return false;
}

void YBTaskGuardBorder::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 32, 32); }
