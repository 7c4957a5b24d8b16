#include "runtime/KeyedRuns.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "runtime/Avx2Region.h"
#include "runtime/KernelChoice.h"

#if defined(LUMO_HAS_AVX2_REGION)
#include <immintrin.h>
#endif

namespace {

// The placed runs' offsets are 32 bits: a bigger graphic is copied by rows.
constexpr int64_t kMostPlacedBytes = 0xFFFFFFFF;

template <uint32_t Bytes>
uint32_t PixelAt(const uint8_t* row, int32_t column) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<size_t>(column) * Bytes, Bytes);
  return pixel;
}

// The blit's own rule: every channel between the low and the high key's
// channel, one key colour being the range from it to itself.
struct RangeKey {
  explicit RangeKey(const tBlitKey& key) : key(key) {}
  bool operator()(uint32_t pixel) const {
    for (uint32_t mask : key.ChannelMasks) {
      const uint32_t value = pixel & mask;
      if (value < (key.Low & mask) || value > (key.High & mask)) {
        return false;
      }
    }
    return true;
  }
  const tBlitKey& key;
};

// A single key colour: the range from it to itself, so one comparison of
// the colour bits gives the same answer.
struct SingleKey {
  explicit SingleKey(const tBlitKey& key)
      : colorMask(key.ChannelMasks[0] | key.ChannelMasks[1] | key.ChannelMasks[2]), keyColor(key.Low & colorMask) {}
  bool operator()(uint32_t pixel) const { return (pixel & colorMask) == keyColor; }
  uint32_t colorMask;
  uint32_t keyColor;
};

// Appends the opaque runs of each row: the table is built on a graphic's
// first keyed blit, so its pass over every pixel is part of that blit's
// cost (a full 800 x 600 screen's worth at most), and reads each pixel at
// its own size.
template <uint32_t Bytes, typename Keyed>
void AppendRuns(const tConstPixelBlock& graphic, const Keyed keyed, std::vector<KeyedRuns::Run>& runs,
                std::vector<uint32_t>& rowFirst, int64_t& opaquePixels) {
  const int32_t width = graphic.Width;
  for (int32_t row = 0; row < graphic.Height; ++row) {
    rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    const uint8_t* pixels = graphic.Memory + static_cast<std::ptrdiff_t>(row) * graphic.Pitch;
    int32_t column = 0;
    while (column < width) {
      while (column < width && keyed(PixelAt<Bytes>(pixels, column))) {
        ++column;
      }
      const int32_t start = column;
      while (column < width && !keyed(PixelAt<Bytes>(pixels, column))) {
        ++column;
      }
      if (column > start) {
        runs.push_back({start, column - start});
        opaquePixels += column - start;
      }
    }
  }
}

