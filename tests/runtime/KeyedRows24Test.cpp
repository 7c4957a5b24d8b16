// The keyed copies of 3-byte pixels, eight or sixteen pixels a step with
// whole-word or vector reads and writes, against a pixel-by-pixel reference:
// every row width around the step sizes (up to three sixteen-pixel steps
// and a remainder, and rows shorter than a step), blocks starting at any
// byte, rows with bytes between them, keyed pixels at every place of a step,
// steps all keyed, all kept and mixed, with both builds of the kernels.
// Nothing outside the destination block may change.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/BlitRows.h"
#include "runtime/KernelChoice.h"

// A namespace of its own: the runtime tests are built several files to a
// unit.
namespace keyed_rows_24_test {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

class KeyedRows24Test : public ::testing::Test {
 protected:
  void TearDown() override { ForcePortableKernels(false); }
};

uint32_t PixelAt(const uint8_t* row, int32_t x) {
  const uint8_t* pixel = row + static_cast<size_t>(x) * 3;
  return pixel[0] | (uint32_t{pixel[1]} << 8) | (uint32_t{pixel[2]} << 16);
}

void SetPixelAt(uint8_t* row, int32_t x, uint32_t value) {
  uint8_t* pixel = row + static_cast<size_t>(x) * 3;
  pixel[0] = static_cast<uint8_t>(value);
  pixel[1] = static_cast<uint8_t>(value >> 8);
  pixel[2] = static_cast<uint8_t>(value >> 16);
}

// Every channel of the pixel within the key's ends, both included.
bool ReferenceKeyed(uint32_t pixel, const tBlitKey& key) {
  for (const uint32_t mask : key.ChannelMasks) {
    const uint32_t value = pixel & mask;
    if (value < (key.Low & mask) || value > (key.High & mask)) {
      return false;
    }
  }
  return true;
}

struct KeyCase {
  const char* name;
  tBlitKey key;
  uint32_t keyedPixel;   // a pixel the key keys
  uint32_t nearlyKeyed;  // one that it does not, a step away on one channel
};

std::vector<KeyCase> KeyCases() {
  return {
      {"one colour", MakeBlitKey(kRed, kGreen, kBlue, 0xFF00FF, 0xFF00FF), 0xFF00FF, 0xFF01FF},
      {"a range", MakeBlitKey(kRed, kGreen, kBlue, 0x101010, 0x303030), 0x201030, 0x311010},
      {"a range from black", MakeBlitKey(kRed, kGreen, kBlue, 0x000000, 0x0F0F0F), 0x0F000F,
       0x000010},
      {"a range to white", MakeBlitKey(kRed, kGreen, kBlue, 0xF0F0F0, 0xFFFFFF), 0xF0FFF0,
       0xEFFFFF},
      {"a range over channels in another order",
       MakeBlitKey(kBlue, kGreen, kRed, 0x102030, 0x203040), 0x1A2B3C, 0x1A2B41},
      // Channels narrower than their bytes: a key colour is still tested byte
      // by byte under the masks, a range falls back to whole pixels.
      {"one colour under narrow masks",
       MakeBlitKey(0xFC0000, 0x00FC00, 0x0000FC, 0xFC00FC, 0xFC00FC), 0xFF03FE, 0xFF04FC},
      {"a range under narrow masks", MakeBlitKey(0xFC0000, 0x00FC00, 0x0000FC, 0x101010, 0x303030),
       0x331213, 0x0F2020},
  };
}

// What the source pixel at (x, y) is.
enum class Kind { Keyed, NearlyKeyed, Other };

// How the keyed pixels lie in the source.
struct Layout {
  const char* name;
  Kind (*kindAt)(int32_t x, int32_t y);
};

std::vector<Layout> Layouts() {
  return {
      // Keyed pixels in short runs and alone, at every place of an
      // eight-pixel step (the pattern's period, 11, is prime to 8), some only
      // just kept.
      {"scattered keys",
       [](int32_t x, int32_t y) {
         const int32_t kind = (x * 3 + y * 5) % 11;
         return kind < 3 ? Kind::Keyed : (kind == 3 ? Kind::NearlyKeyed : Kind::Other);
       }},
      // Keyed and kept runs of twenty pixels, longer than a step, each row's
      // starting elsewhere: steps all keyed, all kept and mixed in one row.
      {"long runs",
       [](int32_t x, int32_t y) {
         const int32_t kind = (x + y * 13) % 40;
         return kind < 20 ? Kind::Keyed : (kind == 20 ? Kind::NearlyKeyed : Kind::Other);
       }},
      {"no keyed pixel",
       [](int32_t x, int32_t y) { return (x + y) % 5 == 0 ? Kind::NearlyKeyed : Kind::Other; }},
      {"every pixel keyed", [](int32_t, int32_t) { return Kind::Keyed; }},
  };
}

uint32_t SourcePixel(const KeyCase& keyCase, const Layout& layout, int32_t x, int32_t y) {
  switch (layout.kindAt(x, y)) {
    case Kind::Keyed:
      return keyCase.keyedPixel;
    case Kind::NearlyKeyed:
      return keyCase.nearlyKeyed;
    case Kind::Other:
      break;
  }
  return (0x010203u * static_cast<uint32_t>(x + 7 * y + 1)) & 0xFFFFFF;
}

TEST_F(KeyedRows24Test, KeyedRowsMatchThePixelByPixelCopyAtEveryWidthAndAlignment) {
  std::vector<bool> portableChoices{true};
  if (ProcessorHasAvx2()) {
    portableChoices.push_back(false);
  }
  constexpr int32_t kHeight = 3;
  constexpr int32_t kGap = 5;  // bytes between the rows beyond the block
  for (const bool portable : portableChoices) {
    ForcePortableKernels(portable);
    for (const KeyCase& keyCase : KeyCases()) {
      for (const Layout& layout : Layouts()) {
        for (int32_t width = 1; width <= 53; ++width) {
          for (const int32_t sourceOffset : {0, 1, 3}) {
            for (const int32_t destinationOffset : {0, 2, 5}) {
              SCOPED_TRACE(::testing::Message()
                           << keyCase.name << ", " << layout.name << ", width " << width
                           << ", source at byte " << sourceOffset << ", destination at byte "
                           << destinationOffset
                           << (portable ? ", portable kernels" : ", AVX2 kernels"));
              const int32_t pitch = width * 3 + kGap;
              std::vector<uint8_t> source(static_cast<size_t>(sourceOffset + pitch * kHeight));
              std::vector<uint8_t> destination(
                  static_cast<size_t>(destinationOffset + pitch * kHeight + kGap));
              for (size_t byte = 0; byte < destination.size(); ++byte) {
                destination[byte] = static_cast<uint8_t>(byte * 13 + 7);
              }
              for (size_t byte = 0; byte < source.size(); ++byte) {
                source[byte] = static_cast<uint8_t>(byte * 29 + 3);
              }
              for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                  SetPixelAt(source.data() + sourceOffset + y * pitch, x,
                             SourcePixel(keyCase, layout, x, y));
                }
              }
              std::vector<uint8_t> expected = destination;
              for (int32_t y = 0; y < kHeight; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                  const uint32_t pixel = PixelAt(source.data() + sourceOffset + y * pitch, x);
                  if (!ReferenceKeyed(pixel, keyCase.key)) {
                    SetPixelAt(expected.data() + destinationOffset + y * pitch, x, pixel);
                  }
                }
              }
              const tPixelBlock to{destination.data() + destinationOffset, pitch, width, kHeight};
              const tConstPixelBlock from{source.data() + sourceOffset, pitch, width, kHeight};
              CopyPixelRows(3, to, from, keyCase.key);
              EXPECT_EQ(destination, expected);
            }
          }
        }
      }
    }
  }
}

