/*
 * Tests the game level's timing and scrolling: the pulse set from the game speed, the frame rate
 * at speed 52, one-frame scrolling driven by the level flags, ScrollTo's clamping and the
 * OverlapList lookup. After each step, every part that follows the view must hold the same corner,
 * which ExpectCornerEverywhere checks.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "GameLevelFixture.h"

namespace level_testing {
namespace {

TEST_F(GameLevelTest, GameSpeedSetsThePulseOfTwentyFourFrames) {
  struct Case {
    int32_t speed;
    uint32_t pulse;  // milliseconds
  };
  // Speeds 50 and 55 share a 2000-millisecond pulse, while 49 gives 2040 and 56 gives 1968.
  const Case cases[] = {{49, 2040}, {50, 2000}, {55, 2000}, {56, 1968}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.speed);
    StartGame(40, 30, [&](FixedLevel& level) { level.gameSpeed = test.speed; });
    EXPECT_EQ(Engine->PulseDuration, test.pulse);
    // Each speed needs a fresh engine, so the fixture is torn down and set up again inside the
    // loop.
    TearDown();
    SetUp();
  }
}

TEST_F(GameLevelTest, SpeedFiftyTwoRunsTwelveFramesASecond) {
  StartGame(40, 30, [](FixedLevel& level) { level.gameSpeed = 52; });
  const uint32_t start = Now();
  const uint32_t firstFrame = game->FrameNumber;
  uint32_t framesInASecond = 0;
  // A pulse runs only while it will still end within the first 1000 milliseconds.
  while (Now() - start + Period() <= 1000) {
    ASSERT_TRUE(Pulse());
    framesInASecond = game->FrameNumber - firstFrame;
  }
  EXPECT_EQ(framesInASecond, 12u);
}

// One frame of scrolling from a corner with the level flags and scroll
// speed of the case, on a world of 1600 x 1200 pixels.
TEST_F(GameLevelTest, ScrollingMovesByTwiceTheSpeedAndStopsAtTheWorldsEdges) {
  using Level = YGYobbozerzLevel;
  struct Case {
    const char* name;
    int32_t startX, startY;
    uint8_t flags;
    int32_t speed;
    int32_t endX, endY;
  };
  // Each frame moves by twice the speed, so 4 gives 8 and 5 gives 10. The corner is clamped to 0
  // and to world minus screen, 1600 - 800 = 800 and 1200 - 600 = 600, so 797 + 8 stops at 800.
  const Case cases[] = {
      {"right edge", 0, 0, Level::kScrollRightEdge, 4, 8, 0},
      {"down edge", 0, 0, Level::kScrollDownEdge, 5, 0, 10},
      {"left key", 100, 100, Level::kScrollLeftKey, 4, 92, 100},
      {"up key", 100, 100, Level::kScrollUpKey, 3, 100, 94},
      {"edge and key together move once", 100, 100, Level::kScrollRightEdge | Level::kScrollRightKey, 4, 108,
       100},
      {"diagonal", 100, 100, Level::kScrollLeftEdge | Level::kScrollDownKey, 4, 92, 108},
      {"stops exactly at 0", 5, 3, Level::kScrollLeftKey | Level::kScrollUpEdge, 4, 0, 0},
      {"stops exactly at world - screen", 797, 598, Level::kScrollRightKey | Level::kScrollDownKey, 4, 800, 600},
      {"left and right cancel", 100, 100, Level::kScrollLeftEdge | Level::kScrollRightEdge, 4, 100, 100},
      {"past both edges", 0, 600, Level::kScrollLeftKey | Level::kScrollDownEdge, 4, 0, 600},
      {"past the far corner", 800, 600, Level::kScrollRightEdge | Level::kScrollDownKey, 9, 800, 600},
      {"speed 0", 100, 100, Level::kScrollRightEdge, 0, 100, 100},
  };
  StartGame(40, 30);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Centring on the start plus half the screen puts the corner exactly at the start.
    game->ScrollTo(test.startX + kScreenWidth / 2, test.startY + kScreenHeight / 2);
    ExpectCornerEverywhere(test.startX, test.startY);
    game->moves.clear();
    game->scrollSpeed = test.speed;
    // The flags last one pulse and are cleared before the checks, so the next case starts still.
    game->LevelFlags = test.flags;
    ASSERT_TRUE(Pulse());
    game->LevelFlags = 0;
    ExpectCornerEverywhere(test.endX, test.endY);
    // A frame that changes nothing reports no move; otherwise one OnViewMoved call carries the
    // whole step.
    if (test.endX == test.startX && test.endY == test.startY) {
      EXPECT_TRUE(game->moves.empty());
    } else {
      ASSERT_EQ(game->moves.size(), 1u);
      EXPECT_EQ(game->moves[0].dx, test.endX - test.startX);
      EXPECT_EQ(game->moves[0].dy, test.endY - test.startY);
    }
  }
}

TEST_F(GameLevelTest, AWorldNarrowerThanTheScreenStaysAtZeroOnThatAxis) {
  // 10 x 40 cells: 400 pixels wide, 1600 high.
  StartGame(10, 40);
  // Two pulses at speed 4 move down 16. The 400-pixel width leaves no room to the right, so x
  // stays 0.
  game->LevelFlags = YGYobbozerzLevel::kScrollRightEdge | YGYobbozerzLevel::kScrollDownEdge;
  ASSERT_TRUE(Pulse());
  ASSERT_TRUE(Pulse());
  ExpectCornerEverywhere(0, 16);

  game->LevelFlags = YGYobbozerzLevel::kScrollLeftKey;
  game->moves.clear();
  ASSERT_TRUE(Pulse());
  EXPECT_TRUE(game->moves.empty());
  ExpectCornerEverywhere(0, 16);

  game->LevelFlags = 0;
  // Centring on y 1000 gives a corner y of 700, inside the 1600 - 600 = 1000 limit, while x stays
  // 0.
  game->ScrollTo(1000, 1000);
  ExpectCornerEverywhere(0, 700);
}

TEST_F(GameLevelTest, ScrollToCentresTheViewInsideTheWorld) {
  struct Case {
    int32_t x, y;
    int32_t cornerX, cornerY;
  };
  // The corner is the point minus (400, 300), clamped to 0 through 800 and 0 through 600. (1199,
  // 899) gives (799, 599), and (1201, 901) is clamped to (800, 600).
  const Case cases[] = {
      {800, 600, 400, 300},   {400, 300, 0, 0},       {100, 50, 0, 0},      {1599, 1199, 800, 600},
      {-500, -500, 0, 0},     {5000, 300, 800, 0},    {1201, 901, 800, 600}, {1199, 899, 799, 599},
  };
  StartGame(40, 30);
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
    game->ScrollTo(test.x, test.y);
    ExpectCornerEverywhere(test.cornerX, test.cornerY);
  }
}

TEST(OverlapListTest, ValuesWithinNinetyFourOfAnEntryFindIt) {
  // A bare level is enough here; no game is started.
  YGYobbozerzLevel level;
  for (int32_t value : {100, 1000, -500}) {
    int32_t index = 0;
    // Search fills index, which goes straight to Insert.
    level.OverlapList.Search(value, index);
    ASSERT_TRUE(level.OverlapList.Insert(index, value));
  }
  struct Case {
    int32_t key;
    bool found;
    int32_t entry;
  };
  // A key finds an entry within 94 either way: 100 covers 6 to 194, 1000 reaches 1094, and -500
  // covers -594 to -406. The keys 5, 195 and -595 fall just outside.
  const Case cases[] = {
      {100, true, 100},   {194, true, 100},  {6, true, 100},      {195, false, 0},  {5, false, 0},
      {1094, true, 1000}, {-406, true, -500}, {-594, true, -500}, {-595, false, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    int32_t index = -1;
    EXPECT_EQ(level.OverlapList.Search(test.key, index), test.found);
    // The index is checked only on a hit, where it must point at the entry found.
    if (test.found) {
      EXPECT_EQ(level.OverlapList.At(index), test.entry);
    }
  }
}

}  // namespace
}  // namespace level_testing
