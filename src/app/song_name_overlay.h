#pragma once
// The song's name over the picture for four seconds at its start, and again when asked: its title
// large, its artist and album small below it, fading in and out, in the window's font. It is
// drawn over each frame as the frame is presented (setFrameOverlay), never into the picture, so
// the trails of the animation carry no trace of it.
#include <cstdint>
#include <optional>
#include <string>

#include "audio/song_tags.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"

class SongNameOverlay {
 public:
  static constexpr int32_t shownMs = 4000;
  static constexpr int32_t fadeInMs = 300;
  static constexpr int32_t fadeOutMs = 1000;

  // The song to name, not shown yet.
  void setSong(const SongTags& song);
  // The song named from `now` (millisecs) on.
  void show(const SongTags& song, int32_t now);
  // The same name again from `now`.
  void showAgain(int32_t now);
  // 0 (not seen) to 1, `since` ms after it was shown.
  static float opacityAt(int32_t since);
  // Whether the name is seen at `now` (the frame need not be drawn over otherwise).
  bool showsAt(int32_t now) const;
  // Draws the name over the frame as it stands at `now`.
  void draw(Canvas& frame, int32_t now);

 private:
  struct Line {
    std::string text;  // in the window's font
    float scale = 1;
    Image mask;        // the text, white, alpha 255 where set; made for each frame's opacity
    std::vector<uint8_t> coverage;
    int width = 0, height = 0;
  };
  void drawLine(Canvas& frame, Line& line, float y, float opacity);
  static Line layOut(const std::string& text, float largestScale, int room);

  Line title_, byLine_;
  std::optional<int32_t> shownAt_;
};