// The runs of each destination row, cut to the copied columns. Built
// twice: for any processor and for AVX2, whose 32-byte moves take a run's
// bytes in half the instructions. Each build brings its own Move32: the
// compiler splits a 32-byte memcpy into two 16-byte moves even for AVX2.
#define LUMO_RUN_KERNELS                                                                         \
  inline void CopyRun(uint8_t* __restrict to, const uint8_t* __restrict from, size_t n) {        \
    if (n > 64) {                                                                                \
      /* The first and last 32 bytes as they fall; the stores between start */               \
      /* on a 32-byte boundary of the destination, so none of them is split */                \
      /* across two cache lines (the reads from the graphic may be). */                       \
      Move32(to, from);                                                                          \
      const size_t skip = 32 - (reinterpret_cast<uintptr_t>(to) & 31);                           \
      for (size_t at = skip; at + 32 < n; at += 32) {                                            \
        Move32(to + at, from + at);                                                              \
      }                                                                                          \
      Move32(to + n - 32, from + n - 32);                                                        \
    } else if (n >= 32) {                                                                        \
      Move32(to, from);                                                                          \
      Move32(to + n - 32, from + n - 32);                                                        \
    } else if (n >= 16) {                                                                        \
      __builtin_memcpy(to, from, 16);                                                            \
      __builtin_memcpy(to + n - 16, from + n - 16, 16);                                          \
    } else if (n >= 8) {                                                                         \
      __builtin_memcpy(to, from, 8);                                                             \
      __builtin_memcpy(to + n - 8, from + n - 8, 8);                                             \
    } else if (n >= 4) {                                                                         \
      __builtin_memcpy(to, from, 4);                                                             \
      __builtin_memcpy(to + n - 4, from + n - 4, 4);                                             \
    } else if (n >= 2) {                                                                         \
      __builtin_memcpy(to, from, 2);                                                             \
      __builtin_memcpy(to + n - 2, from + n - 2, 2);                                             \
    } else if (n == 1) {                                                                         \
      to[0] = from[0];                                                                           \
    }                                                                                            \
  }                                                                                              \
  /* The whole graphic: no run is cut, and each run's place in the graphic and */            \
  /* in the destination is kept, so the copy walks one list with no rows. */                  \
  void CopyPlacedRuns(uint8_t* to, const uint8_t* from, const KeyedRuns::PlacedRun* run,        \
                      const KeyedRuns::PlacedRun* end) {                                         \
    for (; run != end; ++run) {                                                                  \
      CopyRun(to + run->to, from + run->from, run->length);                                      \
    }                                                                                            \
  }                                                                                              \
  void CopyRows(const RowCopy& copy) {                                                           \
    const int32_t right = copy.left + copy.width;                                                \
    for (int32_t row = 0; row < copy.height; ++row) {                                            \
      const auto sourceRow = static_cast<size_t>(copy.top + row);                                \
      const uint8_t* from = copy.from + static_cast<std::ptrdiff_t>(sourceRow) * copy.fromPitch; \
      uint8_t* to = copy.to + static_cast<std::ptrdiff_t>(row) * copy.toPitch;                   \
      const KeyedRuns::Run* run = copy.runs + copy.rowFirst[sourceRow];                          \
      const KeyedRuns::Run* const end = copy.runs + copy.rowFirst[sourceRow + 1];                \
      for (; run != end && run->left < right; ++run) {                                           \
        const int32_t first = run->left > copy.left ? run->left : copy.left;                     \
        const int32_t last = run->left + run->length < right ? run->left + run->length : right;  \
        if (first < last) {                                                                      \
          CopyRun(to + static_cast<size_t>(first - copy.left) * copy.bytes,                      \
                  from + static_cast<size_t>(first) * copy.bytes,                                \
                  static_cast<size_t>(last - first) * copy.bytes);                               \
        }                                                                                        \
      }                                                                                          \
    }                                                                                            \
  }

// One copy through a table: the graphic's rows, the destination's, the
// copied rectangle of the graphic and the runs.
struct RowCopy {
  uint8_t* to;
  int32_t toPitch;
  const uint8_t* from;
  int32_t fromPitch;
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
  size_t bytes;
  const KeyedRuns::Run* runs;
  const uint32_t* rowFirst;
};

namespace portable_runs {
inline void Move32(uint8_t* to, const uint8_t* from) { __builtin_memcpy(to, from, 32); }
LUMO_RUN_KERNELS
}  // namespace portable_runs

#if defined(LUMO_HAS_AVX2_REGION)
LUMO_AVX2_BEGIN
namespace avx2_runs {
inline void Move32(uint8_t* to, const uint8_t* from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}
LUMO_RUN_KERNELS
}  // namespace avx2_runs
LUMO_AVX2_END
#endif

}  // namespace

KeyedRuns::KeyedRuns(const tConstPixelBlock& graphic, uint32_t bytes, const tBlitKey& builtFor)
    : key(builtFor), bytesPerPixel(bytes) {
  rowFirst.reserve(static_cast<size_t>(graphic.Height) + 1);
  const auto append = [&](auto keyed) {
    switch (bytesPerPixel) {
      case 2:
        AppendRuns<2>(graphic, keyed, runs, rowFirst, opaquePixels);
        break;
      case 3:
        AppendRuns<3>(graphic, keyed, runs, rowFirst, opaquePixels);
        break;
      default:
        AppendRuns<4>(graphic, keyed, runs, rowFirst, opaquePixels);
        break;
    }
  };
  if (key.KeyKind == tBlitKey::Kind::Single) {
    append(SingleKey(key));
  } else {
    append(RangeKey(key));
  }
  rowFirst.push_back(static_cast<uint32_t>(runs.size()));
  const int64_t pixels = int64_t{graphic.Width} * graphic.Height;
  usesRuns = RunsPay(static_cast<int64_t>(runs.size()), opaquePixels, pixels);
}

