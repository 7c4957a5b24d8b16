/*
 * Registers the task class and its Pile field with the class system, then runs a brick-pile task.
 * Start adds one turret group for the pile to the started state, but only when the current
 * controller knows that thing. Each Compute, once the base's step succeeds, gathers the task's
 * units into the first group. Setting property 1 stores the pile and finishes through the form
 * helper with a restart, so Start makes the group again for the new pile.
 */
#include "bot/YBTaskTurret.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"

namespace {

LumoClassOf<YBTaskTurret> classOfYBTaskTurret(kVersion_1_6_0_6, "YBTaskTurret", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskTurret, Pile, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskTurret, Pile)

void YBTaskTurret::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Pile", Pile);
}

int32_t YBTaskTurret::SetProperty(int32_t index, const char* text) {
  if (index != 1) {
    return YBTask::SetProperty(index, text);
  }
  SetPile(ReadNumber(text));
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Restart);
}

bool YBTaskTurret::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  if (YBThing* pile = controller != nullptr ? controller->GetThing(Pile) : nullptr; pile != nullptr) {
    AddToState(new YBCommandTurretGroup(Bot, this, pile));
  }
  return true;
}

bool YBTaskTurret::Compute() {
  // The base's Compute runs first; when it fails, the gathering is skipped and the failure is
  // passed on.
  return BotGuard("(BOT) Unhandled exception during YBTaskTurret::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

void YBTaskTurret::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 32, 32, 176); }
