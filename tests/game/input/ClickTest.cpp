/*
 * Checks how the level turns clicks on map cells and on things into the orders it sends. Clicks
 * places two own rats, an enemy rat, an own car and a bench. Its helpers turn a thing's cell into
 * a screen point for real clicks, and Sent runs one frame and returns the delivered orders. The
 * parameterised suites call ClickedPosition and ClickedThing directly with flag sets and compare
 * the returned handled value and the orders. Other tests cover selecting by click, scrolling with
 * Alt, clicks on dead units, blocked clicks and right-click commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "InputFixture.h"
#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "logic/core/ContainerInfo.h"
#include "navigation/YLKnowledgeMap.h"
#include "platform/Message.h"

namespace input_testing {
namespace {

// The click flags the level receives: buttons 1 and 2, 4 a press, 8 Shift,
// 16 Control, 32 Alt, 64 a double click.
constexpr uint32_t kLeft = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kPress = 4;
constexpr uint32_t kShift = 8;
constexpr uint32_t kClickControl = 16;
constexpr uint32_t kAlt = 32;
constexpr uint32_t kDouble = 64;

// Own rats at (52, 102) and (56, 104), an enemy rat at (60, 102), a car of
// the local player at (64, 104), a bench that nothing can be aimed at at
// (48, 106); cell (58, 108) is free, cell (52, 108) occupied.
class Clicks : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // ids follows this order, which the accessors below and the 1000 + index thing words in
    // ThingCase rely on.
    Play({{"UnitRat", 52, 102},
          {"UnitRat", 56, 104},
          {"UnitRat", 60, 102, 2},
          {"VehicleCar", 64, 104},
          {"SceneBench", 48, 106}});
    for (int32_t id : ids) {
      // Every placed thing must have a view, or the accessors would hand null to the clicks.
      ASSERT_NE(ViewOf(id), nullptr) << id;
    }
  }
  YGThing* Rat() const { return ViewOf(ids[0]); }
  YGThing* SecondRat() const { return ViewOf(ids[1]); }
  YGThing* Enemy() const { return ViewOf(ids[2]); }
  YGThing* Car() const { return ViewOf(ids[3]); }
  YGThing* Bench() const { return ViewOf(ids[4]); }

  // Clicks on the view of a thing on the presented screen.
  void LeftClickOn(const YGThing* thing, uint32_t modifiers = 0) {
    int32_t x = 0;
    int32_t y = 0;
    // Uses the thing's current cell, so a thing moved by a test is clicked where it now stands.
    ScreenPointOf(thing->Info->X, thing->Info->Y, x, y);
    LeftClick(x, y, modifiers);
  }
  void RightClickOn(const YGThing* thing, uint32_t modifiers = 0) {
    int32_t x = 0;
    int32_t y = 0;
    ScreenPointOf(thing->Info->X, thing->Info->Y, x, y);
    RightClick(x, y, modifiers);
  }
  // The player's rat selected, as a click would, without its order.
  void SelectRat() {
    Rat()->SetSelection(true);
    // The frame delivers the selection order that SetSelection queues and drops it, so the next
    // Sent returns only the orders of the click under test.
    Sent();
  }
  // The orders the next frame delivers.
  std::vector<Delivered> Sent() {
    // One frame is enough for the level to deliver the orders of a click made before it.
    Frames(1);
    return TakeOrders();
  }
};

// free picks the free cell (58, 108) or the occupied one (52, 108); blocked sets ClicksBlocked for
// the call only; handled is ClickedPosition's expected result; orders are what the next frame
// delivers.
struct PositionCase {
  const char* name;
  uint32_t flags;
  bool free;  // the free cell, else a rat's
  bool blocked;
  bool handled;
  std::vector<Delivered> orders;
};

class RightClickOnTheMap : public Clicks, public testing::WithParamInterface<PositionCase> {};

TEST_P(RightClickOnTheMap, SendsAGotoToAFreeCellOnly) {
  const PositionCase& test = GetParam();
  const int32_t x = test.free ? 58 : 52;
  const int32_t y = 108;
  // Marks (52, 108) as occupied. The following assert checks that IsCellFree agrees, so a failing
  // case points at the click and not at the map.
  LevelLoader->KnowledgeMap->SetOccupied(52, 108, true);
  ASSERT_EQ(LevelLoader->IsCellFree(x, y), test.free);
  Level()->ClicksBlocked = test.blocked;
  EXPECT_EQ(Level()->ClickedPosition(x, y, test.flags), test.handled);
  // Cleared before the frame, so only the click call itself sees the block.
  Level()->ClicksBlocked = false;
  EXPECT_EQ(Sent(), test.orders);
}

// In these cases a kind 5 order is sent only for a right release on a free cell with clicks not
// blocked. Its two flags follow Shift and Control in that order; for example kRight | kShift gives
// OnCell(1, 58, 108, true, false).
INSTANTIATE_TEST_SUITE_P(
    Clicks, RightClickOnTheMap,
    testing::Values(
        PositionCase{
            "Plain", kRight, true, false, true, {{5, Given(OnCell(1, 58, 108, false, false))}}},
        PositionCase{"QueuedWithShift",
                     kRight | kShift,
                     true,
                     false,
                     true,
                     {{5, Given(OnCell(1, 58, 108, true, false))}}},
        PositionCase{"RunWithControl",
                     kRight | kClickControl,
                     true,
                     false,
                     true,
                     {{5, Given(OnCell(1, 58, 108, false, true))}}},
        PositionCase{"Both",
                     kRight | kShift | kClickControl,
                     true,
                     false,
                     true,
                     {{5, Given(OnCell(1, 58, 108, true, true))}}},
        PositionCase{"OccupiedCell", kRight, false, false, false, {}},
        PositionCase{"LeftButton", kLeft, true, false, false, {}},
        PositionCase{"PressOpensThePopup", kRight | kPress, true, false, false, {}},
        PositionCase{"Blocked", kRight, true, true, false, {}}),
    [](const testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

TEST_F(Clicks, ALeftClickOnAnOwnUnitSelectsItAlone) {
  LeftClickOn(Rat());
  // A plain left click sends a kind 3 order with flags (false, true) and leaves the rat the only
  // selection.
  EXPECT_EQ(Sent(), (std::vector<Delivered>{{3, OnThing(1, ids[0], false, true)}}));
  EXPECT_TRUE(Rat()->IsSelected());
  // With Shift the flags become (true, true), which adds the second rat to the selection.
  LeftClickOn(SecondRat(), platform::kButtonShift);
  EXPECT_EQ(Sent(), (std::vector<Delivered>{{3, OnThing(1, ids[1], true, true)}}));
  EXPECT_TRUE(Rat()->IsSelected());
  EXPECT_TRUE(SecondRat()->IsSelected());
  // With Control they become (true, false), which removes the first rat and keeps the second
  // selected.
  LeftClickOn(Rat(), platform::kButtonControl);
  EXPECT_EQ(Sent(), (std::vector<Delivered>{{3, OnThing(1, ids[0], true, false)}}));
  EXPECT_FALSE(Rat()->IsSelected());
  EXPECT_TRUE(SecondRat()->IsSelected());
}

// thing indexes ids; handled is ClickedThing's expected result; Expected replaces thing words of
// 1000 or more in the orders with the matching id.
struct ThingCase {
  const char* name;
  int32_t thing;  // index of the placed thing
  uint32_t flags;
  bool handled;
  // The orders, with the ids of the placed things as 1000 + index.
  std::vector<Delivered> orders;
};

class ClickOnAThing : public Clicks, public testing::WithParamInterface<ThingCase> {
 protected:
  // The expected orders with the placed things' ids put in.
  std::vector<Delivered> Expected(const std::vector<Delivered>& orders) const {
    std::vector<Delivered> expected = orders;
    for (Delivered& order : expected) {
      // Payloads of at least 8 bytes carry a thing word at bytes 4 to 7, after the player word;
      // the shorter group payloads are left alone.
      if (order.payload.size() >= 8) {
        const std::string id = order.payload.substr(4, 4);
        // Only the low two bytes are read, which is enough for 1000 to 1004; for example 1002 is
        // the bytes 0xEA 0x03 and becomes Word(ids[2]).
        const int32_t index = static_cast<uint8_t>(id[0]) | static_cast<uint8_t>(id[1]) << 8;
        if (index >= 1000) {
          order.payload.replace(4, 4, Word(ids[static_cast<size_t>(index - 1000)]));
        }
      }
    }
    return expected;
  }
};

TEST_P(ClickOnAThing, SendsWhatTheButtonAndTheKeysAsk) {
  const ThingCase& test = GetParam();
  YGThing* thing = ViewOf(ids[static_cast<size_t>(test.thing)]);
  // The car's driver is the second rat, unless the case is of the empty car.
  static_cast<VehicleInfo*>(Car()->Info)->DriverID =
      std::string(test.name).find("Empty") == 0 ? 0 : ids[1];
  // A right-click on the enemy attacks with the player's rat selected: with
  // nothing selected no one could carry the attack out.
  if (thing == Enemy() && (test.flags & kRight) != 0) {
    SelectRat();
  }
  // The return value says whether the click was handled; the orders it produced come out on the
  // next frame.
  EXPECT_EQ(Level()->ClickedThing(thing, test.flags), test.handled);
  EXPECT_EQ(Sent(), Expected(test.orders));
}

// Left clicks on an own unit select it (Shift adds, Control removes), a double click or flag 128
// selects its group (kind 4), and a press or Alt sends nothing. A car selects its driver (1001,
// the second rat) unless it is empty. A right click on the enemy sends kind 8, and a right double
// click or a right click on the bench is not handled.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickOnAThing,
    testing::Values(
        ThingCase{"OwnUnit", 0, kLeft, true, {{3, OnThing(1, 1000, false, true)}}},
        ThingCase{"OwnUnitWithShift", 0, kLeft | kShift, true, {{3, OnThing(1, 1000, true, true)}}},
        ThingCase{"OwnUnitWithControl",
                  0,
                  kLeft | kClickControl,
                  true,
                  {{3, OnThing(1, 1000, true, false)}}},
        ThingCase{"OwnUnitPressed", 0, kLeft | kPress, false, {}},
        ThingCase{
            "GroupByDoubleClick", 0, kLeft | kDouble, true, {{4, OfGroup(1, 0, false, true)}}},
        ThingCase{"GroupBy128", 0, kLeft | 128, true, {{4, OfGroup(1, 0, false, true)}}},
        ThingCase{
            "GroupWithShift", 0, kLeft | kDouble | kShift, true, {{4, OfGroup(1, 0, true, true)}}},
        ThingCase{"GroupWithControl",
                  0,
                  kLeft | kDouble | kClickControl,
                  true,
                  {{4, OfGroup(1, 0, true, false)}}},
        ThingCase{"OwnUnitWithAltScrolls", 0, kLeft | kAlt, true, {}},
        ThingCase{"EnemyUnit", 2, kLeft, true, {}},
        ThingCase{"CarSelectsItsDriver", 3, kLeft, true, {{3, OnThing(1, 1001, false, true)}}},
        ThingCase{"EmptyCarSendsNothing", 3, kLeft, true, {}},
        ThingCase{"RightOnOwnUnitSelectsByItsPointer",
                  0,
                  kRight,
                  true,
                  {{3, OnThing(1, 1000, false, true)}}},
        ThingCase{
            "RightOnEnemyAttacks", 2, kRight, true, {{8, Given(OnThing(1, 1002, false, true))}}},
        ThingCase{"RightOnEnemyWithShiftAndControl",
                  2,
                  kRight | kShift | kClickControl,
                  true,
                  {{8, Given(OnThing(1, 1002, true, true))}}},
        ThingCase{"RightDoubleClick", 2, kRight | kDouble, false, {}},
        ThingCase{"RightPressOnEnemyIsThePopups", 2, kRight | kPress, true, {}},
        ThingCase{"RightOnABenchHasNoCommand", 4, kRight, false, {}},
        ThingCase{"RightPressOnABenchGoesToItsCell", 4, kRight | kPress, false, {}}),
    [](const testing::TestParamInfo<ThingCase>& info) { return info.param.name; });

TEST_F(Clicks, AltClickScrollsTheViewToTheUnit) {
  const int32_t before = View->ViewPort->origin.x;
  YGThing* rat = Rat();
  // Far to the left: the view centres on the rat's cell.
  rat->Info->X = 10;
  rat->Info->Y = 20;
  EXPECT_TRUE(Level()->ClickedThing(rat, kLeft | kAlt));
  Frames(1);
  EXPECT_LT(View->ViewPort->origin.x, before);
  EXPECT_TRUE(TakeOrders().empty());
}

struct DeadCase {
  // hp and status are applied to the first rat before it is clicked.
  const char* name;
  float hp;
  uint32_t status;
};

class ClickOnADeadUnit : public Clicks, public testing::WithParamInterface<DeadCase> {};

TEST_P(ClickOnADeadUnit, IsIgnored) {
  const DeadCase& test = GetParam();
  Rat()->Info->Hp = test.hp;
  // Status is ORed in so that other bits stay set; each case alone must make left, right and
  // double clicks return false.
  Rat()->Info->Status |= test.status;
  for (uint32_t flags : {kLeft, kRight, kLeft | kDouble}) {
    EXPECT_FALSE(Level()->ClickedThing(Rat(), flags)) << flags;
  }
  // Both the orders already waiting and those of the next frame must be empty.
  EXPECT_TRUE(TakeOrders().empty());
  EXPECT_TRUE(Sent().empty());
}

// Zero, negative and NaN life and status bit 21 each make the rat ignored; a NaN compares false
// with every number, so it tests how the life check treats an undefined value.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickOnADeadUnit,
                         testing::Values(DeadCase{"NoLife", 0.0f, 0},
                                         DeadCase{"NegativeLife", -0.5f, 0},
                                         DeadCase{"UndefinedLife", std::nanf(""), 0},
                                         DeadCase{"StatusBit21", 1.0f, 1u << 21}),
                         [](const testing::TestParamInfo<DeadCase>& info) {
                           return info.param.name;
                         });

TEST_F(Clicks, BlockedClicksOnThingsDoNothing) {
  // With ClicksBlocked set, clicks on an own unit and on the enemy both return false and leave no
  // orders.
  Level()->ClicksBlocked = true;
  EXPECT_FALSE(Level()->ClickedThing(Rat(), kLeft));
  EXPECT_FALSE(Level()->ClickedThing(Enemy(), kRight));
  Level()->ClicksBlocked = false;
  EXPECT_TRUE(Sent().empty());
}

TEST_F(Clicks, ARightClickOnTheScreenGivesThePointersCommand) {
  // A real right click over the enemy's cell gives the same kind 8 order as the
  // RightOnEnemyAttacks case, once the rat is selected.
  SelectRat();
  RightClickOn(Enemy());
  EXPECT_EQ(Sent(), (std::vector<Delivered>{{8, Given(OnThing(1, ids[2], false, true))}}));
}

}  // namespace
}  // namespace input_testing
