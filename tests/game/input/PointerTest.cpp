#include <gtest/gtest.h>

#include "InputFixture.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/interface/YGMouse.h"
#include "logic/core/CLogic.h"
#include "logic/core/LogicLifecycle.h"
#include "logic/world/YLTBuilding.h"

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
    // The player's rat is selected: it can attack the other player's, so
    // the pointer offers the attack there.
    ViewOf(ids[0])->SetSelection(true);
    Frames(1);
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

// A thing scrolled out of view under a resting pointer gets no leave: its
// input area goes with it. It is no longer under the pointer, so leaving
// another thing later shows nothing, not the name of the one scrolled away
// (which would then follow the pointer over the ground).
TEST_F(Pointer, AThingScrolledAwayFromUnderThePointerIsNotPointedAtAgain) {
  PointAt(52, 102);
  ASSERT_EQ(Level()->PointedThingId, ids[0]);
  const int32_t startX = View->ViewPort->origin.x + 400;
  const int32_t startY = View->ViewPort->origin.y + 300;
  Level()->ScrollTo(2000, 300);  // both rats out of view
  EXPECT_EQ(Level()->PointedThingId, 0);
  PointAway();
  Level()->ScrollTo(startX, startY);
  PointAt(60, 102);
  ASSERT_EQ(Level()->PointedThingId, ids[1]);
  PointAway();
  EXPECT_EQ(Level()->PointedThingId, 0);
  EXPECT_EQ(Level()->PointerShape, 0);
  EXPECT_TRUE(MousePointer->TooltipText.empty());
}

// Escape pauses the level under the in-game menu with the pointer on a
// rat; the pointer leaves the rat over the menu, and the game resumes. The
// rat is not pointed at any more: neither now nor after the pointer passes
// over the other rat and off it (the one left over the menu would be found
// still under the pointer and named over the ground).
TEST_F(Pointer, ARatLeftWhileTheMenuCoversTheGameIsNotNamedAfterTheGameResumes) {
  constexpr uint32_t kEscape = 27;
  PointAt(60, 102);
  ASSERT_EQ(Level()->PointedThingId, ids[1]);
  ASSERT_FALSE(MousePointer->TooltipText.empty());
  YGGameLevel* level = Level();
  Send({platform::MessageKind::KeyDown, kEscape, 0, 0, 0});
  Send({platform::MessageKind::KeyUp, kEscape, 0, 0, 0});
  ASSERT_TRUE(PulseUntilCurrent(MenuLevel));
  PointAway();
  MenuLevel->ResumeGame();
  ASSERT_TRUE(PulseUntilCurrent(level));
  Frames(2);
  EXPECT_EQ(Level()->PointedThingId, 0);
  EXPECT_TRUE(MousePointer->TooltipText.empty()) << MousePointer->TooltipText;
  PointAt(52, 102);
  ASSERT_EQ(Level()->PointedThingId, ids[0]);
  PointAway();
  Frames(2);
  EXPECT_EQ(Level()->PointedThingId, 0);
  EXPECT_TRUE(MousePointer->TooltipText.empty()) << MousePointer->TooltipText;
}

// Two rats a cell apart up and down: their 20 x 20 boxes, each from its
// rat's point down and right, overlap by half, the lower one's drawn over
// the upper one's.
class OverlappingPointer : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Play({{"UnitRat", 52, 102}, {"UnitRat", 52, 103, 2}});
    ViewOf(ids[0])->SetSelection(true);
    Frames(1);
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

// A shop wrecked under a resting pointer: with nothing selected the pointer
// is plain over it before and after, yet its tooltip names it as it is
// now, on the frames after, without a move of the mouse; the tooltip's
// page holds those words.
class WreckUnderThePointer : public InputTest {};

TEST_F(WreckUnderThePointer, AShopWreckedUnderARestingPointerIsNamedAsAWreck) {
  Play({{"ShopCorner", 52, 102, 0}});
  int32_t x = 0;
  int32_t y = 0;
  ScreenPointOf(52, 102, x, y);
  MouseTo(x + 5, y + 5);
  Frames(1);
  ASSERT_EQ(Level()->PointedThingId, ids[0]);
  const std::string name = MousePointer->TooltipText;
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(name.find("WRECKED"), std::string::npos) << name;
  auto* shop = dynamic_cast<YLTBuilding*>(TheLogic()->GetThing(ids[0]));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->TakeHeavyDamage(100.0f));
  Frames(3);
  EXPECT_EQ(Level()->PointerShape, 0);
  EXPECT_EQ(MousePointer->TooltipText, name + " - WRECKED");
  EXPECT_EQ(MousePointer->PrintedText, MousePointer->TooltipText);
}

}  // namespace
}  // namespace input_testing
