#pragma once

#include <cstdint>

#include "bot/YBTaskPolice.h"

// Holding a point. Police units, and the units a script posts there,
// stand round it; the police's report what they see as every police task
// does. A gang's crew that the controller set to hold a sector mills about
// its point instead: its units walk from one spot beside the point to the
// next every kTurnFrames calls of the controller, rather than standing on
// one cell until someone comes to hit them. A gang's guard answers a blow
// as any gang's task does.
class YBTaskGuard : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 19;
  // A gang's units go on to the next spot this often (controller calls).
  static constexpr int32_t kTurnFrames = 120;
  // The spots a gang's units walk between, in cells from the point, in
  // turn: each lies farther from the one before than the reach within
  // which a unit counts as standing at its spot, so every turn moves them.
  static constexpr int32_t kSpotCount = 4;
  static constexpr int32_t kSpots[kSpotCount][2] = {{0, -4}, {0, 4}, {-3, 0}, {3, 0}};

  const char* GetClassName() const override { return "YBTaskGuard"; }
  bool IsFinished() override { return false; }
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // Index 1 sets X, 2 sets Y; the task stops and is started again by its
  // bot's next run, with a new group.
  int32_t SetProperty(int32_t index, const char* text) override;
  // One goto group to the point; for a gang's crew then one to each spot.
  bool Start() override;
  // Gathers the units into the point's group, or a gang's crew into the
  // group of the spot of the present turn.
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // Only the police's guard reports offences.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override;
  // Whether the police hold the point: the guard of a task not yet given
  // to a bot counts as theirs.
  bool IsPoliceGuard() const;
  // Whether the guard is a gang's and holds the units of a crew of the
  // controller's: the crew's assignment has it for its task.
  bool HoldsGangCrew() const;
  // The spot of the turn that the controller's call counter is in.
  static int32_t SpotOfTurn(int32_t calls);

  virtual void SetX(int32_t value) { X = value; }
  virtual bool LoadX(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveX(LumoStream* stream, const LumoProperty* property);
  virtual void SetY(int32_t value) { Y = value; }
  virtual bool LoadY(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveY(LumoStream* stream, const LumoProperty* property);

  int32_t X = 0;
  int32_t Y = 0;
};
