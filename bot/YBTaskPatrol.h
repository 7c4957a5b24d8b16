#pragma once

#include <cstdint>

#include "bot/YBTaskPolice.h"

class YBCommandGroup;
class YBUnit;

class YBSector;

// Walking a sector: one patrol point at each building's entrance and one at
// the sector's centre; a unit that reaches its point takes the next turn of
// the task's one counter.
class YBTaskPatrol : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 23;
  // A unit closer than this (squared, in cells) has reached its point: its
  // group's arrival reach.
  static constexpr int64_t kReachedSquared = 10;

  const char* GetClassName() const override { return "YBTaskPatrol"; }
  // Done when no other player threatens the sector in the controller's
  // root situation, or when the sector does not exist.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Sector; then stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // False (logged) when the sector does not exist.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the point the next idle unit goes to. Start sets it
  // back to the first; a task started again after a load takes the saved
  // one, or its officers would walk to other points than they would have.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  int32_t Sector = 0;
  // The index of the group that the next idle unit joins.
  int32_t NextPoint = 0;

 private:
  // Whether one of the patrol's points lies beyond the unit's reach.
  bool HasPointAwayFrom(const YBUnit& unit) const;
  YBSector* GetSectorRecord() const;

  // The saved NextPoint the next start takes back, once; -1 for none.
  int32_t savedNextPoint_ = -1;
};
