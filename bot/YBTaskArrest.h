#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bot/YBTaskPolice.h"

class YBCommandArrestUnitGroup;
class YBContainer;
class YBThing;

// Arresting units and taking them to a prison: one arrest group per target,
// and every idle unit joins the group where it is worth most.
class YBTaskArrest : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 20;

  const char* GetClassName() const override { return "YBTaskArrest"; }
  // Done when every known target is arrested and not (or no longer) in the
  // prison.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Targets (the started state destroyed), 2 Prison; then stops and
  // starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Finds the prison (Prison 0: the controller's police base) and makes a
  // group per known target; false without targets or prison.
  bool Start() override;
  // Also forgets the prison record, which belongs to the controller.
  bool Stop() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the targets of the arrest groups, in order. Start
  // makes a group for every target with a record, and the groups of gone
  // targets go: a task started again after a load makes the saved ones,
  // where one made afresh would bring back a gone target's group and put
  // the saved members into the groups after it.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual bool LoadTargets(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargets(LumoStream* stream, const LumoProperty* property);
  virtual void SetPrison(int32_t value) { Prison = value; }
  virtual bool LoadPrison(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePrison(LumoStream* stream, const LumoProperty* property);

  // What an idle unit is worth to a group: the target's consciousness
  // (plus a half) times the nearness of unit and prison to the target, plus
  // its squashed crime when it has a criminal record, shared among the
  // group's members and the unit.
  float GetScore(const YBCommandArrestUnitGroup* group, const YBUnit* unit) const;

  std::unique_ptr<YBIdentifierList> Targets;
  int32_t Prison = 0;
  YBThing* PrisonRecord = nullptr;

 private:
  bool PrisonHolds(const YBThing* record) const;

  // The saved targets of the groups the next start makes, once; none when
  // the save held none (an older one).
  std::optional<std::vector<int32_t>> savedGroups_;
};
