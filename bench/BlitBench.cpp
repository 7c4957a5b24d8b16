#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchRates.h"
#include "runtime/Blit.h"
#include "runtime/Display.h"
#include "runtime/Graphics.h"

// A keyed blit of 64 x 64 sprites and of a whole 800 x 600 frame at 16, 24
// and 32 bits, measured three ways in the same run: our blitter
// (GraphicToGraphic into the render buffer), memcpy of the same bytes row by
// row, and SDL's SDL_BlitSurface with SDL_SetColorKey on surfaces of the same
// format. The ratios (from CPU time) are printed at the end. Then 64 x 64
// sprites of two shapes, scattered keys and long runs, ours against SDL's
// keyed blit with and without its run-length encoding; and sprites of every
// width from 1 to 64 pixels.

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// The sprite's pixels at each depth: the key is magenta.
uint32_t KeyOf(int32_t depth) { return depth == 16 ? 0xF81F : 0xFF00FF; }

// About a third of the pixels carry the key, in runs, as sprites do.
uint32_t SpritePixel(int32_t depth, int32_t x, int32_t y) {
  const bool keyed = ((x * 7 + y * 3) % 23) < 8;
  if (keyed) {
    return KeyOf(depth);
  }
  const uint32_t shade = static_cast<uint32_t>((x + y) % 31);
  return depth == 16 ? 0x0841 * shade + 0x0020 : 0x080808 * shade + 0x002000;
}

int32_t BytesOf(int32_t depth) { return depth == 16 ? 2 : depth / 8; }

std::string Label(const char* who, int32_t depth, int32_t size) {
  return std::string(who) + " " + std::to_string(depth) + " " + std::to_string(size);
}

// ---- ours ----

bool StartFrame(int32_t depth) { return StartBenchDisplay(kScreenWidth, kScreenHeight, depth); }

GraphicHandle MakeSprite(int32_t depth, int32_t width, int32_t height) {
  GraphicHandle graphic = CreateGraphic(width, height, sRGB{});
  LockedGraphic* locked = LockGraphic(graphic);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      SetPixelColorAt(locked, x, y, SpritePixel(depth, x, y));
    }
  }
  UnlockGraphic(locked);
  return graphic;
}

void OurKeyedBlit(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  const int32_t width = size == 0 ? kScreenWidth : size;
  const int32_t height = size == 0 ? kScreenHeight : size;
  if (!StartFrame(depth)) {
    state.SkipWithError("the display did not start");
    return;
  }
  GraphicHandle sprite = MakeSprite(depth, width, height);
  tBlitData data;
  data.Key.Mode = KeyColor;
  data.Key.Low = sRGB{255, 0, 255};
  int32_t step = 0;
  bench_rates::Measure(state, Label("ours", depth, size), "pixels", int64_t{width} * height, [&] {
    data.Left = (step * 37) % (kScreenWidth - width + 1);
    data.Top = (step * 53) % (kScreenHeight - height + 1);
    ++step;
    GraphicToGraphic(sprite, GetBackground(), &data);
  });
  DestroyGraphic(sprite);
  StopDisplay();
}

// ---- memcpy of the same rows ----

