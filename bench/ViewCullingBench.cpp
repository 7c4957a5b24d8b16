// One scroll step of the running level's view with its culling pass: 2,000
// thing boxes (40 x 60 pixels, spread over the level by a fixed sequence)
// in the view's tree over a level of 256 x 256 cells (10,240 pixels
// square), the 800 x 600 viewport sweeping across it 8 pixels a step and
// back. Reports the time of a step against the 41.7 ms budget of a frame at
// 24 frames a second, the tree nodes the pass visits (those overlapping the
// viewport, the root included) and the things shown.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "game/YGView.h"
#include "game/YGViewPort.h"
#include "game/YGViewThing.h"
#include "platform/Version.h"

LUMO_PROGRAM_VERSION_RECORD(1, 7, 8, 0);

namespace {

constexpr int32_t kLevelPixels = 256 * 40;
constexpr int32_t kThings = 2000;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kStep = 8;  // pixels: scroll speed 4

// Nodes whose box overlaps the viewport, as the culling query walks them.
int32_t NodesVisited(const LumoBSPNode<2, int32_t>& node, const YGViewPort& viewport) {
  int32_t visited = 1;
  for (const LumoBSPNode<2, int32_t>* child : {node.firstChild, node.secondChild}) {
    if (child != nullptr && LumoBSPBounds<2, int32_t>::Overlaps(*child, viewport)) {
      visited += NodesVisited(*child, viewport);
    }
  }
  return visited;
}

void ScrollStepWithCulling(benchmark::State& state) {
  std::unique_ptr<YGView, tObjectDestroyer> view(new YGView(kLevelPixels, kLevelPixels));
  View = view.get();
  view->SetView(0, 0, kScreenWidth, kScreenHeight);
  uint32_t seed = 12345;
  const auto next = [&seed](int32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int32_t index = 0; index < kThings; ++index) {
    auto* thing = new YGViewThing;
    const int32_t x = next(kLevelPixels - 40);
    const int32_t y = next(kLevelPixels - 60);
    thing->SetBox(x, y, 40, 60);
    view->InsertThing(thing);
  }
  view->SetPosition(kLevelPixels / 2, kLevelPixels / 2);

  int32_t direction = kStep;
  int64_t visited = 0;
  int64_t shown = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const int32_t x = view->ViewPort->origin.x;
    if (x + kScreenWidth + direction > kLevelPixels || x + direction < 0) {
      direction = -direction;
    }
    view->Scroll(direction, direction / 2);
    state.PauseTiming();
    visited += NodesVisited(*view, *view->ViewPort);
    shown += view->ViewPort->count;
    ++steps;
    state.ResumeTiming();
  }
  state.counters["nodes_visited"] = static_cast<double>(visited) / static_cast<double>(steps);
  state.counters["nodes_in_tree"] = view->GetStatistic(BSPStatisticNodes);
  state.counters["things_shown"] = static_cast<double>(shown) / static_cast<double>(steps);
  state.counters["budget_ms"] = 41.7;
  View = nullptr;
}

}  // namespace

BENCHMARK(ScrollStepWithCulling)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
