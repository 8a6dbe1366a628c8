// Placeholder until the recorder is built.
#include "recorder/beat_recorder.h"

std::vector<TBeatInfo> recordedBeats;

void TBeatInfo::add(uint8_t fullVariety, int32_t duration, uint8_t paintingIndex, uint8_t brushIndex) {
  TBeatInfo beat;
  beat.full_variety_info = fullVariety;
  beat.duration_info = duration;
  beat.paintingIndex_info = paintingIndex;
  beat.brushIndex_info = brushIndex;
  recordedBeats.push_back(beat);
}

void recordBeats() {}
