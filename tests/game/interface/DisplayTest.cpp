/*
 * Tests the extension panel's counter displays and its countdown timer. A parameterised suite
 * checks the four-character text of YGExtensionPanel::FormatCounter. The DisplayTest fixture plays
 * the screen and keeps the panel's timer. Its tests either send values through the game's event
 * listener (EventParameter, EventTimer) or drive the timer directly (SetFrames, Tick). They then
 * read the shown text, the clock sprite's state, or the ink in the last presented frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "InterfaceFixture.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGTimer.h"
#include "framework/LumoFontNode.h"
#include "framework/LumoPage.h"
#include "platform/Testing.h"
#include "support/PresentedInk.h"

namespace interface_testing {
namespace {

// One input value and the exact text FormatCounter must return for it.
struct CounterCase {
  int32_t value;
  const char* shown;
};

class NumberDisplay : public testing::TestWithParam<CounterCase> {};

TEST_P(NumberDisplay, WritesFourDigitsThousandsOrMillions) {
  EXPECT_EQ(YGExtensionPanel::FormatCounter(GetParam().value), GetParam().shown);
}

// The cases sit on the switch points. 9999 is the largest value written plainly, and 10000 turns
// into thousands padded to three digits as "010K". 999999 is the last thousands form, and 1000000
// starts the millions. A negative value keeps its minus sign and pads to three digits.
INSTANTIATE_TEST_SUITE_P(Values, NumberDisplay,
                         testing::Values(CounterCase{9999, "9999"}, CounterCase{10000, "010K"},
                                         CounterCase{999999, "999K"}, CounterCase{1000000, "001M"},
                                         CounterCase{-5, "-005"}, CounterCase{0, "0000"}));

class DisplayTest : public InterfaceTest {
 protected:
  // A fatal ASSERT in SetUp skips the test body, so no test dereferences a missing panel or timer
  // through the cached pointer.
  void SetUp() override {
    InterfaceTest::SetUp();
    PlayScreen();
    ASSERT_NE(ExtensionPanel, nullptr);
    ASSERT_NE(ExtensionPanel->Timer, nullptr);
    timer = ExtensionPanel->Timer;
  }
  // A null Clock counts as hidden, so tests can ask before the timer has ever made its clock
  // picture.
  bool ClockShown() const { return timer->Clock != nullptr && timer->Clock->Animating; }
  YGTimer* timer = nullptr;
};

// Parameter 2 of player 1 goes to the first display and parameter 18 to the second. The 77 sent
// for player 2 must leave the first display at "010K".
TEST_F(DisplayTest, TheLocalPlayersFragsAndSecondCounterReachTheDisplays) {
  Game->EventListener->EventParameter(1, static_cast<ParamEnum>(2), 10000);
  Game->EventListener->EventParameter(1, static_cast<ParamEnum>(18), 1000000);
  Game->EventListener->EventParameter(2, static_cast<ParamEnum>(2), 77);
  EXPECT_EQ(ExtensionPanel->FirstDisplayText, "010K");
  EXPECT_EQ(ExtensionPanel->SecondDisplayText, "001M");
}

// Where the counters are drawn: each display is a page of 50 x 18 at (140,
// 16) and (140, 51) of the panel, its figures in the LCD font (blocks 4 x 6
// here) from 2 pixels and the font's spacing in and 4 pixels down.
TEST_F(DisplayTest, TheCountersStandInTheirDisplaysInTheLcdFigures) {
  // The panel is opened and given frames before the counters change. One more frame then presents
  // the new figures for measurement.
  ExtensionPanel->Open();
  Frames(30);
  Game->EventListener->EventParameter(1, static_cast<ParamEnum>(2), 1234);
  Game->EventListener->EventParameter(1, static_cast<ParamEnum>(18), 56);
  Frames(1);
  const auto frame = platform::testing::LastPresentedFrame();
  const uint32_t ink = ConvertRGB(sRGB{255, 0, 0});
  const int32_t spacing = ExtensionPanel->LcdFont->Spacing;
  for (const LumoPage* display : {ExtensionPanel->FirstDisplay, ExtensionPanel->SecondDisplay}) {
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->Left, 140);
    EXPECT_EQ(display->ActualWidth, 50);
    EXPECT_EQ(display->ActualHeight, 18);
    // The page's cell position is turned into screen pixels, so the ink box is searched only
    // inside that display's 50 x 18 area.
    const int32_t left = display->CellToScreenX(display->Left);
    const int32_t top = display->CellToScreenY(display->Top);
    const testing_support::tInkBox figures = testing_support::PresentedInk(frame, left, top, 50, 18, ink);
    EXPECT_EQ(figures.left - left, 2 + spacing);
    EXPECT_EQ(figures.top - top, 4);
    // Four figures each take a glyph plus the spacing, except the last one's trailing spacing.
    // With 4-pixel blocks and a spacing of 1, that is 4 * 5 - 1 = 19.
    EXPECT_EQ(figures.width, 4 * (kGlyphWidth + spacing) - spacing);
    EXPECT_EQ(figures.height, 6);
  }
}

// Each bad count is preceded by a valid 36 frames ("00:03"), so the drop to zero is seen as a
// reset. At 12 frames a second, 71280 frames are 5940 s, which shows "99:00". One frame more is
// refused, and so is any negative count.
TEST_F(DisplayTest, CountsTooLargeOrNegativeShowZeroAtOnce) {
  for (const int32_t frames : {71281, 100000, -5, -100}) {
    SCOPED_TRACE(frames);
    Game->EventListener->EventTimer(1, 36, nullptr);
    ASSERT_EQ(timer->ShownText, "00:03");
    Game->EventListener->EventTimer(1, frames, nullptr);
    EXPECT_EQ(timer->FramesLeft, 0);
    EXPECT_EQ(timer->ShownText, "00:00");
    EXPECT_FALSE(ClockShown());
  }
  Game->EventListener->EventTimer(1, 71280, nullptr);
  EXPECT_EQ(timer->ShownText, "99:00");
}

TEST_F(DisplayTest, TheClockCountsDownHoldsZeroThenEmptiesWithTheClockPicture) {
  timer->SetFrames(36);
  EXPECT_EQ(timer->ShownText, "00:03");
  std::string last = timer->ShownText;
  int32_t frames = 0;
  std::vector<std::string> shown;
  // The loop stops once the text is empty while the clock picture shows. The 100-tick bound ends
  // the loop if that never happens.
  while (frames < 100 && !(timer->ShownText.empty() && ClockShown())) {
    timer->Tick();
    ++frames;
    if (timer->ShownText != last) {
      shown.push_back(timer->ShownText);
      last = timer->ShownText;
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:02", "00:01", "00:00", ""}));
  // 36 frames: 00:00 from 11 frames left to -11, then the page empties.
  EXPECT_EQ(frames, 36 + 12);
  // "00:00" held from frame 25 (11 left) to frame 47 (-11 left).
  timer->SetFrames(36);
  // A fresh count of 36 is ticked 60 times, counting the ticks that read "00:00". Frames 25
  // through 47 inclusive make 23, and the clock stays shown afterwards.
  int32_t zeroFrames = 0;
  for (int32_t frame = 0; frame < 60; ++frame) {
    timer->Tick();
    zeroFrames += timer->ShownText == "00:00" ? 1 : 0;
  }
  EXPECT_EQ(zeroFrames, 23);
  EXPECT_TRUE(ClockShown());
  // A new count hides the clock again.
  timer->SetFrames(120);
  EXPECT_FALSE(ClockShown());
  EXPECT_EQ(timer->ShownText, "00:10");
}

// Three game frames must lower FramesLeft by at least one and by no more than three, so the game
// loop ticks the timer at most once per frame.
TEST_F(DisplayTest, GameFramesRunTheTimer) {
  Game->EventListener->EventTimer(1, 36, nullptr);
  const int32_t before = timer->FramesLeft;
  Frames(3);
  EXPECT_LT(timer->FramesLeft, before);
  EXPECT_GE(timer->FramesLeft, before - 3);
}

}  // namespace
}  // namespace interface_testing
