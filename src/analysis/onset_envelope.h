#pragma once
// The onset envelope: how strongly something starts in each short frame of the music. Log-
// compressed band energies, compared with the previous frame widened by one band on each side
// (so vibrato and glides do not count as new notes), summed over the rises only; plus how far
// the spectrum's bins stray from where their magnitude and phase were heading.
//
// Streamed: samples go in blocks of any size; the state is one frame of samples and two frames
// of spectrum. The FFT is our own (`RealFft`: plain double arithmetic in a fixed order, so every
// machine computes the same values).
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class RealFft;

class OnsetEnvelope {
 public:
  explicit OnsetEnvelope(double sampleRate);
  ~OnsetEnvelope();
  OnsetEnvelope(const OnsetEnvelope&) = delete;
  OnsetEnvelope& operator=(const OnsetEnvelope&) = delete;

  void push(std::span<const float> samples);
  // The strength of every whole frame pushed so far, with a mean of 1 over the song; frame k
  // starts at sample k * hopSamples(). All 0 for a steady sound (see startsNothing).
  std::vector<float> strength() const;
  // The rise of the bands below about 200 Hz alone, likewise with a mean of 1 (all 0 when they
  // never rise).
  std::vector<float> lowStrength() const;
  // How much the sound's make-up changes at each frame, over longer than a note: the nearly
  // logarithmic bands' mean over the 0.2 s from the frame on against the 0.2 s before it, summed
  // over the bands. Largest where the chord or the bass changes. Frames without 0.2 s on each
  // side hold 0. Like the strengths, forgotten by takeFrames().
  std::vector<float> soundChange() const;
  // One frame's rise in each view (the nearly linear bands, the nearly logarithmic bands, the
  // complex-domain deviation) before any scaling, the low bands' rise, and the frame's level in
  // the nearly linear view (its bands summed), against which that view's rise is judged.
  struct FrameRise {
    std::array<float, 3> views{};
    float low = 0;
    float level = 0;
  };
  // Whether a sound whose nearly linear bands rise by `rise` a frame on average, at an average
  // `level` in that view, starts nothing: a steady tone's bands waver as the frames fall on
  // different points of its waves, periodically, and scaled to a mean of 1 that wavering would
  // look like the clearest of beats.
  static bool startsNothing(double rise, double level);
  // What each view adds to the strength once scaled to a mean of 1.
  static const std::array<double, 3> viewWeights;
  // The frames analysed since the last call, which are then forgotten (strength() and
  // lowStrength() no longer count them): a listener that runs for hours takes them as they come.
  std::vector<FrameRise> takeFrames();
  size_t hopSamples() const { return hop_; }
  size_t frameSamples() const { return frameLength_; }
  double sampleRate() const { return sampleRate_; }
  size_t samplesPushed() const { return samplesPushed_; }

 private:
  void analyseFrame();
  void addToSpans(const float* newest);

  double sampleRate_;
  size_t hop_;
  size_t frameLength_;
  std::vector<double> frame_;      // the samples of the frame being filled
  size_t filled_ = 0;
  std::vector<double> turned_, distance_;  // each bin's predicted value and its distance from it
  std::vector<size_t> bandStart_;  // bins [bandStart_[b], bandStart_[b + 1]) make band b
  std::vector<float> bands_, previousBands_;  // each compression's bands, one after the other
  std::vector<std::vector<float>> rises_;     // each compression's summed rises, a value a frame
  // The bins of this frame, the last and the one before, in turn (`newest_` is this frame's), so
  // that no frame's spectrum is ever copied.
  struct Spectrum {
    std::vector<double> real, imag, magnitude;
  };
  std::array<Spectrum, 3> spectra_;
  size_t newest_ = 0;
  size_t lowBandsEnd_ = 0;         // the bins below it make the low bands
  std::vector<float> lowRise_;
  std::vector<float> level_;       // each frame's level in the nearly linear view
  // The nearly logarithmic bands of the last two spans of frames, in a ring from `spanStart_`
  // (the oldest), and their sums over the span before and the span after.
  size_t spanFrames_ = 0;
  std::vector<float> recentBands_;
  size_t recentCount_ = 0, spanStart_ = 0;
  std::vector<double> sumBefore_, sumAfter_;
  std::vector<float> change_;
  size_t samplesPushed_ = 0;
  std::unique_ptr<RealFft> fft_;
};
