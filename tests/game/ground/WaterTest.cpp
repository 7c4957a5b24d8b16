#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "GroundFixture.h"
#include "SpriteFixture.h"
#include "framework/ProgramRandom.h"
#include "game/YGWater.h"

namespace ground_testing {
namespace {

using Field = std::vector<std::vector<int32_t>>;

Field Heights(const YGWater& water) {
  Field field(static_cast<size_t>(water.Height), std::vector<int32_t>(static_cast<size_t>(water.Width)));
  for (int32_t y = 0; y < water.Height; ++y) {
    for (int32_t x = 0; x < water.Width; ++x) {
      field[static_cast<size_t>(y)][static_cast<size_t>(x)] = water.HeightAt(x, y);
    }
  }
  return field;
}

int32_t Highest(const YGWater& water) {
  int32_t highest = 0;
  for (const auto& row : Heights(water)) {
    for (int32_t height : row) {
      highest = std::max(highest, std::abs(height));
    }
  }
  return highest;
}

// The generator is the program's: each test puts back the seed it found.
class WaterTest : public ::testing::Test {
 protected:
  void SetUp() override { savedSeed = ProgramRandom().GetSeed(); }
  void TearDown() override { ProgramRandom().SetSeed(savedSeed); }
  uint32_t savedSeed = 0;
};

TEST_F(WaterTest, TheDefaultsAreDivisorEightSizeFourDepthFourAndAGreyBase) {
  YGWater water(8, 8);
  EXPECT_EQ(water.DampingDivisor, 8);
  EXPECT_EQ(water.DisturbanceSize, 4);
  EXPECT_EQ(water.DisturbanceDepth, 4);
  EXPECT_EQ(water.Value, 128);
  EXPECT_EQ(Highest(water), 0);
  struct Case {
    float factor;
    int32_t divisor;
  };
  for (const Case& test : {Case{0.125f, 8}, Case{0.3f, 3}, Case{1.0f, 1}, Case{0.0f, 0}, Case{2.0f, 0}}) {
    water.SetDamping(test.factor, 2, 3);
    EXPECT_EQ(water.DampingDivisor, test.divisor) << test.factor;
  }
  EXPECT_EQ(water.DisturbanceSize, 2);
  EXPECT_EQ(water.DisturbanceDepth, 3);
}

TEST_F(WaterTest, OneSeededStepOnAnEightByEightFieldGivesTheHeightsWorkedOutByHand) {
  YGWater water(8, 8);
  water.SetDamping(0.125f, 1, 4);
  // From seed 42 the dip lands on (1, 6) and the bump on (5, 3).
  ProgramRandom().SetSeed(42);
  water.Step();
  // Each neighbour of the dip: (-4) / 2 = -2, less -2 / 8 = 0; of the bump +2.
  Field expected(8, std::vector<int32_t>(8, 0));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 6}, {2, 6}, {1, 5}, {1, 7}}) {
    expected[y][x] = -2;
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 3}, {6, 3}, {5, 2}, {5, 4}}) {
    expected[y][x] = 2;
  }
  EXPECT_EQ(Heights(water), expected);
  // The step before the last is the source now: it holds the dip and bump.
  EXPECT_EQ(water.Buffers[water.Current][6 * 8 + 1], -4);
  EXPECT_EQ(water.Buffers[water.Current][3 * 8 + 5], 4);
}

TEST_F(WaterTest, DisturbancesAndRipplesWrapAtEveryEdge) {
  YGWater water(8, 8);
  water.DisturbAt(7, 7, 2, 4);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 7}, {0, 7}, {7, 0}, {0, 0}}) {
    EXPECT_EQ(water.HeightAt(x, y), -4) << x << "," << y;
  }
  EXPECT_EQ(water.HeightAt(6, 7), 0);
  EXPECT_EQ(water.HeightAt(1, 1), 0);

  YGWater ripple(8, 8);
  ripple.SetDamping(0.0f, 0, 0);
  ripple.SetHeight(0, 0, 8);
  ripple.Step();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 0}, {1, 0}, {0, 7}, {0, 1}}) {
    EXPECT_EQ(ripple.HeightAt(x, y), 4) << x << "," << y;
  }
  EXPECT_EQ(ripple.HeightAt(0, 0), 0);
}

