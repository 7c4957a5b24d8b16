/*
 * Synthesizes the data tool's sound effects and music tracks as 16-bit samples and wraps them in
 * WAVE files. Make builds a mono mix of doubles from a recipe, laying tones and formant-shaped
 * voices into it, with each adder growing the mix as needed. Finish then clips the mix to 16-bit.
 * Make's random choices come from a generator seeded from the sound's name, and MakeMusic's from
 * the track number. MakeMusic writes interleaved stereo frames at the track rate straight into
 * samples, and WaveFile packs either kind with the channel count and rate the caller passes.
 */
#include "tools/yobdata/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/RiffWriters.h"
#include "tools/yobdata/DataRandom.h"

namespace sound_synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Clamps to [-1, 1] and scales by 32000 rather than 32767, so full scale leaves a little headroom;
// 0.5 becomes 16000.
int16_t Clip(double value) { return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0)); }

// Truncates, so a duration shorter than one sample gives zero samples.
size_t Count(double seconds) { return static_cast<size_t>(seconds * kSoundRate); }

// A tone with a soft start and an exponential fade.
void AddTone(std::vector<double>& mix, size_t start, double seconds, double frequency, double loudness,
             double decay) {
  const size_t length = Count(seconds);
  // Grows the mix so a sound may start past its current end; overlapping sounds add rather than
  // replace.
  if (mix.size() < start + length) {
    mix.resize(start + length, 0.0);
  }
  for (size_t index = 0; index < length; ++index) {
    const double time = static_cast<double>(index) / kSoundRate;
    // A linear attack over the first 1/200 s avoids a click. With decay 90, a 0.05 s click has
    // faded to exp(-4.5), about 0.011, by its end.
    const double attack = std::min(1.0, time * 200.0);
    const double envelope = attack * std::exp(-decay * time);
    mix[start + index] += loudness * envelope * std::sin(kTwoPi * frequency * time);
  }
}

// A voice: a buzzing pulse at the pitch shaped by two formants.
void AddVoice(std::vector<double>& mix, size_t start, double seconds, double pitch, double formant, double loudness) {
  const size_t length = Count(seconds);
  if (mix.size() < start + length) {
    mix.resize(start + length, 0.0);
  }
  for (size_t index = 0; index < length; ++index) {
    const double time = static_cast<double>(index) / kSoundRate;
    // A half-sine envelope that starts and ends at zero over the voice's length.
    const double envelope = std::sin(std::numbers::pi * time / seconds);
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic) {
      const double frequency = pitch * harmonic;
      // Each harmonic is weighted by a Gaussian bump around the formant (400 Hz wide) plus a
      // half-weight bump at 2.2 times it (600 Hz wide). With pitch 100 and formant 600, the sixth
      // harmonic sits on the first peak and gets weight about 1 before the division by 6.
      const double weight = std::exp(-std::pow((frequency - formant) / 400.0, 2.0)) +
                            0.5 * std::exp(-std::pow((frequency - 2.2 * formant) / 600.0, 2.0));
      value += weight * std::sin(kTwoPi * frequency * time) / harmonic;
    }
    mix[start + index] += loudness * envelope * value;
  }
}

std::vector<int16_t> Finish(const std::vector<double>& mix) {
  std::vector<int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), Clip);
  return samples;
}

}  // namespace

