/*
 * Builds the groups that send units to a map point. Each constructor sets the aim point X, Y and
 * the group's order packages; the walking kinds add a follow-up that IssueTo and AddMember send a
 * contained member after its leave order. Some kinds set ArrivalReach so that renewals skip
 * members already near the point. The sector kind also tracks each member's squared distance over
 * renewals: BeforeIssue, run at the start of each issue, marks a walk stalled when it came no
 * nearer within kProgressFrames, and WalkGoesOn lets the group take over a member whose walk goes
 * on.
 */
#include "bot/YBCommandGotoGroup.h"

#include "base/DebugFormat.h"
#include "bot/YBMasterMind.h"
#include "bot/YBSector.h"
#include "bot/YBTaskPatrol.h"
#include "bot/YBThing.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"
#include "navigation/YLSectors.h"

bool GetBorderEnds(const YLSectorBorder* border, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  x1 = y1 = x2 = y2 = 0;
  if (border == nullptr) {
    return false;
  }
  const YBMasterMind* controller = YBMasterMind::GetCurrent();
  // The controller's own sector map is preferred; the current one is the fallback when there is no
  // controller or it has no map.
  const YLSectors* map = controller != nullptr && controller->SectorMap != nullptr ? controller->SectorMap
                                                                                    : GetCurrentSectorMap();
  const YLVertex* first = map != nullptr ? map->GetVertex(border->A) : nullptr;
  const YLVertex* second = map != nullptr ? map->GetVertex(border->B) : nullptr;
  if (first != nullptr) {
    x1 = first->X;
    y1 = first->Y;
  }
  if (second != nullptr) {
    x2 = second->X;
    y2 = second->Y;
  }
  // A vertex that was not found leaves its pair at 0, and the caller still gets the other end.
  return first != nullptr && second != nullptr;
}

YBCommandGotoGroup::YBCommandGotoGroup(YBBot* bot, YBTask* task) : YBCommandGroup(bot, task) {}

YBCommandGotoGroup::YBCommandGotoGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGroup(bot, task), X(x), Y(y) {
  Package = GenerateGotoOrder(GetPlayer(), x, y, false, false);
  FollowUpPackage = GenerateGotoOrder(GetPlayer(), x, y, true, true);
}

bool YBCommandGotoGroup::HasArrived(const YBUnit& unit) const {
  // 64-bit differences keep the squared distance from overflowing on large coordinates.
  const int64_t dx = static_cast<int64_t>(unit.GetX()) - X;
  const int64_t dy = static_cast<int64_t>(unit.GetY()) - Y;
  // Strictly less than: with reach 10, dx 3 and dy 0 give 9 and count as arrived, but dx 3 and dy
  // 1 give 10 and do not.
  return ArrivalReach > 0 && dx * dx + dy * dy < ArrivalReach;
}

YBCommandGotoSectorGroup::YBCommandGotoSectorGroup(YBBot* bot, YBTask* task, YBSector* sector)
    : YBCommandGotoGroup(bot, task), Sector(sector) {
  if (sector != nullptr) {
    X = sector->X;
    Y = sector->Y;
  }
  Package = GenerateGotoOrder(GetPlayer(), X, Y, false, false);
  FollowUpPackage = GenerateGotoOrder(GetPlayer(), X, Y, true, true);
  ArrivalReach = kAroundThePoint;
}

void YBCommandGotoSectorGroup::BeforeIssue() {
  const uint32_t now = GetFrame();
  std::map<int32_t, Progress> walks;
  for (const YBUnit* member : Members) {
    const int64_t dx = static_cast<int64_t>(member->GetX()) - X;
    const int64_t dy = static_cast<int64_t>(member->GetY()) - Y;
    const int64_t squared = dx * dx + dy * dy;
    const auto seen = Walks.find(member->GetID());
    if (seen == Walks.end()) {
      // A member seen for the first time sets the baseline and counts as walking on.
      walks[member->GetID()] = {now, squared, false};
    } else if (now - seen->second.frame >= kProgressFrames) {
      // The window has ended: from 100 to 100 the walk is stalled, from 100 to 81 it goes on, and
      // either way the new distance becomes the baseline.
      walks[member->GetID()] = {now, squared, squared >= seen->second.squared};
    } else {
      // Inside the window the old baseline stays, so slow progress is measured over the whole
      // window.
      walks[member->GetID()] = seen->second;
    }
  }
  // Members that have left the group drop out of the map here.
  Walks = std::move(walks);
}

