#include "app/unplayable_song.h"

#include <cstdio>
#include <vector>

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
}  // namespace

Outcome tellInWindow(const std::string& text, Telling how) {
  if (how == Telling::box) {
    notify(text, false);
    // A termination signal closes the box and leaves a close request.
    return closeRequested() ? Outcome::quit() : Outcome::goOn();
  }
  const std::vector<std::string> lines = linesOf(text);
  const int32_t start = millisecs();
  while (elapsedMillis(start, millisecs()) < shownMillis) {
    presentFrameWithNote(lines);
    if (stopRequested()) return Outcome::quit();
  }
  return Outcome::goOn();
}

Outcome tellUnplayable(const std::string& song, const std::string& why, Telling how) {
  std::fprintf(stderr, "kalvora: cannot play '%s': %s\n", song.c_str(), why.c_str());
  std::fflush(stderr);
  return tellInWindow("Die Sounddatei '" + song + "'\nkann nicht abgespielt werden.", how);
}
