/*
 * Pushes an obstacle toward a target cell. Each Compute derives up to three directions from the
 * offset to the target and keeps the current push while it is still the main direction and free.
 * Otherwise it probes the directions in order and, on a change, replaces the push group and fills
 * it with the task's idle rozavs. Direction and PushGroup go together: Stop clears both, SavePlay
 * writes a direction only while a group exists, and Start rebuilds the group once from the loaded
 * direction.
 */
#include "bot/YBTaskPushObstacle.h"

#include <utility>

#include "base/LumoClass.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBMasterMind.h"
#include "bot/YBTaskForm.h"
#include "bot/YBThing.h"
#include "logic/core/GroundMap.h"
#include "logic/core/ThingInfo.h"
#include "navigation/YLKnowledgeMap.h"

namespace {

LumoClassOf<YBTaskPushObstacle> classOfYBTaskPushObstacle(kVersion_1_6_0_6, "YBTaskPushObstacle", "YBTask");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskPushObstacle, Obstacle, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskPushObstacle, TargetX, PropertyInteger, "tInteger");
LUMO_FIELD_PROPERTY(kVersion_1_6_0_6, YBTaskPushObstacle, TargetY, PropertyInteger, "tInteger");

// Indexed by direction: direction 2 steps (1, 0), and direction 5 steps (-1, 1).
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

LUMO_GENERIC_FIELD(YBTaskPushObstacle, Obstacle)
LUMO_GENERIC_FIELD(YBTaskPushObstacle, TargetX)
LUMO_GENERIC_FIELD(YBTaskPushObstacle, TargetY)

void YBTaskPushObstacle::GetProperties(YBTextList& names, YBTextList& values) {
  YBTask::GetProperties(names, values);
  YBTaskForm::AppendNumber(names, values, "Obstacle ID", Obstacle);
  YBTaskForm::AppendNumber(names, values, "Target X", TargetX);
  YBTaskForm::AppendNumber(names, values, "Target Y", TargetY);
}

int32_t YBTaskPushObstacle::SetProperty(int32_t index, const char* text) {
  if (index == 1) {
    SetObstacle(ReadNumber(text));
  } else if (index == 2) {
    SetTargetX(ReadNumber(text));
  } else if (index == 3) {
    SetTargetY(ReadNumber(text));
  } else {
    return YBTask::SetProperty(index, text);
  }
  // Any change of obstacle or target stops the task, so its push group and direction start over.
  return YBTaskForm::Finish(*this, YBTaskForm::Then::Stop);
}

bool YBTaskPushObstacle::Stop() {
  YBTask::Stop();
  // The push group went with the state; a direction kept without it would
  // count as an order still being carried out, and nobody would push.
  PushGroup = nullptr;
  Direction = kNoDirection;
  return true;
}

void YBTaskPushObstacle::SavePlay(YBPlayFields& fields) const {
  YBTask::SavePlay(fields);
  const YBPlayFields::PutSection own(fields);
  // Without a push group kNoDirection is written, matching what Stop leaves.
  fields.Put(PushGroup != nullptr ? Direction : kNoDirection);
}

void YBTaskPushObstacle::LoadPlay(YBPlayFields& fields) {
  YBTask::LoadPlay(fields);
  const YBPlayFields::TakeSection own(fields);
  savedDirection_ = fields.TakeWithin(kNoDirection, kNoDirection, 7, "YBTaskPushObstacle::LoadPlay()");
}

