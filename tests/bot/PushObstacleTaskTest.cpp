// The push-obstacle task: the direction it pushes in, the probe of the
// cells the obstacle would move into, and its pushers through the logic.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bot/YBCommandGroup.h"
#include "bot/YBTaskPushObstacle.h"
#include "logic/core/GroundMap.h"
#include "logic/core/OrderKinds.h"
#include "navigation/YLKnowledgeMap.h"
#include "tests/bot/SupporterFixture.h"

namespace bot_testing {
namespace {

TEST(PushDirectionTest, EachSignCaseHasItsMainDirectionAndAlternatives) {
  struct Case {
    int64_t dx;
    int64_t dy;
    std::vector<int32_t> directions;
  };
  // On the left half the first alternative lies on the axis of the smaller
  // component, on the right half on that of the larger one.
  const Case cases[] = {
      {-3, -3, {7, 0, 6}}, {-5, -2, {7, 0, 6}}, {-2, -5, {7, 6, 0}},  // (-, -)
      {-4, 0, {6, 5, 7}},                                              // (-, 0)
      {-3, 3, {5, 4, 6}},  {-4, 1, {5, 4, 6}},  {-1, 4, {5, 6, 4}},   // (-, +)
      {0, -2, {0, 7, 1}},                                              // (0, -)
      {0, 3, {4, 5, 3}},                                               // (0, +)
      {3, -3, {1, 2, 0}},  {4, -1, {1, 2, 0}},  {1, -4, {1, 0, 2}},   // (+, -)
      {4, 0, {2, 1, 3}},                                               // (+, 0)
      {3, 3, {3, 2, 4}},   {5, 2, {3, 2, 4}},   {1, 4, {3, 4, 2}},    // (+, +)
      {INT64_C(-4294967295), INT64_C(4294967295), {5, 4, 6}},
  };
  for (const Case& c : cases) {
    int32_t directions[3] = {-1, -1, -1};
    ASSERT_TRUE(YBTaskPushObstacle::ChooseDirections(c.dx, c.dy, directions)) << c.dx << "," << c.dy;
    EXPECT_EQ(std::vector<int32_t>(directions, directions + 3), c.directions) << c.dx << "," << c.dy;
  }
  int32_t directions[3] = {-1, -1, -1};
  EXPECT_FALSE(YBTaskPushObstacle::ChooseDirections(0, 0, directions));
}

TEST(PushDirectionTest, AStepMovesOneCellByTheDirectionsSigns) {
  const int32_t expected[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int32_t direction = 0; direction < 8; ++direction) {
    int32_t x = 9;
    int32_t y = 9;
    YBTaskPushObstacle::GetStep(direction, x, y);
    EXPECT_EQ(x, expected[direction][0]) << direction;
    EXPECT_EQ(y, expected[direction][1]) << direction;
  }
}

class PushObstacleTaskTest : public SupporterTest {
 protected:
  YLKnowledgeMap& Map() const { return *controller->GetMap(); }
  void Block(const std::vector<std::pair<int32_t, int32_t>>& cells) const {
    for (const auto& [x, y] : cells) {
      Map().SetOccupied(x, y, true);
    }
  }
  void Unblock(const std::vector<std::pair<int32_t, int32_t>>& cells) const {
    for (const auto& [x, y] : cells) {
      Map().SetOccupied(x, y, false);
    }
  }
  // A crate (its footprint the 2 x 2 cells up and left of its position) and
  // a rozav west of it, with the task to push it to the target.
  YBTaskPushObstacle* PushTask(int32_t targetX, int32_t targetY) {
    crate = Crate(10, 6);
    EXPECT_NE(crate, nullptr);
    rozav = Made("UnitRozav", 4, 6);
    EXPECT_NE(rozav, nullptr);
    if (crate == nullptr || rozav == nullptr) {
      return nullptr;
    }
    return AddTask<YBTaskPushObstacle>("Pushobstacle " + IdsOf({rozav}) + " " + std::to_string(crate->Tid) + " " +
                                       std::to_string(targetX) + " " + std::to_string(targetY));
  }

