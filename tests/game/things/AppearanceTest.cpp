#include <gtest/gtest.h>

#include "ThingLevelFixture.h"
#include "framework/LumoBody.h"
#include "game/YGAppearancePart.h"
#include "game/YGCachedSequence.h"
#include "game/YGDynamicResourceController.h"
#include "game/YGEmoticon.h"
#include "game/YGResourceMove.h"
#include "game/YGShadow.h"
#include "support/DebugLogReader.h"

using namespace thing_testing;

namespace {

const sRGB kLookColour{40, 180, 220};

class Appearance : public ThingLevelTest {
 protected:
  // A unit on cell (10, 10) (point (210, 105)), on the screen, whose look
  // has move 0 and move 1 (one frame each) and a move 2 whose frames last
  // 2 and 3 frames, played three times.
  YGThing* StartWithUnit(bool movement = true) {
    StartThingGame();
    look = MakeLook("Punter", 1,
                    {{0, 8, false}, {1, 8, movement}, {2, 1, false, {2, 3}, 3}, {3, 1, false, {2, 3}, 1}},
                    kLookColour);
    unit = AddView(MakeRecord("Unit", 1, 10, 10), look);
    return unit;
  }
  YGAppearance* Look() { return unit->Appearance; }

  YGThingResource* look = nullptr;
  YGThing* unit = nullptr;
};

}  // namespace

TEST_F(Appearance, ElapsedTimeOfWholeDurationsOrBelowZeroStartsFromTheBeginning) {
  StartWithUnit();
  MoveInfo* walk = MakeMove(1, 4);
  for (int32_t elapsed : {0, 8, -3}) {
    Look()->AnimateAction(elapsed, 10, 10, 2, walk);
    EXPECT_EQ(Look()->Left, 210) << elapsed;
    EXPECT_EQ(Look()->Top, 105) << elapsed;
    EXPECT_EQ(Look()->MotionDuration, 4) << elapsed;
    EXPECT_TRUE(Look()->Moving) << elapsed;
    EXPECT_FLOAT_EQ(Look()->VelocityX, 5.0f) << elapsed;
    EXPECT_FLOAT_EQ(Look()->VelocityY, 0.0f) << elapsed;
    ASSERT_NE(Look()->SequenceList, nullptr);
    EXPECT_EQ(Look()->SequenceList->ID, 102u) << elapsed;  // move 1, direction 2
    EXPECT_EQ(Look()->SequenceNode, Look()->SequenceList->first) << elapsed;
  }
}

TEST_F(Appearance, GlideMovesAlongPixelByPixelFrameByFrame) {
  StartWithUnit();
  MoveInfo* walk = MakeMove(1, 4);
  Look()->AnimateAction(0, 10, 10, 2, walk);  // one cell east in 4 frames
  std::vector<int32_t> xs;
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_TRUE(Pulse());
    xs.push_back(Look()->Left);
    EXPECT_EQ(Look()->Top, 105);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{215, 220, 225, 230, 230, 230}));
  EXPECT_FALSE(Look()->Moving);
}

TEST_F(Appearance, CatchingUpPlacesTheGlideWhereItWouldBeByNow) {
  StartWithUnit();
  MoveInfo* walk = MakeMove(1, 4);
  // The logic reports the thing on its end cell (11, 10), 1 frame into a
  // 4-frame step east: it is drawn a quarter of the way from (10, 10).
  Look()->AnimateAction(1, 11, 10, 2, walk);
  EXPECT_EQ(Look()->Left, 215);
  EXPECT_EQ(Look()->Top, 105);
  EXPECT_EQ(Look()->MotionDuration, 3);
  EXPECT_FLOAT_EQ(Look()->VelocityX, 5.0f);
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(Look()->Left, 220);
}

TEST_F(Appearance, MoveWithoutMovementPlaysInPlaceOnTheCellCentre) {
  StartWithUnit(false);
  MoveInfo* walk = MakeMove(1, 4);
  for (int32_t elapsed : {0, 2}) {
    Look()->AnimateAction(elapsed, 10, 10, 2, walk);
    for (int frame = 0; frame < 5; ++frame) {
      ASSERT_TRUE(Pulse());
      EXPECT_EQ(Look()->Left, 210) << elapsed;
      EXPECT_EQ(Look()->Top, 105) << elapsed;
    }
  }
}

