#pragma once

#include <cstdint>

#include "bot/YBTask.h"

class YBCommandChantGroup;

// The whole crew chants; never done by itself.
class YBTaskChant : public YBTask {
 public:
  static constexpr int32_t kKind = 12;

  const char* GetClassName() const override { return "YBTaskChant"; }
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  // The chant group, kept.
  bool Start() override;
  bool Stop() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  // In the started state.
  YBCommandChantGroup* ChantGroup = nullptr;
};
