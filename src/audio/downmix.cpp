/*
 * Folds frames of any channel count into one or two outputs. The order functions name the speaker
 * behind each stored channel; the constructor turns such a layout into a left and a right weight
 * per channel, so that frame only multiplies and adds. Mono and plain stereo bypass the weights in
 * frame.
 */
#include "audio/downmix.h"

#include <algorithm>

namespace {
constexpr float minus3dB = 0.70710678f;

void weightsFor(Speaker speaker, float& left, float& right) {
  switch (speaker) {
    case Speaker::frontLeft: left = 1, right = 0; return;
    case Speaker::frontRight: left = 0, right = 1; return;
    case Speaker::center: left = right = minus3dB; return;
    case Speaker::lfe: left = right = 0; return;
    case Speaker::sideLeft:
    case Speaker::rearLeft: left = minus3dB, right = 0; return;
    case Speaker::sideRight:
    case Speaker::rearRight: left = 0, right = minus3dB; return;
    case Speaker::rearCenter:
    // A speaker that belongs to neither side goes to both equally.
    case Speaker::other: left = right = 0.5f; return;
  }
}
}  // namespace

std::vector<Speaker> vorbisOrder(int channels) {
  using S = Speaker;
  switch (channels) {
    case 1: return {S::center};
    case 2: return {S::frontLeft, S::frontRight};
    case 3: return {S::frontLeft, S::center, S::frontRight};
    case 4: return {S::frontLeft, S::frontRight, S::rearLeft, S::rearRight};
    case 5: return {S::frontLeft, S::center, S::frontRight, S::rearLeft, S::rearRight};
    case 6: return {S::frontLeft, S::center, S::frontRight, S::rearLeft, S::rearRight, S::lfe};
    case 7: return {S::frontLeft, S::center, S::frontRight, S::sideLeft, S::sideRight, S::rearCenter, S::lfe};
    case 8:
      return {S::frontLeft, S::center, S::frontRight, S::sideLeft, S::sideRight, S::rearLeft, S::rearRight, S::lfe};
    // Beyond eight channels no speaker is named, so each counts as other; zero or a negative count
    // gives an empty layout.
    default: return std::vector<Speaker>(static_cast<size_t>(std::max(channels, 0)), S::other);
  }
}

std::vector<Speaker> waveOrder(int channels) {
  using S = Speaker;
  static const std::vector<Speaker> order = {S::frontLeft, S::frontRight, S::center,   S::lfe,
                                             S::rearLeft,  S::rearRight,  S::sideLeft, S::sideRight};
  // The table below would call a lone channel frontLeft.
  if (channels == 1) return {S::center};
  // The table is cut to the count, then padded: 4 gives frontLeft, frontRight, center and lfe,
  // while 10 gives all eight and two of other.
  std::vector<Speaker> layout(order.begin(), order.begin() + std::min<size_t>(order.size(), std::max(channels, 0)));
  layout.resize(static_cast<size_t>(std::max(channels, 0)), S::other);
  return layout;
}

Downmix::Downmix(std::vector<Speaker> layout, int outChannels)
    : layout_(std::move(layout)), outChannels_(outChannels == 1 ? 1 : 2) {
  left_.resize(layout_.size());
  right_.resize(layout_.size());
  for (size_t k = 0; k < layout_.size(); ++k) weightsFor(layout_[k], left_[k], right_[k]);
  if (layout_.size() == 1) left_[0] = right_[0] = 1;  // mono is the same on both sides
  float leftSum = 0, rightSum = 0;
  for (size_t k = 0; k < layout_.size(); ++k) leftSum += left_[k], rightSum += right_[k];
  for (size_t k = 0; k < layout_.size(); ++k) {
    // Sums of 1 or less stay as they are, so nothing is made louder. For six channels in
    // vorbisOrder the left sum is 1 + 0.7071 + 0.7071 = 2.4142, which leaves frontLeft at 0.4142
    // and center and rearLeft at 0.2929 each.
    if (leftSum > 1) left_[k] /= leftSum;
    if (rightSum > 1) right_[k] /= rightSum;
  }
}

void Downmix::frame(const float* in, int stride, float* out) const {
  const size_t n = layout_.size();
  float left, right;
  if (n == 1) {
    left = right = in[0];
  } else if (n == 2 && layout_[0] == Speaker::frontLeft && layout_[1] == Speaker::frontRight) {
    left = in[0], right = in[stride];
  } else {
    left = right = 0;
    for (size_t k = 0; k < n; ++k) {
      left += left_[k] * in[k * stride];
      right += right_[k] * in[k * stride];
    }
  }
  if (outChannels_ == 1) {
    // The mean keeps a single output within the range of its two sides; a lone input is copied as
    // it is.
    out[0] = n == 1 ? left : (left + right) * 0.5f;
  } else {
    out[0] = left;
    out[1] = right;
  }
}
