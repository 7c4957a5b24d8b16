#pragma once

#include <cstdint>

#include "bot/YBTask.h"

// Standing still: the units are kept together in a stop group, which gives
// them no order.
class YBTaskWait : public YBTask {
 public:
  static constexpr int32_t kKind = 1;

  const char* GetClassName() const override { return "YBTaskWait"; }
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
};
