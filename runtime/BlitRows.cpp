#include "runtime/BlitRows.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/Avx2Region.h"
#include "runtime/KernelChoice.h"

#if defined(LUMO_HAS_AVX2_REGION)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pixels of 2 and 4 bytes are read and written as whole words through
// types that may alias the surface's bytes; rows start on 4-byte boundaries,
// so the words are aligned.
typedef uint16_t __attribute__((__may_alias__)) Word16;
typedef uint32_t __attribute__((__may_alias__)) Word32;

// ---- key rules: one test per pixel, no branches on the format ----

struct NoKey {
  bool IsKeyed(uint32_t /*pixel*/) const { return false; }
};

struct SingleKey {
  uint32_t mask;
  uint32_t key;
  bool IsKeyed(uint32_t pixel) const { return (pixel & mask) == key; }
};

struct RangeKey {
  uint32_t masks[3];
  uint32_t lows[3];
  uint32_t highs[3];
  bool IsKeyed(uint32_t pixel) const {
    // Non-short-circuit ands keep the loop free of branches.
    bool keyed = true;
    for (int channel = 0; channel < 3; ++channel) {
      const uint32_t value = pixel & masks[channel];
      keyed &= (value >= lows[channel]) & (value <= highs[channel]);
    }
    return keyed;
  }
};

SingleKey MakeSingle(const tBlitKey& key) {
  const uint32_t mask = key.ChannelMasks[0] | key.ChannelMasks[1] | key.ChannelMasks[2];
  return {mask, key.Low & mask};
}

RangeKey MakeRange(const tBlitKey& key) {
  RangeKey range{};
  for (int channel = 0; channel < 3; ++channel) {
    range.masks[channel] = key.ChannelMasks[channel];
    range.lows[channel] = key.Low & key.ChannelMasks[channel];
    range.highs[channel] = key.High & key.ChannelMasks[channel];
  }
  return range;
}

// ---- pixel access by size ----

template <uint32_t Bytes>
inline uint32_t LoadAt(const uint8_t* row, int32_t index) {
  if constexpr (Bytes == 2) {
    return reinterpret_cast<const Word16*>(row)[index];
  } else if constexpr (Bytes == 4) {
    return reinterpret_cast<const Word32*>(row)[index];
  } else {
    uint32_t value = 0;
    std::memcpy(&value, row + static_cast<size_t>(index) * 3, 3);
    return value;
  }
}

template <uint32_t Bytes>
inline void StoreAt(uint8_t* row, int32_t index, uint32_t value) {
  if constexpr (Bytes == 2) {
    reinterpret_cast<Word16*>(row)[index] = static_cast<uint16_t>(value);
  } else if constexpr (Bytes == 4) {
    reinterpret_cast<Word32*>(row)[index] = value;
  } else {
    std::memcpy(row + static_cast<size_t>(index) * 3, &value, 3);
  }
}

// ---- unscaled ----

// A block for the kernels: the rows of both sides, the size in pixels.
struct KeyedBlock {
  uint8_t* to;
  int32_t toPitch;
  const uint8_t* from;
  int32_t fromPitch;
  int32_t width;
  int32_t height;
};

// A key range in 16-bit lanes: each channel's masked value against its
// ends. A 16-bit pixel's masked value never exceeds 0xFFFF, so ends above it
// are cut there (a low end above it keys nothing).
struct RangeKey16 {
  uint16_t masks[3];
  uint16_t lows[3];
  uint16_t highs[3];
  bool keysNothing;
};

RangeKey16 NarrowRange(const RangeKey& range) {
  RangeKey16 narrow{};
  for (int channel = 0; channel < 3; ++channel) {
    narrow.keysNothing |= range.lows[channel] > 0xFFFF;
    narrow.masks[channel] = static_cast<uint16_t>(range.masks[channel]);
    narrow.lows[channel] = static_cast<uint16_t>(range.lows[channel]);
    narrow.highs[channel] = static_cast<uint16_t>(std::min<uint32_t>(range.highs[channel], 0xFFFF));
  }
  return narrow;
}

// The kernels for any processor, and the same built for AVX2, run only where
// the processor has it.
namespace portable_kernels {
#include "runtime/BlitKernels.inl"
}  // namespace portable_kernels

