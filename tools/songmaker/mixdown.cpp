#include "mixdown.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "instruments.h"
#include "song_grid.h"

namespace songmaker {
namespace {

// Gain that dips on every kick and recovers over a beat: the pads and bass make room for the
// kick, which gives the groove its pump.
std::vector<float> kickDucking(const Score& score, float depth) {
  std::vector<float> gain(score.frames, 1.0f);
  const int span = kBeatSamples;
  for (const Hit& h : score.kick) {
    for (int i = 0; i < span && h.start + i < score.frames; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // A 4 ms slope into the dip avoids a click in the ducked instruments.
      const double into = std::min(1.0, t / 0.004);
      const float g = static_cast<float>(1.0 - depth * h.velocity * into * std::exp(-t / 0.09));
      gain[h.start + i] = std::min(gain[h.start + i], g);
    }
  }
  return gain;
}

struct Channel {
  std::function<void(StereoBuffer&)> render;
  float level;
  float reverbSend;
  float delaySend;
  float ducking;  // 0 none .. 1 full side-chain
};

}  // namespace

StereoBuffer renderSong(const Score& score) {
  const std::size_t frames = score.frames;
  StereoBuffer master(frames), reverbBus(frames), delayBus(frames);
  const std::vector<float> duck = kickDucking(score, 0.55f);

  const std::vector<Channel> channels = {
      {[&](StereoBuffer& b) { renderKicks(b, score.kick); }, 0.85f, 0.0f, 0.0f, 0.0f},
      {[&](StereoBuffer& b) { renderSnares(b, score.snare); }, 0.42f, 0.18f, 0.0f, 0.0f},
      {[&](StereoBuffer& b) { renderClosedHats(b, score.closedHat); }, 0.2f, 0.03f, 0.0f, 0.0f},
      {[&](StereoBuffer& b) { renderOpenHats(b, score.openHat); }, 0.14f, 0.05f, 0.0f, 0.0f},
      {[&](StereoBuffer& b) { renderCrashes(b, score.crash); }, 0.12f, 0.1f, 0.0f, 0.0f},
      {[&](StereoBuffer& b) { renderRisers(b, score.riser); }, 0.22f, 0.2f, 0.0f, 0.3f},
      {[&](StereoBuffer& b) { renderBass(b, score.bass); }, 0.42f, 0.0f, 0.0f, 0.6f},
      {[&](StereoBuffer& b) { renderPad(b, score.pad); }, 0.42f, 0.3f, 0.0f, 1.0f},
      {[&](StereoBuffer& b) { renderLead(b, score.lead); }, 0.5f, 0.25f, 0.22f, 0.0f},
      {[&](StereoBuffer& b) { renderPluck(b, score.pluck); }, 0.5f, 0.25f, 0.18f, 0.7f},
  };

  StereoBuffer dry(frames);
  for (const Channel& ch : channels) {
    std::fill(dry.left.begin(), dry.left.end(), 0.0f);
    std::fill(dry.right.begin(), dry.right.end(), 0.0f);
    ch.render(dry);
    for (std::size_t i = 0; i < frames; ++i) {
      const float g = ch.level * (1.0f - ch.ducking * (1.0f - duck[i]));
      const float l = dry.left[i] * g, r = dry.right[i] * g;
      master.left[i] += l;
      master.right[i] += r;
      reverbBus.left[i] += l * ch.reverbSend;
      reverbBus.right[i] += r * ch.reverbSend;
      delayBus.left[i] += l * ch.delaySend;
      delayBus.right[i] += r * ch.delaySend;
    }
  }

  applyReverb(reverbBus, 0.75f, 0.35f);
  applyPingPongDelay(delayBus, 3 * kStepSamples, 0.38f);  // a dotted eighth
  master.mix(reverbBus, 1.0f);
  master.mix(delayBus, 1.0f);

  // Rumble below the kick's fundamental only eats headroom.
  Svf highLeft, highRight;
  highLeft.set(28.0, 0.7);
  highRight.set(28.0, 0.7);
  float peak = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    master.left[i] = highLeft.process(master.left[i]).high;
    master.right[i] = highRight.process(master.right[i]).high;
    peak = std::max({peak, std::fabs(master.left[i]), std::fabs(master.right[i])});
  }

  // The last beat fades to silence, so the song ends cleanly on its grid rather than on a cut tail.
  const float gain = peak > 0.0f ? kMasterPeak / peak : 1.0f;
  const std::size_t fadeStart = frames > static_cast<std::size_t>(kBeatSamples) ? frames - kBeatSamples : 0;
  for (std::size_t i = 0; i < frames; ++i) {
    float g = gain;
    if (i >= fadeStart) g *= static_cast<float>(frames - i) / static_cast<float>(frames - fadeStart);
    master.left[i] *= g;
    master.right[i] *= g;
  }
  return master;
}

}  // namespace songmaker