void MemcpyRows(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  const size_t bytes = static_cast<size_t>(BytesOf(depth));
  const int32_t width = size == 0 ? kScreenWidth : size;
  const int32_t height = size == 0 ? kScreenHeight : size;
  const size_t rowBytes = static_cast<size_t>(width) * bytes;
  const size_t screenPitch = static_cast<size_t>(kScreenWidth) * bytes;
  std::vector<uint8_t> source(rowBytes * static_cast<size_t>(height), 0x5A);
  std::vector<uint8_t> screen(screenPitch * kScreenHeight);
  int32_t step = 0;
  bench_rates::Measure(state, Label("memcpy", depth, size), "pixels", int64_t{width} * height, [&] {
    const size_t left = static_cast<size_t>((step * 37) % (kScreenWidth - width + 1));
    const size_t top = static_cast<size_t>((step * 53) % (kScreenHeight - height + 1));
    ++step;
    for (int32_t row = 0; row < height; ++row) {
      std::memcpy(screen.data() + (top + static_cast<size_t>(row)) * screenPitch + left * bytes,
                  source.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
    }
    benchmark::DoNotOptimize(screen.data());
  });
}

// ---- SDL's keyed blit ----

// The SDL format of our display format at each depth.
uint32_t SdlFormatOf(int32_t depth) {
  return depth == 16 ? SDL_PIXELFORMAT_RGB565
                     : (depth == 24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGB888);
}

// Fills an SDL sprite with the pixels pixelAt(x, y) gives and keys it with
// the depth's key colour.
template <typename PixelAt>
void FillKeyedSdlSprite(SDL_Surface* sprite, int32_t depth, PixelAt pixelAt) {
  const int32_t bytes = BytesOf(depth);
  for (int32_t y = 0; y < sprite->h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch;
    for (int32_t x = 0; x < sprite->w; ++x) {
      const uint32_t pixel = pixelAt(x, y);
      std::memcpy(row + x * bytes, &pixel, static_cast<size_t>(bytes));
    }
  }
  SDL_SetColorKey(sprite, SDL_TRUE, KeyOf(depth));
}

void SdlKeyedBlit(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  const int32_t width = size == 0 ? kScreenWidth : size;
  const int32_t height = size == 0 ? kScreenHeight : size;
  SDL_Surface* screen =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, depth, SdlFormatOf(depth));
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, width, height, depth, SdlFormatOf(depth));
  if (screen == nullptr || sprite == nullptr) {
    state.SkipWithError("SDL could not make the surfaces");
    SDL_FreeSurface(screen);
    SDL_FreeSurface(sprite);
    return;
  }
  FillKeyedSdlSprite(sprite, depth, [&](int32_t x, int32_t y) { return SpritePixel(depth, x, y); });
  int32_t step = 0;
  bench_rates::Measure(state, Label("SDL", depth, size), "pixels", int64_t{width} * height, [&] {
    SDL_Rect place{(step * 37) % (kScreenWidth - width + 1),
                   (step * 53) % (kScreenHeight - height + 1), width, height};
    ++step;
    SDL_BlitSurface(sprite, nullptr, screen, &place);
  });
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(screen);
}

void PrintRatios() {
  std::printf(
      "\nKeyed blits, our blitter against the others (CPU time, medians of %d interleaved rounds; higher is faster "
      "for ours):\n",
      bench_rates::Rounds());
  for (int32_t depth : {16, 24, 32}) {
    for (int32_t size : {64, 0}) {
      const std::string label =
          std::to_string(depth) + "-bit " + (size == 0 ? "800 x 600 frame" : "64 x 64 sprite");
      const double ours = bench_rates::Rate(Label("ours", depth, size)) / 1e6;
      const double copy = bench_rates::Rate(Label("memcpy", depth, size)) / 1e6;
      const double sdl = bench_rates::Rate(Label("SDL", depth, size)) / 1e6;
      if (ours <= 0 || copy <= 0 || sdl <= 0) {
        continue;
      }
      std::printf(
          "  %-22s ours %8.1f Mpx/s   memcpy %8.1f Mpx/s   SDL %8.1f Mpx/s   ours/memcpy %.2f   "
          "ours/SDL %.2f\n",
          label.c_str(), ours, copy, sdl, bench_rates::Ratio(Label("ours", depth, size), Label("memcpy", depth, size)),
          bench_rates::Ratio(Label("ours", depth, size), Label("SDL", depth, size)));
    }
  }
}

// ---- scattered and run-shaped sprites, against SDL with and without RLE ----

