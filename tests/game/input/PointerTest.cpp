#include <gtest/gtest.h>

#include "InputFixture.h"

namespace input_testing {
namespace {

// Pointer shapes of the things: an own rat 1, an enemy's rat 3.
constexpr int32_t kOwnUnitShape = 1;
constexpr int32_t kEnemyShape = 3;

class Pointer : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102}, {"UnitRat", 60, 102, 2}});
  }
  void PointAt(int32_t cellX, int32_t cellY) {
    int32_t x = 0;
    int32_t y = 0;
    ScreenPointOf(cellX, cellY, x, y);
    MouseTo(x, y);
  }
  void PointAway() { MouseTo(20, 580); }
};

TEST_F(Pointer, TakesTheShapeOfTheThingUnderTheMouse) {
  PointAt(52, 102);
  EXPECT_EQ(Level()->PointerShape, kOwnUnitShape);
  EXPECT_EQ(Level()->PointedThingId, ids[0]);
  PointAt(60, 102);
  EXPECT_EQ(Level()->PointerShape, kEnemyShape);
  PointAway();
  EXPECT_EQ(Level()->PointerShape, 0);
  EXPECT_EQ(Level()->PointedThingId, 0);
}

TEST_F(Pointer, LocksNestAndTheLastUnlockRestoresTheShapeUnderTheMouse) {
  PointAt(60, 102);
  Level()->LockPointerShape();
  EXPECT_EQ(Level()->PointerShape, 0) << "the first lock shows the plain pointer";
  Level()->LockPointerShape();
  PointAway();
  PointAt(52, 102);
  EXPECT_EQ(Level()->PointerShape, 0) << "locked";
  Level()->UnlockPointerShape();
  EXPECT_EQ(Level()->PointerShape, 0) << "one lock is still held";
  Level()->UnlockPointerShape();
  EXPECT_EQ(Level()->PointerShape, kOwnUnitShape);
  Level()->UnlockPointerShape();  // one unlock too many changes nothing
  EXPECT_EQ(Level()->PointerLocks, 0);
  EXPECT_EQ(Level()->PointerShape, kOwnUnitShape);
}

TEST_F(Pointer, AnUnlockWithNothingUnderTheMouseShowsThePlainPointer) {
  Level()->LockPointerShape();
  PointAt(52, 102);
  PointAway();
  Level()->UnlockPointerShape();
  EXPECT_EQ(Level()->PointerShape, 0);
}

// Two rats a cell apart up and down: their 20 x 20 boxes, each from its
// rat's point down and right, overlap by half, the lower one's drawn over
// the upper one's.
class OverlappingPointer : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102}, {"UnitRat", 52, 103, 2}});
  }
};

// The pointer passes from the upper rat over the lower one and back while
// it never leaves the upper one: each time it shows the rat drawn on top
// where it rests, and after the lower one is left again the upper one.
TEST_F(OverlappingPointer, LeavingAThingOverAnotherPointsAtTheOneStillUnderTheMouse) {
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(52, 102, x, y);
  x += 10;
  MouseTo(x, y + 4);  // the upper rat alone
  EXPECT_EQ(Level()->PointedThingId, ids[0]);
  MouseTo(x, y + 14);  // both: the lower one is drawn on top
  EXPECT_EQ(Level()->PointedThingId, ids[1]);
  EXPECT_EQ(Level()->PointerShape, kEnemyShape);
  MouseTo(x, y + 5);  // the lower one left, the upper one still under the mouse
  EXPECT_EQ(Level()->PointedThingId, ids[0]);
  EXPECT_EQ(Level()->PointerShape, kOwnUnitShape);
  MouseTo(20, 580);
  EXPECT_EQ(Level()->PointedThingId, 0);
  EXPECT_EQ(Level()->PointerShape, 0);
}

}  // namespace
}  // namespace input_testing
