#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "GraphicPixels.h"
#include "MenuFixture.h"
#include "framework/LumoCell.h"
#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGFlag.h"
#include "platform/Testing.h"
#include "runtime/Graphics.h"

namespace menu_testing {
namespace {

// A picture of every column and row its own colour, with a magenta
// top-left corner.
Graphic Emblem(int32_t side) {
  Graphic emblem(CreateGraphic(side, side, Rgb(0, 0, 0)));
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const bool corner = x < 10 && y < 10;
      SetGraphicPixel(emblem.get(), x, y,
                      corner ? GetColor(255, 0, 255)
                             : GetColor(static_cast<uint32_t>(2 * x + 40), static_cast<uint32_t>(2 * y + 40), 120));
    }
  }
  return emblem;
}

// Frame n drawn on a fresh magenta 65 x 170 graphic.
std::vector<uint32_t> Frame(int32_t frame, GraphicHandle source, bool* drawn = nullptr) {
  Graphic target(CreateGraphic(YGFlag::kFrameWidth, YGFlag::kFrameHeight, Rgb(255, 0, 255)));
  const bool result = YGFlag::RenderFrame(frame, target.get(), source);
  if (drawn != nullptr) {
    *drawn = result;
  }
  return Pixels(target.get());
}

class FlagTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(StartMenus());
  }

  // A flag of the menus' root cell on the picture, populated.
  YGFlag* MakeFlag(LumoGraphicNode* source) {
    auto* flag = new YGFlag;
    MenuLevel->RootCell->Append(flag);
    flag->SetSource(source);
    flag->Populate();
    return flag;
  }
};

TEST_F(FlagTest, TwentyFourFramesMakeOneWaveThatLoops) {
  const Graphic emblem = Emblem(98);
  std::set<std::vector<uint32_t>> frames;
  for (int32_t frame = 0; frame < YGFlag::kFrameCount; ++frame) {
    frames.insert(Frame(frame, emblem.get()));
  }
  EXPECT_EQ(frames.size(), 24u);
  // A full turn on from frame 0 is frame 0 again, so the sequence runs on
  // without a jump; half a turn is not.
  EXPECT_EQ(Frame(24, emblem.get()), Frame(0, emblem.get()));
  EXPECT_EQ(Frame(-1, emblem.get()), Frame(23, emblem.get()));
  EXPECT_NE(Frame(12, emblem.get()), Frame(0, emblem.get()));
}

// The swing of the cloth's last column (the picture's column 0, drawn last,
// at x 1) in frame n, read from its shade: a grey picture's pixel shows
// 100 + 5 a step of the wave, the row it lands on 100 shifted by the wave.
int32_t Swing(int32_t frame) {
  const Graphic grey(CreateGraphic(98, 98, Rgb(100, 100, 100)));
  Graphic target(CreateGraphic(YGFlag::kFrameWidth, YGFlag::kFrameHeight, Rgb(255, 0, 255)));
  EXPECT_TRUE(YGFlag::RenderFrame(frame, target.get(), grey.get()));
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  GetRGB(GetGraphicPixel(target.get(), 1, 100), red, green, blue);
  return (static_cast<int32_t>(red) - 100) / 5;
}

// Frame n shows the wave n twenty-fourths of a turn behind frame 0, so at a
// column the swing over the frames is one sampled turn of a sine: it steps
// a 24th of its turn at a time, crosses the middle twice, and half a turn
// on (12 frames) it is the same swing the other way.
TEST_F(FlagTest, EachFrameIsATwentyFourthOfATurnOnFromTheOneBefore) {
  std::vector<int32_t> swings;
  for (int32_t frame = 0; frame < YGFlag::kFrameCount; ++frame) {
    swings.push_back(Swing(frame));
  }
  // The column's reach: 97 / 9 pixels, truncated.
  EXPECT_EQ(*std::max_element(swings.begin(), swings.end()), 10);
  int32_t crossings = 0;
  for (int32_t frame = 0; frame < YGFlag::kFrameCount; ++frame) {
    SCOPED_TRACE(frame);
    const int32_t next = swings[(frame + 1) % YGFlag::kFrameCount];
    EXPECT_EQ(swings[(frame + 12) % YGFlag::kFrameCount], -swings[frame]);
    // A 24th of a turn moves a reach of 10.8 by at most 2.9 pixels.
    EXPECT_LE(std::abs(next - swings[frame]), 3);
    crossings += (swings[frame] < 0) != (next < 0) ? 1 : 0;
  }
  EXPECT_EQ(crossings, 2);
}

