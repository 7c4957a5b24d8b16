#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Rates of the measurements of one benchmark program, by name, for the ratios
// it prints at the end. Each rate is taken over the CPU time of the measuring
// thread, as the benchmark's own counters are: on a busy machine wall-clock
// time also counts the time other programs held the core, which would skew a
// ratio towards whichever side ran while the machine was quieter.
//
// A name measured several times (rounds that interleave the two sides of a
// comparison, so a burst of load falls on both) keeps every round's rate;
// Rate gives their median and Ratio the median of the rounds' ratios.
namespace bench_rates {

inline std::map<std::string, std::vector<double>>& Rates() {
  static std::map<std::string, std::vector<double>> rates;
  return rates;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds of CPU time this thread has used.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the loop, records units per CPU second under the name and sets the
// counter of that unit.
template <typename Body>
void Measure(benchmark::State& state, const std::string& name, const char* unit,
             int64_t unitsPerIteration, Body body) {
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    body();
  }
  const double seconds = ThreadCpuSeconds() - start;
  const double units =
      static_cast<double>(unitsPerIteration) * static_cast<double>(state.iterations());
  if (seconds > 0) {
    Rates()[name].push_back(units / seconds);
  }
  state.counters[unit] = benchmark::Counter(units, benchmark::Counter::kIsRate);
}

// The median rate recorded under a name; 0 when it was not measured.
inline double Rate(const std::string& name) {
  const auto found = Rates().find(name);
  return found != Rates().end() ? Median(found->second) : 0.0;
}

// The median over the rounds of the ratio of one name's rate to the
// other's, round by round; 0 when either was not measured.
inline double Ratio(const std::string& name, const std::string& other) {
  const auto found = Rates().find(name);
  const auto foundOther = Rates().find(other);
  if (found == Rates().end() || foundOther == Rates().end()) {
    return 0.0;
  }
  std::vector<double> ratios;
  const size_t rounds = std::min(found->second.size(), foundOther->second.size());
  for (size_t round = 0; round < rounds; ++round) {
    if (foundOther->second[round] > 0) {
      ratios.push_back(found->second[round] / foundOther->second[round]);
    }
  }
  return Median(ratios);
}

// How many rounds a comparing benchmark runs: the environment variable
// BENCH_ROUNDS, else three.
inline int Rounds() {
  const char* value = std::getenv("BENCH_ROUNDS");
  const int rounds = value != nullptr ? std::atoi(value) : 0;
  return rounds > 0 ? rounds : 3;
}

}  // namespace bench_rates
