#pragma once

#include <cstdint>
#include <vector>

#include "bot/YBTask.h"

// Moving the units to a sector's point.
class YBTaskMove : public YBTask {
 public:
  static constexpr int32_t kKind = 2;

  const char* GetClassName() const override { return "YBTaskMove"; }
  // Done when every assigned unit is in the task's group and stands in the
  // sector or within n cells of its point, n the number of assigned units.
  // Standing in the sector counts only once the crew the task works for
  // counts there too, as the plan reckons a crew's sector (the one whose
  // centre lies nearest to its units): a crew that has just crossed into a
  // large sector, far from its centre, still counts in the sector it came
  // from. Ended there, the move would be proposed again at once, and with
  // no move under way to keep, the plan took turns between it and another
  // heading, walking the crew back and forth across the border.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 sets the sector; the task stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // One goto group to the sector; false without the sector's record.
  // Made again after a load, the group judges its members' walks as the
  // saved one did.
  bool Start() override;
  bool Compute() override;
  // The group's walks beside the base's play state.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  int32_t Sector = 0;

 private:
  // Whether the crew the unit works for through this task counts in the
  // sector where its units stand now; true for a unit of no such crew.
  bool CrewCountsIn(const YBUnit& unit) const;

  // The walks of the saved group, which the next start gives its group.
  std::vector<int32_t> savedWalks_;
};
