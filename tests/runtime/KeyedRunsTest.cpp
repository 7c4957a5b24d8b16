#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PixelFixture.h"
#include "platform/Testing.h"
#include "runtime/Blit.h"
#include "runtime/KernelChoice.h"
#include "runtime/KeyedRuns.h"

namespace {

class KeyedRunsTest : public PixelFixture {
 protected:
  void TearDown() override {
    ForcePortableKernels(false);
    PixelFixture::TearDown();
  }
};

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 40;

// Rows of every shape a run can take in a row: none, the whole row, runs
// that touch the left or the right edge or both, single pixels at the edges
// and in the middle, a long middle run, several short ones.
bool Opaque(int32_t x, int32_t y) {
  switch (y % 10) {
    case 0:
      return false;
    case 1:
      return true;
    case 2:
      return x < 7;
    case 3:
      return x >= kWidth - 9;
    case 4:
      return x == 0 || x == kWidth - 1;
    case 5:
      return x == kWidth / 2;
    case 6:
      return x % 8 == 3 || x % 8 == 4;
    case 7:
      return x >= 5 && x < kWidth - 5;
    case 8:
      return x < 12 || (x >= 20 && x < 21) || x >= kWidth - 1;
    default:
      return x >= 1 && x < kWidth - 1;
  }
}

struct KeyCase {
  const char* name;
  tKeyData key;
  std::function<uint32_t(int32_t, int32_t)> keyed;  // a keyed pixel's value at (x, y)
};

std::vector<KeyCase> KeyCases() {
  tKeyData red;
  red.Mode = KeyColor;
  red.Low = sRGB{0, 0, 255};  // blue, green, red
  tKeyData dark;
  dark.Mode = KeyRange;
  dark.Low = sRGB{0, 0, 0};
  dark.High = sRGB{48, 48, 48};
  return {{"one colour", red, [](int32_t, int32_t) { return GetColor(255, 0, 0); }},
          {"range", dark, [](int32_t x, int32_t y) {
             return GetColor(static_cast<uint32_t>(8 * (x % 6)), static_cast<uint32_t>(8 * (y % 3)),
                             24);
           }}};
}

PixelImage ShapedImage(const KeyCase& keyCase, int32_t seed) {
  PixelImage image{kWidth, kHeight, std::vector<uint32_t>(static_cast<size_t>(kWidth * kHeight))};
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      image.at(x, y) = Opaque(x, y) ? PatternPixel(x, y, seed) : keyCase.keyed(x, y);
    }
  }
  return image;
}

bool IsKeyedPixel(uint32_t pixel, const tKeyData& key) {
  const uint32_t low = ConvertRGB(key.Low);
  const uint32_t high = key.Mode == KeyRange ? ConvertRGB(key.High) : low;
  return GetRed(pixel) >= GetRed(low) && GetRed(pixel) <= GetRed(high) &&
         GetGreen(pixel) >= GetGreen(low) && GetGreen(pixel) <= GetGreen(high) &&
         GetBlue(pixel) >= GetBlue(low) && GetBlue(pixel) <= GetBlue(high);
}

// The source's width x height rectangle at (sourceLeft, sourceTop), keyed,
// onto the destination at (left, top), cut to the destination.
PixelImage Reference(const PixelImage& source, PixelImage destination, int32_t sourceLeft,
                     int32_t sourceTop, int32_t width, int32_t height, int32_t left, int32_t top,
                     const tKeyData& key) {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = source.at(sourceLeft + x, sourceTop + y);
      if (destination.Contains(left + x, top + y) && !IsKeyedPixel(pixel, key)) {
        destination.at(left + x, top + y) = pixel;
      }
    }
  }
  return destination;
}

// Blits the whole source, whose pixels are sourceImage, keyed at (left,
// top) and counts the destination's pixels that differ from the per-pixel
// rule's picture; -1 when the blit failed. The caller reads the source once
// before its blits: reading a graphic's pixels locks it for writing, which
// drops its table, so a read before every blit would have each one build a
// table afresh, and a table kept from another blit would go untested.
int32_t WholeBlitDifferences(GraphicHandle source, const PixelImage& sourceImage, GraphicHandle destination,
                             int32_t left, int32_t top, const tKeyData& key) {
  const PixelImage background = ReadImage(destination);
  tBlitData data;
  data.Left = left;
  data.Top = top;
  data.Key = key;
  if (!GraphicToGraphic(source, destination, &data)) {
    return -1;
  }
  return CountDifferences(ReadImage(destination), Reference(sourceImage, background, 0, 0, sourceImage.width,
                                                            sourceImage.height, left, top, key));
}

