#pragma once

#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "runtime/BlitRows.h"

// The runs of a keyed graphic's opaque pixels, row by row, under one key.
// The table is built on the graphic's first keyed blit and kept with its
// surface until the pixels can change (the surface drops it then). A blit
// through the table copies each opaque run as one block and never reads the
// keyed pixels; a graphic whose keyed pixels are scattered, so that its runs
// are short, keeps the per-pixel kernel: the choice is made once, from the
// table's run count, when the table is built.
class KeyedRuns final : public platform::SurfaceDerivedData {
 public:
  struct Run {
    int32_t left;
    int32_t length;
  };
  // A run of a whole copy: its byte offsets from the graphic's first pixel
  // and from the destination's, and its bytes.
  struct PlacedRun {
    uint32_t from;
    uint32_t to;
    uint32_t length;
  };

  // Costs in tenths of a pixel of the per-pixel kernel, as measured on
  // sprites of 64 x 64 (instructions and time): starting a run costs some
  // 24 kernel pixels, and a pixel copied inside a run, moved 16 or 8 at a
  // time, under half of one. Runs are copied as blocks when their starts and
  // their pixels together cost less than the kernel's pass over every pixel
  // of the graphic, so a mostly opaque sprite with a run or two a row takes
  // the runs too.
  static constexpr int64_t kKernelPixelCost = 10;
  static constexpr int64_t kRunCost = 240;
  static constexpr int64_t kCopiedPixelCost = 4;
  // Whether runs with so many opaque pixels among so many pay.
  static bool RunsPay(int64_t runCount, int64_t opaquePixels, int64_t pixels) {
    return runCount * kRunCost + opaquePixels * kCopiedPixelCost < pixels * kKernelPixelCost;
  }

  // The table of the whole graphic, whose pixels the block holds.
  KeyedRuns(const tConstPixelBlock& graphic, uint32_t bytesPerPixel, const tBlitKey& key);

  // Whether the table was built for this key at this pixel size.
  bool Matches(const tBlitKey& key, uint32_t bytesPerPixel) const;
  bool UsesRuns() const { return usesRuns; }
  int32_t RunCount() const { return static_cast<int32_t>(runs.size()); }
  int64_t OpaquePixels() const { return opaquePixels; }
  int32_t Height() const { return static_cast<int32_t>(rowFirst.size()) - 1; }

  // Copies the graphic's rectangle with its top-left corner at (left, top)
  // and the destination block's size: the opaque runs inside it, cut to it.
  void Copy(const tPixelBlock& destination, const tConstPixelBlock& graphic, int32_t left,
            int32_t top) const;

 private:
  tBlitKey key;
  uint32_t bytesPerPixel;
  // The runs placed for the pitches of the last whole copy (the render
  // buffer's, nearly always), made again when a copy comes with others. The
  // blits run on the game's one thread.
  void PlaceRuns(int32_t fromPitch, int32_t toPitch) const;

  std::vector<Run> runs;
  mutable std::vector<PlacedRun> placedRuns;
  mutable int32_t placedFromPitch = 0;
  mutable int32_t placedToPitch = 0;
  std::vector<uint32_t> rowFirst;  // the first run of each row; one more entry ends the last row
  int64_t opaquePixels = 0;
  bool usesRuns = false;
};

// The table kept with the surface for the key, built from the locked pixels
// when the surface keeps none for it. Null while the surface is open for
// writing: its pixels could change under a table.
const KeyedRuns* RunsOf(platform::Surface& surface, const platform::SurfaceLock& lock,
                        const tBlitKey& key);