void KeyedRuns::PlaceRuns(int32_t fromPitch, int32_t toPitch) const {
  placedRuns.clear();
  placedRuns.reserve(runs.size());
  const auto bytes = static_cast<int64_t>(bytesPerPixel);
  for (int32_t row = 0; row < Height(); ++row) {
    for (uint32_t index = rowFirst[static_cast<size_t>(row)]; index < rowFirst[static_cast<size_t>(row) + 1]; ++index) {
      const Run& run = runs[index];
      placedRuns.push_back({static_cast<uint32_t>(int64_t{row} * fromPitch + run.left * bytes),
                            static_cast<uint32_t>(int64_t{row} * toPitch + run.left * bytes),
                            static_cast<uint32_t>(run.length * bytes)});
    }
  }
  placedFromPitch = fromPitch;
  placedToPitch = toPitch;
}

bool KeyedRuns::Matches(const tBlitKey& other, uint32_t bytes) const {
  return bytes == bytesPerPixel && other.KeyKind == key.KeyKind && other.Low == key.Low &&
         other.High == key.High &&
         std::equal(std::begin(other.ChannelMasks), std::end(other.ChannelMasks),
                    std::begin(key.ChannelMasks));
}

void KeyedRuns::Copy(const tPixelBlock& destination, const tConstPixelBlock& graphic, int32_t left,
                     int32_t top) const {
  const bool whole = left == 0 && top == 0 && destination.Width == graphic.Width &&
                     destination.Height == graphic.Height && Height() == graphic.Height &&
                     destination.Pitch > 0 && graphic.Pitch > 0 &&
                     int64_t{graphic.Height} * std::max(destination.Pitch, graphic.Pitch) <= kMostPlacedBytes;
  if (whole) {
    if (placedFromPitch != graphic.Pitch || placedToPitch != destination.Pitch) {
      PlaceRuns(graphic.Pitch, destination.Pitch);
    }
    const PlacedRun* first = placedRuns.data();
    const PlacedRun* end = first + placedRuns.size();
#if defined(LUMO_HAS_AVX2_REGION)
    if (ActiveKernelSet() == tKernelSet::Avx2) {
      avx2_runs::CopyPlacedRuns(destination.Memory, graphic.Memory, first, end);
      return;
    }
#endif
    portable_runs::CopyPlacedRuns(destination.Memory, graphic.Memory, first, end);
    return;
  }
  const RowCopy copy{destination.Memory, destination.Pitch, graphic.Memory,    graphic.Pitch,
                     left,               top,               destination.Width, destination.Height,
                     bytesPerPixel,      runs.data(),       rowFirst.data()};
#if defined(LUMO_HAS_AVX2_REGION)
  if (ActiveKernelSet() == tKernelSet::Avx2) {
    avx2_runs::CopyRows(copy);
    return;
  }
#endif
  portable_runs::CopyRows(copy);
}

const KeyedRuns* RunsOf(platform::Surface& surface, const platform::SurfaceLock& lock,
                        const tBlitKey& key) {
  if (surface.IsOpenForWriting()) {
    return nullptr;
  }
  const uint32_t bytes = lock.format.BytesPerPixel();
  // The table is the only data a surface keeps, and it is asked for on every
  // keyed blit: its exact class answers without a walk of the class chain.
  const platform::SurfaceDerivedData* derived = surface.DerivedData();
  const auto* kept =
      derived != nullptr && typeid(*derived) == typeid(KeyedRuns) ? static_cast<const KeyedRuns*>(derived) : nullptr;
  if (kept != nullptr && kept->Matches(key, bytes)) {
    return kept;
  }
  const tConstPixelBlock whole{lock.memory, lock.pitch, lock.width, lock.height};
  auto built = std::make_unique<KeyedRuns>(whole, bytes, key);
  const KeyedRuns* table = built.get();
  surface.SetDerivedData(std::move(built));
  return table;
}