const KeyedRuns* TableOf(GraphicHandle graphic) {
  return dynamic_cast<const KeyedRuns*>(SurfaceOf(graphic)->DerivedData());
}

TEST_F(KeyedRunsTest, RunTablesPlaceWhatThePerPixelRuleDoesAtEveryEdgeAndCut) {
  struct Place {
    int32_t left;
    int32_t top;
  };
  // Inside; cut on the left, top, right, bottom and at the corners; cut in
  // the middle of runs; wholly outside.
  const Place places[] = {{4, 3},    {-7, 2},  {-1, 5},  {3, -4},   {30, 4},  {10, 30},
                          {-20, -9}, {33, 31}, {-3, 28}, {31, -11}, {-48, 0}, {60, 0}};
  struct Part {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
  };
  // Rectangles of the source that start and end inside runs, at the edges
  // and in the middle.
  const Part parts[] = {{0, 0, 48, 40}, {3, 1, 20, 9}, {20, 0, 1, 40},
                        {40, 2, 8, 30}, {1, 4, 46, 1}, {6, 6, 36, 33}};
  // Both builds of the run copy: the one for any processor, and AVX2's
  // where the processor has it.
  std::vector<bool> portableChoices{true};
  if (ProcessorHasAvx2()) {
    portableChoices.push_back(false);
  }
  for (const bool portable : portableChoices) {
    ForcePortableKernels(portable);
    for (int32_t depth : {16, 15, 24, 32}) {
      platform::testing::ResetDisplaySettings();
      StartAt(depth);
      for (const KeyCase& keyCase : KeyCases()) {
        SCOPED_TRACE(std::string(keyCase.name) + " at depth " + std::to_string(depth) +
                     (portable ? " portable" : " AVX2"));
        ScopedGraphic source(CreateGraphic(kWidth, kHeight, sRGB{}));
        WriteImage(source.get(), ShapedImage(keyCase, 1));
        const PixelImage sourceImage = ReadImage(source.get());
        ScopedGraphic destination(MakePatternGraphic(56, 44, 2));
        const PixelImage background = ReadImage(destination.get());
        for (const Place& place : places) {
          SCOPED_TRACE(::testing::Message() << "placed at " << place.left << ", " << place.top);
          WriteImage(destination.get(), background);
          tBlitData data;
          data.Left = place.left;
          data.Top = place.top;
          data.Key = keyCase.key;
          ASSERT_TRUE(GraphicToGraphic(source.get(), destination.get(), &data));
          EXPECT_EQ(CountDifferences(ReadImage(destination.get()),
                                     Reference(sourceImage, background, 0, 0, kWidth, kHeight,
                                               place.left, place.top, keyCase.key)),
                    0);
        }
        const KeyedRuns* table = TableOf(source.get());
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->UsesRuns());
        for (const Part& part : parts) {
          SCOPED_TRACE(::testing::Message() << "part at " << part.left << ", " << part.top << " of "
                                            << part.width << " x " << part.height);
          WriteImage(destination.get(), background);
          const tCopyData copy{part.left, part.top, 5, 2, part.width, part.height};
          ASSERT_TRUE(
              PartialGraphicToGraphic(source.get(), destination.get(), &copy, &keyCase.key, false));
          EXPECT_EQ(CountDifferences(ReadImage(destination.get()),
                                     Reference(sourceImage, background, part.left, part.top,
                                               part.width, part.height, 5, 2, keyCase.key)),
                    0);
        }
      }
      StopDisplay();
    }
  }
}

// A whole copy keeps its runs placed for the destination's rows: the same
// graphic blitted whole into destinations of other widths, one after the
// other and back, lands on each destination's own rows.
TEST_F(KeyedRunsTest, WholeCopiesIntoDestinationsOfOtherWidthsPlaceEveryRunOnTheirRows) {
  for (int32_t depth : {16, 32}) {
    platform::testing::ResetDisplaySettings();
    StartAt(depth);
    const KeyCase keyCase = KeyCases()[0];
    ScopedGraphic source(CreateGraphic(kWidth, kHeight, sRGB{}));
    WriteImage(source.get(), ShapedImage(keyCase, 3));
    const PixelImage sourceImage = ReadImage(source.get());
    const KeyedRuns* table = nullptr;
    for (const int32_t width : {56, 131, 56, 64}) {
      SCOPED_TRACE(::testing::Message() << "into " << width << " pixels a row at depth " << depth);
      ScopedGraphic destination(MakePatternGraphic(width, 50, 4));
      EXPECT_EQ(WholeBlitDifferences(source.get(), sourceImage, destination.get(), 5, 7, keyCase.key), 0);
      // Every blit goes through the one table built at the first.
      table = table != nullptr ? table : TableOf(source.get());
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(TableOf(source.get()), table);
    }
    EXPECT_TRUE(table->UsesRuns());
  }
}

