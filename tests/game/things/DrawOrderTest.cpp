/*
 * Checks how the thing layer's sort orders sprites around a vehicle. A composite made for the bus
 * claims sprites standing behind or just beside its footprint. It marks them with kSortHeldFlag
 * and draws them under the vehicle, while sprites farther off keep their own place in the sort
 * list. Each test builds a layer, inserts sprites into layer->sort and calls Pulse before reading
 * presented pixels. Other tests cover equal sprites keeping one order, held sprites returning when
 * a composite or sprite is removed, and a child outside the sort staying first.
 */
#include <gtest/gtest.h>

#include "ThingSortFixture.h"
#include "support/DebugLogReader.h"

using namespace thing_testing;

namespace {

const sRGB kVehicleColour{200, 40, 40};  // blue, green, red
const sRGB kDrawOrderUnitColour{40, 220, 40};
const sRGB kOtherColour{40, 40, 230};


}  // namespace

class DrawOrder : public ThingSortTest {
 protected:
  // A vehicle at (210, 205) whose footprint covers three columns over two rows, rows -1 and 0,
  // drawn in kVehicleColour.
  YGAppearance* AddBus() {
    return AddVehicle(210, 205, {{0, -1}, {1, -1}, {2, -1}, {0, 0}, {1, 0}, {2, 0}}, kVehicleColour, 80, 30, -10,
                      -25);
  }
  // Registers the vehicle with the layer's sort, which returns the composite that will hold the
  // sprites its footprint claims.
  YGSortComposite* Composite(YGAppearance* vehicle) { return layer->sort.AddComposite(vehicle); }
};

TEST_F(DrawOrder, SpriteJustLeftOfTheFootprintAndBehindIsDrawnBeforeTheVehicle) {
  StartWithLayer();
  YGAppearance* bus = AddBus();
  Composite(bus);
  // 7 pixels left of the footprint's first column, on the row behind the bus's
  // own row: without the composite its keys (y 196 > the bus's top edge 195)
  // would draw it over the bus.
  YGAppearance* unit = AddThing(203, 196, 0, kDrawOrderUnitColour);
  layer->sort.Insert(unit);
  ASSERT_TRUE(Pulse());
  // The vehicle colour at (205, 198) shows the bus drawn over the held unit.
  EXPECT_EQ(Presented(205, 198), PixelOf(kVehicleColour));
  EXPECT_NE(unit->Flags & kSortHeldFlag, 0u);
}

TEST_F(DrawOrder, SpriteFifteenPixelsRightOfTheFootprintIsNotTakenBehind) {
  StartWithLayer();
  YGAppearance* bus = AddBus();
  Composite(bus);
  // The footprint's largest x is 210 + 40; 14 pixels beyond it still counts.
  YGAppearance* near = AddThing(264, 196, 0, kOtherColour, 2, 2);
  // One pixel farther than near, 15 beyond the footprint, which is out of reach.
  YGAppearance* far = AddThing(265, 196, 0, kDrawOrderUnitColour, 6, 6, 2, 2);
  layer->sort.Insert(near);
  layer->sort.Insert(far);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Presented(269, 200), PixelOf(kDrawOrderUnitColour));
  // Near was claimed, so the bus covers it at its own position.
  EXPECT_EQ(Presented(264, 196), PixelOf(kVehicleColour));
  EXPECT_EQ(far->Flags & kSortHeldFlag, 0u);
}

TEST_F(DrawOrder, TwoSpritesAtTheSamePlaceAndZKeepOneOrder) {
  StartWithLayer();
  YGAppearance* first = AddThing(300, 300, 0, kDrawOrderUnitColour);
  YGAppearance* second = AddThing(300, 300, 0, kOtherColour);
  layer->sort.Insert(first);
  layer->sort.Insert(second);
  // The sprite with the larger SortIdentity draws last: if first's identity is lower, second's
  // kOtherColour is on top.
  const uint32_t expected = SortIdentity(first) < SortIdentity(second) ? PixelOf(kOtherColour) : PixelOf(kDrawOrderUnitColour);
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_TRUE(Pulse());
    EXPECT_EQ(Presented(302, 302), expected) << "frame " << frame;
    // Inserted again in the other order: the same one stays on top.
    layer->sort.Remove(frame % 2 == 0 ? first : second);
    layer->sort.Insert(frame % 2 == 0 ? first : second);
  }
}

TEST_F(DrawOrder, MembersReturnToTheSortListWhenTheVehicleLeaves) {
  StartWithLayer();
  YGAppearance* bus = AddBus();
  YGSortComposite* composite = Composite(bus);
  YGAppearance* unit = AddThing(203, 196, 0, kDrawOrderUnitColour);
  layer->sort.Insert(unit);
  ASSERT_TRUE(Pulse());
  // The unit must be held before the composite goes, so that the release path is what gets
  // exercised.
  ASSERT_EQ(layer->sort.HolderOf(unit), composite);

  layer->sort.RemoveComposite(composite);
  layer->Remove(bus);
  DestroyObject(bus);
  // Removing the composite alone clears the flag and returns the unit to the sort list as its only
  // entry.
  EXPECT_EQ(unit->Flags & kSortHeldFlag, 0u);
  ASSERT_EQ(layer->sort.SortList().size(), 1u);
  EXPECT_EQ(layer->sort.SortList()[0].sprite, unit);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Presented(205, 198), PixelOf(kDrawOrderUnitColour));
}

TEST_F(DrawOrder, RemovingAHeldSpriteTakesItOutOfItsComposite) {
  StartWithLayer();
  YGSortComposite* composite = Composite(AddBus());
  YGAppearance* unit = AddThing(203, 196, 0, kDrawOrderUnitColour);
  layer->sort.Insert(unit);
  ASSERT_TRUE(Pulse());
  // Two members: the bus itself and the claimed unit.
  ASSERT_EQ(composite->Members.size(), 2u);
  layer->sort.Remove(unit);
  EXPECT_EQ(composite->Members.size(), 1u);
  EXPECT_FALSE(layer->sort.Contains(unit));
  // The composite outlives its last claimed member and is still found by its vehicle.
  EXPECT_EQ(layer->sort.FindComposite(composite->Own), composite);
}

TEST_F(DrawOrder, AChildOutsideTheSortIsKeptBeneath) {
  StartWithLayer();
  YGAppearance* unit = AddThing(300, 300, 0, kDrawOrderUnitColour, 10, 10);
  layer->sort.Insert(unit);
  auto* loose = new LumoSprite;
  layer->Append(loose);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(loose->parent, layer);
  // After the pulse, the child outside the sort stays in the layer and sits first, under every
  // sorted sprite.
  EXPECT_EQ(layer->first, loose);
}
