#pragma once

#include <cstdint>

#include "bot/YBTask.h"

// Moving the units to a sector's point.
class YBTaskMove : public YBTask {
 public:
  static constexpr int32_t kKind = 2;

  const char* GetClassName() const override { return "YBTaskMove"; }
  // Done when every assigned unit is in the task's group and stands in the
  // sector or within n cells of its point, n the number of assigned units.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 sets the sector; the task stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // One goto group to the sector; false without the sector's record.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  int32_t Sector = 0;
};
