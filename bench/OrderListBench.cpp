#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/ycOrderListQueue.h"

// Finding a frame's order list among n waiting lists, as the server does for
// every frame a client hands in: the lists of consecutive frames are found by
// their distance from the first, so the time stays flat as n grows; frames
// out of order fall back to a search.

namespace {

void BM_SelectAmongConsecutiveFrames(benchmark::State& state) {
  const auto lists = static_cast<uint32_t>(state.range(0));
  ycOrderListQueue queue;
  for (uint32_t frame = 0; frame < lists; ++frame) {
    queue.Select(frame);
  }
  uint32_t frame = 0;
  for (auto _ : state) {
    queue.Select(frame);
    queue.Contribute();
    frame = frame + 1 == lists ? 0 : frame + 1;
  }
  benchmark::DoNotOptimize(queue.First());
}
BENCHMARK(BM_SelectAmongConsecutiveFrames)->RangeMultiplier(8)->Range(8, 32768);

// The same lists made out of order: the search the consecutive case avoids.
void BM_SelectAmongFramesOutOfOrder(benchmark::State& state) {
  const auto lists = static_cast<uint32_t>(state.range(0));
  ycOrderListQueue queue;
  queue.Select(lists);
  for (uint32_t frame = 0; frame < lists; ++frame) {
    queue.Select(frame);
  }
  uint32_t frame = 0;
  for (auto _ : state) {
    queue.Select(frame);
    queue.Contribute();
    frame = frame + 1 == lists ? 0 : frame + 1;
  }
  benchmark::DoNotOptimize(queue.First());
}
BENCHMARK(BM_SelectAmongFramesOutOfOrder)->RangeMultiplier(8)->Range(8, 32768);

}  // namespace

BENCHMARK_MAIN();
