#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "game/YGLevel.h"
#include "game/YGSelectionMark.h"
#include "game/YGSelectionResource.h"

using namespace thing_testing;

namespace {

const sRGB kLookColour{40, 180, 220};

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
  YGThing* unit = AddView(MakeRecord("Unit", 1, 10, 10), MakeLook("Punter", 1, {{0, 8, false}}, kLookColour));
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
  YGThingResource* look = MakeLook("Punter", 1, {{0, 8, false}}, kLookColour);
  YGThing* bus = AddView(MakeRecord("Vehicle", 1, 5, 5), look);
  YGThing* unit = AddView(MakeRecord("Unit", 2, 10, 10), look);
  unit->SetContainer(bus);
  unit->SetSelection(true);
  ASSERT_NE(unit->Appearance->SelectionMark, nullptr);
  EXPECT_TRUE(unit->Appearance->SelectionMark->Invisible);
  unit->SetContainer(nullptr);
  EXPECT_FALSE(unit->Appearance->SelectionMark->Invisible);
}
