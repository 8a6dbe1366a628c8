#pragma once
// Draws the song's animation for a video: the animator, made as start-up makes it from the random
// generator seeded with the seed, draws video frame k at its time on a canvas of its own, in the
// beat the player would be in then, and each picture goes in the encoder's colours, with the video
// frames that show it, to a picture queue.
#include <atomic>
#include <cstdint>
#include <string>

#include "export/export_song.h"
#include "export/frame_clock.h"
#include "export/picture_queue.h"

struct DrawingSeconds {
  double total = 0;    // the whole drawing
  double converting = 0;  // the pictures into the encoder's colours, in the queue
  double waiting = 0;  // waiting for a free buffer while the encoder catches up
};

enum class FramesEnd { complete, stopped, cancelled };

// Draws the song's schedule from its start until the clock has handed out every video frame;
// the picture after the last beat is held to the end. Checks stop at every picture.
FramesEnd drawProgramFrames(const ExportSong& song, uint32_t seed, FrameClock& clock, PictureQueue& queue,
                            const std::atomic<bool>& stop, DrawingSeconds& seconds);