#if defined(LUMO_HAS_AVX2_REGION)
LUMO_AVX2_BEGIN
namespace avx2_kernels {
#include "runtime/BlitKernels.inl"
}  // namespace avx2_kernels
LUMO_AVX2_END
#define LUMO_CHOOSE_KERNEL(kernel, ...)                                      \
  (ActiveKernelSet() == tKernelSet::Avx2 ? avx2_kernels::kernel(__VA_ARGS__) \
                                         : portable_kernels::kernel(__VA_ARGS__))
#else
#define LUMO_CHOOSE_KERNEL(kernel, ...) portable_kernels::kernel(__VA_ARGS__)
#endif

// ---- 3-byte pixels ----
//
// A 3-byte pixel is never a whole word, so the kernels take eight pixels
// (24 bytes) at a time: they read the source's and the destination's bytes
// whole, pick each byte from the source where its pixel is kept and from the
// destination where it is keyed, and write all 24 bytes back. A keyed
// pixel's bytes are written back as they were, so every picture is the one
// the per-pixel loop draws. The pixels after the last whole step go one by
// one.

// One pixel at a time: the row's tail, and the whole row on a big-endian
// processor.
template <typename Rule>
inline void KeyedPixels24(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t count,
                          const Rule& rule) {
  for (int32_t column = 0; column < count; ++column, to += 3, from += 3) {
    const uint32_t pixel = from[0] | (uint32_t{from[1]} << 8) | (uint32_t{from[2]} << 16);
    if (!rule.IsKeyed(pixel)) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

// All three bytes of a kept pixel, none of a keyed one.
template <typename Rule>
inline uint64_t KeptBytes24(uint64_t pixel, const Rule& rule) {
  return rule.IsKeyed(static_cast<uint32_t>(pixel & 0xFFFFFF)) ? 0 : uint64_t{0xFFFFFF};
}

// Eight pixels as three little-endian 64-bit words: pixel 2 straddles the
// first two words, pixel 5 the last two.
template <typename Rule>
inline void KeyedRow24Words(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width,
                            const Rule& rule) {
  int32_t column = 0;
  for (; column + 8 <= width; column += 8, to += 24, from += 24) {
    uint64_t source[3];
    uint64_t destination[3];
    std::memcpy(source, from, sizeof source);
    std::memcpy(destination, to, sizeof destination);
    const uint64_t k0 = KeptBytes24(source[0], rule);
    const uint64_t k1 = KeptBytes24(source[0] >> 24, rule);
    const uint64_t k2 = KeptBytes24((source[0] >> 48) | (source[1] << 16), rule);
    const uint64_t k3 = KeptBytes24(source[1] >> 8, rule);
    const uint64_t k4 = KeptBytes24(source[1] >> 32, rule);
    const uint64_t k5 = KeptBytes24((source[1] >> 56) | (source[2] << 8), rule);
    const uint64_t k6 = KeptBytes24(source[2] >> 16, rule);
    const uint64_t k7 = KeptBytes24(source[2] >> 40, rule);
    const uint64_t kept[3] = {k0 | (k1 << 24) | (k2 << 48), (k2 >> 16) | (k3 << 8) | (k4 << 32) | (k5 << 56),
                              (k5 >> 8) | (k6 << 16) | (k7 << 40)};
    for (int word = 0; word < 3; ++word) {
      destination[word] = (destination[word] & ~kept[word]) | (source[word] & kept[word]);
    }
    std::memcpy(to, destination, sizeof destination);
  }
  KeyedPixels24(to, from, width - column, rule);
}

#if defined(__SSE2__)
// Sixteen pixels (48 bytes, three 16-byte vectors) a step with the vector
// instructions every x86-64 processor has. Each byte is tested against its
// channel's key byte, and the tests' bits are gathered into one 48-bit word
// (bit i for byte i): a pixel is keyed when the bits of its three bytes all
// are. The keyed pixels' bytes are then whole bits of the word, and a step
// whose pixels are all kept is a plain copy of the source, one whose pixels
// are all keyed writes nothing, and only a step with both reads the
// destination and picks each byte. A byte-wise test needs each channel to be
// whole bytes for a key range; a single key colour takes any mask.
namespace sse2_kernels24 {

constexpr int32_t kStepPixels = 16;
constexpr int32_t kHalfStepPixels = 8;

// The first byte of each pixel of a step and of a half step: bits 0, 3, 6 and on.
constexpr uint64_t kFirstBytes48 = 0x249249249249;
constexpr uint64_t kFirstBytes24 = 0x249249;
constexpr uint64_t kAllBytes48 = 0xFFFFFFFFFFFF;
constexpr uint64_t kAllBytes24 = 0xFFFFFF;

// Eight bits of a byte mask as eight bytes: byte i all ones where bit i is set.
struct ByteMaskTable {
  uint64_t of[256];
};

constexpr ByteMaskTable MakeByteMaskTable() {
  ByteMaskTable table{};
  for (uint32_t bits = 0; bits < 256; ++bits) {
    for (uint32_t byte = 0; byte < 8; ++byte) {
      if ((bits >> byte) & 1) {
        table.of[bits] |= uint64_t{0xFF} << (8 * byte);
      }
    }
  }
  return table;
}

alignas(64) constexpr ByteMaskTable kByteMasks = MakeByteMaskTable();

inline __m128i ByteMask8(uint64_t bits) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kByteMasks.of[bits & 0xFF]));
}

