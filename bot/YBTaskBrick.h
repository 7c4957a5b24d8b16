#pragma once

#include <cstdint>
#include <memory>

#include "bot/YBTask.h"

class YBCommandBrickUnitGroup;

// Pelting the units of an enemy crew with bricks: one brick group per
// target, and every idle unit joins the one where a brick does most.
class YBTaskBrick : public YBTask {
 public:
  static constexpr int32_t kKind = 13;

  const char* GetClassName() const override { return "YBTaskBrick"; }
  // Done when no target of a group is still conscious.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Targets (the started state destroyed), 2 Pile; then stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A brick group per known target; false without Targets.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual bool LoadTargets(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargets(LumoStream* stream, const LumoProperty* property);
  virtual void SetPile(int32_t value) { Pile = value; }
  virtual bool LoadPile(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePile(LumoStream* stream, const LumoProperty* property);

  // What one more thrower is worth to a group: the target's lack of armour
  // over its consciousness, shared among the group's members and the unit.
  // The lowest score for a target that is down or inside a building.
  static float GetScore(const YBCommandBrickUnitGroup* group);

  std::unique_ptr<YBIdentifierList> Targets;
  // Kept and shown; the task's own steps do not read it.
  int32_t Pile = 0;
};
