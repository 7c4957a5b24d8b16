#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "bot/YBTask.h"

// Tear gas on a crowd: one gas group at the mean position of the targets
// still on their feet, thrown by the first riot-squad unit of the task.
class YBTaskGas : public YBTask {
 public:
  static constexpr int32_t kKind = 17;
  // The unit type (Gfx) that throws the gas.
  static constexpr int32_t kRiotSquad = 6;

  const char* GetClassName() const override { return "YBTaskGas"; }
  // Done when every known target lies on the ground.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Targets (the started state destroyed); then stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // False without Targets.
  bool Start() override;
  // Throws once: the group is made on the first call that finds a target
  // standing; every call after it answers false.
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: whether the gas was thrown, and where, so a loaded
  // task does not throw it again.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual bool LoadTargets(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargets(LumoStream* stream, const LumoProperty* property);

  std::unique_ptr<YBIdentifierList> Targets;
 private:
  // Where the started task threw its gas; not made before it threw.
  GroupPoint thrown_;
  // What a load gave for the next start; taken once.
  std::optional<GroupPoint> saved_;
};
