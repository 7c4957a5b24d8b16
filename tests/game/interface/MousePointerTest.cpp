#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoPage.h"
#include "game/YGThing.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGMouse.h"

namespace interface_testing {
namespace {

struct PointerFrame {
  const char* name;
  int32_t x, y;
};

// Every frame of the three pointers with its offset from the hot spot.
const std::vector<std::vector<PointerFrame>>& PointerFrames() {
  static const std::vector<std::vector<PointerFrame>> frames = {
      {{"mpdef00", 0, 0}},
      {{"mpsel00", 0, 0},
       {"mpsel01", 0, -5},
       {"mpsel02", -1, -10},
       {"mpsel03", -18, -8},
       {"mpsel04", -20, 0},
       {"mpsel05", -10, 0},
       {"mpsel06", 0, 0}},
      {{"mpatt00", -11, -5},
       {"mpatt01", -16, -8},
       {"mpatt02", -20, -9},
       {"mpatt03", -21, -10},
       {"mpatt04", -22, -10},
       {"mpatt05", -21, -10},
       {"mpatt06", -18, -8}}};
  return frames;
}

// Each frame picture is 2 x 2 in a colour of its own.
sRGB FrameColour(int32_t pointer, int32_t frame) {
  return sRGB{static_cast<uint8_t>(24 + 8 * (pointer * 7 + frame)), 8, 200};
}

constexpr sRGB kWhite{255, 255, 255};
constexpr sRGB kBlack{0, 0, 0};
// An own rat and an enemy's rat near the local player's start cell; the
// pointer shapes of those are 1 (select) and 3 (attack).
constexpr int32_t kOwnRatX = 52;
constexpr int32_t kEnemyRatX = 60;
constexpr int32_t kRatY = 102;

class MousePointerTest : public InterfaceTest {
 protected:
  void SetUp() override {
    const std::vector<std::vector<PointerFrame>>& pointers = PointerFrames();
    for (size_t pointer = 0; pointer < pointers.size(); ++pointer) {
      for (size_t frame = 0; frame < pointers[pointer].size(); ++frame) {
        AddPicture(pointers[pointer][frame].name, 2, 2,
                   FrameColour(static_cast<int32_t>(pointer), static_cast<int32_t>(frame)));
      }
    }
    InterfaceTest::SetUp();
  }

  // The player's rat is selected: it can attack the other player's.
  void PlayWithRats() {
    PlayScreen({{"UnitRat", kOwnRatX, kRatY}, {"UnitRat", kEnemyRatX, kRatY, 2}});
    ASSERT_NE(MousePointer, nullptr);
    ViewOf(ids[0])->SetSelection(true);
    Frames(1);
  }
  void PointAt(int32_t cellX, int32_t cellY) {
    ScreenPointOf(cellX, cellY, pointerX, pointerY);
    MouseTo(pointerX, pointerY);
  }
  // The frame of the pointer that shows at (x, y) in the presented frame:
  // the one whose colour lies at its offset; -1 for none.
  static int32_t ShownFrame(int32_t pointer, int32_t x, int32_t y) {
    const std::vector<PointerFrame>& frames = PointerFrames()[pointer];
    for (size_t frame = 0; frame < frames.size(); ++frame) {
      if (Presented(x + frames[frame].x, y + frames[frame].y) ==
          ConvertRGB(FrameColour(pointer, static_cast<int32_t>(frame)))) {
        return static_cast<int32_t>(frame);
      }
    }
    return -1;
  }
  static bool TooltipShown() { return MousePointer->Tooltip != nullptr && MousePointer->Tooltip->Animating; }

  int32_t pointerX = 0;
  int32_t pointerY = 0;
};

TEST_F(MousePointerTest, ThePointerFollowsTheCursorEveryFrame) {
  PlayScreen();
  ASSERT_NE(MousePointer, nullptr);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {200, 150}, {640, 420}}) {
    MouseTo(x, y);
    Frames(1);
    EXPECT_EQ(MousePointer->Left, x);
    EXPECT_EQ(MousePointer->Top, y);
    EXPECT_EQ(ShownFrame(YGMouse::kDefaultPointer, x, y), 0) << x << "," << y;
  }
}

