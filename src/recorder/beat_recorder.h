#pragma once
// Records the beats of a song from key presses and writes its beat script.
#include <cstdint>
#include <string>
#include <vector>

struct TBeatInfo {
  TBeatInfo() = default;
  ~TBeatInfo() {}

  uint8_t full_variety_info = 0;
  int32_t duration_info = 0;
  uint8_t paintingIndex_info = 0;
  uint8_t brushIndex_info = 0;

  // Makes a record of the four values and appends it to recordedBeats.
  static void add(uint8_t fullVariety, int32_t duration, uint8_t paintingIndex, uint8_t brushIndex);
};

extern std::vector<TBeatInfo> recordedBeats;

void recordBeats();

// Where the beat script of a music file goes: its path without the last 4 characters (the
// extension, whatever it is), with ".script".
std::string scriptPathFor(const std::string& musicPath);