  ThingInfo* crate = nullptr;
  YBUnit* rozav = nullptr;
};

// A record of our own standing where the test puts it, with a footprint of
// the given offsets; the probe reads the controller's 36 x 36 map.
TEST_F(PushObstacleTaskTest, TheProbeAnswersBlockedAtEveryMapEdge) {
  struct Case {
    int32_t x;
    int32_t y;
    int32_t direction;
    std::vector<std::pair<int32_t, int32_t>> footprint;
    int32_t answer;
  };
  const std::vector<std::pair<int32_t, int32_t>> own = {{0, 0}};
  const std::vector<std::pair<int32_t, int32_t>> square = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
  const Case cases[] = {
      {0, 10, 6, own, YBTaskPushObstacle::kBlocked},         // west edge
      {35, 10, 2, own, YBTaskPushObstacle::kBlocked},        // east edge
      {10, 0, 0, own, YBTaskPushObstacle::kBlocked},         // north edge
      {10, 35, 4, own, YBTaskPushObstacle::kBlocked},        // south edge
      {0, 0, 7, own, YBTaskPushObstacle::kBlocked},          // corners
      {35, 35, 3, own, YBTaskPushObstacle::kBlocked},
      {0, 35, 5, own, YBTaskPushObstacle::kBlocked},
      {35, 0, 1, own, YBTaskPushObstacle::kBlocked},
      {1, 0, 2, square, YBTaskPushObstacle::kBlocked},       // a footprint cell off the top
      {1, 1, 0, square, YBTaskPushObstacle::kBlocked},
      {INT32_MAX, 10, 2, own, YBTaskPushObstacle::kBlocked},  // past the widest grid
      {INT32_MIN, 10, 6, own, YBTaskPushObstacle::kBlocked},
      {34, 10, 2, own, 0},                                    // just inside
      {2, 2, 2, square, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " direction " + std::to_string(c.direction));
    auto* info = new ThingInfo(c.x, c.y, 0, 0, 0);
    info->Tid = 4000;
    YBThing obstacle(info);
    GroundMap footprint;
    footprint.Points[0].Clear();
    for (const auto& [x, y] : c.footprint) {
      footprint.AddPoint(0, x, y);
    }
    EXPECT_EQ(YBTaskPushObstacle::Probe(obstacle, c.direction, footprint, Map()), c.answer);
    DestroyObject(info);
  }
}

TEST_F(PushObstacleTaskTest, TheProbeSkipsItsOwnCellsAndNamesWhatStandsInTheWay) {
  YBTaskPushObstacle* task = PushTask(14, 6);
  ASSERT_NE(task, nullptr);
  const YBThing& obstacle = *controller->GetThing(crate->Tid);
  const GroundMap& footprint = *crate->Ground;
  // Moving east, two of the four cells are the crate's own.
  EXPECT_EQ(YBTaskPushObstacle::Probe(obstacle, 2, footprint, Map()), 0);
  YBUnit* blocker = Fan(11, 5);
  EXPECT_EQ(YBTaskPushObstacle::Probe(obstacle, 2, footprint, Map()), blocker->GetID());
  Block({{11, 6}});
  EXPECT_EQ(YBTaskPushObstacle::Probe(obstacle, 2, footprint, Map()), YBTaskPushObstacle::kBlocked);
  // West is free.
  EXPECT_EQ(YBTaskPushObstacle::Probe(obstacle, 6, footprint, Map()), 0);
}

TEST_F(PushObstacleTaskTest, ThePushersWalkBehindTheObstacleThenWorkItByItsCell) {
  YBTaskPushObstacle* task = PushTask(14, 6);
  ASSERT_NE(task, nullptr);
  YBUnit* skin = Fan(5, 8);
  task->Assignment->Append(skin->GetID());
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->Direction, 2);
  ASSERT_NE(task->PushGroup, nullptr);
  EXPECT_EQ((*task->State)[0], task->PushGroup);
  // Only the rozav pushes.
  EXPECT_EQ(rozav->Group, task->PushGroup);
  EXPECT_EQ(skin->Group, nullptr);
  // West of the crate's two columns.
  EXPECT_EQ(task->PushGroup->PushX, 8);
  EXPECT_EQ(task->PushGroup->PushY, 6);
  const std::vector<SentOrder> walk = SentOfKind(OrderKind::kGoto);
  const std::vector<SentOrder> push = SentOfKind(OrderKind::kBaricade);
  ASSERT_EQ(walk.size(), 1u);
  ASSERT_EQ(push.size(), 1u);
  EXPECT_EQ(walk[0], Take(GenerateGotoOrder(kFans, 8, 6, false, false)));
  EXPECT_EQ(push[0], Take(GenerateBaricadeOrder(kFans, 10, 6, true, false)));
  // Pushing on: nothing more is sent.
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(recorder.sent.empty());
  // Issued again, the group sends the walk and then the queued push.
  task->PushGroup->Issue();
  std::vector<int16_t> kinds;
  for (const SentOrder& order : recorder.sent) {
    kinds.push_back(order.kind);
  }
  EXPECT_EQ(kinds, (std::vector<int16_t>{OrderKind::kSelection, OrderKind::kSelection, OrderKind::kGoto,
                                         OrderKind::kBaricade}));
}

TEST_F(PushObstacleTaskTest, ABlockedMainDirectionTurnsToAFreeAlternative) {
  YBTaskPushObstacle* task = PushTask(14, 6);
  ASSERT_NE(task, nullptr);
  Block({{11, 6}});
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->Direction, 1);
  ASSERT_NE(task->PushGroup, nullptr);
  EXPECT_EQ(task->PushGroup->Value, 1);
}