bool YBTaskPushObstacle::Start() {
  // Taken before the base's Start, so a failed start still uses up the saved direction.
  const int32_t saved = std::exchange(savedDirection_, kNoDirection);
  if (!YBTask::Start()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBThing* obstacle = controller != nullptr ? controller->GetThing(Obstacle) : nullptr;
  // The push group comes back for its members, whose orders it gave.
  if (saved != kNoDirection && obstacle != nullptr && obstacle->Info != nullptr) {
    Direction = saved;
    PushGroup = new YBCommandPushGroup(Bot, this, obstacle, Direction);
    AddToState(PushGroup);
  }
  return true;
}

void YBTaskPushObstacle::GetStep(int32_t direction, int32_t& x, int32_t& y) {
  // Masking wraps any number into 0-7: 9 gives 1, and -1 gives 7.
  const int32_t index = direction & 7;
  x = kStepX[index];
  y = kStepY[index];
}

// For dx 3, dy -1 (across 3 at least down 1) the choice is north-east, then east, then north; for
// dx -1, dy -3 it is north-west, then west, then north.
bool YBTaskPushObstacle::ChooseDirections(int64_t dx, int64_t dy, int32_t directions[3]) {
  const auto set = [directions](int32_t main, int32_t first, int32_t second) {
    directions[0] = main;
    directions[1] = first;
    directions[2] = second;
    return true;
  };
  const int64_t across = dx < 0 ? -dx : dx;
  const int64_t down = dy < 0 ? -dy : dy;
  // On the left half the first alternative lies on the axis of the smaller
  // component, on the right half on that of the larger one.
  if (dx < 0) {
    if (dy < 0) {
      return across >= down ? set(7, 0, 6) : set(7, 6, 0);
    }
    if (dy == 0) {
      return set(6, 5, 7);
    }
    return across >= down ? set(5, 4, 6) : set(5, 6, 4);
  }
  if (dx == 0) {
    if (dy < 0) {
      return set(0, 7, 1);
    }
    if (dy > 0) {
      return set(4, 5, 3);
    }
    // With dx and dy both zero the obstacle is on the target, and directions is left untouched.
    return false;
  }
  if (dy < 0) {
    return across >= down ? set(1, 2, 0) : set(1, 0, 2);
  }
  if (dy == 0) {
    return set(2, 1, 3);
  }
  return across >= down ? set(3, 2, 4) : set(3, 4, 2);
}

int32_t YBTaskPushObstacle::Probe(const YBThing& obstacle, int32_t direction, const GroundMap& footprint,
                                  const YLKnowledgeMap& map) {
  int32_t stepX = 0;
  int32_t stepY = 0;
  GetStep(direction, stepX, stepY);
  const int32_t own = obstacle.GetID();
  const int32_t facing = obstacle.Info->GetFacing();
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // Visits each footprint point for the obstacle's facing until GetPoint answers false.
  for (int32_t point = 0; footprint.GetPoint(facing, point, offsetX, offsetY); ++point) {
    const int64_t cellX = int64_t{obstacle.Info->X} + offsetX + stepX;
    const int64_t cellY = int64_t{obstacle.Info->Y} + offsetY + stepY;
    // A shifted cell beyond the 32-bit range counts as blocked rather than wrapping.
    if (cellX < INT32_MIN || cellX > INT32_MAX || cellY < INT32_MIN || cellY > INT32_MAX) {
      return kBlocked;
    }
    const auto x = static_cast<int32_t>(cellX);
    const auto y = static_cast<int32_t>(cellY);
    const int32_t there = map.GetUnit(x, y);
    // Cells the obstacle itself occupies do not block its own step.
    if (there == own) {
      continue;
    }
    // Asked through the map's own test: a cell off the grid counts as a
    // wall, where reading the word by row and column would read past it.
    if (map.IsOccupied(x, y)) {
      return kBlocked;
    }
    // Another occupant's identifier is returned as found; callers treat any non-zero answer as not
    // free.
    if (there != 0) {
      return there;
    }
  }
  return 0;
}

void YBTaskPushObstacle::DropPushGroup() {
  if (PushGroup == nullptr) {
    return;
  }
  // The group is cancelled and its members released before it leaves the state, and the pointer is
  // cleared so a dropped group is not used again.
  PushGroup->Cancel();
  PushGroup->ReleaseMembers();
  RemoveFromState(PushGroup);
  PushGroup = nullptr;
}

bool YBTaskPushObstacle::Compute() {
  if (!YBTask::Compute()) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  YBThing* obstacle = controller != nullptr ? controller->GetThing(Obstacle) : nullptr;
  const YLKnowledgeMap* map = controller != nullptr ? controller->GetMap() : nullptr;
  if (obstacle == nullptr || obstacle->Info == nullptr || obstacle->Info->Ground == nullptr || map == nullptr) {
    return true;
  }
  const GroundMap& footprint = *obstacle->Info->Ground;
  const int64_t dx = int64_t{TargetX} - obstacle->Info->X;
  const int64_t dy = int64_t{TargetY} - obstacle->Info->Y;
  int32_t directions[3] = {};
  if (!ChooseDirections(dx, dy, directions)) {
    // At the target the push ends and no direction is kept.
    DropPushGroup();
    Direction = kNoDirection;
    return true;
  }
  // While the current direction is still the main one and free, the push goes on without a new
  // group each run.
  if (Direction == directions[0] && Probe(*obstacle, Direction, footprint, *map) == 0) {
    return true;
  }
  int32_t chosen = kNoDirection;
  // The main direction is tried first, then the alternatives in the order ChooseDirections gave.
  for (int32_t direction : directions) {
    if (Probe(*obstacle, direction, footprint, *map) == 0) {
      chosen = direction;
      break;
    }
  }
  // When all three directions are blocked, any existing push is left as it is. When the first free
  // one is the current direction, as with an alternative still free while the main one stays
  // blocked, the group is kept.
  if (chosen == kNoDirection || chosen == Direction) {
    return true;
  }
  Direction = chosen;
  DropPushGroup();
  PushGroup = new YBCommandPushGroup(Bot, this, obstacle, Direction);
  AddToState(PushGroup);
  if (Assignment != nullptr) {
    for (int32_t id : Assignment->Values) {
      YBUnit* unit = controller->GetUnit(id);
      // Only rozavs with no group join, so units busy in another group keep their orders.
      if (unit != nullptr && unit->Info->Gfx == kRozav && unit->Group == nullptr) {
        PushGroup->AddMember(unit, true);
      }
    }
  }
  return true;
}

bool YBTaskPushObstacle::IsFinished() {
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  const YBThing* obstacle = controller != nullptr ? controller->GetThing(Obstacle) : nullptr;
  // Only the exact target cell finishes the task; a missing obstacle never does.
  return obstacle != nullptr && obstacle->Info != nullptr && obstacle->Info->X == TargetX &&
         obstacle->Info->Y == TargetY;
}

void YBTaskPushObstacle::GetCode(uint8_t code[3]) const { YBTaskForm::SetCode(code, 176, 176, 176); }
