#pragma once

#include <cstdint>
#include <string>

#include "base/LumoClass.h"
#include "bot/YBTask.h"

namespace bot_testing {

// The attack and self-defence kinds come with their own issue; a class of
// that name is registered here when the build has none, so the base task's
// reactions can make one.
class StandInTask : public YBTask {
 public:
  int32_t SetProperty(int32_t index, const char* text) override {
    if (index == 1) {
      targets = text;
      return -1;
    }
    return YBTask::SetProperty(index, text);
  }
  std::string targets;
};
class StandInAttack : public StandInTask {
 public:
  const char* GetClassName() const override { return "YBTaskAttack"; }
  int32_t GetKind() const override { return kKindAttack; }
};
class StandInSelfDefence : public StandInTask {
 public:
  const char* GetClassName() const override { return "YBTaskSelfdefence"; }
  int32_t GetKind() const override { return kKindSelfDefence; }
};

inline void EnsureStandIns() {
  if (FindClass("YBTaskAttack") == nullptr) {
    static LumoClassOf<StandInAttack> attack(kVersion_1_6_0_6, "YBTaskAttack", "YBTask");
  }
  if (FindClass("YBTaskSelfdefence") == nullptr) {
    static LumoClassOf<StandInSelfDefence> defence(kVersion_1_6_0_6, "YBTaskSelfdefence", "YBTask");
  }
}

}  // namespace bot_testing
