#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "RoundRates.h"

// The timed rounds' rates of one benchmark program (see RoundRates.h), each
// taken over the CPU time of the measuring thread, as the benchmark's own
// counters are: on a busy machine wall-clock time also counts the time other
// programs held the core, which would skew a ratio towards whichever side
// ran while the machine was quieter.
namespace bench_rates {

inline RoundRates& Rates() {
  static RoundRates rates;
  return rates;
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
  Rates().Record(name, static_cast<int64_t>(state.iterations()), seconds > 0 ? units / seconds : 0.0);
  state.counters[unit] = benchmark::Counter(units, benchmark::Counter::kIsRate);
}

// The median rate of the name's timed rounds; 0 when it was not measured.
inline double Rate(const std::string& name) { return Rates().Rate(name); }

// The median over the timed rounds of one name's rate to the other's.
inline double Ratio(const std::string& name, const std::string& other) { return Rates().Ratio(name, other); }

// How many rounds a comparing benchmark runs: the environment variable
// BENCH_ROUNDS, else three.
inline int Rounds() {
  const char* value = std::getenv("BENCH_ROUNDS");
  const int rounds = value != nullptr ? std::atoi(value) : 0;
  return rounds > 0 ? rounds : 3;
}

}  // namespace bench_rates