// Sixteen bits of a byte mask as sixteen bytes.
inline __m128i ByteMask16(uint64_t bits) { return _mm_unpacklo_epi64(ByteMask8(bits), ByteMask8(bits >> 8)); }

// The bits of the keyed pixels' bytes from the bits of the byte tests: a
// pixel's first bit is kept when its three bits are set, and is then spread
// over its three bytes by a multiplication by 7, which carries nothing, the
// first bits being three apart.
inline uint64_t KeyedBytes(uint64_t matched, uint64_t firstBytes) {
  return (matched & (matched >> 1) & (matched >> 2) & firstBytes) * 7;
}

// A destination's bytes where the mask is set, the source's elsewhere.
inline __m128i Pick(__m128i keyed, __m128i destination, __m128i source) {
  return _mm_or_si128(_mm_and_si128(keyed, destination), _mm_andnot_si128(keyed, source));
}

// A 48-byte pattern of a 3-byte value, one vector per third of a step.
struct Pattern48 {
  __m128i part[3];
};

// Eight bytes of the pattern from its byte at the phase (0 to 2) on.
inline uint64_t EightPatternBytes(uint32_t value, int phase) {
  const uint64_t bytes = value & 0xFFFFFF;
  const uint64_t turned = ((bytes >> (8 * phase)) | (bytes << (24 - 8 * phase))) & 0xFFFFFF;
  return turned | (turned << 24) | (turned << 48);
}

// The third at 16j starts at phase j, its second half (at 16j + 8) at
// phase j + 2.
inline Pattern48 RepeatEvery3(uint32_t value) {
  Pattern48 pattern;
  for (int part = 0; part < 3; ++part) {
    pattern.part[part] = _mm_set_epi64x(static_cast<int64_t>(EightPatternBytes(value, (part + 2) % 3)),
                                        static_cast<int64_t>(EightPatternBytes(value, part)));
  }
  return pattern;
}

// The byte tests: all ones on each byte that matches its channel's key byte,
// the bytes taken as the given third of a step (a half step's last eight
// bytes are the second third's first eight).

// A key colour under masks of whole bytes, as every 3-byte format has.
struct ExactBytes {
  Pattern48 key;
  __m128i Test(__m128i bytes, int part) const { return _mm_cmpeq_epi8(bytes, key.part[part]); }
};

struct SingleBytes {
  Pattern48 mask;
  Pattern48 key;
  __m128i Test(__m128i bytes, int part) const {
    return _mm_cmpeq_epi8(_mm_and_si128(bytes, mask.part[part]), key.part[part]);
  }
};

// A byte lies within its ends when neither the low end less the byte nor
// the byte less the high end is above zero, in unsigned bytes that stop at
// zero.
struct RangeBytes {
  Pattern48 low;
  Pattern48 high;
  __m128i Test(__m128i bytes, int part) const {
    const __m128i outside =
        _mm_or_si128(_mm_subs_epu8(low.part[part], bytes), _mm_subs_epu8(bytes, high.part[part]));
    return _mm_cmpeq_epi8(outside, _mm_setzero_si128());
  }
};

// Whether the byte tests decide the key: a single colour always; a range
// when its three channels are the three whole bytes of the pixel.
bool TestsByBytes(const SingleKey&) { return true; }

bool TestsByBytes(const RangeKey& rule) {
  uint32_t seen = 0;
  for (const uint32_t mask : rule.masks) {
    if (mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u) {
      return false;
    }
    seen |= mask;
  }
  return seen == 0xFFFFFFu;
}

