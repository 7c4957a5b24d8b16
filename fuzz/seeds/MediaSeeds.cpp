/*
 * Writes seeds for the wave, movie and CD-track readers, all built by the testing_support media
 * writers and turned into text with AsText. Each entry point writes well-formed files first, then
 * damaged copies of one of them. The copies are damaged by overwriting a 32-bit word at a fixed
 * offset with WithWord, by cutting bytes off the end, or by keeping only the opening tags. The
 * three entry points share no state and may run in any order.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/seeds/Seeds.h"
#include "tests/support/MediaWriters.h"

namespace {

namespace media = testing_support;

}  // namespace

void WriteWaveSeeds(const std::filesystem::path& folder) {
  // Mono, 8000 Hz, 8-bit PCM with five sample bytes; the damaged wave seeds below are all copies
  // of it.
  const std::string mono = AsText(media::PcmWave(1, 8000, 8, media::Bytes{1, 2, 3, 4, 5}));
  WriteSeed(folder, "written-mono-8.wav", mono);
  WriteSeed(folder, "written-stereo-16.wav", AsText(media::PcmWave(2, 22050, 16, media::Samples16({1, -1, 300, -300}))));
  // A RIFF/WAVE list assembled by hand from a format chunk with a 4-bit sample size and 16 data
  // bytes, not through PcmWave.
  WriteSeed(folder, "written-adpcm-extra.wav",
            AsText(media::List("RIFF", "WAVE", {media::Chunk("fmt ", media::WaveFormatData(2, 1, 8000, 4)),
                                                 media::Chunk("data", media::Bytes(16, 7))})));
  // The RIFF size at 4, the format chunk's size at 16, the data size at 40.
  WriteSeed(folder, "damaged-riff-size.wav", WithWord(mono, 4, 0xFFFFFFFF));
  // 0x7FFFFFFF states a format chunk far longer than the whole file.
  WriteSeed(folder, "damaged-format-size.wav", WithWord(mono, 16, 0x7FFFFFFF));
  // 0xFFFFFFF0 sits near the top of the 32-bit range, so adding it to any later offset would pass
  // 2^32.
  WriteSeed(folder, "damaged-data-size.wav", WithWord(mono, 40, 0xFFFFFFF0));
  // Three bytes fewer than the sizes in the headers state.
  WriteSeed(folder, "damaged-cut-short.wav", mono.substr(0, mono.size() - 3));
  // Only the four-byte RIFF tag, with no size after it.
  WriteSeed(folder, "damaged-header-only.wav", "RIFF");
}

void WriteMovieSeeds(const std::filesystem::path& folder) {
  media::TestMovie movie;
  // Two solid 4 x 2 frames, red then green.
  movie.frames = {media::SolidFrame(4, 2, 255, 0, 0), media::SolidFrame(4, 2, 0, 255, 0)};
  movie.sound = true;
  movie.soundData = media::Bytes(64, 128);
  const std::string written = AsText(media::AviFile(movie));
  WriteSeed(folder, "written-two-frames-sound.avi", written);
  media::TestMovie topDown;
  topDown.width = 3;
  topDown.height = 3;
  // The same writer, with the top-down flag set, for a one-frame 3 x 3 movie.
  topDown.topDown = true;
  topDown.frames = {media::SolidFrame(3, 3, 1, 2, 3)};
  WriteSeed(folder, "written-top-down.avi", AsText(media::AviFile(topDown)));
  WriteSeed(folder, "damaged-cut-short.avi", written.substr(0, written.size() / 2));
  // The RIFF size word sits at offset 4, as in the wave files.
  WriteSeed(folder, "damaged-riff-size.avi", WithWord(written, 4, 0xFFFFFFFF));
  WriteSeed(folder, "damaged-header-only.avi", "RIFF\x04\x00\x00\x00" "AVI ");
}

void WriteCdTrackSeeds(const std::filesystem::path& folder) {
  const std::string mono = AsText(media::PcmWave(1, 8000, 8, media::Bytes(100, 140)));
  WriteSeed(folder, "written-mono-8.wav", mono);
  std::vector<int16_t> samples;
  // 150 samples stepping by 211; the largest is 149 x 211 = 31439, still inside the int16 range.
  for (int16_t at = 0; at < 150; ++at) {
    samples.push_back(static_cast<int16_t>(at * 211));
  }
  const std::string stereo = AsText(media::PcmWave(2, 44100, 16, media::Samples16(samples)));
  WriteSeed(folder, "written-stereo-16.wav", stereo);
  // An odd-sized chunk (with its pad byte) before the format, as tools write
  // their notes.
  WriteSeed(folder, "written-note-first.wav",
            AsText(media::List("RIFF", "WAVE", {media::Chunk("LIST", media::Bytes{'I', 'N', 'F', 'O', 'x'}),
                                                 media::Chunk("fmt ", media::WaveFormatData(1, 1, 11025, 16)),
                                                 media::Chunk("data", media::Bytes(64, 9))})));
  // The data chunk comes before the format chunk.
  WriteSeed(folder, "written-data-first.wav",
            AsText(media::List("RIFF", "WAVE", {media::Chunk("data", media::Bytes(8, 1)),
                                                 media::Chunk("fmt ", media::WaveFormatData(1, 1, 8000, 8))})));
  WriteSeed(folder, "written-adpcm.wav",
            AsText(media::List("RIFF", "WAVE", {media::Chunk("fmt ", media::WaveFormatData(2, 1, 8000, 4)),
                                                 media::Chunk("data", media::Bytes(16, 7))})));
  // The format chunk's size at 16, the data size at 40.
  WriteSeed(folder, "damaged-format-size.wav", WithWord(mono, 16, 0x7FFFFFFF));
  // A stated format size of 8, fewer than the 16 bytes of a PCM format chunk.
  WriteSeed(folder, "damaged-format-short.wav", WithWord(mono, 16, 8));
  WriteSeed(folder, "damaged-data-size.wav", WithWord(mono, 40, 0xFFFFFFF0));
  // Cut from the stereo file, so the three bytes removed split a four-byte stereo 16-bit frame.
  WriteSeed(folder, "damaged-cut-short.wav", stereo.substr(0, stereo.size() - 3));
  // RIFF and WAVE tags only, with no chunk after them.
  WriteSeed(folder, "damaged-header-only.wav", "RIFF\x04\x00\x00\x00WAVE");
}