// Pattern 0 is the scattered key pattern above. Patterns 1 to 3 are
// run-shaped sprites, as real sprites are, opaque inside a shape and keyed
// around it: 1 a disc with two holes (four fifths opaque, one to three runs
// a row), 2 a ring eight pixels wide (a third opaque, long keyed runs inside
// and around it), 3 a whole disc touching the edges, mostly opaque (79 %) in
// one run a row, as a unit's figure is inside its outline.
uint32_t PatternPixel(int32_t depth, int32_t pattern, int32_t x, int32_t y) {
  if (pattern == 0) {
    return SpritePixel(depth, x, y);
  }
  constexpr int32_t kSize = 64;
  const int32_t dx = 2 * x + 1 - kSize;
  const int32_t dy = 2 * y + 1 - kSize;
  const int32_t square = dx * dx + dy * dy;
  if (pattern == 3) {
    if (square > 64 * 64) {
      return KeyOf(depth);
    }
    const uint32_t shade = static_cast<uint32_t>((x + y) % 31);
    return depth == 16 ? 0x0841 * shade + 0x0020 : 0x080808 * shade + 0x002000;
  }
  bool opaque = square <= 58 * 58;
  if (pattern == 1) {
    opaque = opaque && !(y >= 20 && y < 28 && ((x >= 18 && x < 26) || (x >= 38 && x < 46)));
  } else {
    opaque = opaque && square > 42 * 42;
  }
  if (!opaque) {
    return KeyOf(depth);
  }
  const uint32_t shade = static_cast<uint32_t>((x + y) % 31);
  return depth == 16 ? 0x0841 * shade + 0x0020 : 0x080808 * shade + 0x002000;
}

const char* PatternName(int32_t pattern) {
  static const char* const names[] = {"scattered", "disc", "ring", "opaque"};
  return names[pattern];
}

std::string SpriteLabel(const char* who, int32_t pattern, int32_t depth) {
  return std::string(who) + " " + PatternName(pattern) + " " + std::to_string(depth);
}

void OurSpriteBlit(benchmark::State& state) {
  const int32_t pattern = static_cast<int32_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  constexpr int32_t kSize = 64;
  if (!StartFrame(depth)) {
    state.SkipWithError("the display did not start");
    return;
  }
  GraphicHandle sprite = CreateGraphic(kSize, kSize, sRGB{});
  LockedGraphic* locked = LockGraphic(sprite);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      SetPixelColorAt(locked, x, y, PatternPixel(depth, pattern, x, y));
    }
  }
  UnlockGraphic(locked);
  tBlitData data;
  data.Key.Mode = KeyColor;
  data.Key.Low = sRGB{255, 0, 255};
  int32_t step = 0;
  bench_rates::Measure(state, SpriteLabel("ours", pattern, depth), "pixels", int64_t{kSize} * kSize, [&] {
    data.Left = (step * 37) % (kScreenWidth - kSize + 1);
    data.Top = (step * 53) % (kScreenHeight - kSize + 1);
    ++step;
    GraphicToGraphic(sprite, GetBackground(), &data);
  });
  DestroyGraphic(sprite);
  StopDisplay();
}

// Third argument 1: SDL's run-length encoded keyed blit (SDL_RLEACCEL).
void SdlSpriteBlit(benchmark::State& state) {
  const int32_t pattern = static_cast<int32_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  const bool rle = state.range(2) != 0;
  constexpr int32_t kSize = 64;
  SDL_Surface* screen =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, depth, SdlFormatOf(depth));
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, depth, SdlFormatOf(depth));
  if (screen == nullptr || sprite == nullptr) {
    state.SkipWithError("SDL could not make the surfaces");
    SDL_FreeSurface(screen);
    SDL_FreeSurface(sprite);
    return;
  }
  FillKeyedSdlSprite(sprite, depth, [&](int32_t x, int32_t y) { return PatternPixel(depth, pattern, x, y); });
  SDL_SetSurfaceRLE(sprite, rle ? 1 : 0);
  int32_t step = 0;
  bench_rates::Measure(state, SpriteLabel(rle ? "SDL RLE" : "SDL", pattern, depth), "pixels",
                       int64_t{kSize} * kSize, [&] {
                         SDL_Rect place{(step * 37) % (kScreenWidth - kSize + 1),
                                        (step * 53) % (kScreenHeight - kSize + 1), kSize, kSize};
                         ++step;
                         SDL_BlitSurface(sprite, nullptr, screen, &place);
                       });
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(screen);
}

