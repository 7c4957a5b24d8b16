#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "game/ResourceForms.h"
#include "game/YGLevel.h"
#include "runtime/Graphics.h"
#include "game/YGSelectionMark.h"
#include "game/YGSelectionResource.h"

using namespace thing_testing;

namespace {

const sRGB kSelectionMarkLookColour{40, 180, 220};
const sRGB kRingColour{220, 40, 40};

// The level's selection circles: 2 colours, 1 size, 4 steps.
class SelectionMark : public ThingLevelTest {
 protected:
  void StartWithCircles() {
    StartThingGame();
    circles.reset(new YGSelectionResource);
    circles->Create(2, 1, 4);
    SelectionResource = circles.get();
  }
  void TearDown() override {
    ThingLevelTest::TearDown();
    SelectionResource = nullptr;
    circles.reset();
  }
  LumoSequenceList* Circle(float hp) const {
    return circles->GetSequence(YGSelectionMark::kCircleColour, YGSelectionMark::kCircleSize, hp);
  }
  std::unique_ptr<YGSelectionResource, tObjectDestroyer> circles;
};

}  // namespace

TEST_F(SelectionMark, CircleFollowsTheHitPointsOnlyWhenTheyChange) {
  StartWithCircles();
  YGThing* unit = AddView(MakeRecord("Unit", 1, 10, 10), MakeLook("Punter", 1, {{0, 8, false}}, kSelectionMarkLookColour));
  unit->SetSelection(true);
  YGSelectionMark* mark = unit->Appearance->SelectionMark;
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->SequenceList, Circle(1.0f));
  EXPECT_EQ(mark->Left, 210);
  EXPECT_EQ(mark->Top, 105);
  EXPECT_TRUE(ThingLayer->Sort.Contains(mark));
  EXPECT_TRUE(mark->Animating);

  // Unchanged hit points leave whatever the mark shows.
  mark->SetSequence(Circle(0.0f));
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(mark->SequenceList, Circle(0.0f));
  unit->Info->Hp = 0.6f;
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(mark->SequenceList, Circle(0.6f));
  EXPECT_FLOAT_EQ(mark->Hp, 0.6f);

  // A second selection keeps the one mark; deselecting takes it away.
  unit->SetSelection(true);
  EXPECT_EQ(unit->Appearance->SelectionMark, mark);
  unit->SetSelection(false);
  EXPECT_EQ(unit->Appearance->SelectionMark, nullptr);
  EXPECT_TRUE(ThingLayer->Sort.SortList().size() >= 1u);
  for (const YGThingSort::Entry& entry : ThingLayer->Sort.SortList()) {
    EXPECT_EQ(dynamic_cast<YGSelectionMark*>(entry.sprite), nullptr);
  }
  ASSERT_TRUE(Pulse());
}

TEST_F(SelectionMark, ContainedThingsMarkIsInvisible) {
  StartWithCircles();
  YGThingResource* look = MakeLook("Punter", 1, {{0, 8, false}}, kSelectionMarkLookColour);
  YGThing* bus = AddView(MakeRecord("Vehicle", 1, 5, 5), look);
  YGThing* unit = AddView(MakeRecord("Unit", 2, 10, 10), look);
  unit->SetContainer(bus);
  unit->SetSelection(true);
  ASSERT_NE(unit->Appearance->SelectionMark, nullptr);
  EXPECT_TRUE(unit->Appearance->SelectionMark->Invisible);
  unit->SetContainer(nullptr);
  EXPECT_FALSE(unit->Appearance->SelectionMark->Invisible);
}

// A figure stands on its point (the middle of its cell): the ring round it
// lies on the ground centred under its feet, drawn beneath the figure.
TEST_F(SelectionMark, TheRingLiesCentredUnderTheFeetOfAFigureStandingOnItsPoint) {
  StartThingGame();
  // The ring of colour 1, size 0: a 28 x 14 block.
  constexpr int32_t kRingWidth = 28;
  constexpr int32_t kRingHeight = 14;
  LumoGraphicNode* ring = CurrentGraphicList()->ProvideGraphic("circ0010");
  ASSERT_NE(ring, nullptr);
  ring->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(kRingWidth, kRingHeight, kRingColour)));
  ring->Width = kRingWidth;
  ring->Height = kRingHeight;
  circles.reset(new YGSelectionResource);
  circles->Create(2, 1, 1);
  SelectionResource = circles.get();
  // A figure 10 wide and 20 high on cell (10, 10), whose point is (210, 105).
  YGThing* unit =
      AddView(MakeRecord("Unit", 1, 10, 10), MakeLook("Punter", 1, {{0, 8, false}}, kSelectionMarkLookColour, 10, 20, true));
  unit->SetSelection(true);
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  const uint32_t ringPixel = ConvertRGB(kRingColour);
  const uint32_t figurePixel = ConvertRGB(kSelectionMarkLookColour);
  // The ring spans 196..223 and 98..111: as far left of the feet as right,
  // as far above as below.
  EXPECT_EQ(Presented(196, 105), ringPixel);
  EXPECT_EQ(Presented(223, 105), ringPixel);
  EXPECT_NE(Presented(195, 105), ringPixel);
  EXPECT_NE(Presented(224, 105), ringPixel);
  EXPECT_EQ(Presented(210, 111), ringPixel);
  EXPECT_NE(Presented(210, 112), ringPixel);
  // The figure (205..214, 85..104) stands on it, and nothing rings its head.
  EXPECT_EQ(Presented(210, 100), figurePixel);
  EXPECT_EQ(Presented(210, 86), figurePixel);
  EXPECT_NE(Presented(200, 86), ringPixel);
}
