#pragma once

#include <cstdint>
#include <optional>

#include "bot/YBTaskPolice.h"

// Going to look at a unit: the task's units run to where it stood when the
// task started.
class YBTaskCheck : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 16;

  const char* GetClassName() const override { return "YBTaskCheck"; }
  // An officer this near the group's point (squared cells) has looked at
  // the thing.
  static constexpr int64_t kLookedSquared = 25;

  // Done when every known unit is in the run group and one of them has
  // looked at the thing; done at once without a known unit. Only asks:
  // the controller's next call takes the thing off the patrols' lists
  // (YBMasterMind::ClearLookedChecks), so a watcher may ask at any time.
  bool IsFinished() override;
  // Done because an officer of the run group looked at the thing.
  bool IsLookedAt() const;
  int32_t GetKind() const override { return kKind; }
  // "Target", -1 shown as " ".
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Target; then stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A run group to the target unit's position when it is known; answers
  // true also without it.
  bool Start() override;
  bool Compute() override;
  // Passes every message on unchanged.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override {
    YBTaskPolice::SpeechMsg(unit, message, parameter);
  }
  void GetCode(uint8_t code[3]) const override;
  // After the base's: whether the run group was made and its point, where
  // the target stood when the task started; a loaded task keeps going
  // there, wherever the target went since.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetTarget(int32_t value) { Target = value; }
  virtual bool LoadTarget(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTarget(LumoStream* stream, const LumoProperty* property);

  int32_t Target = 0;

 private:
  enum class Progress { kNoOfficer, kOnTheWay, kLookedAt };
  Progress GetProgress() const;

  // What a load gave for the next start; taken once.
  std::optional<GroupPoint> saved_;
};