TEST_F(MousePointerTest, EachPointerShowsItsFramesAtTheirOffsets) {
  PlayScreen();
  ASSERT_NE(MousePointer, nullptr);
  MouseTo(400, 300);
  for (int32_t pointer = 0; pointer < YGMouse::kPointerCount; ++pointer) {
    MousePointer->SetPointer(pointer);
    const auto count = static_cast<int32_t>(PointerFrames()[pointer].size());
    std::set<int32_t> shown;
    for (int32_t frame = 0; frame < count; ++frame) {
      Frames(1);
      const int32_t found = ShownFrame(pointer, 400, 300);
      EXPECT_GE(found, 0) << "pointer " << pointer;
      shown.insert(found);
    }
    EXPECT_EQ(static_cast<int32_t>(shown.size()), count) << "pointer " << pointer << " plays every frame";
  }
  // No fourth pointer: the one shown stays.
  MousePointer->SetPointer(3);
  MousePointer->SetPointer(-1);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kAttackPointer);
}

TEST_F(MousePointerTest, PointingAtAThingShowsItsPointerAndName) {
  PlayWithRats();
  PointAt(kOwnRatX, kRatY);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kSelectPointer);
  YGThing* rat = ViewOf(ids[0]);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(MousePointer->TooltipText, rat->GetName());
  EXPECT_FALSE(MousePointer->TooltipText.empty());
  EXPECT_TRUE(TooltipShown());
  Frames(1);
  // Black text on white, 12 pixels right of and below the pointer.
  const int32_t left = pointerX + YGMouse::kTooltipOffset;
  const int32_t top = pointerY + YGMouse::kTooltipOffset;
  EXPECT_EQ(MousePointer->Tooltip->Left, left);
  EXPECT_EQ(MousePointer->Tooltip->Top, top);
  EXPECT_EQ(Presented(left, top), ConvertRGB(kWhite));
  // The first glyph follows one pixel of spacing; lower-case letters show
  // with the capitals' glyphs.
  EXPECT_EQ(Presented(left + YGMouse::kTooltipMargin + 1, top + YGMouse::kTooltipMargin), ConvertRGB(kBlack));
  EXPECT_EQ(MousePointer->Tooltip->Graphic->Width,
            2 * YGMouse::kTooltipMargin + 5 * static_cast<int32_t>(MousePointer->TooltipText.size()));
  EXPECT_EQ(ShownFrame(YGMouse::kSelectPointer, pointerX, pointerY) >= 0, true);

  PointAt(kEnemyRatX, kRatY);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kAttackPointer);
  EXPECT_TRUE(TooltipShown());

  MouseTo(400, 60);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  EXPECT_FALSE(TooltipShown());
  Frames(1);
  EXPECT_NE(Presented(left, top), ConvertRGB(kWhite));
}

// The pointer offers an order only while a selected unit can carry it
// out: over the enemy rat with nothing selected it stays plain (the name
// still shows), and it turns to the attack as the player's rat is
// selected, the pointer resting where it is.
TEST_F(MousePointerTest, ThePointerOffersAnOrderOnlyWhileTheSelectionCanCarryItOut) {
  PlayWithRats();
  ViewOf(ids[0])->SetSelection(false);
  Frames(1);
  PointAt(kEnemyRatX, kRatY);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  EXPECT_TRUE(TooltipShown());
  ViewOf(ids[0])->SetSelection(true);
  Frames(1);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kAttackPointer);
  ViewOf(ids[0])->SetSelection(false);
  Frames(1);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
}

TEST_F(MousePointerTest, APointerLockKeepsThePlainPointerUntilTheLastUnlock) {
  PlayWithRats();
  PointAt(kEnemyRatX, kRatY);
  ASSERT_EQ(MousePointer->Pointer, YGMouse::kAttackPointer);
  Level()->LockPointerShape();
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  EXPECT_FALSE(TooltipShown());
  Level()->LockPointerShape();
  PointAt(kOwnRatX, kRatY);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  EXPECT_FALSE(TooltipShown());
  Level()->UnlockPointerShape();
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  Level()->UnlockPointerShape();
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kSelectPointer);
  EXPECT_TRUE(TooltipShown());
}

TEST_F(MousePointerTest, ThePanelFrameLocksThePointer) {
  PlayWithRats();
  PointAt(kOwnRatX, kRatY);
  ASSERT_EQ(MousePointer->Pointer, YGMouse::kSelectPointer);
  // Over the minimap panel's frame, then back over the map.
  MouseTo(30, 590);
  EXPECT_EQ(Level()->PointerLocks, 1);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
  EXPECT_FALSE(TooltipShown());
  MouseTo(400, 60);
  EXPECT_EQ(Level()->PointerLocks, 0);
  EXPECT_EQ(MousePointer->Pointer, YGMouse::kDefaultPointer);
}