TEST_F(KeyedRunsTest, ScatteredKeysKeepThePerPixelKernel) {
  StartAt(16);
  ScopedGraphic source(MakePatternGraphic(kWidth, kHeight, 1));
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = (y % 3); x < kWidth; x += 3) {
      SetGraphicPixel(source.get(), x, y, GetColor(255, 0, 0));
    }
  }
  ScopedGraphic destination(MakePatternGraphic(kWidth, kHeight, 2));
  tBlitData data;
  data.Key = KeyCases()[0].key;
  ASSERT_TRUE(GraphicToGraphic(source.get(), destination.get(), &data));
  const KeyedRuns* table = TableOf(source.get());
  ASSERT_NE(table, nullptr);
  EXPECT_GE(table->RunCount() * KeyedRuns::kRunCost +
                table->OpaquePixels() * KeyedRuns::kCopiedPixelCost,
            kWidth * kHeight * KeyedRuns::kKernelPixelCost);
  EXPECT_FALSE(table->UsesRuns());
}

// A sprite opaque inside its outline, keyed only around it (an ellipse
// touching the edges: 79 % opaque, one run a row), is copied run by run:
// the runs' starts and copied pixels cost less than the per-pixel pass.
TEST_F(KeyedRunsTest, MostlyOpaqueSpritesWithARunARowTakeTheRuns) {
  for (int32_t depth : {16, 32}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    platform::testing::ResetDisplaySettings();
    StartAt(depth);
    const KeyCase keyCase = KeyCases()[0];
    PixelImage image{kWidth, kHeight, std::vector<uint32_t>(static_cast<size_t>(kWidth * kHeight))};
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t dx = (2 * x + 1 - kWidth) * kHeight;
        const int32_t dy = (2 * y + 1 - kHeight) * kWidth;
        const bool inside = dx * dx + dy * dy <= kWidth * kWidth * kHeight * kHeight;
        image.at(x, y) = inside ? PatternPixel(x, y, 3) : keyCase.keyed(x, y);
      }
    }
    ScopedGraphic source(CreateGraphic(kWidth, kHeight, sRGB{}));
    WriteImage(source.get(), image);
    ScopedGraphic destination(MakePatternGraphic(kWidth + 8, kHeight + 4, 2));
    EXPECT_EQ(WholeBlitDifferences(source.get(), ReadImage(source.get()), destination.get(), 5, 2, keyCase.key), 0);
    const KeyedRuns* table = TableOf(source.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RunCount(), kHeight);
    EXPECT_GT(table->OpaquePixels() * 4, kWidth * kHeight * 3);
    EXPECT_TRUE(table->UsesRuns());
    StopDisplay();
  }
}

// After a graphic's table was built, each way of changing its pixels makes
// the next keyed blit place the new pixels: a table that outlived the change
// would skip pixels that became opaque and copy ones that became keyed.
TEST_F(KeyedRunsTest, AGraphicChangedAfterItsTableWasBuiltBlitsItsNewPixels) {
  const KeyCase keyCase = KeyCases()[0];
  const uint32_t keyColour = GetColor(255, 0, 0);
  struct Change {
    const char* name;
    std::function<void(GraphicHandle)> apply;
  };
  // Rows 0 and 1 are wholly keyed and wholly opaque: each change swaps parts
  // of them.
  const Change changes[] = {
      {"locked for writing",
       [&](GraphicHandle graphic) {
         LockedGraphic* locked = LockGraphic(graphic);
         for (int32_t x = 0; x < kWidth; x += 2) {
           SetPixelColorAt(locked, x, 0, GetColor(200, 100, 50));
           SetPixelColorAt(locked, x, 1, keyColour);
         }
         UnlockGraphic(locked);
       }},
      {"filled",
       [&](GraphicHandle graphic) {
         FillGraphic(graphic, sRGB{20, 120, 220});
       }},
      {"blitted into",
       [&](GraphicHandle graphic) {
         ScopedGraphic patch(MakePatternGraphic(20, 12, 7));
         tBlitData data;
         data.Left = 13;
         data.Top = -3;
         GraphicToGraphic(patch.get(), graphic, &data);
       }},
      {"partly copied into",
       [&](GraphicHandle graphic) {
         ScopedGraphic patch(MakePatternGraphic(20, 12, 8));
         const tCopyData copy{0, 0, 30, 8, 18, 12};
         PartialGraphicToGraphic(patch.get(), graphic, &copy, nullptr, false);
       }},
  };
  StartAt(16);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScopedGraphic source(CreateGraphic(kWidth, kHeight, sRGB{}));
    WriteImage(source.get(), ShapedImage(keyCase, 1));
    ScopedGraphic destination(MakePatternGraphic(kWidth, kHeight, 2));
    const PixelImage background = ReadImage(destination.get());
    tBlitData data;
    data.Left = 2;
    data.Top = -1;
    data.Key = keyCase.key;
    ASSERT_TRUE(GraphicToGraphic(source.get(), destination.get(), &data));
    ASSERT_NE(TableOf(source.get()), nullptr);
    ASSERT_TRUE(TableOf(source.get())->UsesRuns());

    change.apply(source.get());
    const PixelImage changed = ReadImage(source.get());
    WriteImage(destination.get(), background);
    ASSERT_TRUE(GraphicToGraphic(source.get(), destination.get(), &data));
    EXPECT_EQ(
        CountDifferences(ReadImage(destination.get()),
                         Reference(changed, background, 0, 0, kWidth, kHeight, 2, -1, keyCase.key)),
        0);
  }
}