TEST_F(PushObstacleTaskTest, AnObstacleBlockedEveryWayKeepsItsLastOrder) {
  YBTaskPushObstacle* task = PushTask(14, 6);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  YBCommandPushGroup* group = task->PushGroup;
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(task->Direction, 2);
  // East, north-east and south-east all blocked.
  const std::vector<std::pair<int32_t, int32_t>> walls = {{11, 4}, {11, 5}, {11, 6}, {11, 7}, {10, 4}, {10, 7}};
  Block(walls);
  recorder.sent.clear();
  for (int32_t call = 0; call < 3; ++call) {
    ASSERT_TRUE(task->Compute());
    EXPECT_EQ(task->Direction, 2);
    EXPECT_EQ(task->PushGroup, group);
    EXPECT_EQ(rozav->Group, group);
  }
  EXPECT_TRUE(recorder.sent.empty());
  // Free again: the same push goes on without a new order.
  Unblock(walls);
  ASSERT_TRUE(task->Compute());
  EXPECT_EQ(task->PushGroup, group);
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(PushObstacleTaskTest, AtTheTargetThePushersStopAndTheDirectionIsForgotten) {
  YBTaskPushObstacle* task = PushTask(10, 6);
  ASSERT_NE(task, nullptr);
  // Start away from the target.
  task->SetTargetX(14);
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(task->PushGroup, nullptr);
  EXPECT_FALSE(task->IsFinished());
  // The crate stands on the target.
  task->SetTargetX(10);
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(task->PushGroup, nullptr);
  EXPECT_EQ(task->Direction, YBTaskPushObstacle::kNoDirection);
  EXPECT_EQ(task->State->count, 0);
  EXPECT_EQ(rozav->Group, nullptr);
  EXPECT_EQ(SentOfKind(OrderKind::kCancel).size(), 1u);
  // The obstacle moved off again: a new push starts.
  ASSERT_TRUE(MoveThing(crate, 8, 6, 0, crate->Ori));
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  EXPECT_FALSE(task->IsFinished());
  ASSERT_NE(task->PushGroup, nullptr);
  EXPECT_EQ(task->Direction, 2);
  EXPECT_EQ(SentOfKind(OrderKind::kBaricade).size(), 1u);
}

// Stopping takes the push group with the state; a restart pushes afresh
// instead of taking the forgotten group's direction for one still pushed.
TEST_F(PushObstacleTaskTest, AStoppedTaskPushesAfreshWhenStartedAgain) {
  YBTaskPushObstacle* task = PushTask(14, 6);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(task->PushGroup, nullptr);
  ASSERT_TRUE(task->Stop());
  EXPECT_EQ(task->PushGroup, nullptr);
  EXPECT_EQ(task->Direction, YBTaskPushObstacle::kNoDirection);
  EXPECT_EQ(rozav->Group, nullptr);
  recorder.sent.clear();
  ASSERT_TRUE(task->Compute());
  ASSERT_NE(task->PushGroup, nullptr);
  EXPECT_EQ(rozav->Group, task->PushGroup);
  EXPECT_EQ(SentOfKind(OrderKind::kBaricade).size(), 1u);
}

// A push loaded under way goes on with the order its pusher was given: the
// next call sends nothing, and an obstacle blocked every way keeps its
// pusher at the last push, where a task made afresh would push anew or,
// blocked, leave him idle.
TEST_F(PushObstacleTaskTest, APushStartedAgainFromItsPlayStateGoesOnWithItsOrder) {
  const std::vector<std::pair<int32_t, int32_t>> walls = {{11, 4}, {11, 5}, {11, 6}, {11, 7}, {10, 4}, {10, 7}};
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked every way" : "free to go on");
    YBTaskPushObstacle* task = PushTask(14, 6);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->Compute());
    ASSERT_EQ(task->Direction, 2);
    if (blocked) {
      Block(walls);
    }
    auto* fresh = dynamic_cast<YBTaskPushObstacle*>(ContinueInFreshTask(bot, task));
    ASSERT_NE(fresh, nullptr);
    recorder.sent.clear();
    ASSERT_TRUE(fresh->Compute());
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_EQ(fresh->Direction, 2);
    ASSERT_NE(fresh->PushGroup, nullptr);
    EXPECT_EQ(rozav->Group, fresh->PushGroup);
    Unblock(walls);
    bot->RemoveTask(fresh);
    DestroyObject(fresh);
    // Out of the way of the next case's crate.
    ASSERT_TRUE(MoveThing(crate, 30, 30, 0, crate->Ori));
  }
}

