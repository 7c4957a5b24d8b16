#pragma once

#include <cstdint>

#include "bot/YBTask.h"

// Manning a brick pile: the whole crew throws from it.
class YBTaskTurret : public YBTask {
 public:
  static constexpr int32_t kKind = 14;

  const char* GetClassName() const override { return "YBTaskTurret"; }
  // Never done by itself.
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Pile; then stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A turret group at the pile when the controller knows it; answers true
  // also without it.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetPile(int32_t value) { Pile = value; }
  virtual bool LoadPile(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePile(LumoStream* stream, const LumoProperty* property);

  int32_t Pile = 0;
};