TEST_F(WaterTest, WithoutDampingTheRipplesDoNotFade) {
  YGWater damped(16, 16);
  YGWater undamped(16, 16);
  damped.SetDamping(0.125f, 0, 0);
  undamped.SetDamping(0.0f, 0, 0);
  for (YGWater* water : {&damped, &undamped}) {
    water->SetHeight(5, 5, 400);
    water->SetHeight(5, 5, 400, true);
    water->Steps(300);
  }
  // Damping takes an eighth, rounded toward zero: heights below 8 stay.
  EXPECT_LT(Highest(damped), 8);
  EXPECT_GT(Highest(undamped), 20);
}

TEST_F(WaterTest, NoStepsLeaveTheFieldAndTheGeneratorAlone) {
  YGWater water(8, 8);
  water.SetHeight(3, 3, 17);
  ProgramRandom().SetSeed(99);
  const Field before = Heights(water);
  water.Steps(0);
  water.Steps(-5);
  EXPECT_EQ(Heights(water), before);
  EXPECT_EQ(ProgramRandom().GetSeed(), 99u);
  water.Steps(2);
  EXPECT_NE(ProgramRandom().GetSeed(), 99u);
}

// Rendering needs the display's pixel format: a running engine.
class WaterPictureTest : public framework_testing::SpriteFixture {};

TEST_F(WaterPictureTest, ChannelsFollowTheHeightsWithASparkleOnCrestsAndAZeroBaseStaysZero) {
  StartWithLevel();
  YGWater water(11, 2);
  water.SetColour(GetColor(0, 100, 250), 0);
  water.SetHeight(0, 0, 10);    // a crest, pixel 0: sparkle 10
  water.SetHeight(1, 0, 10);    // a crest, pixel 1: odd, no sparkle
  water.SetHeight(2, 0, 5);     // not above base + 5: no sparkle
  water.SetHeight(3, 0, -300);  // far below: every channel at 0
  water.SetHeight(4, 0, 300);   // far above: each channel at most 255
  LumoGraphicNode* picture = water.Render();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture, water.Graphic());
  auto pixel = [&](int32_t x, int32_t y) { return GetGraphicPixel(picture->Graphic(), x, y); };
  EXPECT_EQ(pixel(0, 0), GetColor(0, 120, 255));
  EXPECT_EQ(pixel(1, 0), GetColor(0, 110, 255));
  EXPECT_EQ(pixel(2, 0), GetColor(0, 105, 255));
  EXPECT_EQ(pixel(3, 0), GetColor(0, 0, 0));
  EXPECT_EQ(pixel(4, 0), GetColor(0, 255, 255));
  // The counter runs on across rows: (2, 1) is pixel 13, 13 mod 11 = 2,
  // sparkle 12.
  water.SetHeight(2, 1, 6);
  water.Render();
  EXPECT_EQ(pixel(2, 1), GetColor(0, 118, 255));
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 11; ++x) {
      EXPECT_EQ(GetRed(pixel(x, y)), 0u) << x << "," << y;
    }
  }
}

// The drawing pixel by pixel as the water's picture is described: each
// channel the base plus the height (0 for a zero base), plus the sparkle of
// the pixel counter on a crest, clamped and packed, one pixel at a time.
std::vector<uint32_t> PixelByPixel(const YGWater& water) {
  auto channel = [](int32_t base, int32_t height, uint32_t sparkle) -> uint32_t {
    if (base == 0) {
      return 0;
    }
    int64_t value = int64_t{base} + height;
    if (value > int64_t{base} + 5) {
      value += sparkle;
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255));
  };
  std::vector<uint32_t> pixels;
  uint32_t counter = 0;
  for (int32_t y = 0; y < water.Height; ++y) {
    for (int32_t x = 0; x < water.Width; ++x, ++counter) {
      const int32_t height = water.HeightAt(x, y);
      const uint32_t step = counter % 11;
      const uint32_t sparkle = step % 2 != 0 ? 0 : 10 + step;
      pixels.push_back(GetColor(channel(water.BaseRed, height, sparkle), channel(water.BaseGreen, height, sparkle),
                                channel(water.BaseBlue, height, sparkle)));
    }
  }
  return pixels;
}

std::vector<uint32_t> Drawn(YGWater& water) {
  LumoGraphicNode* picture = water.Render();
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; picture != nullptr && y < water.Height; ++y) {
    for (int32_t x = 0; x < water.Width; ++x) {
      pixels.push_back(GetGraphicPixel(picture->Graphic(), x, y));
    }
  }
  return pixels;
}