inline uint64_t TestBits(const __m128i tested) { return static_cast<uint32_t>(_mm_movemask_epi8(tested)); }

template <typename Tests>
inline void Step(uint8_t* __restrict to, const uint8_t* __restrict from, const Tests& tests) {
  __m128i source[3];
  uint64_t matched = 0;
  for (int part = 0; part < 3; ++part) {
    source[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * part));
    matched |= TestBits(tests.Test(source[part], part)) << (16 * part);
  }
  const uint64_t keyed = KeyedBytes(matched, kFirstBytes48);
  if (keyed == 0) {
    for (int part = 0; part < 3; ++part) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * part), source[part]);
    }
    return;
  }
  if (keyed == kAllBytes48) {
    return;
  }
  for (int part = 0; part < 3; ++part) {
    __m128i* const at = reinterpret_cast<__m128i*>(to + 16 * part);
    _mm_storeu_si128(at, Pick(ByteMask16(keyed >> (16 * part)), _mm_loadu_si128(at), source[part]));
  }
}

// Eight pixels, sixteen bytes and eight, read and tested. They are written
// apart from the reads: the last eight pixels of a row, which share pixels
// with the step before them, are read before the row's steps and written
// after, so that no read of the destination waits for a write to the same
// bytes just before it. A shared pixel gets the same bytes from both: its
// source's when kept, the destination's as it was when keyed.
struct EightPixels {
  template <typename Tests>
  EightPixels(const uint8_t* from, const Tests& tests)
      : low(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
        high(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 16))),
        keyed(KeyedBytes(TestBits(tests.Test(low, 0)) | ((TestBits(tests.Test(high, 1)) & 0xFF) << 16),
                         kFirstBytes24)) {}

  // Writes the pixels over the destination's bytes as they were read.
  void Write(uint8_t* to, __m128i lowTo, __m128i highTo) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Pick(ByteMask16(keyed), lowTo, low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), Pick(ByteMask8(keyed >> 16), highTo, high));
  }

  __m128i low;
  __m128i high;
  uint64_t keyed;
};

inline __m128i LoadLow(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
inline __m128i LoadHigh(const uint8_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + 16)); }

template <typename Tests>
inline void HalfStep(uint8_t* __restrict to, const uint8_t* __restrict from, const Tests& tests) {
  const EightPixels pixels(from, tests);
  if (pixels.keyed == 0) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels.low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), pixels.high);
  } else if (pixels.keyed != kAllBytes24) {
    pixels.Write(to, LoadLow(to), LoadHigh(to));
  }
}

// A row of fewer pixels than a half step, each pixel's bytes picked without
// a branch.
template <typename Rule>
inline void ShortRow(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width, const Rule& rule) {
  for (int32_t column = 0; column < width; ++column, to += 3, from += 3) {
    const uint32_t pixel = from[0] | (uint32_t{from[1]} << 8) | (uint32_t{from[2]} << 16);
    const uint32_t destination = to[0] | (uint32_t{to[1]} << 8) | (uint32_t{to[2]} << 16);
    const uint32_t kept = 0u - static_cast<uint32_t>(!rule.IsKeyed(pixel));
    const uint32_t merged = destination ^ ((destination ^ pixel) & kept);
    to[0] = static_cast<uint8_t>(merged);
    to[1] = static_cast<uint8_t>(merged >> 8);
    to[2] = static_cast<uint8_t>(merged >> 16);
  }
}

// Pixels of a whole number of half steps.
template <typename Tests>
inline void WholeSteps(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width, const Tests& tests) {
  int32_t column = 0;
  for (; column + kStepPixels <= width; column += kStepPixels, to += 48, from += 48) {
    Step(to, from, tests);
  }
  if (column < width) {
    HalfStep(to, from, tests);
  }
}

template <typename Rule, typename Tests>
void KeyedRow24(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width, const Rule& rule,
                const Tests& tests) {
  if (width < kHalfStepPixels) {
    ShortRow(to, from, width, rule);
    return;
  }
  const int32_t remainder = width % kHalfStepPixels;
  if (remainder == 0) {
    WholeSteps(to, from, width, tests);
    return;
  }
  // The last eight pixels, read before the steps write the ones they share.
  const std::ptrdiff_t lastAt = 3 * static_cast<std::ptrdiff_t>(width - kHalfStepPixels);
  const EightPixels last(from + lastAt, tests);
  const __m128i lastLowTo = LoadLow(to + lastAt);
  const __m128i lastHighTo = LoadHigh(to + lastAt);
  WholeSteps(to, from, width - remainder, tests);
  last.Write(to + lastAt, lastLowTo, lastHighTo);
}

