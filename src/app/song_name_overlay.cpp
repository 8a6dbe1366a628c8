#include "app/song_name_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/utf8.h"
#include "images/screen.h"
#include "platform/clock.h"

namespace {
constexpr int cellWidth = 8, cellHeight = 16;  // the window's font
constexpr int margin = 40;                     // kept free at each side
constexpr int shadow = 2;                      // the dark copy under the text, down and right
}  // namespace

void SongNameOverlay::show(const SongTags& song, int32_t now) {
  setSong(song);
  showAgain(now);
}

void SongNameOverlay::setSong(const SongTags& song) {
  shownAt_.reset();
  const int room = screenSize - 2 * margin;
  title_ = layOut(song.title, 2, room);
  std::string by = song.titleFromFileName ? std::string() : song.artist;
  if (!song.album.empty() && !song.titleFromFileName) by += (by.empty() ? "" : " - ") + song.album;
  byLine_ = layOut(by, 1, room);
}

void SongNameOverlay::showAgain(int32_t now) {
  if (!title_.text.empty()) shownAt_ = now;
}

float SongNameOverlay::opacityAt(int32_t since) {
  if (since < 0 || since >= shownMs) return 0;
  if (since < fadeInMs) return static_cast<float>(since) / fadeInMs;
  if (since > shownMs - fadeOutMs) return static_cast<float>(shownMs - since) / fadeOutMs;
  return 1;
}

// The text at the largest scale up to `largestScale` at which it fits the room, cut with "..."
// where it does not fit even at scale 1; its coverage drawn once, in the window's font.
SongNameOverlay::Line SongNameOverlay::layOut(const std::string& text, float largestScale, int room) {
  Line line;
  line.text = inWindowFont(text);
  const auto fits = [&](float scale) { return static_cast<float>(line.text.size() * cellWidth) * scale <= room; };
  line.scale = largestScale;
  while (line.scale > 1 && !fits(line.scale)) line.scale -= 1;
  const size_t most = static_cast<size_t>(room / cellWidth);
  if (!fits(line.scale) && most > 3) line.text = line.text.substr(0, most - 3) + "...";
  if (line.text.empty()) return line;
  line.width = static_cast<int>(static_cast<float>(line.text.size() * cellWidth) * line.scale);
  line.height = static_cast<int>(cellHeight * line.scale);
  Canvas drawn(line.width, line.height);
  drawn.setBlend(alphaBlend);
  drawn.setScale(line.scale, line.scale);
  drawn.setColor(255, 255, 255);
  drawn.drawText(line.text, 0, 0);
  line.coverage.resize(static_cast<size_t>(line.width) * line.height);
  for (size_t i = 0; i < line.coverage.size(); ++i) line.coverage[i] = (drawn.pixels()[i] & 0xFF) != 0 ? 255 : 0;
  return line;
}

bool SongNameOverlay::showsAt(int32_t now) const {
  return shownAt_ && opacityAt(elapsedMillis(*shownAt_, now)) > 0;
}

void SongNameOverlay::draw(Canvas& frame, int32_t now) {
  if (!showsAt(now)) return;
  const float opacity = opacityAt(elapsedMillis(*shownAt_, now));
  frame.setBlend(alphaBlend);
  frame.setScale(1, 1);
  frame.setRotation(0);
  const float bottom = static_cast<float>(frame.height()) - 48;
  const float byHeight = byLine_.text.empty() ? 0 : static_cast<float>(byLine_.height) + 6;
  drawLine(frame, title_, bottom - byHeight - static_cast<float>(title_.height), opacity);
  if (!byLine_.text.empty()) drawLine(frame, byLine_, bottom - static_cast<float>(byLine_.height), opacity);
}

void SongNameOverlay::drawLine(Canvas& frame, Line& line, float y, float opacity) {
  Pixmap pixmap(line.width, line.height);
  const auto alpha = static_cast<uint32_t>(opacity * 255.0f);
  for (size_t i = 0; i < line.coverage.size(); ++i) {
    pixmap.pixels[i] = line.coverage[i] != 0 ? (alpha << 24) | 0xFFFFFFu : 0u;
  }
  line.mask = makeImage(pixmap, false);
  const float x = std::floor((static_cast<float>(frame.width()) - static_cast<float>(line.width)) / 2);
  // A dark copy first, so that the name reads over a light picture as well as over a dark one.
  frame.setColor(0, 0, 0);
  frame.drawImage(line.mask, x + shadow, std::floor(y) + shadow);
  frame.setColor(255, 255, 255);
  frame.drawImage(line.mask, x, std::floor(y));
}
