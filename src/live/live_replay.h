#pragma once
// Live mode's beats for recorded music, faster than real time and on a virtual clock: the samples
// are handed over in 10 ms blocks as a capture device hands them over, and the beats are asked
// for as the frame loop asks, each a little after its start, as frames fall. Gives what live mode
// would show for that music, for tests and for measuring the tracker on a whole set of songs.
#include <cstdint>
#include <span>
#include <vector>

struct ReplayedBeat {
  double time = 0;  // the beat's start, seconds on the capture timeline
  bool onMusic = false;
  int32_t duration = 0;  // ms
};

// `stereo`: interleaved signed 16-bit frames.
std::vector<ReplayedBeat> replayLive(std::span<const int16_t> stereo, double sampleRate);
// Mono samples in [-1, 1], as both channels.
std::vector<ReplayedBeat> replayLive(std::span<const float> mono, double sampleRate);
// The starts of the beats shown on the music.
std::vector<double> beatsOnMusic(const std::vector<ReplayedBeat>& beats);