void YBCommandGotoSectorGroup::SaveWalks(std::vector<int32_t>& values) const {
  for (const auto& [id, walk] : Walks) {
    // Splits the distance into two 32-bit halves, high first: 2^32 + 5 is saved as 1 and 5.
    const auto squared = static_cast<uint64_t>(walk.squared);
    values.push_back(id);
    values.push_back(static_cast<int32_t>(walk.frame));
    values.push_back(static_cast<int32_t>(squared >> 32));
    values.push_back(static_cast<int32_t>(squared & 0xFFFFFFFFu));
    values.push_back(walk.stalled ? 1 : 0);
  }
}

void YBCommandGotoSectorGroup::LoadWalks(const std::vector<int32_t>& values) {
  Walks.clear();
  // An incomplete trailing entry is ignored.
  for (size_t at = 0; at + kSavedWalkValues <= values.size(); at += kSavedWalkValues) {
    // Going through uint32 keeps a low half with its top bit set from sign-extending into the high
    // half.
    const uint64_t high = static_cast<uint32_t>(values[at + 2]);
    const uint64_t low = static_cast<uint32_t>(values[at + 3]);
    const auto squared = static_cast<int64_t>((high << 32) | low);
    const int32_t stalled = values[at + 4];
    if (squared < 0 || (stalled != 0 && stalled != 1)) {
      DebugPrint("(BOT) YBCommandGotoSectorGroup::LoadWalks() left out a damaged walk of unit %d\n", values[at]);
      continue;
    }
    Walks[values[at]] = {static_cast<uint32_t>(values[at + 1]), squared, stalled != 0};
  }
}

bool YBCommandGotoSectorGroup::WalkGoesOn(const YBUnit& unit) const {
  const auto seen = Walks.find(unit.GetID());
  return seen == Walks.end() || !seen->second.stalled;
}

YBCommandDrivetoSectorGroup::YBCommandDrivetoSectorGroup(YBBot* bot, YBTask* task, YBSector* sector)
    : YBCommandGotoGroup(bot, task), Sector(sector) {
  if (sector != nullptr) {
    X = sector->X;
    Y = sector->Y;
  }
  Package = GenerateGotoOrder(GetPlayer(), X, Y, false, false);
  FollowUpPackage = GenerateGotoOrder(GetPlayer(), X, Y, true, true);
  // With LeaveContainers off, members are sent the plain order and no leave order.
  LeaveContainers = false;
}

YBCommandRunGroup::YBCommandRunGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y) : YBCommandGotoGroup(bot, task) {
  X = x;
  Y = y;
  // Without a follow-up package, every member gets the one order, contained or not.
  Package = GenerateGotoOrder(GetPlayer(), x, y, false, true);
}

YBCommandPatrolGroup::YBCommandPatrolGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGotoGroup(bot, task) {
  X = x;
  Y = y;
  Package = GeneratePatrollOrder(GetPlayer(), x, y, false, false);
  ArrivalReach = YBTaskPatrol::kReachedSquared;
}

YBCommandGotoBorderGroup::YBCommandGotoBorderGroup(YBBot* bot, YBTask* task, YLSectorBorder* border)
    : YBCommandGotoGroup(bot, task), Border(border) {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  GetBorderEnds(border, x1, y1, x2, y2);
  // Integer division truncates toward zero, also for negative sums.
  X = static_cast<int32_t>((static_cast<int64_t>(x1) + x2) / 2);
  // Example: y1 = -3 and y2 = 0 give -1, not -2; the 64-bit sum stops two large coordinates from
  // overflowing.
  Y = static_cast<int32_t>((static_cast<int64_t>(y1) + y2) / 2);
  Package = GenerateGotoOrder(GetPlayer(), X, Y, false, false);
  ArrivalReach = kAroundThePoint;
}

YBCommandGotoThingGroup::YBCommandGotoThingGroup(YBBot* bot, YBTask* task, YBThing* target)
    : YBCommandGotoGroup(bot, task), Target(target) {
  // A null target orders a move to thing 0.
  Package = GenerateGotoThingOrder(GetPlayer(), target != nullptr ? target->GetID() : 0, false, false);
}

YBCommandCordonGroup::YBCommandCordonGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGotoGroup(bot, task) {
  X = x;
  Y = y;
  Package = GenerateCordonOrder(GetPlayer(), x, y, false, false);
}

YBCommandFleeGroup::YBCommandFleeGroup(YBBot* bot, YBTask* task, int32_t x, int32_t y)
    : YBCommandGotoGroup(bot, task), FleeX(x), FleeY(y) {
  // Only FleeX and FleeY hold the point, so HasArrived's test against X and Y never applies:
  // ArrivalReach stays 0.
  Package = GenerateGotoOrder(GetPlayer(), x, y, false, true);
}
