#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "bot/YBCommandGroup.h"

class YBSector;
class YBThing;
class YLSectorBorder;

// The groups that go to a map point. The point is kept in X and Y, which
// the group reports as its aim point.
class YBCommandGotoGroup : public YBCommandGroup {
 public:
  // The empty form: no order, point 0, 0; the other goto kinds build on it.
  YBCommandGotoGroup(YBBot* bot, YBTask* task);
  // Goes at walking pace; a unit inside a building or vehicle first leaves
  // it and then runs.
  YBCommandGotoGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);

  const char* GetClassName() const override { return "YBCommandGotoGroup"; }
  int32_t GetX() const override { return X; }
  int32_t GetY() const override { return Y; }
  // Whether the unit stands within ArrivalReach of the point; never while
  // the reach is 0.
  bool HasArrived(const YBUnit& unit) const override;

  int32_t X = 0;
  int32_t Y = 0;
  // Squared cells from the point within which a unit stands there: a unit
  // that near is not sent to the point again when the group's order is
  // renewed, every round of the controller's plan. 0, no such test, unless
  // the kind or its task sets it: a guard's point and a border's midpoint
  // are held by standing around them (kAroundThePoint), a patrol's points
  // within the patrol's reach.
  int64_t ArrivalReach = 0;
  // Closer than about three cells: the crew that holds a point cannot all
  // stand on its cell, and its units stand in a ring around it.
  static constexpr int64_t kAroundThePoint = 10;
};

// Goes to a sector record's point.
//
// A member walking there carries the move out while its walk gains on the
// point: one that has come no nearer over two renewals' frames (held up by
// a crowd, turned about by a fight it ran into) is sent the order again,
// and the logic plans its way afresh from where it stands. One walking on,
// or standing around the point, is sent nothing: the order would only go
// out again, to every peer of a network game, every renewal of a long
// walk.
class YBCommandGotoSectorGroup : public YBCommandGotoGroup {
 public:
  YBCommandGotoSectorGroup(YBBot* bot, YBTask* task, YBSector* sector);
  const char* GetClassName() const override { return "YBCommandGotoSectorGroup"; }

  YBSector* Sector = nullptr;
  // Frames a walk is given to come nearer before it counts as stalled: two
  // of the controller's renewals, so that a way round a block, which leads
  // away from the point for a while, is not planned over again.
  static constexpr uint32_t kProgressFrames = 32;
  // Values a member's walk takes in a save.
  static constexpr size_t kSavedWalkValues = 5;

  // The members' walks as judged so far, kSavedWalkValues a member in the
  // order of their identifiers: a group made again after a load judges a
  // walk stalled, or going on, as the saved one would have.
  void SaveWalks(std::vector<int32_t>& values) const;
  // Takes back what SaveWalks put; a damaged entry (a negative distance, a
  // mark other than 0 or 1) is left out with a log line.
  void LoadWalks(const std::vector<int32_t>& values);

 protected:
  void BeforeIssue() override;
  bool WalkGoesOn(const YBUnit& unit) const override;

 private:
  struct Progress {
    uint32_t frame = 0;
    int64_t squared = 0;
    bool stalled = false;
  };
  // Each member's distance to the point when last looked at, by id.
  std::map<int32_t, Progress> Walks;
};

// Drives to a sector record's point: the units stay in their vehicle.
class YBCommandDrivetoSectorGroup : public YBCommandGotoGroup {
 public:
  YBCommandDrivetoSectorGroup(YBBot* bot, YBTask* task, YBSector* sector);
  const char* GetClassName() const override { return "YBCommandDrivetoSectorGroup"; }

  YBSector* Sector = nullptr;
};

class YBCommandRunGroup : public YBCommandGotoGroup {
 public:
  YBCommandRunGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandRunGroup"; }
};

class YBCommandPatrolGroup : public YBCommandGotoGroup {
 public:
  // Within the patrol's reach of the point, a unit has arrived: an officer
  // keeping watch there is not sent to it again each time the patrol's
  // orders are renewed.
  YBCommandPatrolGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandPatrolGroup"; }
};

// Goes to the midpoint of a sector border: each coordinate the mean of the
// two vertices' ones, truncated toward zero. A unit on the midpoint has
// arrived. The border must be one of the controller's sector map; a vertex
// that map does not hold counts as 0, 0.
class YBCommandGotoBorderGroup : public YBCommandGotoGroup {
 public:
  YBCommandGotoBorderGroup(YBBot* bot, YBTask* task, YLSectorBorder* border);
  const char* GetClassName() const override { return "YBCommandGotoBorderGroup"; }

  YLSectorBorder* Border = nullptr;
};

// Goes to a thing; the aim point stays 0, 0.
class YBCommandGotoThingGroup : public YBCommandGotoGroup {
 public:
  YBCommandGotoThingGroup(YBBot* bot, YBTask* task, YBThing* target);
  const char* GetClassName() const override { return "YBCommandGotoThingGroup"; }

  YBThing* Target = nullptr;
};

// Holds a place of a police cordon.
class YBCommandCordonGroup : public YBCommandGotoGroup {
 public:
  YBCommandCordonGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandCordonGroup"; }
};

// Runs away to a point. The point is kept apart from X and Y, so the aim
// point reads 0, 0.
class YBCommandFleeGroup : public YBCommandGotoGroup {
 public:
  YBCommandFleeGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y);
  const char* GetClassName() const override { return "YBCommandFleeGroup"; }

  int32_t FleeX = 0;
  int32_t FleeY = 0;
};

// A coordinate of each end of a border in the controller's sector map (the
// current map without a controller); false when the map lacks a vertex.
bool GetBorderEnds(const YLSectorBorder* border, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
