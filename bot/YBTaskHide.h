#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bot/YBTask.h"
#include "logic/core/UnitTypes.h"

class YBBuilding;
class YBCommandBurgleGroup;
class YBCommandEnterBuildingGroup;

// Hiding in the homes of some sectors: one enter group per home, every idle
// unit goes to the nearest home not held by an enemy, and the task's rats
// burgle the homes that others are heading for while they stand empty.
class YBTaskHide : public YBTask {
 public:
  static constexpr int32_t kKind = 11;
  static constexpr int32_t kHomeType = 1;
  static constexpr int32_t kRat = UnitType::kRat;

  const char* GetClassName() const override { return "YBTaskHide"; }
  // Never done by itself.
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Sectors; then stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // An enter group per home of the listed sectors; false without Sectors.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the homes the rats burgle, in the order of their
  // groups, so a loaded rat goes on burgling without being sent again.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual bool LoadSectors(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSectors(LumoStream* stream, const LumoProperty* property);
  // A further query of the kind's own; it answers false.
  virtual bool Query() { return false; }

  std::unique_ptr<YBIdentifierList> Sectors;

 private:
  // The enter group of the started state for the building; null when none.
  YBCommandEnterBuildingGroup* FindEnterGroup(const YBBuilding* building) const;
  // Releases a burgle group and destroys it with its place in the state.
  void DropBurgleGroup(YBCommandBurgleGroup* group);
  void HandleRat(YBUnit* rat);
  // The enter group an idle unit is sent to; null when every home is held
  // by an enemy.
  YBCommandEnterBuildingGroup* ChooseHome(const YBUnit* unit) const;

  // The burgled homes a load gave for the next start; taken once.
  std::vector<int32_t> savedBurgled_;
};
