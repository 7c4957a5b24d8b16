/*
 * Tests a scrolling list cell and its scroll bar: how the bar places its track and thumb, how the
 * range decides whether the bar shows, and how scrolling by steps, pages, track clicks, arrows and
 * held repeat buttons moves the offset and the thumb. The cell owns the offset. The bar reads it
 * through its Cell pointer and moves the thumb in proportion, so every check here reads both the
 * cell's OffsetY and the thumb's Top. A credits scroller test checks that its text page climbs and
 * then starts again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/LumoObject.h"
#include "game/menus/YGMenuClickPage.h"
#include "game/menus/YGScrollBar.h"
#include "game/menus/YGScrollCell.h"
#include "game/menus/YGMenuScrollButton.h"
#include "game/menus/YGScrolltje.h"
#include "game/menus/YGScrolltjePage.h"
#include "runtime/Input.h"

namespace {

// A list cell 100 pixels high beside a bar of 100 pixels at (300, 20): the
// thumb travels 72 pixels, from 29 down to 101.
class ScrollCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cell->SetViewport(0, 0, 200, 100);
    bar->Cell = cell.get();
    // The bar's top lands at 29, 9 below the given 20. The 82-pixel track minus the 10-pixel thumb
    // leaves the 72 pixels of travel.
    bar->Place(300, 20, 100);
    cell->SetScrollBar(bar.get());
  }

  std::unique_ptr<YGScrollCell, tObjectDestroyer> cell{new YGScrollCell};
  std::unique_ptr<YGScrollBar, tObjectDestroyer> bar{new YGScrollBar};
};

TEST_F(ScrollCellTest, BarIsPlacedWithItsTrackAndThumb) {
  EXPECT_EQ(bar->Left, 300);
  EXPECT_EQ(bar->Top, 29);
  EXPECT_EQ(bar->Track->Left, 301);
  EXPECT_EQ(bar->Track->Top, 29);
  EXPECT_EQ(bar->Track->ActualHeight, 82);
  EXPECT_EQ(bar->Thumb->Left, 301);
  EXPECT_EQ(bar->Thumb->Top, 29);
  EXPECT_TRUE(bar->Thumb->AnimationPrevented);
  EXPECT_TRUE(bar->Track->AnimationPrevented);
}

TEST_F(ScrollCellTest, RowsThatFitExactlyHideAndDisableTheBarAndScrollWithoutFault) {
  // With the arguments used here and in the next test, the content height is 10 × 11 − 10 = 100,
  // or 30 × 11 − 5 = 325, so 100 pixels leaves no room to scroll.
  cell->SetRange(200, 10, 11, 10);  // 100 pixels: exactly the view
  EXPECT_FALSE(bar->Enabled);
  EXPECT_TRUE(bar->AnimationPrevented);
  EXPECT_TRUE(bar->Thumb->AnimationPrevented);
  // Scrolling with no room must leave the offset at 0 and the thumb at the top of the track.
  cell->ScrollBy(5);
  cell->PageBy(1);
  EXPECT_EQ(cell->OffsetY, 0);
  EXPECT_EQ(bar->Thumb->Top, 29);
}

TEST_F(ScrollCellTest, TallerRowsShowAndEnableTheBar) {
  cell->SetRange(200, 30, 11, 5);  // 325 pixels
  EXPECT_TRUE(bar->Enabled);
  EXPECT_FALSE(bar->AnimationPrevented);
  EXPECT_FALSE(bar->Thumb->AnimationPrevented);
  EXPECT_EQ(cell->VirtualHeight, 325);
  EXPECT_EQ(cell->RowHeight, 11);
}

TEST_F(ScrollCellTest, ThumbFollowsScrollByAndPageBy) {
  // The room to scroll is 325 − 100 = 225 pixels. A step is 3 pixels and a page 50, and both clamp
  // to 0..225.
  cell->SetRange(200, 30, 11, 5);  // 225 pixels of room
  struct Step {
    bool page;
    int32_t amount;
    int32_t offset;
    int32_t thumbTop;
  };
  // The thumb's top is 29 + 72 × offset / 225 in integer division. For example, offset 83 gives 29
  // + 5976 / 225 = 29 + 26 = 55. PageBy(10) from 83 clamps at 225, which puts the thumb at 101,
  // the bottom of its travel.
  const Step steps[] = {
      {false, 1, 3, 29 + 72 * 3 / 225},      {false, 10, 33, 29 + 72 * 33 / 225},
      {true, 1, 83, 29 + 72 * 83 / 225},     {true, 10, 225, 101},
      {false, -1, 222, 29 + 72 * 222 / 225}, {true, -20, 0, 29},
  };
  for (const Step& step : steps) {
    if (step.page) {
      cell->PageBy(step.amount);
    } else {
      cell->ScrollBy(step.amount);
    }
    EXPECT_EQ(cell->OffsetY, step.offset);
    EXPECT_EQ(bar->Thumb->Top, step.thumbTop);
    EXPECT_EQ(bar->Thumb->Left, 301);
  }
}

TEST_F(ScrollCellTest, TrackClickPagesTowardsThePointerAndNotOnTheThumb) {
  cell->SetRange(200, 30, 11, 5);
  // From offset 100 the thumb's 10 pixels are 61..70; a page is 50 pixels.
  struct Click {
    int32_t y;
    int32_t offset;
  };
  const Click clicks[] = {{30, 50}, {60, 50}, {61, 100}, {70, 100}, {71, 150}, {110, 150}};
  for (const Click& click : clicks) {
    cell->SetOffsetXY(0, 0);
    // Two pages from 0 give offset 100, so the thumb top is 29 + 72 × 100 / 225 = 61.
    cell->PageBy(2);
    ASSERT_EQ(bar->Thumb->Top, 61);
    // Clicks above 61 page up to 50, clicks on 61..70 hit the thumb and leave 100, and clicks
    // below 70 page down to 150.
    bar->TrackClick(click.y);
    EXPECT_EQ(cell->OffsetY, click.offset) << "click at " << click.y;
  }
}

TEST_F(ScrollCellTest, ArrowActionScrollsByItsDirection) {
  cell->SetRange(200, 30, 11, 5);
  // Each arrow step moves 3 pixels, the same step as ScrollBy(1).
  bar->Scroll(1);
  bar->Scroll(1);
  EXPECT_EQ(cell->OffsetY, 6);
  bar->Scroll(-1);
  EXPECT_EQ(cell->OffsetY, 3);
}

TEST_F(ScrollCellTest, TrackPagePassesTheMouseDownToTheBar) {
  cell->SetRange(200, 30, 11, 5);
  tInputEvent below;
  // At offset 0 the thumb covers 29..38, so 40 below its top is below the thumb and pages down to
  // 50.
  below.Y = bar->Thumb->Top + 40;
  bar->Track->DoMouseDown(&below);
  EXPECT_EQ(cell->OffsetY, 50);
}

}  // namespace

namespace {

TEST(CreditsScrollerTest, TextStartsAgainAfterTwoHundredFrames) {
  std::unique_ptr<YGScrolltje, tObjectDestroyer> scroller(new YGScrolltje);
  // Built with null arguments, the scroller still sets its size and text page.
  scroller->Build(nullptr, nullptr);
  EXPECT_EQ(scroller->VirtualWidth, 355);
  EXPECT_EQ(scroller->VirtualHeight, 2000);
  YGScrolltjePage& text = *scroller->TextPage;
  EXPECT_TRUE(text.AnimationPrevented);
  EXPECT_EQ(text.Left, 20);
  EXPECT_EQ(text.Top, 0);
  // The text climbs 5 pixels a frame, reaching −1000 at frame 200.
  for (int frame = 1; frame <= 200; ++frame) {
    text.Climb();
    ASSERT_EQ(text.Top, -5 * frame);
  }
  // The 201st climb resets the page to (0, 0), which also moves its left edge from 20 to 0. The
  // climb then goes on from there.
  text.Climb();
  EXPECT_EQ(text.Left, 0);
  EXPECT_EQ(text.Top, 0);
  text.Climb();
  EXPECT_EQ(text.Top, -5);
}

}  // namespace

namespace {

// A held arrow: the press primes the counter so the frame after it acts,
// then every fourth frame, and only while the pointer is on the button,
// the button is armed and enabled, and the left button is down.
TEST_F(ScrollCellTest, HeldArrowScrollsOnTheFrameAfterThePressThenEveryFourthFrame) {
  cell->SetRange(200, 30, 11, 5);
  std::unique_ptr<YGMenuScrollButton, tObjectDestroyer> arrow(new YGMenuScrollButton);
  arrow->Bind(bar.get(), 1);
  arrow->Enabled = true;
  arrow->MouseOver = true;
  tInputEvent event;
  // The qualified call runs the repeat button's own mouse-enter rather than any override in the
  // scroll button.
  arrow->YGMenuRepeatButton::DoMouseEnter(&event);
  arrow->RepeatFrames = arrow->RepeatThreshold;  // as the press leaves it
  arrow->RepeatCount = 0;
  std::vector<int32_t> offsets;
  for (int frame = 1; frame <= 9; ++frame) {
    // Frame 1 acts at once because the counter was primed. After that, frames 5 and 9 act, which
    // gives three steps of 3 pixels and a RepeatCount of 3.
    arrow->RepeatFrame(true);
    offsets.push_back(cell->OffsetY);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{3, 3, 3, 3, 6, 6, 6, 6, 9}));
  EXPECT_EQ(arrow->RepeatCount, 3);

  struct Blocked {
    const char* label;
    bool over, armed, enabled, leftDown;
  };
  const Blocked cases[] = {{"pointer off", false, true, true, true},
                           {"disarmed", true, false, true, true},
                           {"disabled", true, true, false, true},
                           {"button up", true, true, true, false}};
  for (const Blocked& blocked : cases) {
    arrow->MouseOver = blocked.over;
    arrow->Armed = blocked.armed;
    arrow->Enabled = blocked.enabled;
    // Each case primes the counter again, so only the one condition that is off can block the
    // step.
    arrow->RepeatFrames = arrow->RepeatThreshold;
    const int32_t before = cell->OffsetY;
    arrow->RepeatFrame(blocked.leftDown);
    EXPECT_EQ(cell->OffsetY, before) << blocked.label;
  }
}

}  // namespace