TEST_F(PushObstacleTaskTest, WithoutItsObstacleOrFootprintTheTaskDoesNothing) {
  YBUnit* pusher = Made("UnitRozav", 4, 6);
  ThingInfo* lamp = Make("Scene01-Lamp", 9, 28);
  ASSERT_NE(lamp, nullptr);
  ASSERT_EQ(lamp->Ground, nullptr);
  for (const std::string& obstacle : {std::string("999"), std::to_string(lamp->Tid)}) {
    SCOPED_TRACE(obstacle);
    auto* task = AddTask<YBTaskPushObstacle>("Pushobstacle " + IdsOf({pusher}) + " " + obstacle + " 14 6");
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->Compute());
    EXPECT_EQ(task->PushGroup, nullptr);
    EXPECT_EQ(task->State->count, 0);
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_FALSE(task->IsFinished());
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

// Through the logic: the crate goes south-east, then east, and stays on the
// target once there.
TEST_F(PushObstacleTaskTest, APushedObstacleReachesItsTargetCellThroughTheLogic) {
  YBTaskPushObstacle* task = PushTask(15, 9);
  ASSERT_NE(task, nullptr);
  std::vector<int32_t> directions;
  int32_t frame = 0;
  for (; frame < 600 && !task->IsFinished(); ++frame) {
    Frame();
    if (task->Direction >= 0 && (directions.empty() || directions.back() != task->Direction)) {
      directions.push_back(task->Direction);
    }
  }
  ASSERT_TRUE(task->IsFinished()) << "the crate stands at " << crate->X << "," << crate->Y << " after " << frame
                                  << " frames";
  EXPECT_EQ(directions, (std::vector<int32_t>{3, 2}));
  for (int32_t more = 0; more < 100; ++more) {
    Frame();
  }
  EXPECT_EQ(crate->X, 15);
  EXPECT_EQ(crate->Y, 9);
  EXPECT_TRUE(task->IsFinished());
}

}  // namespace
}  // namespace bot_testing