std::vector<int16_t> Make(Recipe recipe, const std::string& name, int32_t pitch, int32_t variant) {
  DataRandom random = DataRandom::ForName(name.c_str());
  std::vector<double> mix;
  // Pitch is a percentage: 100 leaves frequencies as they are and 150 raises them by half. Only
  // Chant, Voice and Jingle apply it.
  const double scale = pitch / 100.0;
  switch (recipe) {
    case Recipe::Click:
      AddTone(mix, 0, 0.05, 1800.0 + 300.0 * variant, 0.6, 90.0);
      AddTone(mix, 0, 0.05, 900.0, 0.3, 120.0);
      break;
    case Recipe::Bell:
      for (int strike = 0; strike < 3; ++strike) {
        AddTone(mix, Count(0.35 * strike), 0.6, 1250.0, 0.35, 6.0);
        AddTone(mix, Count(0.35 * strike), 0.6, 3150.0, 0.15, 9.0);
      }
      break;
    case Recipe::Blast: {
      const size_t length = Count(0.5 + 0.1 * variant);
      mix.resize(length);
      double low = 0.0;
      for (size_t index = 0; index < length; ++index) {
        const double time = static_cast<double>(index) / kSoundRate;
        // A one-pole low-pass over random noise; a higher variant raises the coefficient for a
        // brighter blast, and also lengthens it by 0.1 s.
        low += (random.Signed() - low) * (0.08 + 0.02 * variant);
        mix[index] = 2.5 * low * std::exp(-6.0 * time) * std::min(1.0, time * 400.0);
      }
      break;
    }
    case Recipe::Crowd: {
      // Voices at random pitches and times over two seconds, faded at both
      // ends so the loop does not click.
      mix.resize(Count(2.0), 0.0);
      for (int voice = 0; voice < 24; ++voice) {
        // Starts fall within the first 1.6 s, but a voice lasts up to 0.44 s, so it can run past 2
        // s; the resize below trims that tail.
        const size_t start = static_cast<size_t>(random.Below(static_cast<int32_t>(Count(1.6))));
        AddVoice(mix, start, 0.25 + 0.01 * random.Below(20), 90.0 + random.Below(140), 500.0 + random.Below(400),
                 0.08);
      }
      mix.resize(Count(2.0));
      for (size_t index = 0; index < mix.size(); ++index) {
        // Ramps both ends linearly over 0.05 s, so the loop starts and ends at silence.
        const double edge = std::min(index, mix.size() - 1 - index) / static_cast<double>(Count(0.05));
        mix[index] *= std::min(1.0, edge);
      }
      break;
    }
    case Recipe::Chant: {
      static constexpr double kTunes[4][4] = {
          {196.0, 220.0, 196.0, 165.0}, {220.0, 220.0, 262.0, 220.0},
          {165.0, 196.0, 220.0, 196.0}, {262.0, 220.0, 196.0, 220.0}};
      // abs keeps the index in 0..3 for negative variants too.
      const auto& tune = kTunes[std::abs(variant) % 4];
      for (int note = 0; note < 4; ++note) {
        for (int singer = 0; singer < 5; ++singer) {
          // Five singers detuned from -2% to +2%, each starting up to 299 samples late so they do
          // not sound in unison.
          const double detune = 1.0 + 0.01 * (singer - 2);
          AddVoice(mix, Count(0.4 * note) + static_cast<size_t>(random.Below(300)), 0.38, tune[note] * detune * scale,
                   700.0, 0.12);
        }
      }
      break;
    }
    case Recipe::Voice: {
      // Gives 2 to 4 syllables, each 0.14 s apart.
      const int syllables = 2 + std::abs(variant) % 3;
      for (int syllable = 0; syllable < syllables; ++syllable) {
        AddVoice(mix, Count(0.14 * syllable), 0.12, (120.0 + 15.0 * random.Below(4)) * scale,
                 600.0 + 100.0 * random.Below(5), 0.35);
      }
      break;
    }
    case Recipe::Siren: {
      const size_t length = Count(1.5);
      mix.resize(length);
      double phase = 0.0;
      for (size_t index = 0; index < length; ++index) {
        const double time = static_cast<double>(index) / kSoundRate;
        // Accumulating phase keeps the wave continuous while the frequency sweeps between 450 and
        // 950 Hz, 1.3 times a second.
        phase += kTwoPi * (700.0 + 250.0 * std::sin(kTwoPi * 1.3 * time)) / kSoundRate;
        mix[index] = 0.4 * std::sin(phase);
      }
      break;
    }
    case Recipe::Jingle:
      for (int note = 0; note < 4; ++note) {
        // An even variant rises in four-semitone steps (440, about 554, 698, 880 Hz); any other
        // variant falls in three-semitone steps.
        const double frequency = 440.0 * std::pow(2.0, (variant % 2 == 0 ? note * 4 : -note * 3) / 12.0);
        AddTone(mix, Count(0.15 * note), 0.4, frequency * scale, 0.4, 5.0);
      }
      break;
  }
  return Finish(mix);
}

std::vector<int16_t> MakeMusic(int32_t track, int32_t seconds) {
  // A bass line, chords and a drum beat at 120 beats a minute; each track
  // takes its own key and a chord order of its own.
  static constexpr int kProgressions[3][4] = {{0, 5, 7, 5}, {0, 3, 5, 7}, {0, 7, 9, 5}};
  const int* progression = kProgressions[track % 3];
  // Track 0 plays on 110 Hz; each step of track % 5 raises the key by one semitone.
  const double root = 110.0 * std::pow(2.0, (track % 5) / 12.0);
  const size_t frames = static_cast<size_t>(seconds) * kTrackRate;
  std::vector<int16_t> samples(frames * 2);
  DataRandom random(static_cast<uint32_t>(track) * 7919u + 1u);
  for (size_t index = 0; index < frames; ++index) {
    const double time = static_cast<double>(index) / kTrackRate;
    const double beat = time * 2.0;
    // Beats come twice a second, so each chord lasts four beats (2 s) and the four-chord
    // progression repeats every 8 s.
    const int bar = static_cast<int>(beat / 4.0) % 4;
    const double chordRoot = root * std::pow(2.0, progression[bar] / 12.0);
    const double inBeat = beat - std::floor(beat);
    const double bass = 0.3 * std::sin(kTwoPi * chordRoot * time) * std::exp(-3.0 * inBeat);
    double chord = 0.0;
    // Root, roughly a major third and a fifth, one octave above the chord root.
    for (const double interval : {1.0, 1.26, 1.5}) {
      chord += 0.08 * std::sin(kTwoPi * 2.0 * chordRoot * interval * time);
    }
    // Even beats get a 60 Hz thump and odd beats a burst of noise, both decaying within the beat.
    const double drum = (static_cast<int>(beat) % 2 == 0 ? 0.4 * std::sin(kTwoPi * 60.0 * time) : 0.15 * random.Signed()) *
                        std::exp(-18.0 * inBeat);
    // Interleaved left then right; the chords are weighted 1.2 on the left and 0.8 on the right.
    samples[index * 2] = Clip(bass + chord * 1.2 + drum);
    samples[index * 2 + 1] = Clip(bass + chord * 0.8 + drum);
  }
  return samples;
}

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
  return riff::PcmWave(channels, rate, 16, riff::Samples16(samples));
}

}  // namespace sound_synth
