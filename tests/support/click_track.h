#pragma once
// Music whose beats are known exactly, made at test time: clicks and kick drums at given times,
// and beat grids that hold or ramp their tempo.
#include <vector>

constexpr double clickTrackRate = 44100;

// A short decaying tone burst (a woodblock-like click) at each beat, the downbeat of every bar
// of four higher, over quiet noise so that the spectrum is never empty.
std::vector<float> clickTrack(const std::vector<double>& beats, double seconds);
// A kick drum: a short decaying 60 Hz thump at each time.
std::vector<float> kicks(const std::vector<double>& times, double seconds);
// The same kick drum added to `music`, a kick on every beat of a tune.
void addKicks(std::vector<float>& music, const std::vector<double>& times, double seconds);
// Beats whose tempo moves linearly from `fromBpm` to `toBpm` over `seconds`.
std::vector<double> rampBeats(double fromBpm, double toBpm, double seconds);
