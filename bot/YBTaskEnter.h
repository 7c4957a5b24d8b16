#pragma once

#include <cstdint>
#include <memory>

#include "bot/YBTask.h"

class YBCommandThingGroup;

// Getting into given buildings or vehicles: one enter group per target,
// and each idle unit goes to the farthest, eased by those already going.
class YBTaskEnter : public YBTask {
 public:
  static constexpr int32_t kKind = 10;

  const char* GetClassName() const override { return "YBTaskEnter"; }
  // Done when every known unit is inside one of the target buildings;
  // vehicles do not count.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Targets (the started state destroyed); then stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A group per target that is a known building or vehicle; false without
  // Targets.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual bool LoadTargets(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargets(LumoStream* stream, const LumoProperty* property);

  std::unique_ptr<YBIdentifierList> Targets;
};
