/*
 * Replaces a stereo buffer with its wet signal alone: a reverb of parallel combs feeding
 * all-passes in series, or an echo whose repeats alternate sides. Delay lines start silent on each
 * call and the buffer's length stays fixed, so tails past its end are cut.
 */
#include "effects.h"

#include <array>
#include <vector>

namespace songmaker {
namespace {

class Comb {
 public:
  explicit Comb(int size) : line_(size, 0.0f) {}
  float process(float in, float feedback, float damp) {
    const float out = line_[pos_];
    // With damp 0 each pass round the loop keeps its highs; nearer 1 they die away sooner than the
    // lows.
    store_ = out * (1.0f - damp) + store_ * damp;
    line_[pos_] = in + store_ * feedback;
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
  float store_ = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(int size) : line_(size, 0.0f) {}
  float process(float in) {
    const float delayed = line_[pos_];
    line_[pos_] = in + delayed * 0.5f;
    if (++pos_ == line_.size()) pos_ = 0;
    return delayed - in;
  }

 private:
  std::vector<float> line_;
  std::size_t pos_ = 0;
};

// Mutually prime delay lengths in samples at 44.1 kHz; the right side is spread a little longer
// so the two sides decorrelate.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

void reverbChannel(std::vector<float>& samples, int spread, float roomSize, float damping) {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  for (int n : kCombLengths) combs.emplace_back(n + spread);
  for (int n : kAllPassLengths) allPasses.emplace_back(n + spread);
  // A roomSize of 0 to 1 maps to 0.7 to 0.98; at a feedback of 1 the loop would stop decaying.
  const float feedback = 0.7f + 0.28f * roomSize;
  for (float& s : samples) {
    // At feedback 0.98 a steady input grows about fifty-fold in each of the eight combs, so it
    // enters small.
    const float in = s * 0.015f;
    float out = 0.0f;
    for (auto& c : combs) out += c.process(in, feedback, damping);
    for (auto& a : allPasses) out = a.process(out);
    s = out;
  }
}

}  // namespace

void applyReverb(StereoBuffer& buffer, float roomSize, float damping) {
  reverbChannel(buffer.left, 0, roomSize, damping);
  reverbChannel(buffer.right, kStereoSpread, roomSize, damping);
}

// delayFrames must be at least 1. A click returns on the left after delayFrames, then on the right
// after twice that, scaled by feedback and darker.
void applyPingPongDelay(StereoBuffer& buffer, int delayFrames, float feedback) {
  std::vector<float> lineLeft(delayFrames, 0.0f), lineRight(delayFrames, 0.0f);
  float toneLeft = 0.0f, toneRight = 0.0f;  // one-pole low-pass: each repeat is a little darker
  std::size_t pos = 0;
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    const float outLeft = lineLeft[pos], outRight = lineRight[pos];
    toneLeft += 0.35f * (outLeft - toneLeft);
    toneRight += 0.35f * (outRight - toneRight);
    // Read before the outputs overwrite these samples below.
    const float mono = 0.5f * (buffer.left[i] + buffer.right[i]);
    // The dry signal enters on the left; each repeat crosses to the other side.
    lineLeft[pos] = mono + toneRight * feedback;
    lineRight[pos] = toneLeft * feedback;
    buffer.left[i] = outLeft;
    buffer.right[i] = outRight;
    if (++pos == lineLeft.size()) pos = 0;
  }
}

}  // namespace songmaker
