#pragma once
// Runs the program's start-up and beat player under the headless backend and hands each picture
// it presents, with the video frames that show it, to a picture queue. The virtual clock starts
// at the seed, so the seed is what the program seeds its random choices from.
#include <atomic>
#include <cstdint>
#include <string>

#include "export/export_song.h"
#include "export/frame_clock.h"
#include "export/picture_queue.h"

struct DrawingSeconds {
  double total = 0;    // the whole run of the program
  double copying = 0;  // taking the presented pictures into the queue
  double waiting = 0;  // waiting for a free buffer while the encoder catches up
};

enum class FramesEnd { complete, stopped, cancelled, programEnded };

// Plays the song's schedule from its start until the clock has handed out every video frame;
// the picture after the last beat is held to the end. Checks stop at every picture.
FramesEnd drawProgramFrames(const ExportSong& song, uint32_t seed, FrameClock& clock, PictureQueue& queue,
                            const std::atomic<bool>& stop, DrawingSeconds& seconds);
