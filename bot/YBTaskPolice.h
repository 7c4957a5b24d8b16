#pragma once

#include <cstdint>

#include "bot/YBTask.h"

// The base of the police's tasks: it raises the crime of units that
// misbehave, and of the sectors where they do, from what units and
// buildings report.
class YBTaskPolice : public YBTask {
 public:
  // The speech messages a police task reacts to itself.
  static constexpr int32_t kMessageCriminal = 7;
  static constexpr int32_t kMessageBuilding = 8;
  static constexpr int32_t kMessageMinorOffence = 13;
  static constexpr int32_t kMessageOffence = 14;
  // Units of this owner are spared by the offence reports.
  static constexpr int32_t kSparedOwner = 3;

  YBTaskPolice() = default;
  ~YBTaskPolice() override = default;

  const char* GetClassName() const override { return "YBTaskPolice"; }
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
};
