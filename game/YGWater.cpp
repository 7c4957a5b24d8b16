#include "game/YGWater.h"

#include <algorithm>
#include <cmath>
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
  const std::vector<int32_t>& newest = Buffers[Other];
  uint32_t counter = 0;
  SelectPixelAt(lock, 0, 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t cell = newest[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
      const uint32_t step = counter % 11;
      const uint32_t sparkle = (step % 2) != 0 ? 0 : 10 + step;
      SetPixelColor(lock, GetColor(WaterChannel(BaseRed, cell, sparkle), WaterChannel(BaseGreen, cell, sparkle),
                                   WaterChannel(BaseBlue, cell, sparkle)));
      NextPixelX(lock);
      ++counter;
    }
    // The counter runs across the whole field, the rows the graphic lacks
    // included, so the sparkle pattern does not depend on the graphic.
    counter += static_cast<uint32_t>(Width - width);
    if (y + 1 < height) {
      NextPixelLine(lock, 0);
    }
  }
  Frame->ReleaseLock();
  return Frame;
}
