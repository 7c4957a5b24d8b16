#include "bot/YBTaskGuard.h"

#include <string>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCommandGotoGroup.h"

namespace {

LumoClassOf<YBTaskGuard> classOfYBTaskGuard(kVersion_1_6_0_6, "YBTaskGuard", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuard, X, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskGuard, Y, PropertyInteger, "tInteger");

}  // namespace

LUMO_GENERIC_FIELD(YBTaskGuard, X)
LUMO_GENERIC_FIELD(YBTaskGuard, Y)

void YBTaskGuard::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  names.emplace_back("X");
  values.emplace_back(std::to_string(X));
  names.emplace_back("Y");
  values.emplace_back(std::to_string(Y));
}

int32_t YBTaskGuard::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    SetX(ReadNumber(text));
  } else if (index == 2) {
    SetY(ReadNumber(text));
  } else {
    return YBTaskPolice::SetProperty(index, text);
  }
  Stop();
  return -1;
}

bool YBTaskGuard::Start() {
  if (!YBTask::Start()) {
    return false;
  }
  // Units standing at the point they hold are not sent to it again
  // each time the guard's orders are renewed: the group's arrival reach.
  auto* group = new YBCommandGotoGroup(Bot, this, X, Y);
  group->ArrivalReach = YBCommandGotoGroup::kAroundThePoint;
  AddToState(group);
  return true;
}

bool YBTaskGuard::Compute() {
  return BotGuard("(BOT) Unhandled exception during YBTaskGuard::Compute()\n", [&] {
    if (!YBTask::Compute()) {
      return false;
    }
    GatherInto(GetFirstGroup());
    return true;
  });
}

void YBTaskGuard::GetCode(uint8_t code[3]) const {
  code[0] = 0xB0;
  code[1] = 0x20;
  code[2] = 0x20;
}
