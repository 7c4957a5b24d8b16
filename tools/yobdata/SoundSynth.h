#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sounds made by arithmetic: mono 16-bit samples at kSoundRate (the CD
// tracks in stereo at kTrackRate). Each kind of sound has a recipe; the
// same name always gives the same samples.
namespace sound_synth {

constexpr uint32_t kSoundRate = 22050;
constexpr uint32_t kTrackRate = 22050;

enum class Recipe {
  Click,    // a short tick of a button
  Bell,     // a ringing bell
  Blast,    // shaped noise: explosions, hits, smashing
  Crowd,    // a loop of many voices
  Chant,    // a crowd singing a few notes in unison
  Voice,    // a short voiced blip of speech
  Siren,    // a rising and falling alarm
  Jingle,   // a few notes, for pages that open and results
};

// The samples of one sound; pitch shifts voices (100 is normal, higher is
// higher) and variant picks among versions of one recipe.
std::vector<int16_t> Make(Recipe recipe, const std::string& name, int32_t pitch = 100, int32_t variant = 0);
// A music loop for the CD: interleaved stereo samples, seconds long.
std::vector<int16_t> MakeMusic(int32_t track, int32_t seconds);
// The RIFF WAVE file of mono samples at kSoundRate.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, uint16_t channels = 1,
                              uint32_t rate = kSoundRate);

}  // namespace sound_synth
