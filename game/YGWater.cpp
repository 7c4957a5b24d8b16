#include "game/YGWater.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "framework/LumoGraphicList.h"
#include "framework/LumoGraphicNode.h"
#include "framework/ProgramRandom.h"
#include "game/ResourceForms.h"
#include "runtime/Graphics.h"

namespace {

// A colour channel as GetColor takes it: it packs what it is given, so a
// value outside 0..255 would spill into the neighbouring channel.
uint32_t Channel(int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)); }

int32_t ToHeight(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// One channel of a water pixel: the base lifted by the height, and on a crest
// the sparkle of the pixel counter.
uint32_t WaterChannel(int32_t base, int32_t height, uint32_t sparkle) {
  if (base == 0) {
    return 0;
  }
  int64_t value = static_cast<int64_t>(base) + height;
  if (value > static_cast<int64_t>(base) + 5) {
    value += sparkle;
  }
  return Channel(value);
}

// A lift of the base (height plus sparkle) beyond this many steps saturates
// every channel that is not 0: the base is 1 to 255.
constexpr int32_t kLiftLimit = 256;
// A height above this is a crest and sparkles.
constexpr int32_t kCrest = 5;
// The sparkle of the pixel counter modulo 11: 10 + the step on even steps.
constexpr uint32_t kSparkleSteps = 11;
constexpr std::array<int32_t, kSparkleSteps> kSparkles = {10, 0, 12, 0, 14, 0, 16, 0, 18, 0, 20};

// Bytes a pixel of the locked graphic takes: 2 for 15 and 16 bits.
uint32_t LockedBytesPerPixel(LockedGraphic* lock) {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
  uint32_t bits = 0;
  uint32_t origin = 0;
  uint32_t pitch = 0;
  GetPixelFormat(lock, red, green, blue, alpha, bits, origin, pitch);
  return (bits + 7) / 8;
}

}  // namespace

YGWater::YGWater(int32_t width, int32_t height) : Width(std::max(width, 1)), Height(std::max(height, 1)) {
  const size_t cells = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  Buffers[0].assign(cells, 0);
  Buffers[1].assign(cells, 0);
  SetColour(GetColor(128, 128, 128), 128);
  LumoGraphicNode* graphic = nullptr;
  if (LumoGraphicList* list = CurrentGraphicList()) {
    graphic = list->GetBlankGraphic(Width, Height);
  } else {
    graphic = new LumoGraphicNode;
    graphic->SetData(reinterpret_cast<uintptr_t>(CreateGraphic(Width, Height, sRGB{})));
  }
  if (graphic != nullptr && AddReference(graphic) != nullptr) {
    Frame = graphic;
  } else if (graphic != nullptr) {
    DestroyObject(graphic);
  }
}

YGWater::~YGWater() { ReleaseFrame(); }

void YGWater::DoFree() {
  ReleaseFrame();
  LumoObject::DoFree();
}

void YGWater::ReleaseFrame() {
  LumoGraphicNode* graphic = Frame;
  Frame = nullptr;
  if (graphic != nullptr) {
    RemoveReference(graphic);
    DestroyObject(graphic);
  }
}

void YGWater::OnAbortReferenceTo(LumoObject* other) {
  LumoObject::OnAbortReferenceTo(other);
  if (other != nullptr && other == Frame) {
    Frame = nullptr;
  }
}