template <typename Rule, typename Tests>
void KeyedRowsTested(const KeyedBlock block, const Rule& rule, const Tests& tests) {
  uint8_t* to = block.to;
  const uint8_t* from = block.from;
  for (int32_t row = 0; row < block.height; ++row, to += block.toPitch, from += block.fromPitch) {
    KeyedRow24(to, from, block.width, rule, tests);
  }
}

void KeyedRows24(const KeyedBlock block, const SingleKey& rule) {
  if ((rule.mask & 0xFFFFFF) == 0xFFFFFF) {
    KeyedRowsTested(block, rule, ExactBytes{RepeatEvery3(rule.key)});
  } else {
    KeyedRowsTested(block, rule, SingleBytes{RepeatEvery3(rule.mask), RepeatEvery3(rule.key)});
  }
}

void KeyedRows24(const KeyedBlock block, const RangeKey& rule) {
  uint32_t low = 0;
  uint32_t high = 0;
  for (int channel = 0; channel < 3; ++channel) {
    low |= rule.lows[channel];
    high |= rule.highs[channel];
  }
  KeyedRowsTested(block, rule, RangeBytes{RepeatEvery3(low), RepeatEvery3(high)});
}

}  // namespace sse2_kernels24
#endif

template <typename Rule>
void KeyedRows24Words(const KeyedBlock block, const Rule rule) {
  portable_kernels::ForRows<uint8_t>(block,
                                     [&](uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width) {
                                       if constexpr (std::endian::native == std::endian::little) {
                                         KeyedRow24Words(to, from, width, rule);
                                       } else {
                                         KeyedPixels24(to, from, width, rule);
                                       }
                                     });
}

#if defined(LUMO_HAS_AVX2_REGION)
LUMO_AVX2_BEGIN
namespace avx2_kernels24 {

// The key tests on eight pixels spread to 32-bit lanes: all ones in the
// lane of a keyed pixel.
inline __m256i KeyedLanes(__m256i pixels, const SingleKey& rule) {
  return _mm256_cmpeq_epi32(_mm256_and_si256(pixels, _mm256_set1_epi32(static_cast<int32_t>(rule.mask))),
                            _mm256_set1_epi32(static_cast<int32_t>(rule.key)));
}

inline __m256i KeyedLanes(__m256i pixels, const RangeKey& rule) {
  __m256i keyed = _mm256_set1_epi32(-1);
  for (int channel = 0; channel < 3; ++channel) {
    const __m256i value =
        _mm256_and_si256(pixels, _mm256_set1_epi32(static_cast<int32_t>(rule.masks[channel])));
    // Unsigned compares: a value is at or above the low end when the larger
    // of the two is the value, at or below the high end when the smaller is.
    const __m256i atLeast =
        _mm256_cmpeq_epi32(_mm256_max_epu32(value, _mm256_set1_epi32(static_cast<int32_t>(rule.lows[channel]))), value);
    const __m256i atMost =
        _mm256_cmpeq_epi32(_mm256_min_epu32(value, _mm256_set1_epi32(static_cast<int32_t>(rule.highs[channel]))), value);
    keyed = _mm256_and_si256(keyed, _mm256_and_si256(atLeast, atMost));
  }
  return keyed;
}

// 28 bytes from p: twelve bytes (four pixels) in the low 12 bytes of each
// 128-bit half, the next four bytes above them.
inline __m256i LoadPairOfFours(const uint8_t* p) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Eight pixels a step, four in each 128-bit half. A step reads 28 bytes of
// each side, four past its eight pixels: it runs while ten pixels (30 bytes)
// are left, so the reads stay in the row. It writes its 24 bytes alone: the
// low half whole (its top four bytes, the destination's as read, are
// written again by the high half) and the high half's twelve as eight and
// four. A store past the step's pixels would overlap the next step's read
// of the destination, which then waits for the store to reach the cache.
template <typename Rule>
void KeyedRow24(uint8_t* __restrict to, const uint8_t* __restrict from, int32_t width, const Rule& rule) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                        0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int32_t column = 0;
  for (; column + 10 <= width; column += 8, to += 24, from += 24) {
    const __m256i source = LoadPairOfFours(from);
    const __m256i destination = LoadPairOfFours(to);
    const __m256i keyed = KeyedLanes(_mm256_shuffle_epi8(source, spread), rule);
    // Keyed lanes to bytes of the packed layout: 0xFF on each byte of a kept
    // pixel; the four bytes above each half stay the destination's.
    const __m256i kept = _mm256_shuffle_epi8(_mm256_andnot_si256(keyed, _mm256_set1_epi32(-1)), pack);
    const __m256i merged = _mm256_blendv_epi8(destination, source, kept);
    const __m128i high = _mm256_extracti128_si256(merged, 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(merged));
    _mm_storeu_si64(to + 12, high);
    _mm_storeu_si32(to + 20, _mm_srli_si128(high, 8));
  }
  KeyedRow24Words(to, from, width - column, rule);
}

