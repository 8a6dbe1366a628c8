// What is played when: every event sits on the sample grid of the tempo (song_grid.h).
#pragma once

#include <vector>

namespace songmaker {

struct Hit {
  int start;  // sample
  float velocity;
};

struct Note {
  int start;   // sample
  int length;  // samples the note is held
  int pitch;   // MIDI note number
  float velocity;
  float brightness;  // 0 dark .. 1 open filter
};

struct Score {
  int frames = 0;
  std::vector<Hit> kick, snare, closedHat, openHat, crash;
  std::vector<Note> bass, pad, lead, pluck;
  std::vector<Note> riser;  // noise sweeps; pitch unused
};

// Composes the whole song from the arrangement. Deterministic.
Score composeSong();

}  // namespace songmaker
