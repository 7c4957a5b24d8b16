// Whether a unit is down, asked of its record in each stage of the logic's
// consciousness cycle: every part of the computer player asks this one
// question, so a unit on its way down counts the same everywhere.
#include <gtest/gtest.h>

#include <cstdint>

#include "bot/YBThing.h"
#include "logic/core/ThingInfo.h"
#include "logic/core/UnitInfo.h"
#include "logic/world/YLUnit.h"

namespace bot_testing {
namespace {

struct KnockedDownCase {
  const char* stage;
  bool upright;
  int32_t move;
  bool down;
};

TEST(KnockedDownTest, AUnitIsDownFromTheStartOfItsFallUntilItGetsUp) {
  // The status and move the logic gives a unit in each stage: knocked out,
  // it falls, then lies; coming round it stands again at rest.
  const KnockedDownCase cases[] = {
      {"standing", true, YLUnit::kMoveRest, false},
      {"walking", true, YLUnit::kMoveWalk, false},
      {"hurt by a blow", true, YLUnit::kMoveHurt, false},
      {"falling", false, YLUnit::kMoveFall, true},
      {"lying", false, YLUnit::kMoveOut, true},
      {"getting up", true, YLUnit::kMoveRest, false},
  };
  for (const KnockedDownCase& c : cases) {
    SCOPED_TRACE(c.stage);
    UnitInfo info;
    info.Status = c.upright ? (info.Status | StatusUpright) : (info.Status & ~StatusUpright);
    info.MoveNumber = c.move;
    const YBUnit unit(&info);
    EXPECT_EQ(IsKnockedDown(&unit), c.down);
  }
}

TEST(KnockedDownTest, NoUnitAndAUnitWithoutItsRecordAreNotDown) {
  const YBUnit unit;
  EXPECT_FALSE(IsKnockedDown(&unit));
  EXPECT_FALSE(IsKnockedDown(nullptr));
}

}  // namespace
}  // namespace bot_testing