TEST_F(FlagTest, ClothShowsThePictureLeaningBackWithTheSeamInBrown) {
  const Graphic emblem = Emblem(98);
  Graphic target(CreateGraphic(YGFlag::kFrameWidth, YGFlag::kFrameHeight, Rgb(255, 0, 255)));
  ASSERT_TRUE(YGFlag::RenderFrame(0, target.get(), emblem.get()));
  // The loose end (source column 97) hangs at the right, its wave still
  // 0: x = 96 - 37, starting 97 - 96 = 1 from the top, unshaded and
  // shortened, so that its second row lands on its first.
  EXPECT_EQ(GetGraphicPixel(target.get(), 59, 1), GetColor(2 * 97 + 40, 2 * 1 + 40, 120));
  EXPECT_EQ(GetGraphicPixel(target.get(), 59, 0), GetColor(255, 0, 255));
  // The magenta corner of the picture shows brown somewhere, and magenta
  // stays only where the cloth does not lie.
  const std::vector<uint32_t> pixels = Pixels(target.get());
  size_t brownish = 0;
  for (uint32_t pixel : pixels) {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    GetRGB(pixel, red, green, blue);
    // Brown 48, 41, 33 shaded by 5 a step of the wave.
    brownish += red + 7 == green + 14 && green + 8 == blue + 16 && red != 255 ? 1 : 0;
  }
  EXPECT_GT(brownish, 50u);
}

TEST_F(FlagTest, APictureNotNinetyEightSquareDrawsNothing) {
  struct Case {
    int32_t width;
    int32_t height;
  };
  for (const Case& test : {Case{50, 50}, Case{98, 97}, Case{99, 98}}) {
    SCOPED_TRACE(test.width * 1000 + test.height);
    Graphic source(CreateGraphic(test.width, test.height, Rgb(0, 200, 0)));
    bool drawn = true;
    const std::vector<uint32_t> pixels = Frame(0, source.get(), &drawn);
    EXPECT_FALSE(drawn);
    for (uint32_t pixel : pixels) {
      ASSERT_EQ(pixel, GetColor(255, 0, 255));
    }
  }
  EXPECT_TRUE(game_testing::LogHas("Flag picture of 50 x 50 is not 98 x 98, no flag drawn"));
}

// A shown flag lets the page behind it through around the cloth: the frame's
// magenta fill is never drawn. The frame's first column lies left of the
// cloth in every frame.
TEST_F(FlagTest, AroundTheClothThePageBehindShowsThrough) {
  auto* picture = new LumoGraphicNode;
  picture->SetData(reinterpret_cast<uintptr_t>(Emblem(98).release()));
  MenuLevel->GraphicList->Append(picture);
  YGFlag* flag = MakeFlag(picture);
  ASSERT_EQ(flag->SequenceList->Count, 24);
  constexpr int32_t kLeft = 300;
  constexpr int32_t kTop = 200;
  flag->SetPosition(kLeft, kTop);
  ShowMenuWidget(flag, true);
  const uint32_t magenta = GetColor(255, 0, 255);
  for (int32_t frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(Pulse());
    const platform::testing::PresentedFrame presented = platform::testing::LastPresentedFrame();
    for (const int32_t y : {0, 60, 120, YGFlag::kFrameHeight - 1}) {
      EXPECT_NE(platform::testing::PresentedPixel(presented, kLeft, kTop + y), magenta)
          << "frame " << frame << ", row " << y;
    }
  }
  DestroyObject(flag);
  DestroyObject(picture);
}

TEST_F(FlagTest, FlagHasItsFramesOnlyWithAPictureOfTheRightSize) {
  struct Case {
    int32_t side;  // 0: no picture
    int32_t frames;
  };
  for (const Case& test : {Case{98, 24}, Case{50, 0}, Case{0, 0}}) {
    SCOPED_TRACE(test.side);
    LumoGraphicNode* picture = nullptr;
    if (test.side > 0) {
      picture = new LumoGraphicNode;
      picture->SetData(reinterpret_cast<uintptr_t>(Emblem(test.side).release()));
      MenuLevel->GraphicList->Append(picture);
    }
    YGFlag* flag = MakeFlag(picture);
    ASSERT_NE(flag->SequenceList, nullptr);
    EXPECT_EQ(flag->SequenceList->Count, test.frames);
    EXPECT_EQ(flag->SequenceList->FramesPerPulse, 24u);
    EXPECT_EQ(flag->SequenceList->Repeats, -1);
    if (test.frames > 0) {
      std::set<std::vector<uint32_t>> frames;
      for (LumoNode* node = flag->SequenceList->first; node != nullptr; node = node->next) {
        frames.insert(Pixels(static_cast<LumoSequenceNode*>(node)->Graphic()->Graphic()));
      }
      EXPECT_EQ(frames.size(), 24u);
    }
    DestroyObject(flag);
    if (picture != nullptr) {
      DestroyObject(picture);
    }
  }
}

}  // namespace
}  // namespace menu_testing
