#include "app/unplayable_song.h"

#include <cstdio>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/console_font.h"
#include "platform/canvas/utf8.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {
// Long enough to read two lines; the list then goes on.
constexpr int32_t shownMillis = 4000;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The lines in a dark band along the bottom of the frame; a name beyond ASCII spelt as the font can
// draw it (the font has ASCII only, and would leave out the rest).
void drawNote(Canvas& frame, const std::vector<std::string>& lines) {
  constexpr int margin = 8;
  const int bandHeight = static_cast<int>(lines.size()) * glyphHeight + 2 * margin;
  const int top = frame.height() - bandHeight;
  frame.setScale(1, 1);
  frame.setRotation(0);
  frame.setColor(0, 0, 0);
  frame.fillRect(0, static_cast<float>(top), static_cast<float>(frame.width()), static_cast<float>(bandHeight));
  frame.setColor(200, 200, 200);
  for (size_t k = 0; k < lines.size(); ++k) {
    frame.drawText(inWindowFont(lines[k]), margin, static_cast<float>(top + margin + static_cast<int>(k) * glyphHeight));
  }
}
}  // namespace

Outcome tellInWindow(const std::string& text, Telling how) {
  if (how == Telling::box) {
    notify(text, false);
    // A termination signal closes the box and leaves a close request.
    return closeRequested() ? Outcome::quit() : Outcome::goOn();
  }
  const std::vector<std::string> lines = linesOf(text);
  // The note takes the place of any other overlay (a song's name) while it is shown.
  const FrameOverlay before =
      setFrameOverlay({nullptr, [&lines](Canvas& frame) { drawNote(frame, lines); }});
  const int32_t start = millisecs();
  Outcome outcome = Outcome::goOn();
  while (elapsedMillis(start, millisecs()) < shownMillis) {
    presentFrame();
    if (stopRequested()) {
      outcome = Outcome::quit();
      break;
    }
  }
  setFrameOverlay(before);
  return outcome;
}

Outcome tellUnplayable(const std::string& song, const std::string& why, Telling how) {
  std::fprintf(stderr, "kalvora: cannot play '%s': %s\n", song.c_str(), why.c_str());
  std::fflush(stderr);
  return tellInWindow("Die Sounddatei '" + song + "'\nkann nicht abgespielt werden.", how);
}
