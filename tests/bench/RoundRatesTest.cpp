#include "bench/RoundRates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One run as Google Benchmark makes it: sizing calls of 1, 10 and 100
// iterations, then the timed round of 2,000, each at its own rate.
void BenchmarkRun(RoundRates& rates, const std::string& name, double sizingRate, double timedRate) {
  for (const int64_t iterations : {1, 10, 100}) {
    rates.Record(name, iterations, sizingRate);
  }
  rates.Record(name, 2000, timedRate);
}

TEST(RoundRatesTest, ASummaryIsTheMedianOfTheTimedRoundsAlone) {
  RoundRates rates;
  // The sizing calls run far slower than the timed rounds, as a first call
  // that pays for a table or a cold cache does.
  BenchmarkRun(rates, "ours", 1.0, 30.0);
  BenchmarkRun(rates, "theirs", 1.0, 5.0);
  BenchmarkRun(rates, "ours", 1.0, 10.0);
  BenchmarkRun(rates, "theirs", 1.0, 5.0);
  BenchmarkRun(rates, "ours", 1.0, 20.0);
  BenchmarkRun(rates, "theirs", 1.0, 2.0);

  EXPECT_EQ(rates.TimedRates("ours"), (std::vector<double>{30.0, 10.0, 20.0}));
  EXPECT_DOUBLE_EQ(rates.Rate("ours"), 20.0);
  EXPECT_DOUBLE_EQ(rates.Rate("theirs"), 5.0);
  // Round by round: 6, 2 and 10.
  EXPECT_DOUBLE_EQ(rates.Ratio("ours", "theirs"), 6.0);
}

TEST(RoundRatesTest, EachCallOfAFixedIterationCountIsARound) {
  RoundRates rates;
  for (const double rate : {4.0, 1.0, 3.0, 2.0}) {
    rates.Record("fixed", 500, rate);
  }
  EXPECT_EQ(rates.TimedRates("fixed").size(), 4u);
  EXPECT_DOUBLE_EQ(rates.Rate("fixed"), 2.5);
}

TEST(RoundRatesTest, ANameNeverMeasuredGivesNoRateAndNoRatio) {
  RoundRates rates;
  BenchmarkRun(rates, "ours", 1.0, 30.0);
  EXPECT_DOUBLE_EQ(rates.Rate("missing"), 0.0);
  EXPECT_DOUBLE_EQ(rates.Ratio("ours", "missing"), 0.0);
}

}  // namespace
