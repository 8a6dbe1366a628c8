#pragma once
// Songs made up for tests: a drum kit and a chord on an exact beat grid, part by part.
#include <cstdint>
#include <string>
#include <vector>

struct DrumSongPart {
  int beats = 16;
  float gain = 1.0f;    // of the whole part
  bool busy = true;     // snare on 2 and 4 and eighth-note hats; otherwise kick and chord only
  bool fill = false;    // the part's last beat is a roll of sixteenth-note snares
};

struct DrumSong {
  double sampleRate = 44100;
  double bpm = 120;
  std::vector<DrumSongPart> parts;
};

// Mono samples; beat k of the song starts at exactly k * 60 / bpm seconds.
std::vector<float> renderDrumSong(const DrumSong& song);

// Writes mono samples as a 16-bit WAV file; false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, double sampleRate);
