// The logic map's neighbour search on the season's levels as the game plays
// them (the computer players leading the rival gangs and the police, the
// civilians and the traffic about): at every checked frame each listed
// thing's search answers what a walk of the map's whole sorted list answers,
// the same ids in the same order.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "SampleGameFixture.h"
#include "logic/core/CLogic.h"
#include "logic/world/YLThing.h"
#include "tests/logic/neighbours/NeighbourReference.h"
#include "tools/yobdata/SampleLevels.h"

namespace {

// The frames played, and how often the searches are checked among them.
constexpr int32_t kNeighbourSearchFrames = 150;
constexpr int32_t kNeighbourSearchCheckEvery = 10;

class NeighbourSearchSeason : public yobdata_testing::SampleGame, public ::testing::WithParamInterface<size_t> {
 protected:
  size_t LevelIndex() const override { return GetParam(); }
};

TEST_P(NeighbourSearchSeason, EveryThingFindsTheNeighboursOfTheListWalk) {
  ASSERT_TRUE(PlayLevel());
  for (int32_t frame = 0; frame < kNeighbourSearchFrames; frame += kNeighbourSearchCheckEvery) {
    Frames(kNeighbourSearchCheckEvery);
    const CLogic* logic = YLThing::GetLogic();
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(logic->Map, nullptr);
    ASSERT_NO_FATAL_FAILURE(neighbour_testing::ExpectSearchesAsReference(
        *logic->Map, Level().description.name + " frame " + std::to_string(frame + kNeighbourSearchCheckEvery), {0, 1, 20}));
  }
}

std::string NeighbourSearchLevelName(const ::testing::TestParamInfo<size_t>& info) {
  return levels::SampleLevels()[info.param].description.name;
}

// The season's levels: the network level, the last, is left out.
INSTANTIATE_TEST_SUITE_P(SeasonLevels, NeighbourSearchSeason,
                         ::testing::Range<size_t>(0, levels::SampleLevels().size() - 1), NeighbourSearchLevelName);

}  // namespace
