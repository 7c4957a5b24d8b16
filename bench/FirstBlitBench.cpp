// The first keyed blit of a graphic, timed on its own: the first blit builds
// the graphic's table of opaque runs (kept with its surface for the blits
// after it), so a graphic's first appearance on the screen costs more than
// its later ones, and a big graphic's first blit could hitch a frame.
//
// Two cases at 800 x 600 x 16, in this thread's processor time:
// - every graphic of the sample data the data tool writes (into a fresh
//   folder of its own, or YOB_SAMPLE_DATA), each loaded fresh and blitted
//   with the game's key colour at the render buffer's corner: the slowest
//   first blit (the median of three loads of each graphic) against a 2 ms
//   bound, its name, how many lie over the bound, and the slowest second
//   blit beside it. A graphic over the bound fails the case. Every graphic
//   is taken, keyed in the game or not: a superset of the keyed ones.
// - a fresh 800 x 600 graphic with a third of its pixels keyed in short
//   runs, at 16 and 32 bits, one new graphic each iteration.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchFolder.h"
#include "RoundRates.h"
#include "runtime/Blit.h"
#include "runtime/Compound.h"
#include "runtime/Display.h"
#include "runtime/GraphicFiles.h"
#include "runtime/Graphics.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr double kBoundMilliseconds = 2.0;
constexpr int32_t kLoads = 3;
constexpr sRGB kKeyColour{255, 0, 255};

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool StartFrame(int32_t depth) { return StartBenchDisplay(kScreenWidth, kScreenHeight, depth); }

// The milliseconds of one keyed blit of the graphic at the corner.
double TimedBlit(GraphicHandle graphic) {
  tBlitData data;
  data.Key.Mode = KeyColor;
  data.Key.Low = kKeyColour;
  const double start = ThreadMilliseconds();
  GraphicToGraphic(graphic, GetBackground(), &data);
  return ThreadMilliseconds() - start;
}

// The sample data folder: YOB_SAMPLE_DATA, else the data tool's output in a
// folder of this run's own.
std::filesystem::path SampleData() {
  if (const char* given = std::getenv("YOB_SAMPLE_DATA")) {
    return given;
  }
  static std::filesystem::path written;
  if (written.empty()) {
    const std::filesystem::path folder = MakeBenchFolder("yobbozers-first-blit-bench") / "data";
    const std::string command = std::string("\"") + YOBDATA_PROGRAM + "\" \"" + folder.string() + "\" > /dev/null";
    if (std::system(command.c_str()) == 0) {
      written = folder;
    }
  }
  return written;
}

struct GraphicEntry {
  std::filesystem::path archive;
  std::string name;
};

// Every BMP entry of every archive under the folder, in name order.
std::vector<GraphicEntry> GraphicsOf(const std::filesystem::path& data) {
  std::vector<std::filesystem::path> archives;
  for (const auto& file : std::filesystem::recursive_directory_iterator(data)) {
    if (file.is_regular_file() && ValidCompound(file.path().string().c_str())) {
      archives.push_back(file.path());
    }
  }
  std::sort(archives.begin(), archives.end());
  std::vector<GraphicEntry> graphics;
  for (const std::filesystem::path& archive : archives) {
    const CompoundHandle compound = OpenCompound(archive.string().c_str(), false);
    if (compound == nullptr) {
      continue;
    }
    for (int32_t index = 0; index < GetCompoundCount(compound); ++index) {
      char name[kCompoundNameSize + 1] = {};
      GetCompoundInfo(compound, index, name);
      const std::string entry(name);
      if (entry.size() > 4 && (entry.ends_with(".bmp") || entry.ends_with(".BMP"))) {
        graphics.push_back({archive, entry});
      }
    }
    CloseCompound(compound);
  }
  return graphics;
}