void PrintSpriteRatios() {
  std::printf(
      "\nKeyed 64 x 64 sprites, ours against SDL's keyed blit without and with its RLE (CPU time, medians of %d "
      "interleaved rounds):\n",
      bench_rates::Rounds());
  for (int32_t depth : {16, 24, 32}) {
    for (int32_t pattern : {0, 1, 2, 3}) {
      const double ours = bench_rates::Rate(SpriteLabel("ours", pattern, depth)) / 1e6;
      const double sdl = bench_rates::Rate(SpriteLabel("SDL", pattern, depth)) / 1e6;
      const double rle = bench_rates::Rate(SpriteLabel("SDL RLE", pattern, depth)) / 1e6;
      if (ours <= 0 || sdl <= 0 || rle <= 0) {
        continue;
      }
      std::printf("  %2d-bit %-10s ours %8.1f Mpx/s   SDL %8.1f Mpx/s   SDL RLE %8.1f Mpx/s   ours/SDL %.2f   "
                  "ours/SDL RLE %.2f\n",
                  depth, PatternName(pattern), ours, sdl, rle,
                  bench_rates::Ratio(SpriteLabel("ours", pattern, depth), SpriteLabel("SDL", pattern, depth)),
                  bench_rates::Ratio(SpriteLabel("ours", pattern, depth), SpriteLabel("SDL RLE", pattern, depth)));
    }
  }
}

// ---- sprites of every width ----

// Sprites 1 to 64 pixels wide and 16 high with the scattered keys, blitted
// one after another: most widths are no multiple of a kernel's step, so
// their rows end in a remainder, as a sprite cut at the view's edge does.
constexpr int32_t kWidestSprite = 64;
constexpr int32_t kNarrowHeight = 16;
constexpr int64_t kEveryWidthPixels = int64_t{kNarrowHeight} * kWidestSprite * (kWidestSprite + 1) / 2;

std::string WidthsLabel(const char* who, int32_t depth) {
  return std::string(who) + " widths " + std::to_string(depth);
}

void OurEveryWidthBlit(benchmark::State& state) {
  const int32_t depth = static_cast<int32_t>(state.range(0));
  if (!StartFrame(depth)) {
    state.SkipWithError("the display did not start");
    return;
  }
  std::vector<GraphicHandle> sprites;
  for (int32_t width = 1; width <= kWidestSprite; ++width) {
    sprites.push_back(MakeSprite(depth, width, kNarrowHeight));
  }
  tBlitData data;
  data.Key.Mode = KeyColor;
  data.Key.Low = sRGB{255, 0, 255};
  int32_t step = 0;
  bench_rates::Measure(state, WidthsLabel("ours", depth), "pixels", kEveryWidthPixels, [&] {
    for (GraphicHandle sprite : sprites) {
      data.Left = (step * 37) % (kScreenWidth - kWidestSprite + 1);
      data.Top = (step * 53) % (kScreenHeight - kNarrowHeight + 1);
      ++step;
      GraphicToGraphic(sprite, GetBackground(), &data);
    }
  });
  for (GraphicHandle sprite : sprites) {
    DestroyGraphic(sprite);
  }
  StopDisplay();
}

void SdlEveryWidthBlit(benchmark::State& state) {
  const int32_t depth = static_cast<int32_t>(state.range(0));
  SDL_Surface* screen =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, depth, SdlFormatOf(depth));
  std::vector<SDL_Surface*> sprites;
  for (int32_t width = 1; width <= kWidestSprite; ++width) {
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, width, kNarrowHeight, depth, SdlFormatOf(depth));
    if (sprite == nullptr) {
      continue;
    }
    FillKeyedSdlSprite(sprite, depth, [&](int32_t x, int32_t y) { return SpritePixel(depth, x, y); });
    sprites.push_back(sprite);
  }
  if (screen != nullptr && sprites.size() == static_cast<size_t>(kWidestSprite)) {
    int32_t step = 0;
    bench_rates::Measure(state, WidthsLabel("SDL", depth), "pixels", kEveryWidthPixels, [&] {
      for (SDL_Surface* sprite : sprites) {
        SDL_Rect place{(step * 37) % (kScreenWidth - kWidestSprite + 1),
                       (step * 53) % (kScreenHeight - kNarrowHeight + 1), sprite->w, sprite->h};
        ++step;
        SDL_BlitSurface(sprite, nullptr, screen, &place);
      }
    });
  } else {
    state.SkipWithError("SDL could not make the surfaces");
  }
  for (SDL_Surface* sprite : sprites) {
    SDL_FreeSurface(sprite);
  }
  SDL_FreeSurface(screen);
}