// A mark left on the tooltip's page shows whether the page was printed
// again: an unchanged text is only placed and shown, whichever thing bears
// it, and only another text prints the page anew.
TEST_F(MousePointerTest, AnUnchangedTooltipTextDrawsNothing) {
  PlayWithRats();
  PointAt(kOwnRatX, kRatY);
  ASSERT_TRUE(TooltipShown());
  const std::string name = MousePointer->TooltipText;
  const auto pageAt = [](int32_t x, int32_t y) { return MousePointer->Tooltip->Graphic->GetPixel(x, y); };
  const uint32_t mark = ConvertRGB(sRGB{0, 255, 0});
  MousePointer->Tooltip->Graphic->SetPixel(0, 0, mark);

  MouseTo(400, 60);
  ASSERT_FALSE(TooltipShown());
  PointAt(kEnemyRatX, kRatY);  // another rat: the same name
  ASSERT_TRUE(TooltipShown());
  EXPECT_EQ(MousePointer->TooltipText, name);
  EXPECT_EQ(pageAt(0, 0), mark);
  Frames(1);
  const LumoPage* tooltip = MousePointer->Tooltip;
  EXPECT_EQ(tooltip->Left, pointerX + YGMouse::kTooltipOffset);  // placed beside the pointer
  EXPECT_EQ(tooltip->Top, pointerY + YGMouse::kTooltipOffset);
  EXPECT_EQ(Presented(tooltip->Left, tooltip->Top), mark);

  MousePointer->SetTooltip("ANOTHER NAME");
  EXPECT_EQ(pageAt(0, 0), ConvertRGB(kWhite));
}

// Near every edge and corner the tooltip lies wholly on the screen and
// keeps its distance from the pointer's hot spot across and down: the
// pointer, drawn over it, never hides a part of it (pushed back inside at
// the right edge, it once slid under the pointer and lost its right side).
TEST_F(MousePointerTest, TheTooltipStaysOnTheScreenClearOfThePointer) {
  PlayScreen();
  ASSERT_NE(MousePointer, nullptr);
  const struct {
    int32_t x, y;
  } places[] = {{kScreenWidth - 3, 300},          {kScreenWidth - 3, kScreenHeight - 2}, {400, kScreenHeight - 2},
                {2, kScreenHeight - 2},           {2, 300},                              {2, 2},
                {400, 2},                         {kScreenWidth - 3, 2},                 {400, 300}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
    MouseTo(place.x, place.y);
    Frames(1);
    MousePointer->SetTooltip("A RATHER LONG NAME");
    Frames(1);
    const LumoPage* tooltip = MousePointer->Tooltip;
    const int32_t right = tooltip->Left + tooltip->Graphic->Width;
    const int32_t bottom = tooltip->Top + tooltip->Graphic->Height;
    EXPECT_GE(tooltip->Left, 0);
    EXPECT_GE(tooltip->Top, 0);
    EXPECT_LE(right, kScreenWidth);
    EXPECT_LE(bottom, kScreenHeight);
    EXPECT_TRUE(tooltip->Left >= place.x + YGMouse::kTooltipOffset || right <= place.x - YGMouse::kTooltipOffset);
    EXPECT_TRUE(tooltip->Top >= place.y + YGMouse::kTooltipOffset || bottom <= place.y - YGMouse::kTooltipOffset);
    EXPECT_EQ(Presented(tooltip->Left, tooltip->Top), ConvertRGB(kWhite));
    EXPECT_EQ(Presented(right - 1, bottom - 1), ConvertRGB(kWhite));
  }
  MousePointer->SetTooltip("");
  EXPECT_FALSE(TooltipShown());
}

// A name over the message window's lines hid the words under it: with the
// pointer just above the lines the tooltip goes above the pointer, and with
// the pointer on the lines above them.
TEST_F(MousePointerTest, TheTooltipKeepsOffTheMessageWindowsLines) {
  PlayScreen();
  ASSERT_NE(MousePointer, nullptr);
  ASSERT_NE(MessageWindow, nullptr);
  ASSERT_NE(MessageWindow->AddMessage("Trash a lamp: hold right-click on it.", YGMessageWindow::kForever), nullptr);
  Frames(1);
  const int32_t linesTop = MessageWindow->Top;
  const int32_t linesBottom = MessageWindow->Top + MessageWindow->Height;
  ASSERT_GT(linesTop, 100);
  for (const int32_t y : {linesTop - 6, linesTop + 2}) {
    SCOPED_TRACE(y);
    MouseTo(400, y);
    Frames(1);
    MousePointer->SetTooltip("BIG RON");
    Frames(1);
    const LumoPage* tooltip = MousePointer->Tooltip;
    const int32_t bottom = tooltip->Top + tooltip->Graphic->Height;
    EXPECT_TRUE(bottom <= linesTop || tooltip->Top >= linesBottom) << tooltip->Top << " " << bottom;
    EXPECT_GE(tooltip->Top, 0);
  }
}

}  // namespace
}  // namespace interface_testing
