#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "bot/YBTask.h"

class YBCommandLootBuildingGroup;

// Looting the buildings of a sector: one loot group per building but a
// bank (burgled, not looted), the richest group that has room taking each
// free unit. A group breaks into a building that is shut to its player
// before it loots it.
class YBTaskLoot : public YBTask {
 public:
  static constexpr int32_t kKind = 7;
  // A group of this many members takes no more.
  static constexpr int32_t kGroupRoom = 5;

  const char* GetClassName() const override { return "YBTaskLoot"; }
  // Done when no loot group is left.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 sets the sector; the task stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A loot group per lootable building of the sector; false when there is
  // none.
  bool Start() override;
  // Drops the groups of emptied or trashed buildings, has the others break
  // in or loot as their buildings stand, then places the free units.
  bool Compute() override;
  // An answer to an attack that takes the crew off the loot leaves the
  // crew's assignment the loot's sector to go back to.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the loot groups, each by its building and whether it
  // breaks in. Start makes a group for each building lootable then, and
  // the groups of emptied buildings go: a task started again after a load
  // makes the saved groups, in their order and breaking in as they did,
  // where one made afresh would make others and send them all their order
  // again.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  int32_t Sector = 0;

 private:
  YBCommandLootBuildingGroup* GroupAt(int32_t index) const;
  // Makes the groups a save held; false when it held none.
  bool StartSavedGroups();

  // The saved groups (building identifier and breaking in each) the next
  // start takes back, once.
  std::vector<std::pair<int32_t, bool>> savedGroups_;
};
