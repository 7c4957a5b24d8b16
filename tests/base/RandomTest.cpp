/*
 * Checks the run-time random generator against a hand-stepped copy of its rule. Each step replaces
 * the state s with (s + 1) * 251 modulo the prime 16777259. The tests pin the first states from
 * seed 0, seeding modulo the prime, inclusive ranges in either order and at the int32 limits, and
 * how many steps each kind of draw takes. They also cover the low-biased draw's lean, chance and
 * float edge cases, and that a RandomGenerator object draws like the free functions while keeping
 * its own state. SetUp reseeds with 0, so each test starts from a known state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <set>

#include "base/Random.h"

namespace {

// The state after n steps from a seed, stepped by hand.
uint32_t Advanced(uint32_t state, int steps) {
  for (int step = 0; step < steps; ++step) {
    // Widening to 64 bits keeps the step exact for any 32-bit state; at UINT32_MAX, state + 1
    // would otherwise wrap to 0.
    state = static_cast<uint32_t>((static_cast<uint64_t>(state) + 1) * 251 % 16777259);
  }
  return state;
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRandomSeed(0); }
};

TEST_F(RandomTest, SequenceFromZeroIsTheGeneratorsOwn) {
  // From 0: (0 + 1) * 251 = 251, (251 + 1) * 251 = 63252, and (63252 + 1) * 251 = 15876503. All
  // three are below the prime, and each draw answers the new state.
  EXPECT_EQ(RandomNext(), 251u);
  EXPECT_EQ(RandomNext(), 63252u);
  EXPECT_EQ(RandomNext(), 15876503u);
  EXPECT_EQ(GetRandomSeed(), 15876503u);
}

TEST_F(RandomTest, SeedIsTakenModuloThePrime) {
  // 16777259 reduces to 0 and 16777260 to 1, while 16777258, one below the prime, is kept as it
  // is.
  const struct {
    uint32_t seed;
    uint32_t state;
  } cases[] = {{16777259, 0}, {16777258, 16777258}, {16777260, 1}, {UINT32_MAX, UINT32_MAX % 16777259}};
  for (const auto& test : cases) {
    SetRandomSeed(test.seed);
    EXPECT_EQ(GetRandomSeed(), test.state) << test.seed;
  }
}

TEST_F(RandomTest, BoundlessDrawsStillAdvanceTheState) {
  // A bound of 0 gives 0 but still takes a step, so the state moves on to 251 and then to 63252.
  EXPECT_EQ(Random(0), 0u);
  EXPECT_EQ(GetRandomSeed(), 251u);
  EXPECT_EQ(RandomSigned(0), 0);
  EXPECT_EQ(GetRandomSeed(), 63252u);
  // n + 1 wraps to 0 for the largest n: the state itself is the answer.
  EXPECT_EQ(Random(UINT32_MAX), 15876503u);
}

// Every ranged draw lies between its bounds in either order, and small
// ranges reach both ends.
TEST_F(RandomTest, RangedDrawsAreInclusiveInBothOrders) {
  // The cases include reversed bounds, a single value, and spans touching INT32_MAX and INT32_MIN.
  // In each, 500 draws must stay in range and, since no span exceeds 8 values, must hit every
  // value.
  const struct {
    int32_t a;
    int32_t b;
  } cases[] = {{2, 5}, {5, 2}, {-3, -3}, {-7, 0}, {0, -7}, {INT32_MAX - 2, INT32_MAX}, {INT32_MIN + 2, INT32_MIN}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.a << ".." << test.b);
    const int32_t low = test.a < test.b ? test.a : test.b;
    const int32_t high = test.a < test.b ? test.b : test.a;
    std::set<int32_t> seen;
    for (int draw = 0; draw < 500; ++draw) {
      const int32_t value = RandomRange(test.a, test.b);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      seen.insert(value);
    }
    // high - low + 1 is at most 8 here, so it cannot overflow. Equality with the set's size shows
    // that both ends were reached.
    EXPECT_EQ(seen.size(), static_cast<size_t>(high - low + 1));
  }
}

TEST_F(RandomTest, WidestRangesNeitherWrapNorDivideByZero) {
  // The state after one step from 0 is 251, and a span of 2^32 keeps it whole.
  EXPECT_EQ(RandomRange(INT32_MIN, INT32_MAX), INT32_MIN + 251);
  SetRandomSeed(0);
  // With the bounds reversed, the draw counts down from the first bound, giving INT32_MAX - 251.
  EXPECT_EQ(RandomRange(INT32_MAX, INT32_MIN), INT32_MAX - 251);
  SetRandomSeed(0);
  // RandomSigned gives the draw the sign of its bound: -251 for a negative bound, 251 for a
  // positive one.
  EXPECT_EQ(RandomSigned(INT32_MIN), -251);
  SetRandomSeed(0);
  EXPECT_EQ(RandomSigned(INT32_MAX), 251);
  // Every multi-step kind of draw runs on the full int32 span, some with reversed bounds and some
  // with centres at the edges; there is no value to compare.
  const std::function<int32_t()> wideDraws[] = {
      [] { return RandomLowBiased(INT32_MIN, INT32_MAX); },
      [] { return RandomUpperBiased(INT32_MAX, INT32_MIN); },
      [] { return RandomTriangular(INT32_MIN, INT32_MAX); },
      [] { return RandomAround(INT32_MIN, INT32_MAX, 0); },
      [] { return RandomAroundHigh(INT32_MIN, INT32_MAX, INT32_MAX); },
      [] { return RandomAroundTriangular(INT32_MIN, INT32_MAX, INT32_MIN); },
  };
  for (const auto& draw : wideDraws) {
    for (int repeat = 0; repeat < 100; ++repeat) {
      draw();  // in range by type; the sanitizer build catches overflow
    }
  }
}

struct MultiStepCase {
  const char* name;
  // How many generator steps one draw must take.
  int steps;
  int32_t low;
  int32_t high;
  std::function<int32_t()> draw;
};

TEST_F(RandomTest, MultiStepDrawsTakeTheirStepsAndStayInRange) {
  // Biased and triangular draws take two steps, RandomAround three, RandomAroundHigh and
  // RandomAroundTriangular four, and a plain range one. A centre of 500, outside 0..100, must
  // still give values in range.
  const MultiStepCase cases[] = {
      {"low biased", 2, 10, 20, [] { return RandomLowBiased(10, 20); }},
      {"upper biased", 2, 10, 20, [] { return RandomUpperBiased(10, 20); }},
      {"triangular", 2, -5, 8, [] { return RandomTriangular(-5, 8); }},
      {"around", 3, 0, 100, [] { return RandomAround(0, 100, 30); }},
      {"around a clamped centre", 3, 0, 100, [] { return RandomAround(0, 100, 500); }},
      {"around high", 4, 0, 100, [] { return RandomAroundHigh(0, 100, 30); }},
      {"around triangular", 4, 0, 100, [] { return RandomAroundTriangular(0, 100, 70); }},
      {"range", 1, 2, 5, [] { return RandomRange(5, 2); }},
  };
  for (const MultiStepCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetRandomSeed(12345);
    int32_t lowest = INT32_MAX;
    int32_t highest = INT32_MIN;
    for (int draw = 0; draw < 2000; ++draw) {
      const uint32_t before = GetRandomSeed();
      const int32_t value = test.draw();
      // Stepping the earlier state by hand must land on the state after the draw, for every draw.
      ASSERT_EQ(GetRandomSeed(), Advanced(before, test.steps));
      lowest = value < lowest ? value : lowest;
      highest = value > highest ? value : highest;
    }
    EXPECT_GE(lowest, test.low);
    EXPECT_LE(highest, test.high);
  }
}

TEST_F(RandomTest, LowBiasedFavoursTheLowEnd) {
  SetRandomSeed(777);
  int lowHalf = 0;
  // 4000 draws from seed 777. The bound of 2800, or 70 percent, leaves room below the expected
  // share for chance variation.
  for (int draw = 0; draw < 4000; ++draw) {
    lowHalf += RandomLowBiased(0, 99) < 50 ? 1 : 0;
  }
  EXPECT_GT(lowHalf, 2800);  // about three quarters
}

TEST_F(RandomTest, ChanceOfZeroNeverHitsAndOfHundredAlwaysDoes) {
  for (int draw = 0; draw < 1000; ++draw) {
    // Chance takes a percentage: over 1000 draws, 0 must never hit and 100 must always hit.
    ASSERT_FALSE(RandomChance(0));
    ASSERT_TRUE(RandomChance(100));
  }
}

TEST_F(RandomTest, FloatDrawIsTheStateOver2To24AndCanExceedOne) {
  // The first draw from 0 is state 251, divided by 2^24 = 16777216 rather than by the prime.
  EXPECT_EQ(RandomFloat(), 251.0 / 16777216.0);
  SetRandomSeed(8488891);  // its next state is 16777258, the largest
  // (8488891 + 1) * 251 = 2130711892, one less than 127 * 16777259, so the new state is 16777258;
  // over 2^24 that is 1 + 42/16777216.
  const double largest = RandomFloat();
  EXPECT_EQ(largest, 16777258.0 / 16777216.0);
  EXPECT_GT(largest, 1.0);
}

TEST_F(RandomTest, RandomizeSeedsFromTheUpTime) {
  // The up-time is not known in advance, so only the reduction below the prime is checked.
  Randomize();
  EXPECT_LT(GetRandomSeed(), 16777259u);
}

// A generator object draws exactly as the free functions do from the same
// state, and the two states move apart: drawing from one leaves the other.
TEST_F(RandomTest, AGeneratorDrawsAsTheFreeFunctionsAndKeepsItsOwnState) {
  struct Draw {
    const char* name;
    std::function<int64_t()> free;
    std::function<int64_t(RandomGenerator&)> own;
  };
  // Float is scaled back by 2^24, so both lambdas can return an int64 and the values compare
  // exactly.
  const Draw draws[] = {
      {"next", [] { return RandomNext(); }, [](RandomGenerator& g) { return g.Next(); }},
      {"random", [] { return Random(99); }, [](RandomGenerator& g) { return g.Random(99); }},
      {"signed", [] { return RandomSigned(-40); }, [](RandomGenerator& g) { return g.Signed(-40); }},
      {"range", [] { return RandomRange(9, -3); }, [](RandomGenerator& g) { return g.Range(9, -3); }},
      {"low biased", [] { return RandomLowBiased(0, 999); }, [](RandomGenerator& g) { return g.LowBiased(0, 999); }},
      {"upper biased", [] { return RandomUpperBiased(0, 999); },
       [](RandomGenerator& g) { return g.UpperBiased(0, 999); }},
      {"triangular", [] { return RandomTriangular(-50, 50); },
       [](RandomGenerator& g) { return g.Triangular(-50, 50); }},
      {"around", [] { return RandomAround(0, 100, 30); }, [](RandomGenerator& g) { return g.Around(0, 100, 30); }},
      {"around high", [] { return RandomAroundHigh(0, 100, 30); },
       [](RandomGenerator& g) { return g.AroundHigh(0, 100, 30); }},
      {"around triangular", [] { return RandomAroundTriangular(0, 100, 30); },
       [](RandomGenerator& g) { return g.AroundTriangular(0, 100, 30); }},
      {"chance", [] { return RandomChance(37) ? 1 : 0; }, [](RandomGenerator& g) { return g.Chance(37) ? 1 : 0; }},
      {"float", [] { return static_cast<int64_t>(RandomFloat() * 16777216.0); },
       [](RandomGenerator& g) { return static_cast<int64_t>(g.Float() * 16777216.0); }},
  };
  for (const Draw& draw : draws) {
    // The seeds include 0 and 16777258, the smallest and largest states; adding the modulus to
    // 16777258 still fits in 32 bits.
    for (const uint32_t seed : {0u, 1u, 4242u, 16777258u}) {
      SetRandomSeed(seed);
      RandomGenerator own;
      own.SetSeed(seed + kRandomModulus);  // taken modulo the prime as well
      EXPECT_EQ(own.GetSeed(), seed);
      // Five paired draws must agree, and after them the two states must be equal.
      for (int step = 0; step < 5; ++step) {
        ASSERT_EQ(draw.own(own), draw.free()) << draw.name << " " << seed << " " << step;
      }
      EXPECT_EQ(own.GetSeed(), GetRandomSeed()) << draw.name << " " << seed;
      // A draw from the object must leave the shared state alone, and a free draw must leave the
      // object's state alone.
      const uint32_t freeState = GetRandomSeed();
      draw.own(own);
      EXPECT_EQ(GetRandomSeed(), freeState) << draw.name;
      const uint32_t ownState = own.GetSeed();
      draw.free();
      EXPECT_EQ(own.GetSeed(), ownState) << draw.name;
    }
  }
}

}  // namespace
