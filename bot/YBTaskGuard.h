#pragma once

#include <cstdint>

#include "bot/YBTaskPolice.h"

// Holding a point with police units; it reacts to reports as every police
// task does.
class YBTaskGuard : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 19;

  const char* GetClassName() const override { return "YBTaskGuard"; }
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 sets X, 2 sets Y; the task stops and is started again by its
  // bot's next run, with a new group.
  int32_t SetProperty(int32_t index, const char* text) override;
  // One goto group to the point.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetX(int32_t value) { X = value; }
  virtual bool LoadX(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveX(LumoStream* stream, const LumoProperty* property);
  virtual void SetY(int32_t value) { Y = value; }
  virtual bool LoadY(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveY(LumoStream* stream, const LumoProperty* property);

  int32_t X = 0;
  int32_t Y = 0;
};
