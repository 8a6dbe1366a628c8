/*
 * Sums harmonics over a single running phase whose speed sways with the vibrato, scaled to stay
 * within half of full level.
 */
#include "support/drone.h"

#include <cmath>

#include "support/click_track.h"

std::vector<float> drone(const Drone& sound, double seconds) {
  const double pi = std::acos(-1.0);
  std::vector<float> samples(static_cast<size_t>(seconds * clickTrackRate));
  double norm = 0;
  for (int k = 1; k <= sound.harmonics; ++k) norm += 1.0 / k;
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = i / clickTrackRate;
    const double sway = sound.vibratoCents / 1200 * std::sin(2 * pi * sound.vibratoHz * t);
    // Adding up the phase sample by sample keeps the wave unbroken while its frequency changes.
    phase += 2 * pi * sound.hz * std::exp2(sway) / clickTrackRate;
    double value = 0;
    for (int k = 1; k <= sound.harmonics; ++k) value += std::sin(k * phase) / k;
    samples[i] = static_cast<float>(0.5 * value / norm);
  }
  return samples;
}