// A graphic locked for writing may change between two blits without an
// unlock: while the lock is held no table is kept, and each blit places the
// pixels as they are.
TEST_F(KeyedRunsTest, BlitsFromAGraphicLockedForWritingPlaceWhatIsWrittenThroughTheLock) {
  StartAt(16);
  const KeyCase keyCase = KeyCases()[0];
  PixelImage image = ShapedImage(keyCase, 1);
  ScopedGraphic source(CreateGraphic(kWidth, kHeight, sRGB{}));
  WriteImage(source.get(), image);
  ScopedGraphic destination(MakePatternGraphic(kWidth, kHeight, 2));
  const PixelImage background = ReadImage(destination.get());
  tBlitData data;
  data.Key = keyCase.key;
  LockedGraphic* locked = LockGraphic(source.get());
  ASSERT_NE(locked, nullptr);
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    WriteImage(destination.get(), background);
    ASSERT_TRUE(GraphicToGraphic(source.get(), destination.get(), &data));
    EXPECT_EQ(
        CountDifferences(ReadImage(destination.get()),
                         Reference(image, background, 0, 0, kWidth, kHeight, 0, 0, keyCase.key)),
        0);
    // Keyed pixels of one row become opaque, opaque ones of another keyed.
    for (int32_t x = round; x < kWidth; x += 3) {
      image.at(x, 10 * round) = GetColor(30, 140, 200);
      image.at(x, 10 * round + 1) = GetColor(255, 0, 0);
      SetPixelColorAt(locked, x, 10 * round, image.at(x, 10 * round));
      SetPixelColorAt(locked, x, 10 * round + 1, image.at(x, 10 * round + 1));
    }
  }
  UnlockGraphic(locked);
}

// A surface in video memory that was lost and restored keeps no table: the
// memory it got back need not hold what the table was built from. Reading
// its pixels through a lock for reading keeps the table.
TEST_F(KeyedRunsTest, RestoringALostSurfaceDropsItsTable) {
  StartAt(16);
  const platform::PixelFormat format = platform::Format565();
  platform::SurfaceResult result = platform::SurfaceResult::Ok;
  auto source =
      platform::Surface::Create(kWidth, kHeight, format, platform::MemoryKind::Video, result);
  auto destination =
      platform::Surface::Create(kWidth, kHeight, format, platform::MemoryKind::System, result);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(destination, nullptr);
  ASSERT_EQ(source->Fill({0, 0, kWidth, 4}, 0xF800), platform::SurfaceResult::Ok);
  source->SetSourceColorKey(platform::ColorKey{0xF800, 0xF800});
  const platform::SurfaceRect whole{0, 0, kWidth, kHeight};
  ASSERT_EQ(BlitSurface(*destination, whole, *source, whole, true), platform::SurfaceResult::Ok);
  const auto* table = dynamic_cast<const KeyedRuns*>(source->DerivedData());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RunCount(), kHeight - 4);
  platform::SurfaceLock lock;
  ASSERT_EQ(source->Lock(lock, platform::LockAccess::Read), platform::SurfaceResult::Ok);
  ASSERT_EQ(source->Unlock(platform::LockAccess::Read), platform::SurfaceResult::Ok);
  EXPECT_NE(source->DerivedData(), nullptr);
  platform::testing::MakeSurfaceLost(*source);
  EXPECT_NE(source->DerivedData(), nullptr);  // lost, not yet restored
  ASSERT_EQ(source->Restore(), platform::SurfaceResult::Ok);
  EXPECT_EQ(source->DerivedData(), nullptr);
}

}  // namespace
