/*
 * Renders a drum song into one float buffer and saves such buffers as WAV files. The parts are
 * laid end to end on a single beat counter; each first gets its chord, then its drums beat by
 * beat, everything added to what the buffer already holds. One noise source runs through the whole
 * song, so adding, dropping or reordering a burst changes the samples of the bursts after it.
 */
#include "support/drum_song.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

namespace {
// A fixed noise source, so that every run renders the same samples.
class Noise {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The top 24 bits, 0 to 2^24 - 1, divided by 2^23 and less 1, give a value from -1 up to but
    // not including 1.
    return static_cast<float>(static_cast<double>(state_ >> 40) / static_cast<double>(1ull << 23) - 1.0);
  }

 private:
  uint64_t state_ = 12345;
};

void addKick(std::vector<float>& out, size_t at, double rate, float gain) {
  for (size_t i = 0; i < static_cast<size_t>(0.25 * rate) && at + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // This is the integral of a falling pitch, 50 + 60 * exp(-30 t) Hz: the kick starts at 110 Hz
    // and settles toward 50 without a jump in phase.
    const double phase = 2 * std::numbers::pi * (50 * t + 60 * (1 - std::exp(-t * 30)) / 30);
    out[at + i] += gain * static_cast<float>(std::sin(phase) * std::exp(-t * 12));
  }
}

void addNoiseBurst(std::vector<float>& out, size_t at, double rate, float gain, double decay, Noise& noise,
                   bool bright) {
  float previous = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.2 * rate) && at + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float n = noise.next();
    // A first difference tilts the noise toward the highs for the hats.
    const float v = bright ? n - previous : n;
    previous = n;
    out[at + i] += gain * v * static_cast<float>(std::exp(-t * decay));
  }
}
}  // namespace

std::vector<float> renderDrumSong(const DrumSong& song) {
  const double beatSeconds = 60.0 / song.bpm;
  int totalBeats = 0;
  for (const DrumSongPart& part : song.parts) totalBeats += part.beats;
  std::vector<float> out(static_cast<size_t>(std::ceil(totalBeats * beatSeconds * song.sampleRate)), 0.0f);
  Noise noise;
  int beat = 0;
  for (const DrumSongPart& part : song.parts) {
    // Positions are rounded from the beat number rather than summed up, so rounding errors don't
    // build up over a long song.
    const size_t partStart = static_cast<size_t>(std::llround(beat * beatSeconds * song.sampleRate));
    const size_t partEnd = static_cast<size_t>(std::llround((beat + part.beats) * beatSeconds * song.sampleRate));
    for (size_t i = partStart; i < partEnd && i < out.size(); ++i) {
      // Time counts from the song's start, so the chord's phase runs on unbroken from part to
      // part.
      const double t = static_cast<double>(i) / song.sampleRate;
      const double chord = std::sin(2 * std::numbers::pi * 220 * t) + std::sin(2 * std::numbers::pi * 277.2 * t) +
                           std::sin(2 * std::numbers::pi * 329.6 * t);
      out[i] += part.gain * 0.05f * static_cast<float>(chord);
    }
    for (int k = 0; k < part.beats; ++k, ++beat) {
      // Reads the running `beat` by reference: in beat 3 at 120 bpm and 44100 Hz, at(0.5) is 3.5 *
      // 0.5 * 44100 = sample 77175.
      const auto at = [&](double beats) {
        return static_cast<size_t>(std::llround((beat + beats) * beatSeconds * song.sampleRate));
      };
      addKick(out, at(0), song.sampleRate, 0.6f * part.gain);
      // A fill replaces the snare and hats of the last beat, also in a part that isn't busy; the
      // kick above still sounds, followed by bursts at 0.25, 0.5 and 0.75.
      if (part.fill && k == part.beats - 1) {
        for (double q = 0.25; q < 1; q += 0.25) addNoiseBurst(out, at(q), song.sampleRate, 0.4f * part.gain, 25, noise, false);
        continue;
      }
      if (!part.busy) continue;
      // k counts from 0 within the part, so odd values are beats 2 and 4, and the pattern starts
      // afresh with each part.
      if (k % 2 == 1) addNoiseBurst(out, at(0), song.sampleRate, 0.3f * part.gain, 25, noise, false);
      addNoiseBurst(out, at(0), song.sampleRate, 0.15f * part.gain, 60, noise, true);
      addNoiseBurst(out, at(0.5), song.sampleRate, 0.15f * part.gain, 60, noise, true);
    }
  }
  return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, double sampleRate) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sampleRate);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  // Closing comes first in the test so that the file is closed even after a short write.
  return sf_close(file) == 0 && written == static_cast<sf_count_t>(samples.size());
}
