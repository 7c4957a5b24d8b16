/*
 * Registers the wait task class. Start adds a stop group to the started state after the base's
 * start, and each Compute gathers the task's units into that first group once the base's step
 * succeeds.
 */
#include "bot/YBTaskWait.h"

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGroup.h"

namespace {

LumoClassOf<YBTaskWait> classOfYBTaskWait(kVersion_1_6_0_6, "YBTaskWait", "YBTask");

}  // namespace

bool YBTaskWait::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  AddToState(new YBCommandStopGroup(Bot, this));
  return true;
}

bool YBTaskWait::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskWait::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

void YBTaskWait::GetCode(uint8_t code[3]) const { code[0] = code[1] = code[2] = 0x20; }