void FirstBlitOfEachGraphic(benchmark::State& state) {
  const std::filesystem::path data = SampleData();
  if (data.empty()) {
    state.SkipWithError("the data tool failed");
    return;
  }
  if (!StartFrame(16)) {
    state.SkipWithError("the display did not start");
    return;
  }
  const std::vector<GraphicEntry> graphics = GraphicsOf(data);
  std::vector<std::vector<double>> firstBlits(graphics.size());
  std::vector<std::vector<double>> secondBlits(graphics.size());
  std::vector<std::string> sizes(graphics.size());
  for (auto _ : state) {
    for (int32_t load = 0; load < kLoads; ++load) {
      for (size_t index = 0; index < graphics.size(); ++index) {
        const CompoundHandle compound = OpenCompound(graphics[index].archive.string().c_str(), false);
        SetCompound(compound);
        GraphicHandle graphic = LoadGraphic(graphics[index].name.c_str());
        SetCompound(nullptr);
        CloseCompound(compound);
        if (graphic == nullptr) {
          continue;
        }
        int32_t width = 0;
        int32_t height = 0;
        GetGraphicSize(graphic, width, height);
        sizes[index] = std::to_string(width) + " x " + std::to_string(height);
        firstBlits[index].push_back(TimedBlit(graphic));
        secondBlits[index].push_back(TimedBlit(graphic));
        DestroyGraphic(graphic);
      }
    }
  }
  StopDisplay();
  size_t slowest = 0;
  double slowestFirst = 0.0;
  double slowestSecond = 0.0;
  int32_t timed = 0;
  std::string over;
  for (size_t index = 0; index < graphics.size(); ++index) {
    if (firstBlits[index].empty()) {
      continue;
    }
    ++timed;
    const double first = RoundRates::Median(firstBlits[index]);
    slowestSecond = std::max(slowestSecond, RoundRates::Median(secondBlits[index]));
    if (first > slowestFirst) {
      slowestFirst = first;
      slowest = index;
    }
    if (first > kBoundMilliseconds) {
      over += " " + graphics[index].name;
    }
  }
  state.counters["graphics"] = timed;
  state.counters["slowest_first_blit_ms"] = slowestFirst;
  state.counters["slowest_second_blit_ms"] = slowestSecond;
  if (timed > 0) {
    state.SetLabel("slowest: " + graphics[slowest].name + " (" + sizes[slowest] + ")");
  }
  if (timed == 0) {
    state.SkipWithError("no graphic of the sample data loaded");
  } else if (!over.empty()) {
    state.SkipWithError(("first blit over 2 ms:" + over).c_str());
  }
}

// About a third of the pixels carry the key, in short runs.
GraphicHandle MakeScreenGraphic() {
  GraphicHandle graphic = CreateGraphic(kScreenWidth, kScreenHeight, sRGB{});
  LockedGraphic* locked = LockGraphic(graphic);
  const uint32_t key = ConvertRGB(kKeyColour);
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const bool keyed = ((x * 7 + y * 3) % 23) < 8;
      SetPixelColorAt(locked, x, y, keyed ? key : ConvertRGB(sRGB{static_cast<uint8_t>(x), 80, 40}));
    }
  }
  UnlockGraphic(locked);
  return graphic;
}

void FirstBlitOfAFreshScreenGraphic(benchmark::State& state) {
  const int32_t depth = static_cast<int32_t>(state.range(0));
  if (!StartFrame(depth)) {
    state.SkipWithError("the display did not start");
    return;
  }
  double slowest = 0.0;
  for (auto _ : state) {
    GraphicHandle graphic = MakeScreenGraphic();
    const double milliseconds = TimedBlit(graphic);
    slowest = std::max(slowest, milliseconds);
    state.SetIterationTime(milliseconds * 1e-3);
    DestroyGraphic(graphic);
  }
  state.counters["slowest_first_blit_ms"] = slowest;
  StopDisplay();
}

}  // namespace

BENCHMARK(FirstBlitOfEachGraphic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstBlitOfAFreshScreenGraphic)
    ->Arg(16)
    ->Arg(32)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("YOB_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