TEST_F(Appearance, ZeroFramesShowsTheRestingSequence) {
  StartWithUnit();
  Look()->AnimateAction(3, 12, 10, 5, MakeMove(1, 0));
  EXPECT_EQ(Look()->Left, 250);
  ASSERT_NE(Look()->SequenceList, nullptr);
  EXPECT_EQ(Look()->SequenceList->ID, 5u);  // move 0, direction 5
  EXPECT_FALSE(Look()->Moving);
}

TEST_F(Appearance, FrameSequenceCatchesUpAcrossNodesAndRepeats) {
  StartWithUnit();
  // Move 2's frames last 2 and 3 frames and play 3 times; move 3's once.
  const struct {
    int32_t move;
    int32_t elapsed;
    int32_t node;  // -1: none left
    int32_t repeats;
    int32_t durationLeft;
  } rows[] = {
      {2, 1, 0, 3, 1},    // inside the first frame
      {2, 2, 1, 3, 3},    // the second frame from its start
      {2, 3, 1, 3, 2},    // one frame into the second frame
      {2, 6, 0, 2, 1},    // the second round, inside its first frame
      {2, 7, 1, 2, 3},    // the second round's second frame
      {2, 11, 0, 1, 1},   // the third round
      {2, 16, -1, 1, 1},  // past the third round: nothing left
      {3, 7, -1, 1, 1},   // played once: nothing left
  };
  for (const auto& row : rows) {
    Look()->AnimateAction(row.elapsed, 10, 10, 0, MakeMove(row.move, 30));
    LumoNode* expected = nullptr;
    if (row.node >= 0) {
      expected = Look()->SequenceList->At(row.node);
    }
    EXPECT_EQ(Look()->SequenceNode, expected) << row.move << "/" << row.elapsed;
    EXPECT_EQ(Look()->SequenceCounter, row.repeats) << row.move << "/" << row.elapsed;
    EXPECT_EQ(Look()->DurationCounter, row.durationLeft) << row.move << "/" << row.elapsed;
  }
}

TEST_F(Appearance, AnimationChoosesTheSequenceOfTheDirection) {
  StartThingGame();
  YGThingResource* look = MakeLook("Compass", 1, {{4, 8, false}, {5, 4, false}, {6, 1, false}}, kLookColour);
  YGThing* view = AddView(MakeRecord("Unit", 1, 10, 10), look);
  const struct {
    int32_t move;
    int32_t direction;
    uint32_t sequence;
  } rows[] = {{4, 5, 405}, {4, 0, 400}, {5, 5, 502}, {5, 7, 503}, {6, 5, 600}};
  for (const auto& row : rows) {
    view->Appearance->SetAnimation(row.move, row.direction, 0);
    ASSERT_NE(view->Appearance->SequenceList, nullptr);
    EXPECT_EQ(view->Appearance->SequenceList->ID, row.sequence) << row.move << " " << row.direction;
  }
}

TEST_F(Appearance, PartsPlayTheirOwnSequences) {
  StartThingGame();
  YGThingResource* look = MakeLook("Horse", 1, {{0, 3, false}, {7, 3, false}}, kLookColour);
  look->Parts = true;
  YGThing* view = AddView(MakeRecord("Unit", 1, 10, 10), look);
  YGAppearance* appearance = view->Appearance;
  // The body carries the two parts, then the unit's emoticon.
  ASSERT_EQ(appearance->Parts()->Count, 3);
  EXPECT_EQ(LumoBody::SpriteOf(appearance->Parts()->last), appearance->Emoticon);
  appearance->SetAnimation(7, 5, 0);
  EXPECT_EQ(appearance->SequenceList->ID, 700u);
  LumoSprite* first = LumoBody::SpriteOf(appearance->Parts()->first);
  LumoSprite* second = LumoBody::SpriteOf(appearance->Parts()->first->next);
  ASSERT_NE(dynamic_cast<YGAppearancePart*>(first), nullptr);
  ASSERT_NE(dynamic_cast<YGAppearancePart*>(second), nullptr);
  EXPECT_EQ(first->SequenceList->ID, 701u);
  EXPECT_EQ(second->SequenceList->ID, 702u);
  // In the layer the parts, then the emoticon, stand just before the
  // appearance.
  ASSERT_TRUE(Pulse());
  EXPECT_EQ(first->parent, ThingLayer);
  EXPECT_EQ(second->next, appearance->Emoticon);
  EXPECT_EQ(appearance->Emoticon->next, appearance);
}