TEST_F(WaterPictureTest, RowsDrawnAtOnceGiveThePixelsOfThePixelByPixelDrawing) {
  StartWithLevel();
  const uint32_t savedSeed = ProgramRandom().GetSeed();
  struct Case {
    int32_t width;
    int32_t height;
    sRGB base;
    int32_t steps;
  };
  // Odd sizes put the counter's wrap at a different column on every row; the
  // bases reach both ends of a channel, and a zero channel stays zero.
  for (const Case& test : {Case{13, 7, {40, 90, 150}, 30}, Case{160, 160, {128, 128, 128}, 100},
                           Case{37, 5, {0, 250, 1}, 12}, Case{1, 3, {255, 255, 255}, 5}}) {
    ProgramRandom().SetSeed(static_cast<uint32_t>(test.width * 31 + test.height));
    YGWater water(test.width, test.height);
    water.SetColour(GetColor(test.base.Red, test.base.Green, test.base.Blue), 0);
    water.SetDamping(0.0f, 3, 60);
    water.Steps(test.steps);
    // Heights at the limits of the field's numbers, on a crest and beside it.
    water.SetHeight(0, 0, std::numeric_limits<int32_t>::max());
    water.SetHeight(0, test.height - 1, std::numeric_limits<int32_t>::min());
    water.SetHeight(test.width / 2, test.height / 2, 6);
    water.SetHeight(test.width - 1, 0, 5);
    EXPECT_EQ(Drawn(water), PixelByPixel(water)) << test.width << " x " << test.height;
  }
  ProgramRandom().SetSeed(savedSeed);
}

// The game's water colour is the configuration's; a value that is not three
// channels of 0 to 255 is logged, and the water takes the level's colour.
struct WaterColourCase {
  const char* configured;
  bool taken;
};

class WaterColourTest : public GroundTest, public ::testing::WithParamInterface<WaterColourCase> {};

TEST_P(WaterColourTest, TheWaterTakesTheConfiguredColourOrTheLevelsForAnUnreadableOne) {
  Profile()["Game/WaterColour"] = GetParam().configured;
  StartGround(60, 45);
  const YGWater* water = ground->Water();
  ASSERT_NE(water, nullptr);
  const uint32_t drawn = GetColor(static_cast<uint32_t>(water->BaseRed), static_cast<uint32_t>(water->BaseGreen),
                                  static_cast<uint32_t>(water->BaseBlue));
  EXPECT_EQ(drawn, GetParam().taken ? GetColor(40, 80, 180) : loader->BackgroundColour);
  EXPECT_EQ(framework_testing::LogHas("(INT) The water colour \"" + std::string(GetParam().configured) +
                                      "\" is not three values of 0 to 255: the level's colour is used\n"),
            !GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Values, WaterColourTest,
                         ::testing::Values(WaterColourCase{"40 80 180", true}, WaterColourCase{"40 80 256", false},
                                           WaterColourCase{"40 80", false}, WaterColourCase{"40 80 180 7", false},
                                           WaterColourCase{"-1 80 180", false}));

TEST_F(GroundTest, WaterCellsAreRedrawnEverySecondFrameOnly) {
  StartGround(60, 45);
  ASSERT_TRUE(ground->WaterVisible);
  ASSERT_TRUE(ground->HasWater(0, 0));
  ASSERT_FALSE(ground->HasWater(1, 0));
  auto hole = [&] {
    std::vector<uint32_t> pixels;
    for (int32_t y = 10; y < 30; ++y) {
      for (int32_t x = 10; x < 30; ++x) {
        pixels.push_back(SurfacePixel(x, y));
      }
    }
    return pixels;
  };
  if (!ground->WaterStepNext) {
    ground->OnSelectFrame();
  }
  const std::vector<uint32_t> dry = SurfacePixels();
  std::vector<uint32_t> water = hole();
  ground->OnSelectFrame();  // a ripple step only
  EXPECT_EQ(hole(), water);
  ground->OnSelectFrame();  // the new picture on the water cells
  EXPECT_NE(hole(), water);
  water = hole();
  ground->OnSelectFrame();
  EXPECT_EQ(hole(), water);
  // Dry cells were never drawn again.
  const std::vector<uint32_t> now = SurfacePixels();
  EXPECT_EQ(now[40 * 21 * 40 + 45], dry[40 * 21 * 40 + 45]);
  EXPECT_EQ(now[5], dry[5]);
}

}  // namespace
}  // namespace ground_testing
