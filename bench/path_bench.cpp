// Routes per second on a generated map of 255 sectors. The figure that counts
// is the searched rate: every query is new (its ends are never asked
// before) and its ends lie in two sectors, so each is a search: nothing is
// answered from the finder's remembered searches, nor as the straight line
// within one sector. The route cache, matched by the ends' sectors, answers
// about one query in 4,000 (a pair of sectors among the last ten). Answers
// that the remembered searches give, and lookups in the route cache, are
// timed as cases of their own.
//
// The cold case also runs a fixed 20,000 searches once
// (BM_FindPathCold/iterations:20000), for a count of instructions that does
// not depend on the machine's load:
//   valgrind --tool=callgrind path_bench --benchmark_filter='Cold/iter'
// and YLPathFinder::FindPath's inclusive count over 20,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "navigation/YLKnowledgeMap.h"
#include "navigation/YLPathFinder.h"
#include "tests/navigation/PathMapDrawing.h"

namespace {

constexpr int32_t kBlocks = 48;
constexpr int32_t kCellSize = 4;

struct Query {
  int32_t x1, y1, x2, y2;
};

const path_testing::DrawnMap& Map() {
  static const path_testing::DrawnMap map =
      path_testing::GenerateMap(20261210, 255, kBlocks, kBlocks, kCellSize);
  return map;
}

std::vector<Query> Queries(int32_t count) {
  std::mt19937 random(7);
  const uint32_t extent = kBlocks * kCellSize;
  std::vector<Query> queries;
  for (int32_t index = 0; index < count; ++index) {
    queries.push_back(
        {static_cast<int32_t>(random() % extent), static_cast<int32_t>(random() % extent),
         static_cast<int32_t>(random() % extent), static_cast<int32_t>(random() % extent)});
  }
  return queries;
}

// An endless stream of queries whose ends are drawn afresh for each: in
// 192^4 possible ends a repeat is too rare to count. Ends in one sector are
// drawn again (one query in 200): the finder answers them with the straight
// line, without a search.
class FreshQueries {
 public:
  Query Next() {
    const YLKnowledgeMap& knowledge = *Map().knowledge;
    for (;;) {
      const Query query{Draw(), Draw(), Draw(), Draw()};
      if (knowledge.GetSector(query.x1, query.y1) != knowledge.GetSector(query.x2, query.y2)) {
        return query;
      }
    }
  }

 private:
  int32_t Draw() { return static_cast<int32_t>(random() % (kBlocks * kCellSize)); }
  std::mt19937 random{7};
};

using FindFunction = YLPathPlanNode* (YLPathFinder::*)(int32_t, int32_t, int32_t, int32_t);

// Every query new: each one is a search.
void RunFreshQueries(benchmark::State& state, FindFunction find) {
  YLPathFinder finder;
  finder.Attach(Map().knowledge.get());
  FreshQueries queries;
  for (auto _ : state) {
    const Query query = queries.Next();
    benchmark::DoNotOptimize((finder.*find)(query.x1, query.y1, query.x2, query.y2));
  }
  state.SetItemsProcessed(state.iterations());
}

// The same queries over and over; resetCache empties the route cache before
// each, so the answer comes from the remembered searches instead.
void RunRepeatedQueries(benchmark::State& state, const std::vector<Query>& queries, bool resetCache,
                        FindFunction find) {
  YLPathFinder finder;
  finder.Attach(Map().knowledge.get());
  size_t next = 0;
  for (auto _ : state) {
    if (resetCache) {
      finder.Reset();
    }
    const Query& query = queries[next];
    next = (next + 1) % queries.size();
    benchmark::DoNotOptimize((finder.*find)(query.x1, query.y1, query.x2, query.y2));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FindPathCold(benchmark::State& state) {
  RunFreshQueries(state, &YLPathFinder::FindPath);
}

// A thousand queries asked again and again with the route cache emptied
// before each: after the first round every answer is a remembered search.
void BM_RememberedSearch(benchmark::State& state) {
  RunRepeatedQueries(state, Queries(1000), true, &YLPathFinder::FindPath);
}

// Ten queries cycling through the ten cache slots: after the first round
// every query is answered from the cache, so this times a lookup, not a
// search.
void BM_CachedRouteLookup(benchmark::State& state) {
  RunRepeatedQueries(state, Queries(10), false, &YLPathFinder::FindPath);
}

void BM_FindVehiclePath(benchmark::State& state) {
  RunFreshQueries(state, &YLPathFinder::FindVehiclePath);
}

// The limited search is never remembered; fresh queries all the same.
void BM_FindPathLimitedCold(benchmark::State& state) {
  YLPathFinder finder;
  finder.Attach(Map().knowledge.get());
  FreshQueries queries;
  for (auto _ : state) {
    finder.Reset();
    const Query query = queries.Next();
    benchmark::DoNotOptimize(
        finder.FindPathLimited(query.x1, query.y1, query.x2, query.y2, 40, true));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FindPathCold);
BENCHMARK(BM_FindPathCold)->Iterations(20000);
BENCHMARK(BM_RememberedSearch);
BENCHMARK(BM_CachedRouteLookup);
BENCHMARK(BM_FindVehiclePath);
BENCHMARK(BM_FindPathLimitedCold);

}  // namespace

BENCHMARK_MAIN();