template <typename Rule>
void KeyedRows24(const KeyedBlock block, const Rule rule) {
  uint8_t* to = block.to;
  const uint8_t* from = block.from;
  for (int32_t row = 0; row < block.height; ++row, to += block.toPitch, from += block.fromPitch) {
    KeyedRow24(to, from, block.width, rule);
  }
}

}  // namespace avx2_kernels24
LUMO_AVX2_END
#endif

template <typename Rule>
void KeyedRows24(const KeyedBlock block, const Rule rule) {
#if defined(LUMO_HAS_AVX2_REGION)
  if constexpr (std::endian::native == std::endian::little) {
    if (ActiveKernelSet() == tKernelSet::Avx2) {
      avx2_kernels24::KeyedRows24(block, rule);
      return;
    }
  }
#endif
#if defined(__SSE2__)
  if (sse2_kernels24::TestsByBytes(rule)) {
    sse2_kernels24::KeyedRows24(block, rule);
    return;
  }
#endif
  KeyedRows24Words(block, rule);
}

KeyedBlock BlockOf(const tPixelBlock& destination, const tConstPixelBlock& source) {
  return {destination.Memory, destination.Pitch, source.Memory,
          source.Pitch,       destination.Width, destination.Height};
}

void PlainRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
               const tConstPixelBlock& source);

void SingleKeyRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
                   const tConstPixelBlock& source, const SingleKey key) {
  if (bytesPerPixel == 2) {
    if (key.key > 0xFFFF) {
      PlainRows(2, destination, source);  // no 16-bit pixel can match
      return;
    }
    LUMO_CHOOSE_KERNEL(SingleKeyRows16, BlockOf(destination, source),
                       static_cast<uint16_t>(key.mask), static_cast<uint16_t>(key.key));
  } else if (bytesPerPixel == 4) {
    LUMO_CHOOSE_KERNEL(SingleKeyRows32, BlockOf(destination, source), key.mask, key.key);
  } else {
    KeyedRows24(BlockOf(destination, source), key);
  }
}

void RangeKeyRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
                  const tConstPixelBlock& source, const RangeKey& key) {
  if (bytesPerPixel == 2) {
    const RangeKey16 narrow = NarrowRange(key);
    if (narrow.keysNothing) {
      PlainRows(2, destination, source);
      return;
    }
    LUMO_CHOOSE_KERNEL(RangeKeyRows16, BlockOf(destination, source), narrow);
  } else if (bytesPerPixel == 4) {
    LUMO_CHOOSE_KERNEL(RangeKeyRows32, BlockOf(destination, source), key);
  } else {
    KeyedRows24(BlockOf(destination, source), key);
  }
}

void PlainRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
               const tConstPixelBlock& source) {
  const size_t rowBytes = static_cast<size_t>(destination.Width) * bytesPerPixel;
  uint8_t* to = destination.Memory;
  const uint8_t* from = source.Memory;
  // Only a block moved within one surface can overlap itself; every other
  // row goes by memcpy, which the address sanitizer's run time does not
  // turn into a byte-by-byte loop as it does memmove.
  for (int32_t row = 0; row < destination.Height;
       ++row, to += destination.Pitch, from += source.Pitch) {
    const auto toAt = reinterpret_cast<uintptr_t>(to);
    const auto fromAt = reinterpret_cast<uintptr_t>(from);
    if (toAt + rowBytes <= fromAt || fromAt + rowBytes <= toAt) {
      std::memcpy(to, from, rowBytes);
    } else {
      std::memmove(to, from, rowBytes);
    }
  }
}