// A thing out of view keeps its body parts out of the layer: a new move
// given then does not start them, and showing the thing again brings them
// back into the layer before they start.
TEST_F(Appearance, PartsOutOfViewStartOnlyWhenShownAgain) {
  StartThingGame();
  YGThingResource* look = MakeLook("Horse", 1, {{0, 3, false}, {7, 3, false}}, kLookColour);
  look->Parts = true;
  YGThing* view = AddView(MakeRecord("Unit", 1, 10, 10), look);
  YGAppearance* appearance = view->Appearance;
  ASSERT_TRUE(Pulse());
  view->SetVisible(false);
  LumoSprite* first = LumoBody::SpriteOf(appearance->Parts()->first);
  EXPECT_EQ(first->parent, nullptr);
  appearance->SetAnimation(7, 5, 0);
  view->SetVisible(true);
  EXPECT_EQ(first->parent, ThingLayer);
  EXPECT_TRUE(first->Animating);
  EXPECT_EQ(testing_support::ReadDebugLog().find("The sprite is not appended to a cell"), std::string::npos);
}

// A thing view that goes lets go of the colour variant it shows, as an
// animation change does: the store of variants may then let it go too.
TEST_F(Appearance, AViewThatGoesLetsGoOfItsColourVariant) {
  StartThingGame();
  YGThingResource* look = MakeLook("Punter", 1, {{0, 1, false}}, kLookColour);
  // A move of eight colours, whose colour 1 is made on demand.
  ASSERT_TRUE(look->AddMove(new YGResourceMove(4, 1, 8, 0, false)));
  auto* list = new LumoSequenceList;
  framework_testing::AddFrame(*list, framework_testing::MadeGraphic(10, 10, kLookColour));
  ASSERT_TRUE(look->SetSequence(4, 0, 0, list));
  YGThing* view = AddView(MakeRecord("Unit", 1, 10, 10), look);
  view->Appearance->SetAnimation(4, 0, 1);
  YGDynamicResourceController* store = YGDynamicResourceController::Current();
  ASSERT_NE(store, nullptr);
  YGCachedSequence* variant = store->FindCachedSequence(view->Appearance->SequenceList);
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->Count, 1);
  DestroyObject(static_cast<LumoObject*>(view));
  EXPECT_EQ(variant->Count, YGCachedSequence::kUnused);
}

TEST_F(Appearance, HiddenAppearanceHasNoShadowAndADeadUnitGetsNone) {
  StartWithUnit();
  ASSERT_NE(Look()->Shadow, nullptr);
  EXPECT_TRUE(ThingLayer->Sort.Contains(Look()->Shadow));
  unit->SetVisible(false);
  EXPECT_EQ(Look()->Shadow, nullptr);
  unit->Info->Hp = 0.0f;
  unit->SetVisible(true);
  EXPECT_EQ(Look()->Shadow, nullptr);
  unit->SetVisible(false);
  unit->Info->Hp = 0.5f;
  unit->SetVisible(true);
  EXPECT_NE(Look()->Shadow, nullptr);
}

TEST_F(Appearance, ClickFlagsFromButtonAndModifiers) {
  const struct {
    uint32_t button, modifiers;
    int32_t click, down, doubleClick;
  } rows[] = {
      {1, 0, 1, 5, 65},
      {2, 0, 2, 6, 66},
      {4, 0, 1, 5, 65},    // the middle button counts as the first
      {1, 4, 9, 13, 73},   // shift
      {1, 8, 17, 21, 81},  // control
      {2, 12, 26, 30, 90},
      {1, 32, 33, 37, 97},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(YGAppearance::ClickFlags(row.button, row.modifiers), row.click) << row.button << "/" << row.modifiers;
    EXPECT_EQ(YGAppearance::MouseDownFlags(row.button, row.modifiers), row.down) << row.button << "/" << row.modifiers;
    EXPECT_EQ(YGAppearance::DoubleClickFlags(row.button, row.modifiers), row.doubleClick)
        << row.button << "/" << row.modifiers;
  }
}
