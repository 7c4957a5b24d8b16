// The highway traffic over the benchmark's 256 x 256 level, where every
// lane runs across a town of buildings, obstacles and a thousand units: the
// traffic keeps flowing to the end and the thing table stops growing. The
// run is short in `make test` and 20,000 frames under `make soak`.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LogicBenchLevel.h"
#include "logic/core/CLogic.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/YLHighwayTraffic.h"
#include "logic/world/YLThing.h"
#include "support/SoakLength.h"

namespace {

YLHighwayTraffic* TrafficOf(CLogic& logic) {
  YLHighwayTraffic* found = nullptr;
  for (int32_t index = 0; logic.Propagators != nullptr && index < logic.Propagators->count; ++index) {
    if (auto* traffic = dynamic_cast<YLHighwayTraffic*>(logic.Propagators->At(index))) {
      found = traffic;
    }
  }
  return found;
}

// Whether the lane sent a car in the frame just run: its pause starts again
// and its newest car stands on its start.
bool SentACar(CLogic& logic, const YLHighwayTraffic::YLHighwayLane& lane) {
  if (lane.SpawnTimer != 0 || lane.Cars.count == 0) {
    return false;
  }
  const YLThing* car = logic.GetThing(lane.Cars[lane.Cars.count - 1]);
  return car != nullptr && car->Info != nullptr && car->Info->X == lane.StartX && car->Info->Y == lane.StartY;
}

TEST(BenchLevelTrafficTest, EveryLaneStillSendsCarsAtTheEndAndTheThingTableStaysBounded) {
  const auto frames = static_cast<int32_t>(testing_support::SoakLength(1500, 20000));
  // The last stretch of the run in which every lane must have sent a car:
  // a lane due a car sends one about every 30 frames.
  constexpr int32_t kLastStretch = 500;
  // The traffic's cars and drivers beyond the level's own things: what six
  // lanes hold between their starts and their ends, and the cars waiting off
  // the road.
  constexpr int32_t kTrafficThings = 150;
  logic_bench::BenchLevel level(1000);
  CLogic& logic = *TheLogic();
  ASSERT_EQ(level.MapSize(), logic_bench::BenchLevel::kMapSize);
  YLHighwayTraffic* traffic = TrafficOf(logic);
  ASSERT_NE(traffic, nullptr);
  const int32_t levelThings = logic.Things->count;
  std::vector<int32_t> lastSent(traffic->CarLanes.size(), 0);
  int32_t most = levelThings;
  for (int32_t frame = 1; frame <= frames; ++frame) {
    level.Frame();
    for (size_t index = 0; index < traffic->CarLanes.size(); ++index) {
      if (SentACar(logic, *traffic->CarLanes[index])) {
        lastSent[index] = frame;
      }
    }
    most = std::max(most, logic.Things->count);
  }
  for (size_t index = 0; index < lastSent.size(); ++index) {
    EXPECT_GT(lastSent[index], frames - kLastStretch) << "lane " << index + 1;
  }
  EXPECT_LE(most, levelThings + kTrafficThings);
}

}  // namespace