template <uint32_t Bytes>
void CopyRowsSized(const tPixelBlock& destination, const tConstPixelBlock& source,
                   const tBlitKey& key) {
  switch (key.KeyKind) {
    case tBlitKey::Kind::None:
      PlainRows(Bytes, destination, source);
      break;
    case tBlitKey::Kind::Single:
      SingleKeyRows(Bytes, destination, source, MakeSingle(key));
      break;
    case tBlitKey::Kind::Range:
      RangeKeyRows(Bytes, destination, source, MakeRange(key));
      break;
  }
}

// ---- stretched ----

// The source column of every destination column, kept between calls so a
// stretch allocates only when it is wider than any before.
std::vector<int32_t>& ColumnTable(int32_t width) {
  static std::vector<int32_t> columns;
  columns.resize(static_cast<size_t>(width));
  return columns;
}

template <uint32_t Bytes, typename Rule>
void StretchedRow(uint8_t* __restrict to, const uint8_t* __restrict from,
                  const int32_t* __restrict columns, int32_t width, const Rule rule) {
  for (int32_t column = 0; column < width; ++column) {
    const uint32_t pixel = LoadAt<Bytes>(from, columns[column]);
    if (!rule.IsKeyed(pixel)) {
      StoreAt<Bytes>(to, column, pixel);
    }
  }
}

template <uint32_t Bytes, typename Rule>
void StretchedRows(const tPixelBlock& destination, const tConstPixelBlock& source,
                   const Rule& rule) {
  std::vector<int32_t>& columns = ColumnTable(destination.Width);
  for (int32_t column = 0; column < destination.Width; ++column) {
    columns[static_cast<size_t>(column)] =
        StretchSourceIndex(column, destination.Width, source.Width);
  }
  uint8_t* to = destination.Memory;
  for (int32_t row = 0; row < destination.Height; ++row, to += destination.Pitch) {
    const int32_t sourceRow = StretchSourceIndex(row, destination.Height, source.Height);
    StretchedRow<Bytes>(to, source.Memory + static_cast<std::ptrdiff_t>(sourceRow) * source.Pitch,
                        columns.data(), destination.Width, rule);
  }
}

template <uint32_t Bytes>
void StretchRowsSized(const tPixelBlock& destination, const tConstPixelBlock& source,
                      const tBlitKey& key) {
  switch (key.KeyKind) {
    case tBlitKey::Kind::None:
      StretchedRows<Bytes>(destination, source, NoKey{});
      break;
    case tBlitKey::Kind::Single:
      StretchedRows<Bytes>(destination, source, MakeSingle(key));
      break;
    case tBlitKey::Kind::Range:
      StretchedRows<Bytes>(destination, source, MakeRange(key));
      break;
  }
}

}  // namespace

tBlitKey MakeBlitKey(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t low,
                     uint32_t high) {
  tBlitKey key;
  key.ChannelMasks[0] = redMask;
  key.ChannelMasks[1] = greenMask;
  key.ChannelMasks[2] = blueMask;
  key.Low = low;
  key.High = high;
  const uint32_t colorMask = redMask | greenMask | blueMask;
  key.KeyKind =
      (low & colorMask) == (high & colorMask) ? tBlitKey::Kind::Single : tBlitKey::Kind::Range;
  return key;
}

void CopyPixelRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
                   const tConstPixelBlock& source, const tBlitKey& key) {
  switch (bytesPerPixel) {
    case 2:
      CopyRowsSized<2>(destination, source, key);
      break;
    case 3:
      CopyRowsSized<3>(destination, source, key);
      break;
    case 4:
      CopyRowsSized<4>(destination, source, key);
      break;
    default:
      break;
  }
}

void StretchPixelRows(uint32_t bytesPerPixel, const tPixelBlock& destination,
                      const tConstPixelBlock& source, const tBlitKey& key) {
  switch (bytesPerPixel) {
    case 2:
      StretchRowsSized<2>(destination, source, key);
      break;
    case 3:
      StretchRowsSized<3>(destination, source, key);
      break;
    case 4:
      StretchRowsSized<4>(destination, source, key);
      break;
    default:
      break;
  }
}