void YGWater::SetDamping(float factor, int32_t size, int32_t depth) {
  DampingDivisor = 0;
  if (factor != 0.0f && std::isfinite(factor)) {
    const double whole = std::trunc(1.0 / static_cast<double>(factor));
    DampingDivisor = static_cast<int32_t>(std::clamp<double>(whole, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
  }
  DisturbanceSize = size;
  DisturbanceDepth = depth;
}

void YGWater::SetColour(uint32_t colour, int32_t value) {
  BaseRed = static_cast<int32_t>(GetRed(colour));
  BaseGreen = static_cast<int32_t>(GetGreen(colour));
  BaseBlue = static_cast<int32_t>(GetBlue(colour));
  Value = value;
}

void YGWater::Steps(int32_t n) {
  for (int32_t step = 0; step < n; ++step) {
    Step();
  }
}

size_t YGWater::Index(int32_t x, int32_t y) const {
  const int32_t column = ((x % Width) + Width) % Width;
  const int32_t row = ((y % Height) + Height) % Height;
  return static_cast<size_t>(row) * static_cast<size_t>(Width) + static_cast<size_t>(column);
}

int32_t YGWater::HeightAt(int32_t x, int32_t y) const { return Buffers[Other][Index(x, y)]; }

void YGWater::SetHeight(int32_t x, int32_t y, int32_t height, bool older) {
  Buffers[older ? Current : Other][Index(x, y)] = height;
}

void YGWater::DisturbAt(int32_t x, int32_t y, int32_t size, int32_t depth) {
  std::vector<int32_t>& newest = Buffers[Other];
  for (int32_t row = 0; row < size; ++row) {
    for (int32_t column = 0; column < size; ++column) {
      int32_t& cell = newest[Index(x + column, y + row)];
      cell = ToHeight(static_cast<int64_t>(cell) - depth);
    }
  }
}

void YGWater::Disturb(int32_t size, int32_t depth) {
  const int32_t x = ProgramRandom().Signed(Width - 1);
  const int32_t y = ProgramRandom().Signed(Height - 1);
  DisturbAt(x, y, size, depth);
}

void YGWater::Step() {
  Disturb(DisturbanceSize, DisturbanceDepth);
  Disturb(DisturbanceSize, -DisturbanceDepth);
  std::swap(Current, Other);
  const std::vector<int32_t>& source = Buffers[Current];
  std::vector<int32_t>& target = Buffers[Other];
  for (int32_t y = 0; y < Height; ++y) {
    const size_t above = Index(0, y - 1);
    const size_t below = Index(0, y + 1);
    const size_t row = Index(0, y);
    for (int32_t x = 0; x < Width; ++x) {
      const size_t left = static_cast<size_t>(x == 0 ? Width - 1 : x - 1);
      const size_t right = static_cast<size_t>(x == Width - 1 ? 0 : x + 1);
      const int64_t sum = static_cast<int64_t>(source[above + static_cast<size_t>(x)]) +
                          source[below + static_cast<size_t>(x)] + source[row + left] + source[row + right];
      int64_t height = sum / 2 - target[row + static_cast<size_t>(x)];
      if (DampingDivisor != 0) {
        height -= height / DampingDivisor;
      }
      target[row + static_cast<size_t>(x)] = ToHeight(height);
    }
  }
}

LumoGraphicNode* YGWater::Render() {
  if (Frame == nullptr) {
    return nullptr;
  }
  LockedGraphic* lock = Frame->CreateLock();
  if (lock == nullptr) {
    return Frame;
  }
  const int32_t width = std::min(Width, Frame->LockedWidth);
  const int32_t height = std::min(Height, Frame->LockedHeight);
  switch (LockedBytesPerPixel(lock)) {
    case 2:
      RenderRows<2>(lock, width, height);
      break;
    case 3:
      RenderRows<3>(lock, width, height);
      break;
    case 4:
      RenderRows<4>(lock, width, height);
      break;
    default:
      break;
  }
  Frame->ReleaseLock();
  return Frame;
}

// Each pixel is one of few colours: its channels are the base lifted by the
// height and the sparkle together, clamped, so a table of the packed colour
// of every lift that is not saturated gives the pixel with one look-up, where
// packing it on its own cost some 115 instructions a pixel.
template <uint32_t Bytes>
void YGWater::RenderRows(LockedGraphic* lock, int32_t width, int32_t height) const {
  std::array<uint32_t, 2 * kLiftLimit + 1> colours{};
  for (int32_t lift = -kLiftLimit; lift <= kLiftLimit; ++lift) {
    colours[static_cast<size_t>(lift + kLiftLimit)] =
        GetColor(WaterChannel(BaseRed, lift, 0), WaterChannel(BaseGreen, lift, 0), WaterChannel(BaseBlue, lift, 0));
  }
  const std::vector<int32_t>& newest = Buffers[Other];
  for (int32_t y = 0; y < height; ++y) {
    const int32_t* cells = newest.data() + static_cast<size_t>(y) * static_cast<size_t>(Width);
    uint8_t* pixel = GetPixelAddress(lock, 0, y);
    // The counter runs across the whole field, the columns the graphic lacks
    // included, so the sparkle pattern does not depend on the graphic.
    auto step = static_cast<uint32_t>((static_cast<uint64_t>(y) * static_cast<uint64_t>(Width)) % kSparkleSteps);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t cell = cells[x];
      int32_t lift = std::clamp(cell, -kLiftLimit, kLiftLimit);
      if (cell > kCrest) {
        lift = std::min(lift + kSparkles[step], kLiftLimit);
      }
      const uint32_t colour = colours[static_cast<size_t>(lift + kLiftLimit)];
      std::memcpy(pixel, &colour, Bytes);
      pixel += Bytes;
      step = step + 1 == kSparkleSteps ? 0 : step + 1;
    }
  }
}
