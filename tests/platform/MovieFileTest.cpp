/*
 * Tests opening AVI files that the test helpers build in memory and write to disk, and reading
 * their frames into 565 surfaces. Each test builds a TestMovie and changes a field or two. It
 * writes the movie through OpenWritten, then checks Movie's sizes, timings, sound, frame lookup
 * and decoding. Other tests check instead that Open returns null and names the reason in its
 * failure string. Every write goes to the same file name, so each open reads the bytes of the
 * latest write.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Movie.h"
#include "platform/PixelFormat.h"
#include "platform/Surface.h"
#include "platform/Testing.h"
#include "support/MediaWriters.h"

using platform::Movie;
using platform::Surface;
using platform::SurfaceResult;
namespace media = testing_support;

namespace {

// Three 4 by 2 frames in solid red, green and blue, left at the helper's default rate, which the
// first test expects to be ten frames a second.
media::TestMovie ThreeColourMovie() {
  media::TestMovie movie;
  movie.frames = {media::SolidFrame(4, 2, 255, 0, 0), media::SolidFrame(4, 2, 0, 255, 0),
                  media::SolidFrame(4, 2, 0, 0, 255)};
  return movie;
}

// Writes the movie to a fixed file name, replacing whatever was written there before, and opens
// it; on refusal Open returns null and failure holds the reason.
std::unique_ptr<Movie> OpenWritten(const media::TestMovie& movie, std::string& failure) {
  media::WriteBytes("movie.avi", media::AviFile(movie));
  return Movie::Open("movie.avi", failure);
}

TEST(MovieFileTest, OpensUncompressedVideoWithItsSizeRateAndSound) {
  media::TestMovie written = ThreeColourMovie();
  written.sound = true;
  written.soundData = media::Bytes(2400, 128);
  std::string failure;
  const auto movie = OpenWritten(written, failure);
  ASSERT_NE(movie, nullptr) << failure;
  EXPECT_EQ(movie->Width(), 4);
  EXPECT_EQ(movie->Height(), 2);
  EXPECT_EQ(movie->FrameCount(), 3u);
  EXPECT_EQ(movie->FrameDuration(), 1000000u);  // a tenth of a second in 100 ns
  // Three frames of 1,000,000 ticks each give 3,000,000.
  EXPECT_EQ(movie->Duration(), 3000000u);
  ASSERT_TRUE(movie->HasSound());
  EXPECT_EQ(movie->SoundFormat().samplesPerSecond, 8000u);
  // The sound comes back with as many bytes as were written.
  EXPECT_EQ(movie->SoundData().size(), 2400u);
}

TEST(MovieFileTest, LengthOfFramesThatAreNoWholeNumberOfTicks) {
  media::TestMovie written = ThreeColourMovie();
  // Twelve frames a second make a frame 10,000,000 / 12 = 833,333.33 ticks long, which no whole
  // tick count gives.
  written.rate = 12;
  for (int frame = 0; frame < 9; ++frame) {
    written.frames.push_back(media::SolidFrame(4, 2, 1, 2, 3));
  }
  std::string failure;
  const auto movie = OpenWritten(written, failure);
  ASSERT_NE(movie, nullptr) << failure;
  // Twelve frames at rate 12 last exactly one second, whereas twelve rounded frame lengths of
  // 833,333 would add up to 9,999,996, so the duration has to come from the frame count and the
  // rate.
  EXPECT_EQ(movie->Duration(), 10000000u);  // one second in 100 ns
  EXPECT_EQ(movie->FrameAt(0), 0u);
  // Frame 1 starts at 833,333.33 ticks, so tick 833,333 still falls in frame 0; the expectations
  // match t × 12 / 10,000,000 rounded down, and 833,334 × 12 / 10,000,000 gives 1.
  EXPECT_EQ(movie->FrameAt(833333), 0u);
  EXPECT_EQ(movie->FrameAt(833334), 1u);
  EXPECT_EQ(movie->FrameAt(9999999), 11u);
  // A time at the end gives the frame count, 12, rather than the last frame, 11.
  EXPECT_EQ(movie->FrameAt(10000000), 12u);
}

// An index chunk after the frames, which the reader skips, cut short by the
// end of the file; a cut in the frames list is still refused.
TEST(MovieFileTest, TrailingChunkCutShortIsSkippedButCutFramesAreRefused) {
  media::Bytes bytes = media::AviFile(ThreeColourMovie());
  // Three zeroed 16-byte entries, 48 bytes, which Chunk wraps in an eight-byte header.
  const media::Bytes index(3 * 16, 0);
  media::Bytes indexChunk = media::Chunk("idx1", index);
  bytes.insert(bytes.end(), indexChunk.begin(), indexChunk.end());
  // The RIFF size counts everything after its own eight-byte header, so it is rewritten
  // little-endian into bytes 4 to 7 to cover the appended chunk.
  const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
  for (int shift = 0; shift < 32; shift += 8) {
    bytes[4 + shift / 8] = static_cast<uint8_t>(riffSize >> shift);
  }
  struct Case {
    const char* name;
    size_t cut;  // bytes taken off the end
    bool opens;
  };
  // A cut of 20 bytes ends inside the index data, 52 leaves half of its header, and 60 removes the
  // whole chunk plus four bytes of the frames before it.
  const Case cases[] = {
      {"whole", 0, true},
      {"index data cut", 20, true},
      {"index header cut", index.size() + 4, true},
      {"last frame cut", index.size() + 8 + 4, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    media::WriteBytes("movie.avi", media::Bytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(test.cut)));
    std::string failure;
    const auto movie = Movie::Open("movie.avi", failure);
    EXPECT_EQ(movie != nullptr, test.opens) << failure;
    if (movie != nullptr) {
      EXPECT_EQ(movie->FrameCount(), 3u);
    }
  }
}

TEST(MovieFileTest, FramesAreDecodedIntoTheSurfaceFormat) {
  media::TestMovie written;
  written.width = 2;
  written.height = 2;
  // Bottom-up rows: the stored first row is the picture's bottom row.
  media::Bytes frame = media::SolidFrame(2, 2, 0, 0, 0);
  // Reading the offsets as 3-byte blue, green, red pixels in rows padded to 8 bytes, byte 2 is the
  // red of the first stored pixel, and byte 12 is the green of the second pixel in the second
  // stored row.
  frame[2] = 255;        // bottom left red
  frame[8 + 3 + 1] = 255;  // top right green
  written.frames = {frame};
  std::string failure;
  auto movie = OpenWritten(written, failure);
  ASSERT_NE(movie, nullptr) << failure;
  Surface surface(2, 2, platform::Format565(), platform::MemoryKind::System);
  ASSERT_EQ(movie->ReadFrame(0, surface), SurfaceResult::Ok);
  // The stored first row lands at picture row 1, so the red pixel reads as 565 red, 0xF800, at (0,
  // 1), and the green one as 0x07E0 at (1, 0).
  EXPECT_EQ(platform::testing::ReadSurfacePixel(surface, 0, 1), 0xF800u);
  EXPECT_EQ(platform::testing::ReadSurfacePixel(surface, 1, 0), 0x07E0u);
  EXPECT_EQ(platform::testing::ReadSurfacePixel(surface, 0, 0), 0u);

  Surface wrongSize(3, 2, platform::Format565(), platform::MemoryKind::System);
  // ReadFrame refuses a surface whose size differs from the movie's, and a frame index at or past
  // FrameCount, here 1 of a one-frame movie.
  EXPECT_EQ(movie->ReadFrame(0, wrongSize), SurfaceResult::InvalidParameters);
  EXPECT_EQ(movie->ReadFrame(1, surface), SurfaceResult::InvalidParameters);
}


// Frames stored empty repeat the picture stored before them, also when the
// player skips or seeks over that picture; one before any picture leaves
// the surface alone.
TEST(MovieFileTest, AnEmptyFrameShowsThePictureStoredBeforeIt) {
  media::TestMovie written;
  // Frame 0 is empty with no picture before it; frame 1 is red and frame 2 repeats red; frame 3 is
  // blue and frames 4 and 5 repeat blue.
  written.frames = {{}, media::SolidFrame(4, 2, 255, 0, 0), {}, media::SolidFrame(4, 2, 0, 0, 255), {}, {}};
  std::string failure;
  auto movie = OpenWritten(written, failure);
  ASSERT_NE(movie, nullptr) << failure;
  ASSERT_EQ(movie->FrameCount(), 6u);
  struct Case {
    uint32_t from;  // the frame the surface shows first
    uint32_t to;
    uint32_t pixel;
  };
  // Each case starts on a green surface. Going from 1 to 5 skips over frame 3 and still shows its
  // blue, 3 then 2 seeks back to red, and 0 then 0 leaves the green fill.
  const Case cases[] = {{1, 2, 0xF800u}, {1, 5, 0x001Fu}, {0, 4, 0x001Fu}, {3, 2, 0xF800u}, {0, 0, 0x07E0u}};
  for (const Case& test : cases) {
    Surface surface(4, 2, platform::Format565(), platform::MemoryKind::System);
    surface.Fill(0x07E0u);
    ASSERT_EQ(movie->ReadFrame(test.from, surface), SurfaceResult::Ok);
    ASSERT_EQ(movie->ReadFrame(test.to, surface), SurfaceResult::Ok);
    EXPECT_EQ(platform::testing::ReadSurfacePixel(surface, 3, 1), test.pixel) << test.from << " to " << test.to;
  }
}
TEST(MovieFileTest, OtherContentIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    void (*change)(media::TestMovie&);
    const char* reason;
  };
  // Each change makes one part of an otherwise good movie unsupported, the last one cutting frame
  // 1 to 5 bytes; the reason is matched as a substring of the failure text.
  const Case cases[] = {
      {"compressed video", [](media::TestMovie& movie) { movie.compression = 0x47504A4D; }, "compressed"},
      {"8-bit frames", [](media::TestMovie& movie) { movie.bitsPerPixel = 8; }, "16, 24 or 32"},
      {"compressed sound",
       [](media::TestMovie& movie) {
         movie.sound = true;
         // A sound format tag other than PCM's, so the movie is refused even though its video is
         // readable.
         movie.soundTag = 2;
         movie.soundData = media::Bytes(100, 0);
       },
       "PCM"},
      {"no frames", [](media::TestMovie& movie) { movie.frames.clear(); }, "no frames"},
      {"short frame", [](media::TestMovie& movie) { movie.frames[1].resize(5); }, "shorter"},
  };
  for (const Case& test : cases) {
    media::TestMovie movie = ThreeColourMovie();
    test.change(movie);
    std::string failure;
    EXPECT_EQ(OpenWritten(movie, failure), nullptr) << test.what;
    EXPECT_NE(failure.find(test.reason), std::string::npos) << test.what << ": " << failure;
  }
}

TEST(MovieFileTest, MissingTruncatedAndForeignFilesAreRefused) {
  std::string failure;
  EXPECT_EQ(Movie::Open("absent.avi", failure), nullptr);
  EXPECT_EQ(failure, "the file cannot be opened");

  // A well-formed RIFF sound file whose form is not AVI gets its own message, distinct from the
  // one for a file that cannot be opened.
  media::WriteBytes("sound.wav", media::PcmWave(1, 8000, 8, {1, 2}));
  EXPECT_EQ(Movie::Open("sound.wav", failure), nullptr);
  EXPECT_EQ(failure, "the file is not an AVI file");

  media::Bytes truncated = media::AviFile(ThreeColourMovie());
  truncated.resize(truncated.size() - 30);
  media::WriteBytes("truncated.avi", truncated);
  // Cleared so that a non-empty failure shows that this open wrote it, not the earlier one.
  failure.clear();
  EXPECT_EQ(Movie::Open("truncated.avi", failure), nullptr);
  EXPECT_FALSE(failure.empty());
}

}  // namespace
