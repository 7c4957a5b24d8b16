/*
 * Makes the whole crew chant: Start adds one chant group to the state and keeps it in ChantGroup,
 * each Compute gathers the crew into it, and Stop forgets the pointer.
 */
#include "bot/YBTaskChant.h"

#include "base/LumoClass.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBTaskForm.h"

namespace {

LumoClassOf<YBTaskChant> classOfYBTaskChant(kVersion_1_6_0_6, "YBTaskChant", "YBTask");

}  // namespace

bool YBTaskChant::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  ChantGroup = new YBCommandChantGroup(Bot, this);
  AddToState(ChantGroup);
  return true;
}

bool YBTaskChant::Stop() {
  YBTask::Stop();
  ChantGroup = nullptr;
  return true;
}

bool YBTaskChant::Compute() {
  if (!YBTask::Compute()) {
    return false;
  }
  GatherInto(ChantGroup);
  return true;
}

void YBTaskChant::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 176, 32); }
