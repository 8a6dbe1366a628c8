/*
 * Draws a percentage bar that overwrites itself through a carriage return. Whether the stream is a
 * terminal is settled once, in the constructor; close clears that flag, so later calls, the
 * destructor's included, print nothing.
 */
#include "beats/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

ProgressBar::ProgressBar(std::FILE* out) : out_(out), active_(isatty(fileno(out)) == 1) {}

ProgressBar::~ProgressBar() { close(); }

void ProgressBar::show(double fraction) {
  if (!active_) return;
  const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
  if (percent == shownPercent_) return;  // redraw only when the figure changes
  shownPercent_ = percent;
  constexpr int width = 40;
  // Rounded down: 37 percent fills 37 * 40 / 100 = 14 of the 40 places.
  const int filled = percent * width / 100;
  const std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '.');
  std::fprintf(out_, "\ranalysing [%s] %3d%%", bar.c_str(), percent);
  std::fflush(out_);
}

void ProgressBar::close() {
  if (active_ && shownPercent_ >= 0) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  active_ = false;
}
