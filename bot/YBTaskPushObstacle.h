#pragma once

#include <cstdint>

#include "bot/YBTask.h"
#include "logic/core/UnitTypes.h"

class GroundMap;
class YBCommandPushGroup;
class YBThing;
class YLKnowledgeMap;

// Pushing an obstacle to a map cell: the task's rozavs push it one way
// until the way is blocked or another way leads straighter to the target.
class YBTaskPushObstacle : public YBTask {
 public:
  static constexpr int32_t kKind = 9;
  // The unit type (Gfx) that pushes.
  static constexpr int32_t kRozav = UnitType::kRozav;
  static constexpr int32_t kNoDirection = -1;
  // What the probe answers for a cell it cannot enter: a wall, or off the
  // map.
  static constexpr int32_t kBlocked = -1;

  const char* GetClassName() const override { return "YBTaskPushObstacle"; }
  // Done when the obstacle stands on the target cell.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // "Obstacle ID", "Target X", "Target Y".
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Obstacle, 2 TargetX, 3 TargetY; then stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Also forgets the push group and the direction, so a start afterwards
  // pushes afresh.
  bool Stop() override;
  // Pushes on in the saved direction after a load; see SavePlay.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the direction pushed in, so a loaded task's pushers
  // go on with the push they were given instead of being sent anew (or,
  // blocked every way, left without one).
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetObstacle(int32_t value) { Obstacle = value; }
  virtual bool LoadObstacle(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveObstacle(LumoStream* stream, const LumoProperty* property);
  virtual void SetTargetX(int32_t value) { TargetX = value; }
  virtual bool LoadTargetX(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargetX(LumoStream* stream, const LumoProperty* property);
  virtual void SetTargetY(int32_t value) { TargetY = value; }
  virtual bool LoadTargetY(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTargetY(LumoStream* stream, const LumoProperty* property);

  // The main direction and its two alternatives, in the order they are
  // tried, for a step (dx, dy) from the obstacle to the target; false at
  // the target.
  static bool ChooseDirections(int64_t dx, int64_t dy, int32_t directions[3]);
  // Whether one step of the obstacle in the direction is free: 0 when every
  // cell of its footprint moved by the step is free or its own,
  // kBlocked when one is a wall or off the map, else the identifier of what
  // stands there.
  static int32_t Probe(const YBThing& obstacle, int32_t direction, const GroundMap& footprint,
                       const YLKnowledgeMap& map);
  // The cell step of a direction 0-7: 0 north (0, -1), then clockwise.
  static void GetStep(int32_t direction, int32_t& x, int32_t& y);

  int32_t Obstacle = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t Direction = kNoDirection;
  // In the started state.
  YBCommandPushGroup* PushGroup = nullptr;

 private:
  void DropPushGroup();

  // The direction a load gave for the next start; taken once.
  int32_t savedDirection_ = kNoDirection;
};
