// The time grid everything in the song is placed on. The tempo is chosen so that a beat, an
// eighth and a sixteenth are whole numbers of samples and a beat is a whole number of
// milliseconds: beat k then starts at exactly k x 480 ms in the audio, which is what the beat
// script promises the player.
#pragma once

namespace songmaker {

inline constexpr int kSampleRate = 44100;
inline constexpr int kBeatMs = 480;  // 125 BPM
inline constexpr int kBeatSamples = kSampleRate * kBeatMs / 1000;
inline constexpr int kStepSamples = kBeatSamples / 4;  // a sixteenth note
inline constexpr int kBeatsPerBar = 4;
inline constexpr int kStepsPerBar = 16;
inline constexpr int kBarSamples = kBeatSamples * kBeatsPerBar;
// The player clears the picture and changes the veil every 16 beat records, so the song changes
// section every 16 beats as well.
inline constexpr int kBeatsPerSection = 16;
inline constexpr int kSectionSamples = kBeatSamples * kBeatsPerSection;

static_assert(kSampleRate * kBeatMs % 1000 == 0, "a beat must be a whole number of samples");
static_assert(kBeatSamples % 8 == 0, "a 32nd note must be a whole number of samples");

inline constexpr int beatAt(int beat) { return beat * kBeatSamples; }
inline constexpr int stepAt(int step) { return step * kStepSamples; }

}  // namespace songmaker
