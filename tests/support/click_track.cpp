/*
 * Adds short decaying sounds at times given in seconds to a buffer of samples, and works out beat
 * times for a changing tempo. Sounds that overlap sum up. One that would run past the end of the
 * buffer is cut off there.
 */
#include "support/click_track.h"

#include <cmath>
#include <random>

namespace {
constexpr double rate = clickTrackRate;
}

std::vector<float> clickTrack(const std::vector<double>& beats, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  // The fixed seed gives the same noise on every run.
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> hiss(-0.002f, 0.002f);
  for (float& s : samples) s = hiss(noise);
  for (size_t b = 0; b < beats.size(); ++b) {
    const double frequency = b % 4 == 0 ? 1760 : 880;
    const auto start = static_cast<size_t>(std::lround(beats[b] * rate));
    // 0.05 s is 2205 samples, five times the decay constant, so the click has faded to under 1 %
    // when it stops.
    for (size_t i = 0; i < static_cast<size_t>(0.05 * rate) && start + i < samples.size(); ++i)
      samples[start + i] += 0.5f * static_cast<float>(std::exp(-double(i) / (0.01 * rate)) *
                                                      std::sin(2 * M_PI * frequency * i / rate));
  }
  return samples;
}

std::vector<float> kicks(const std::vector<double>& times, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (double time : times) {
    const auto start = static_cast<size_t>(std::lround(time * rate));
    for (size_t i = 0; i < static_cast<size_t>(0.15 * rate) && start + i < samples.size(); ++i)
      samples[start + i] += 0.8f * static_cast<float>(std::exp(-double(i) / (0.04 * rate)) *
                                                      std::sin(2 * M_PI * 60 * i / rate));
  }
  return samples;
}

void addKicks(std::vector<float>& music, const std::vector<double>& times, double seconds) {
  const auto beat = kicks(times, seconds);
  // `seconds` has to cover all of `music`, since the loop reads a kick sample for each of its
  // samples.
  for (size_t i = 0; i < music.size(); ++i) music[i] += beat[i];
}

std::vector<double> rampBeats(double fromBpm, double toBpm, double seconds) {
  std::vector<double> beats;
  for (double t = 0.3; t < seconds;) {
    beats.push_back(t);
    // The tempo at this beat sets the gap to the next: from 60 to 120 over 60 s, a beat at 30 s
    // has 90 bpm and a gap of 0.667 s.
    t += 60.0 / (fromBpm + (toBpm - fromBpm) * t / seconds);
  }
  return beats;
}
