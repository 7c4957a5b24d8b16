#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The rates of one benchmark program's timed rounds, by name, for the
// summary it prints at the end.
//
// Google Benchmark calls a benchmark function several times for one run: it
// sizes the run with calls of 1, 10, 100 ... iterations, each with more
// iterations than the one before, and the last of them is the round it times
// and reports. A call with no more iterations than the name's last call
// therefore starts a new round (a run's first call has a single iteration,
// and a run of a fixed iteration count is one call), and a call with more
// replaces the round's rate, so only each run's timed round is kept. Were
// the sizing calls kept too, a summary would mix rates of one iteration,
// which carry the first call's costs, with the timed ones, and a ratio would
// pair one side's sizing call with the other's timed round.
//
// A name measured in several rounds (runs that interleave the two sides of
// a comparison, so a burst of load falls on both) keeps every round's rate:
// Rate gives their median and Ratio the median of the rounds' ratios.
class RoundRates {
 public:
  // One call of the benchmark function under a name: so many iterations at
  // so many units a second.
  void Record(const std::string& name, int64_t iterations, double rate) {
    Rounds& rounds = byName[name];
    if (rounds.rates.empty() || iterations <= rounds.lastIterations) {
      rounds.rates.push_back(rate);
    } else {
      rounds.rates.back() = rate;
    }
    rounds.lastIterations = iterations;
  }

  // The timed rounds' rates under a name, in the order they ran.
  std::vector<double> TimedRates(const std::string& name) const {
    const auto found = byName.find(name);
    return found != byName.end() ? found->second.rates : std::vector<double>{};
  }

  // The median of the name's timed rounds; 0 when it was not measured.
  double Rate(const std::string& name) const { return Median(TimedRates(name)); }

  // The median over the rounds of the ratio of one name's rate to the
  // other's, round by round; 0 when either was not measured.
  double Ratio(const std::string& name, const std::string& other) const {
    const std::vector<double> rates = TimedRates(name);
    const std::vector<double> otherRates = TimedRates(other);
    std::vector<double> ratios;
    for (size_t round = 0; round < std::min(rates.size(), otherRates.size()); ++round) {
      if (otherRates[round] > 0) {
        ratios.push_back(rates[round] / otherRates[round]);
      }
    }
    return Median(ratios);
  }

  static double Median(std::vector<double> values) {
    if (values.empty()) {
      return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

 private:
  struct Rounds {
    std::vector<double> rates;
    int64_t lastIterations = 0;
  };
  std::map<std::string, Rounds> byName;
};
