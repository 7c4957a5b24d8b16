/*
 * Checks that a YGView shows and hides the things in its tree as the viewport and the things move.
 * RecordingThing counts its shows and hides and keeps InView, and the viewport's list holds the
 * things currently shown. Scroll, SetView and SetPosition move the viewport, which is clamped to
 * the level. SetBox places a thing again in the tree and checks it against the viewport. Further
 * tests count the tree's nodes as things are added, moved and destroyed; follow a show that throws
 * through each of the three viewport calls; and read the evaluation report from the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "GameLevelFixture.h"

namespace level_testing {
namespace {

using framework_testing::LogHas;

// A view of 1600 x 1200 pixels with the viewport on the screen's 800 x 600
// at the world's corner, on a running engine (for the log).
class ViewCullingTest : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ASSERT_TRUE(Start());
    view.reset(new YGView(1600, 1200));
    view->SetView(0, 0, 800, 600);
  }
  void TearDown() override {
    // Destroys the view, and with it every thing its tree owns, before the framework fixture is
    // torn down.
    view.reset();
    FrameworkTest::TearDown();
  }

  // A thing of the view's tree (which owns it).
  RecordingThing* AddThing(int32_t left, int32_t top, int32_t width, int32_t height) {
    auto* thing = new RecordingThing;
    thing->SetBox(left, top, width, height);
    view->InsertThing(thing);
    return thing;
  }
  // Only the show and hide counters are zeroed, so later expectations count just the calls from
  // the next change; InView is kept.
  static void ResetCounts(std::initializer_list<RecordingThing*> things) {
    for (RecordingThing* thing : things) {
      thing->shows = 0;
      thing->hides = 0;
    }
  }
  int32_t Nodes() const { return view->GetStatistic(BSPStatisticNodes); }

  std::unique_ptr<YGView, tObjectDestroyer> view;
};

TEST_F(ViewCullingTest, ThingsOverlappingTheViewportAreShownAndTheOthersHiddenOncePerChange) {
  RecordingThing* left = AddThing(100, 100, 20, 20);
  RecordingThing* right = AddThing(1000, 100, 20, 20);
  RecordingThing* straddling = AddThing(790, 590, 20, 20);
  EXPECT_EQ(left->InView, 1);
  EXPECT_EQ(right->InView, 0);
  EXPECT_EQ(straddling->InView, 1);
  // The viewport spans x 0..800, so it holds the thing at 100 and the one at 790..810 that crosses
  // its edge; the thing at 1000 is outside.
  EXPECT_EQ(view->ViewPort->count, 2);
  ResetCounts({left, right, straddling});

  // The viewport moves to x 400..1200. The thing at 100..120 leaves it, the one at 1000..1020
  // enters it, and the one at 790..810 stays inside, so it gets no call.
  view->Scroll(400, 0);
  EXPECT_EQ(left->hides, 1);
  EXPECT_EQ(left->shows, 0);
  EXPECT_EQ(right->shows, 1);
  EXPECT_EQ(right->hides, 0);
  EXPECT_EQ(straddling->shows + straddling->hides, 0);
  EXPECT_EQ(left->InView, 0);
  EXPECT_EQ(right->InView, 1);
  EXPECT_EQ(view->ViewPort->count, 2);

  ResetCounts({left, right, straddling});
  // A scroll that changes nothing makes no show or hide calls.
  view->Scroll(0, 0);
  for (RecordingThing* thing : {left, right, straddling}) {
    EXPECT_EQ(thing->shows + thing->hides, 0);
  }

  // Putting the viewport back at x 0 reverses the scroll: the left thing is shown again and the
  // right one hidden.
  view->SetView(0, 0, 800, 600);
  EXPECT_EQ(left->shows, 1);
  EXPECT_EQ(right->hides, 1);
  EXPECT_EQ(straddling->shows + straddling->hides, 0);
  EXPECT_EQ(view->ViewPort->IndexOf(static_cast<tNode*>(right)), -1);
  EXPECT_NE(view->ViewPort->IndexOf(static_cast<tNode*>(left)), -1);
}

TEST_F(ViewCullingTest, MovingAThingShowsOrHidesItByTheViewport) {
  RecordingThing* thing = AddThing(100, 100, 20, 20);
  // At 900 the thing lies wholly right of the viewport's 800. At 780 with width 20 it reaches the
  // edge at 800 and is inside again.
  thing->SetBox(900, 100, 20, 20);
  EXPECT_EQ(thing->InView, 0);
  EXPECT_EQ(view->ViewPort->count, 0);
  thing->SetBox(780, 100, 20, 20);
  EXPECT_EQ(thing->InView, 1);
  EXPECT_EQ(view->ViewPort->count, 1);
}

TEST_F(ViewCullingTest, AContainedThingIsNeverShown) {
  RecordingThing* building = AddThing(100, 100, 80, 80);
  auto* unit = new RecordingThing;
  // The container is set before the thing gets its box and is inserted, so the thing is never
  // shown, not even on its first placement.
  unit->Container = building;
  unit->SetBox(120, 120, 10, 10);
  view->InsertThing(unit);
  EXPECT_EQ(unit->InView, 0);

  // The viewport scrolls away and comes back. Its container is shown again, but the contained unit
  // stays hidden, even after it moves.
  view->Scroll(1000, 0);
  view->SetView(0, 0, 800, 600);
  unit->SetBox(130, 120, 10, 10);
  EXPECT_EQ(unit->InView, 0);
  EXPECT_EQ(view->ViewPort->IndexOf(static_cast<tNode*>(unit)), -1);
  EXPECT_EQ(building->InView, 1);
}

TEST_F(ViewCullingTest, TheViewportStaysInsideTheLevelAndFlushWithItsFarEdge) {
  struct Case {
    const char* name;
    int32_t fromX, fromY;
    int32_t dx, dy;
    int32_t x, y;
  };
  // The level is 1600 x 1200 and the viewport 800 x 600, so the origin is kept within 0..800 and
  // 0..600. For example, 799 + 2 stops at 800, and 600 - 10 gives 590.
  const Case cases[] = {
      {"past the right edge", 0, 0, 5000, 0, 800, 0},
      {"past the bottom", 800, 0, 0, 5000, 800, 600},
      {"back past the origin", 800, 600, -9000, -10, 0, 590},
      {"just inside", 0, 0, 799, 599, 799, 599},
      {"onto the edge", 799, 599, 1, 1, 800, 600},
      {"one past the edge", 799, 599, 2, 2, 800, 600},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    view->SetPosition(test.fromX, test.fromY);
    view->Scroll(test.dx, test.dy);
    EXPECT_EQ(view->ViewPort->origin.x, test.x);
    EXPECT_EQ(view->ViewPort->origin.y, test.y);
    EXPECT_EQ(view->ViewPort->size.x, 800);
    EXPECT_EQ(view->ViewPort->size.y, 600);
  }
  view->SetPosition(800, 600);
  int32_t x = 0;
  int32_t y = 0;
  // From the origin (800, 600), the centre adds half the viewport: 800 + 400 = 1200 and 600 + 300
  // = 900.
  view->GetCentre(x, y);
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 900);
}

TEST_F(ViewCullingTest, AViewSmallerThanTheScreenKeepsTheViewportAtTheCorner) {
  // This view is only 400 wide, narrower than the 800-pixel viewport, so x stays at 0. The height
  // of 1200 still lets y move, up to 1200 - 600 = 600.
  view.reset(new YGView(400, 1200));
  RecordingThing* thing = AddThing(350, 10, 20, 20);
  view->SetView(0, 0, 800, 600);
  view->Scroll(100, 100);
  EXPECT_EQ(view->ViewPort->origin.x, 0);
  EXPECT_EQ(view->ViewPort->origin.y, 100);
  view->SetPosition(-50, 2000);
  EXPECT_EQ(view->ViewPort->origin.x, 0);
  EXPECT_EQ(view->ViewPort->origin.y, 600);
  // With the origin at y 600 the viewport covers 600..1200, so the thing at y 10..30 is out of
  // view.
  EXPECT_EQ(thing->InView, 0);
}

TEST_F(ViewCullingTest, NodesAreMadeForThingsAndDeletedWhenTheyMoveAwayOrLeave) {
  // The node count of the tree before any thing is added.
  const int32_t bare = Nodes();
  RecordingThing* thing = AddThing(1500, 1100, 10, 10);
  EXPECT_GT(Nodes(), bare);
  // Split down to 64 pixels, no further.
  ASSERT_NE(thing->node, nullptr);
  // A leaf is no larger than the minimum size while its parent is larger, so splitting stopped at
  // the first node small enough.
  EXPECT_LE(std::max(thing->node->size.x, thing->node->size.y), YGViewNode::kMinimumSize);
  ASSERT_NE(thing->node->parent, nullptr);
  EXPECT_GT(std::max(thing->node->parent->size.x, thing->node->parent->size.y), YGViewNode::kMinimumSize);

  // Moved across the level, the thing leaves no empty branch behind: the
  // tree is the one a thing put there at once would make.
  thing->SetBox(20, 1100, 10, 10);
  const int32_t moved = Nodes();
  {
    // A second view of the same size gets one thing, inserted directly at the moved thing's box,
    // for comparison.
    std::unique_ptr<YGView, tObjectDestroyer> fresh(new YGView(1600, 1200));
    fresh->SetView(0, 0, 800, 600);
    auto* twin = new RecordingThing;
    twin->SetBox(20, 1100, 10, 10);
    fresh->InsertThing(twin);
    EXPECT_EQ(moved, fresh->GetStatistic(BSPStatisticNodes));
  }

  // Destroying the thing removes it from the tree. Its branch goes too, and the viewport is left
  // as the only object.
  DestroyObject(static_cast<LumoObject*>(thing));
  EXPECT_EQ(Nodes(), bare);
  EXPECT_EQ(view->GetStatistic(BSPStatisticObjects), 1);
}

TEST_F(ViewCullingTest, SetViewSurvivesAFailingShowAndScrollPassesItOn) {
  RecordingThing* thing = AddThing(1000, 100, 20, 20);
  thing->failWhenShown = true;

  // SetView to x 800 brings the thing at 1000 into view, and its show throws. SetView logs the
  // exception and does not pass it on.
  EXPECT_NO_THROW(view->SetView(800, 0, 800, 600));
  EXPECT_TRUE(LogHas("(INT) Unhandled exception during YGView::SetView(800,0, 800,600)\n"));

  view->SetView(0, 0, 800, 600);
  // Scroll and SetPosition log the same kind of line but pass the exception on.
  EXPECT_THROW(view->Scroll(500, 0), std::runtime_error);
  EXPECT_TRUE(LogHas("(INT) Unhandled exception during YGView::Scroll(500,0)\n"));
  EXPECT_THROW(view->SetPosition(700, 20), std::runtime_error);
  EXPECT_TRUE(LogHas("(INT) Unhandled exception during YGView::SetPosition(700,20)\n"));

  thing->failWhenShown = false;
  // Once showing no longer fails, a scroll by nothing leaves the thing in view.
  view->Scroll(0, 0);
  EXPECT_EQ(thing->InView, 1);
}

TEST_F(ViewCullingTest, TheEvaluationReportLogsSixFiguresOfTheTree) {
  // 64 pixels square is never split: one node holding the viewport and two
  // things.
  view.reset(new YGView(64, 64));
  AddThing(1, 1, 5, 5);
  AddThing(40, 40, 5, 5);
  // Objects counts the viewport and the two things, and Size is the sum of NSize and OSize: 4 +
  // 108 = 112.
  view->EvaluationReport();
  EXPECT_TRUE(LogHas("BSP Evaluation report:\n"
                     "   Nodes:   1\n"
                     "   Objects: 3\n"
                     "   Size:    112\n"
                     "   NSize:   4\n"
                     "   OSize:   108\n"
                     "   Depth:   1\n"));
}

}  // namespace
}  // namespace level_testing