void PrintEveryWidthRatios() {
  std::printf("\nKeyed sprites of every width from 1 to %d, %d rows, ours against SDL's keyed blit (CPU time, medians "
              "of %d interleaved rounds):\n",
              kWidestSprite, kNarrowHeight, bench_rates::Rounds());
  for (int32_t depth : {16, 24, 32}) {
    const double ours = bench_rates::Rate(WidthsLabel("ours", depth)) / 1e6;
    const double sdl = bench_rates::Rate(WidthsLabel("SDL", depth)) / 1e6;
    if (ours <= 0 || sdl <= 0) {
      continue;
    }
    std::printf("  %2d-bit ours %8.1f Mpx/s   SDL %8.1f Mpx/s   ours/SDL %.2f\n", depth, ours, sdl,
                bench_rates::Ratio(WidthsLabel("ours", depth), WidthsLabel("SDL", depth)));
  }
}

}  // namespace

// The cases of each comparison run next to each other, and the whole list
// runs in rounds (BENCH_ROUNDS, three by default), so a burst of load on the
// machine falls on every side of a ratio.
void RegisterRounds() {
  for (int round = 1; round <= bench_rates::Rounds(); ++round) {
    const std::string prefix = "round" + std::to_string(round) + "/";
    // First argument 64: a 64 x 64 sprite; 0: the whole 800 x 600 frame.
    // Second argument: bits per pixel.
    for (int64_t size : {64, 0}) {
      for (int64_t depth : {16, 24, 32}) {
        benchmark::RegisterBenchmark((prefix + "OurKeyedBlit").c_str(), OurKeyedBlit)->Args({size, depth});
        benchmark::RegisterBenchmark((prefix + "MemcpyRows").c_str(), MemcpyRows)->Args({size, depth});
        benchmark::RegisterBenchmark((prefix + "SdlKeyedBlit").c_str(), SdlKeyedBlit)->Args({size, depth});
      }
    }
    // First argument 0: the scattered sprite, 1 to 3: the run-shaped ones;
    // second: bits per pixel; SDL's third: 1 with its RLE.
    for (int64_t pattern : {0, 1, 2, 3}) {
      for (int64_t depth : {16, 24, 32}) {
        benchmark::RegisterBenchmark((prefix + "OurSpriteBlit").c_str(), OurSpriteBlit)->Args({pattern, depth});
        benchmark::RegisterBenchmark((prefix + "SdlSpriteBlit").c_str(), SdlSpriteBlit)->Args({pattern, depth, 0});
        benchmark::RegisterBenchmark((prefix + "SdlSpriteBlit").c_str(), SdlSpriteBlit)->Args({pattern, depth, 1});
      }
    }
    // Argument: bits per pixel.
    for (int64_t depth : {16, 24, 32}) {
      benchmark::RegisterBenchmark((prefix + "OurEveryWidthBlit").c_str(), OurEveryWidthBlit)->Args({depth});
      benchmark::RegisterBenchmark((prefix + "SdlEveryWidthBlit").c_str(), SdlEveryWidthBlit)->Args({depth});
    }
  }
}

int main(int argc, char** argv) {
  // The benchmark never needs a display.
  setenv("YOB_HEADLESS", "1", 0);
  RegisterRounds();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  PrintSpriteRatios();
  PrintEveryWidthRatios();
  return 0;
}
