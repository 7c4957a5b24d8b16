/*
 * Tests pointing at things with the mouse. A type 1 thing is pointed at anywhere over its picture,
 * while a type 2 thing counts only over pixels that are not the key colour. Each entering or
 * leaving appends an event to thingLevel->points with flag 1 or 0. A press and release over a
 * pointed thing appends a click to thingLevel->clicks.
 */
#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceNode.h"

using namespace thing_testing;

namespace {

const sRGB kPointingLookColour{40, 180, 220};

// Things on the screen at cell (10, 10), point (210, 105), whose 20 x 20
// picture covers x 200..219 and y 95..114.
class Pointing : public ThingLevelTest {
 protected:
  // Type 1 gets a Unit record and the Punter look; any other type gets a record of no kind and the
  // Lamp look.
  YGThing* AddPointedThing(int32_t type) {
    YGThingResource* look = MakeLook(type == 1 ? "Punter" : "Lamp", type, {{0, 8, false}}, kPointingLookColour, 20, 20);
    YGThing* view = AddView(MakeRecord(type == 1 ? "Unit" : nullptr, 1, 10, 10), look);
    return view;
  }
  // The left half of every frame of the look becomes the key colour.
  static void ClearLeftHalves(YGThingResource& look) {
    const sRGB key = Engine->TransparentKeyColour();
    for (int32_t sequence = 0; sequence < 8; ++sequence) {
      // Frame lists of move 0 in all eight sequences are cleared, so whichever sequence is shown
      // has a see-through left half.
      LumoSequenceList* list = look.GetMove(0)->GetStoredSequence(sequence, 0);
      for (LumoNode* node = list->first; node != nullptr; node = node->next) {
        LumoGraphicNode* graphic = static_cast<LumoSequenceNode*>(node)->Graphic();
        graphic->SetTransparent();
        // Columns 0 to 9 of the 20-pixel-wide frame are its left half, on screen x 200..209.
        for (int32_t y = 0; y < 20; ++y) {
          for (int32_t x = 0; x < 10; ++x) {
            SetGraphicPixel(graphic->Graphic(), x, y, ConvertRGB(key));
          }
        }
      }
    }
  }
  // Collects, in order, the flags of the point events recorded for this view.
  std::vector<uint32_t> PointFlags(YGThing* view) const {
    std::vector<uint32_t> flags;
    for (const auto& event : thingLevel->points) {
      if (event.thing == view) {
        flags.push_back(event.flags);
      }
    }
    return flags;
  }
};

}  // namespace

TEST_F(Pointing, EnteringAndLeavingAType1ThingTogglesPointThing) {
  StartThingGame();
  YGThing* unit = AddPointedThing(1);
  ASSERT_TRUE(Pulse());
  MouseTo(210, 105);
  EXPECT_EQ(unit->Appearance->PointerOver, 1);
  MouseTo(400, 400);
  EXPECT_EQ(unit->Appearance->PointerOver, 0);
  EXPECT_EQ(PointFlags(unit), (std::vector<uint32_t>{1, 0}));
}

TEST_F(Pointing, AType2ThingIsPointedAtOnlyOverItsOpaquePixels) {
  StartThingGame();
  YGThing* lamp = AddPointedThing(2);
  ClearLeftHalves(*lamp->Resource);
  ASSERT_TRUE(Pulse());
  MouseTo(203, 105);  // over the see-through half
  EXPECT_TRUE(PointFlags(lamp).empty());
  // (205, 106) is still in the cleared half, so there is no event yet.
  MouseTo(205, 106);
  EXPECT_TRUE(PointFlags(lamp).empty());
  MouseTo(214, 105);  // over the picture
  EXPECT_EQ(PointFlags(lamp), (std::vector<uint32_t>{1}));
  // Moving within the opaque half adds no event.
  MouseTo(215, 110);
  MouseTo(204, 110);  // back over the see-through half
  EXPECT_EQ(PointFlags(lamp), (std::vector<uint32_t>{1, 0}));
  MouseTo(216, 104);
  MouseTo(500, 500);  // away while pointed at
  EXPECT_EQ(PointFlags(lamp), (std::vector<uint32_t>{1, 0, 1, 0}));
  EXPECT_EQ(lamp->Appearance->PointerOver, 0);
}

TEST_F(Pointing, ClicksOnAPointedThingGoToTheLevel) {
  StartThingGame();
  YGThing* unit = AddPointedThing(1);
  ASSERT_TRUE(Pulse());
  Press(210, 105);
  Release(210, 105);
  ASSERT_FALSE(thingLevel->clicks.empty());
  EXPECT_EQ(thingLevel->clicks.front().thing, unit);
  // The click carries the flags MouseDownFlags gives for (1, 0).
  EXPECT_EQ(thingLevel->clicks.front().flags, static_cast<uint32_t>(YGAppearance::MouseDownFlags(1, 0)));
  MouseTo(400, 400);
  thingLevel->clicks.clear();
  Press(400, 400);
  // A press over no thing sends nothing to the level.
  EXPECT_TRUE(thingLevel->clicks.empty());
}