// A whole row of the screen's width, where the steps run back to back.
TEST_F(KeyedRows24Test, ScreenWideRowsMatchThePixelByPixelCopy) {
  std::vector<bool> portableChoices{true};
  if (ProcessorHasAvx2()) {
    portableChoices.push_back(false);
  }
  constexpr int32_t kWidth = 803;
  constexpr int32_t kHeight = 4;
  constexpr int32_t kPitch = kWidth * 3 + 1;
  for (const bool portable : portableChoices) {
    ForcePortableKernels(portable);
    for (const KeyCase& keyCase : KeyCases()) {
      // The layouts with many keyed pixels.
      for (const Layout& layout : {Layouts()[0], Layouts()[1]}) {
        SCOPED_TRACE(std::string(keyCase.name) + ", " + layout.name +
                     (portable ? ", portable kernels" : ", AVX2 kernels"));
        std::vector<uint8_t> source(static_cast<size_t>(kPitch * kHeight));
        std::vector<uint8_t> destination(source.size(), 0x5A);
        for (int32_t y = 0; y < kHeight; ++y) {
          for (int32_t x = 0; x < kWidth; ++x) {
            SetPixelAt(source.data() + y * kPitch, x, SourcePixel(keyCase, layout, x, y));
          }
        }
        std::vector<uint8_t> expected = destination;
        int32_t keyed = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
          for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t pixel = PixelAt(source.data() + y * kPitch, x);
            if (ReferenceKeyed(pixel, keyCase.key)) {
              ++keyed;
            } else {
              SetPixelAt(expected.data() + y * kPitch, x, pixel);
            }
          }
        }
        EXPECT_GT(keyed, kWidth * kHeight / 4);
        CopyPixelRows(3, {destination.data(), kPitch, kWidth, kHeight},
                      {source.data(), kPitch, kWidth, kHeight}, keyCase.key);
        EXPECT_EQ(destination, expected);
      }
    }
  }
}

}  // namespace keyed_rows_24_test
