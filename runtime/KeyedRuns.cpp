#include "runtime/KeyedRuns.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

uint32_t PixelAt(const uint8_t* row, int32_t column, uint32_t bytesPerPixel) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<size_t>(column) * bytesPerPixel, bytesPerPixel);
  return pixel;
}

// The blit's own rule: every channel between the low and the high key's
// channel, one key colour being the range from it to itself.
bool IsKeyed(const tBlitKey& key, uint32_t pixel) {
  for (uint32_t mask : key.ChannelMasks) {
    const uint32_t value = pixel & mask;
    if (value < (key.Low & mask) || value > (key.High & mask)) {
      return false;
    }
  }
  return true;
}

}  // namespace

KeyedRuns::KeyedRuns(const tConstPixelBlock& graphic, uint32_t bytes, const tBlitKey& builtFor)
    : key(builtFor), bytesPerPixel(bytes) {
  rowFirst.reserve(static_cast<size_t>(graphic.Height) + 1);
  for (int32_t row = 0; row < graphic.Height; ++row) {
    rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    const uint8_t* pixels = graphic.Memory + static_cast<std::ptrdiff_t>(row) * graphic.Pitch;
    int32_t column = 0;
    while (column < graphic.Width) {
      while (column < graphic.Width && IsKeyed(key, PixelAt(pixels, column, bytesPerPixel))) {
        ++column;
      }
      const int32_t start = column;
      while (column < graphic.Width && !IsKeyed(key, PixelAt(pixels, column, bytesPerPixel))) {
        ++column;
      }
      if (column > start) {
        runs.push_back({start, column - start});
      }
    }
  }
  rowFirst.push_back(static_cast<uint32_t>(runs.size()));
  const int64_t pixels = int64_t{graphic.Width} * graphic.Height;
  usesRuns = static_cast<int64_t>(runs.size()) * kPixelsPerRun <= pixels;
}

bool KeyedRuns::Matches(const tBlitKey& other, uint32_t bytes) const {
  return bytes == bytesPerPixel && other.KeyKind == key.KeyKind && other.Low == key.Low &&
         other.High == key.High && std::equal(std::begin(other.ChannelMasks), std::end(other.ChannelMasks),
                                              std::begin(key.ChannelMasks));
}

void KeyedRuns::Copy(const tPixelBlock& destination, const tConstPixelBlock& graphic, int32_t left,
                     int32_t top) const {
  const int32_t right = left + destination.Width;
  const size_t bytes = bytesPerPixel;
  for (int32_t row = 0; row < destination.Height; ++row) {
    const auto sourceRow = static_cast<size_t>(top + row);
    const uint8_t* from = graphic.Memory + static_cast<std::ptrdiff_t>(sourceRow) * graphic.Pitch;
    uint8_t* to = destination.Memory + static_cast<std::ptrdiff_t>(row) * destination.Pitch;
    const Run* run = runs.data() + rowFirst[sourceRow];
    const Run* const end = runs.data() + rowFirst[sourceRow + 1];
    for (; run != end && run->left < right; ++run) {
      const int32_t first = std::max(run->left, left);
      const int32_t last = std::min(run->left + run->length, right);
      if (first < last) {
        std::memcpy(to + static_cast<size_t>(first - left) * bytes, from + static_cast<size_t>(first) * bytes,
                    static_cast<size_t>(last - first) * bytes);
      }
    }
  }
}

const KeyedRuns* RunsOf(platform::Surface& surface, const platform::SurfaceLock& lock,
                        const tBlitKey& key) {
  if (surface.IsOpenForWriting()) {
    return nullptr;
  }
  const uint32_t bytes = lock.format.BytesPerPixel();
  auto* kept = dynamic_cast<const KeyedRuns*>(surface.DerivedData());
  if (kept != nullptr && kept->Matches(key, bytes)) {
    return kept;
  }
  const tConstPixelBlock whole{lock.memory, lock.pitch, lock.width, lock.height};
  auto built = std::make_unique<KeyedRuns>(whole, bytes, key);
  const KeyedRuns* table = built.get();
  surface.SetDerivedData(std::move(built));
  return table;
}
