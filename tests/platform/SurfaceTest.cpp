/*
 * Tests Surface through the results its operations return and the pixel values that
 * ReadSurfacePixel reports. Fills and blits are checked in every pixel format for exact rectangle
 * coverage, color keys, refusals and overlap. The remaining tests cover screen-coordinate
 * clipping, loss and restore of video memory, busy reports, lock nesting, flips, the process-wide
 * count of device contexts, and which operations drop the data a user derived from the pixels. The
 * platform::testing hooks make a surface lost, make it report busy or change how Restore behaves,
 * so these paths run without a real display.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/PixelFormat.h"
#include "platform/Surface.h"
#include "platform/Testing.h"

namespace {

using platform::MemoryKind;
using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceRect;
using platform::SurfaceResult;
using platform::testing::ReadSurfacePixel;

// Creates a surface through Create's result out-parameter and records a test failure if that
// result is not Ok; the pointer is returned as Create gives it.
std::unique_ptr<Surface> MakeSurface(int32_t width, int32_t height, const PixelFormat& format,
                                     MemoryKind memory = MemoryKind::System) {
  SurfaceResult result = SurfaceResult::Ok;
  auto surface = Surface::Create(width, height, format, memory, result);
  EXPECT_EQ(result, SurfaceResult::Ok);
  return surface;
}

struct FormatCase {
  const char* name;
  PixelFormat format;
  uint32_t pixel;  // a value whose bytes differ, so a byte-wise fill would show
};

// Fills and blits below run once per entry, with SCOPED_TRACE naming the format on failure.
const FormatCase kFormats[] = {
    {"565", platform::Format565(), 0xF81F},
    {"555", platform::Format555(), 0x7C1E},
    {"rgb24", platform::FormatRGB24(), 0x123456},
    {"rgb32", platform::FormatRGB32(), 0x00ABCDEF},
};

TEST(SurfaceTest, FillSetsExactlyTheRectangleInEveryFormat) {
  for (const FormatCase& test : kFormats) {
    SCOPED_TRACE(test.name);
    auto surface = MakeSurface(7, 5, test.format);
    // Rectangles are left, top, right, bottom with right and bottom exclusive, so {2, 1, 6, 4}
    // covers columns 2 to 5 and rows 1 to 3, 12 pixels.
    ASSERT_EQ(surface->Fill({2, 1, 6, 4}, test.pixel), SurfaceResult::Ok);
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 7; ++x) {
        const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
        // Pixels outside must read 0, which also relies on a new surface starting zeroed.
        EXPECT_EQ(ReadSurfacePixel(*surface, x, y), inside ? test.pixel : 0u) << x << "," << y;
      }
    }
  }
}

TEST(SurfaceTest, FillRefusesRectanglesOutsideTheSurface) {
  auto surface = MakeSurface(4, 4, platform::Format565());
  // In order: a left of -1, a right of 5 past a width of 4, an empty rectangle whose left equals
  // its right, and a bottom of 5 past a height of 4.
  const SurfaceRect bad[] = {{-1, 0, 2, 2}, {0, 0, 5, 1}, {2, 2, 2, 3}, {0, 3, 4, 5}};
  for (const SurfaceRect& rectangle : bad) {
    EXPECT_EQ(surface->Fill(rectangle, 1), SurfaceResult::InvalidRectangle);
  }
}

TEST(SurfaceTest, CreateRefusesEmptyHugeAndOneByteSurfaces) {
  struct Case {
    int32_t width;
    int32_t height;
    PixelFormat format;
    SurfaceResult expected;
  };
  // Zero or negative sizes and an 8-bit format give InvalidParameters. A surface 100000 by 10 at 2
  // bytes holds only 2,000,000 bytes, yet it is refused for its width. A surface 16384 by 16384 at
  // 4 bytes would need 1,073,741,824 bytes.
  const Case cases[] = {
      {0, 10, platform::Format565(), SurfaceResult::InvalidParameters},
      {10, -1, platform::Format565(), SurfaceResult::InvalidParameters},
      {10, 10, PixelFormat{8, 0xE0, 0x1C, 0x03}, SurfaceResult::InvalidParameters},
      {100000, 10, platform::Format565(), SurfaceResult::OutOfMemory},
      {16384, 16384, platform::FormatRGB32(), SurfaceResult::OutOfMemory},
  };
  for (const Case& test : cases) {
    SurfaceResult result = SurfaceResult::Ok;
    // A refused create returns null and reports its reason only through result.
    EXPECT_EQ(Surface::Create(test.width, test.height, test.format, MemoryKind::System, result), nullptr);
    EXPECT_EQ(result, test.expected);
  }
}

TEST(SurfaceTest, BlitCopiesAndSkipsKeyedPixels) {
  for (const FormatCase& test : kFormats) {
    SCOPED_TRACE(test.name);
    auto source = MakeSurface(2, 2, test.format);
    // The source's top row holds the test pixel and then 1; its bottom row keeps the zeros of a
    // new surface.
    source->Fill({0, 0, 1, 1}, test.pixel);
    source->Fill({1, 0, 2, 1}, 1);
    auto destination = MakeSurface(6, 4, test.format);
    destination->Fill(3);

    // A plain copy of the 2 by 2 source to columns 1 to 2, rows 1 to 2: its zeros overwrite the
    // destination's 3, and pixels outside keep 3.
    ASSERT_EQ(destination->Blit({1, 1, 3, 3}, *source, source->Bounds()), SurfaceResult::Ok);
    EXPECT_EQ(ReadSurfacePixel(*destination, 1, 1), test.pixel);
    EXPECT_EQ(ReadSurfacePixel(*destination, 2, 1), 1u);
    EXPECT_EQ(ReadSurfacePixel(*destination, 1, 2), 0u);
    EXPECT_EQ(ReadSurfacePixel(*destination, 0, 0), 3u);

    // The key (value 0) leaves the destination's 3 where the source is 0.
    destination->Fill(3);
    // The key is set only now, so the earlier blit copied zeros; the true argument to the next
    // Blit asks it to use the source's key.
    source->SetSourceColorKey(platform::ColorKey{0, 0});
    ASSERT_EQ(destination->Blit({2, 2, 4, 4}, *source, source->Bounds(), true), SurfaceResult::Ok);
    EXPECT_EQ(ReadSurfacePixel(*destination, 2, 2), test.pixel);
    EXPECT_EQ(ReadSurfacePixel(*destination, 3, 2), 1u);
    // Both bottom-row pixels of the source are 0, so both destination pixels keep 3.
    EXPECT_EQ(ReadSurfacePixel(*destination, 2, 3), 3u);
    EXPECT_EQ(ReadSurfacePixel(*destination, 3, 3), 3u);
  }
}

TEST(SurfaceTest, BlitBetweenRectanglesOfDifferentSizesIsUnsupported) {
  auto source = MakeSurface(2, 2, kFormats[0].format);
  auto destination = MakeSurface(6, 4, kFormats[0].format);
  destination->Fill(3);
  // A 4 by 2 and a 1 by 1 target for a 2 by 2 source both give Unsupported, and the destination
  // still holds 3.
  EXPECT_EQ(destination->Blit({2, 2, 6, 4}, *source, source->Bounds()), SurfaceResult::Unsupported);
  EXPECT_EQ(destination->Blit({2, 2, 3, 3}, *source, source->Bounds()), SurfaceResult::Unsupported);
  EXPECT_EQ(ReadSurfacePixel(*destination, 2, 2), 3u);
}

TEST(SurfaceTest, BlitRefusesBadRectanglesAndMixedFormats) {
  auto source = MakeSurface(4, 4, platform::Format565());
  auto destination = MakeSurface(4, 4, platform::Format565());
  auto wide = MakeSurface(4, 4, platform::FormatRGB32());
  // In order: a source rectangle past the source, a destination rectangle past the destination, an
  // empty destination, and valid rectangles between a 565 and a 32-bit surface.
  EXPECT_EQ(destination->Blit({0, 0, 4, 4}, *source, {0, 0, 5, 4}), SurfaceResult::InvalidRectangle);
  EXPECT_EQ(destination->Blit({1, 1, 5, 5}, *source, {0, 0, 4, 4}), SurfaceResult::InvalidRectangle);
  EXPECT_EQ(destination->Blit({0, 0, 0, 4}, *source, {0, 0, 4, 4}), SurfaceResult::InvalidRectangle);
  EXPECT_EQ(destination->Blit({0, 0, 4, 4}, *wide, {0, 0, 4, 4}), SurfaceResult::InvalidPixelFormat);
}

TEST(SurfaceTest, BlitWithinOneSurfaceHandlesOverlap) {
  auto surface = MakeSurface(4, 1, platform::Format565());
  for (int32_t x = 0; x < 4; ++x) {
    surface->Fill({x, 0, x + 1, 1}, static_cast<uint32_t>(x + 1));
  }
  // Pixels 1, 2, 3, 4 shifted right by one must give 1, 1, 2, 3; copying left to right in place
  // would read pixels already written and give 1, 1, 1, 1.
  ASSERT_EQ(surface->Blit({1, 0, 4, 1}, *surface, {0, 0, 3, 1}), SurfaceResult::Ok);
  const uint32_t expected[] = {1, 1, 2, 3};
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(ReadSurfacePixel(*surface, x, 0), expected[x]);
  }
}

TEST(SurfaceTest, ClipperTakesScreenCoordinatesAndCutsToItsArea) {
  auto source = MakeSurface(4, 4, platform::Format565());
  source->Fill(9);
  auto window = MakeSurface(4, 4, platform::Format565(), MemoryKind::Video);
  // The clip rectangle gives the window's area on the screen: destination rectangles are in screen
  // coordinates, and the area's top-left corner, (100, 50), is the surface's pixel (0, 0).
  window->SetClipRectangle({100, 50, 104, 54});
  // Half of the source lies left of the client area.
  ASSERT_EQ(window->Blit({98, 50, 102, 54}, *source, source->Bounds()), SurfaceResult::Ok);
  EXPECT_EQ(ReadSurfacePixel(*window, 0, 0), 9u);
  EXPECT_EQ(ReadSurfacePixel(*window, 1, 3), 9u);
  // The target {98, 50, 102, 54} overlaps the area only at screen x 100 and 101, so surface
  // columns 0 and 1 get 9 and column 2 keeps 0.
  EXPECT_EQ(ReadSurfacePixel(*window, 2, 0), 0u);
}

TEST(SurfaceTest, OnlyVideoMemoryIsLostAndRestoreKeepsThePixels) {
  auto system = MakeSurface(2, 2, platform::Format565());
  // MarkLost has no effect on system memory, so IsLost still reports Ok.
  system->MarkLost();
  EXPECT_EQ(system->IsLost(), SurfaceResult::Ok);

  auto video = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
  video->Fill(5);
  // Once lost, the video surface reports SurfaceLost to fills, to locks and to use as a blit
  // source.
  platform::testing::MakeSurfaceLost(*video);
  EXPECT_EQ(video->Fill(6), SurfaceResult::SurfaceLost);
  platform::SurfaceLock lock;
  EXPECT_EQ(video->Lock(lock), SurfaceResult::SurfaceLost);
  EXPECT_EQ(system->Blit({0, 0, 2, 2}, *video, {0, 0, 2, 2}), SurfaceResult::SurfaceLost);
  EXPECT_EQ(video->Restore(), SurfaceResult::Ok);
  EXPECT_EQ(video->IsLost(), SurfaceResult::Ok);
  // The pixel filled before the loss reads 5 again after Restore.
  EXPECT_EQ(ReadSurfacePixel(*video, 1, 1), 5u);
}

TEST(SurfaceTest, RestoreBehavioursSetByTests) {
  auto video = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
  platform::testing::MakeSurfaceLost(*video);
  // The two behaviours are tried in turn on one lost surface.
  platform::testing::SetSurfaceRestore(*video, platform::RestoreBehaviour::Fails);
  EXPECT_NE(video->Restore(), SurfaceResult::Ok);
  platform::testing::SetSurfaceRestore(*video, platform::RestoreBehaviour::ReportsSuccessButStaysLost);
  EXPECT_EQ(video->Restore(), SurfaceResult::Ok);
  // An Ok from Restore does not prove the surface usable; IsLost still reports it lost under this
  // behaviour.
  EXPECT_EQ(video->IsLost(), SurfaceResult::SurfaceLost);
}

TEST(SurfaceTest, BusyReportsRunOutAndOwnLocksNeverMakeBusy) {
  auto surface = MakeSurface(2, 2, platform::Format565());
  // The next two operations report WasStillDrawing, and the third goes through.
  platform::testing::ReportSurfaceBusy(*surface, 2, SurfaceResult::WasStillDrawing);
  EXPECT_EQ(surface->Fill(1), SurfaceResult::WasStillDrawing);
  EXPECT_EQ(surface->Fill(1), SurfaceResult::WasStillDrawing);
  EXPECT_EQ(surface->Fill(1), SurfaceResult::Ok);

  platform::SurfaceLock lock;
  ASSERT_EQ(surface->Lock(lock), SurfaceResult::Ok);
  // A second lock succeeds, and Fill still returns Ok while the surface holds its own locks; each
  // lock needs its own Unlock, and one Unlock beyond them gives NotLocked.
  ASSERT_EQ(surface->Lock(lock), SurfaceResult::Ok);
  EXPECT_EQ(surface->Fill(2), SurfaceResult::Ok);
  EXPECT_EQ(surface->Unlock(), SurfaceResult::Ok);
  EXPECT_EQ(surface->Unlock(), SurfaceResult::Ok);
  EXPECT_EQ(surface->Unlock(), SurfaceResult::NotLocked);
}

TEST(SurfaceTest, FlipExchangesThePixelsWithTheBackBuffer) {
  auto primary = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
  auto back = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
  // With no back buffer attached, Flip refuses.
  EXPECT_EQ(primary->Flip(0), SurfaceResult::NotFlippable);
  primary->AttachBackBuffer(back.get());
  primary->Fill(1);
  back->Fill(2);
  // Flip swaps the contents: the primary now reads the back buffer's 2, and the back buffer reads
  // the primary's 1.
  ASSERT_EQ(primary->Flip(0), SurfaceResult::Ok);
  EXPECT_EQ(ReadSurfacePixel(*primary, 0, 0), 2u);
  EXPECT_EQ(ReadSurfacePixel(*back, 0, 0), 1u);
  back->MarkLost();
  // A lost back buffer makes the primary's Flip report SurfaceLost.
  EXPECT_EQ(primary->Flip(0), SurfaceResult::SurfaceLost);
  // Restoring the primary restores its attached back buffer.
  EXPECT_EQ(primary->Restore(), SurfaceResult::Ok);
  EXPECT_EQ(back->IsLost(), SurfaceResult::Ok);
}

TEST(SurfaceTest, DeviceContextsAreCountedUntilReleased) {
  // The counter is shared by all surfaces, so the test compares against its value at the start.
  const int32_t before = Surface::OpenDeviceContexts();
  {
    auto surface = MakeSurface(2, 2, platform::Format565());
    ASSERT_EQ(surface->AcquireDeviceContext(), SurfaceResult::Ok);
    ASSERT_EQ(surface->AcquireDeviceContext(), SurfaceResult::Ok);
    EXPECT_EQ(Surface::OpenDeviceContexts(), before + 2);
    EXPECT_EQ(surface->ReleaseDeviceContext(), SurfaceResult::Ok);
    EXPECT_EQ(Surface::OpenDeviceContexts(), before + 1);
  }
  // Destroying the surface with one context still acquired brings the count back to where it
  // started.
  EXPECT_EQ(Surface::OpenDeviceContexts(), before);
}

// What a user derived from a surface's pixels stays while they only are read
// and goes with every operation that can change them.
TEST(SurfaceTest, DerivedDataGoesWhenThePixelsCanChange) {
  struct Derived : platform::SurfaceDerivedData {};
  struct Case {
    const char* name;
    std::function<void(Surface& surface, Surface& other)> apply;
    bool kept;
  };
  // Kept: a read lock, use as a blit source, and loss. Dropped: a write lock even while still
  // held, a fill, use as a blit destination, a restore, a flip with the surface as back buffer,
  // and acquiring a device context.
  const Case cases[] = {
      {"locked for reading",
       [](Surface& surface, Surface&) {
         platform::SurfaceLock lock;
         surface.Lock(lock, platform::LockAccess::Read);
         surface.Unlock(platform::LockAccess::Read);
       },
       true},
      {"blitted from", [](Surface& surface, Surface& other) { other.Blit({0, 0, 2, 2}, surface, {0, 0, 2, 2}); },
       true},
      {"lost", [](Surface& surface, Surface&) { surface.MarkLost(); }, true},
      {"locked for writing",
       [](Surface& surface, Surface&) {
         platform::SurfaceLock lock;
         surface.Lock(lock);
       },
       false},
      {"unlocked after writing",
       [](Surface& surface, Surface&) {
         platform::SurfaceLock lock;
         surface.Lock(lock);
         // Data set while the write lock is open still goes at Unlock, since the pixels could
         // change under that lock after the data was derived.
         surface.SetDerivedData(std::make_unique<Derived>());  // derived while the lock is held
         surface.Unlock();
       },
       false},
      {"filled", [](Surface& surface, Surface&) { surface.Fill({0, 0, 1, 1}, 7); }, false},
      {"blitted into", [](Surface& surface, Surface& other) { surface.Blit({1, 1, 2, 2}, other, {0, 0, 1, 1}); },
       false},
      {"restored",
       [](Surface& surface, Surface&) {
         surface.MarkLost();
         surface.Restore();
       },
       false},
      {"flipped",
       [](Surface& surface, Surface& other) {
         // The surface is attached as other's back buffer, so the flip exchanges its pixels.
         other.AttachBackBuffer(&surface);
         other.Flip(0);
       },
       false},
      {"drawn on", [](Surface& surface, Surface&) { surface.AcquireDeviceContext(); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Video memory, because MarkLost has no effect on system memory.
    auto surface = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
    auto other = MakeSurface(2, 2, platform::Format565(), MemoryKind::Video);
    surface->SetDerivedData(std::make_unique<Derived>());
    test.apply(*surface, *other);
    EXPECT_EQ(surface->DerivedData() != nullptr, test.kept);
    // Releases any context the drawn-on case left, until a release fails, so the shared count is
    // not raised for later tests.
    while (surface->ReleaseDeviceContext() == SurfaceResult::Ok) {
    }
  }
  // A lock for writing that is still open marks the pixels as open to writes.
  auto surface = MakeSurface(2, 2, platform::Format565());
  platform::SurfaceLock lock;
  ASSERT_EQ(surface->Lock(lock), SurfaceResult::Ok);
  EXPECT_TRUE(surface->IsOpenForWriting());
  ASSERT_EQ(surface->Lock(lock, platform::LockAccess::Read), SurfaceResult::Ok);
  ASSERT_EQ(surface->Unlock(platform::LockAccess::Read), SurfaceResult::Ok);
  // A read lock taken and released inside the write lock leaves the pixels open to writes.
  EXPECT_TRUE(surface->IsOpenForWriting());
  ASSERT_EQ(surface->Unlock(), SurfaceResult::Ok);
  // Only the write Unlock ends it.
  EXPECT_FALSE(surface->IsOpenForWriting());
}

}  // namespace
