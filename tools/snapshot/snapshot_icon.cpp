// The program's icon, painted by the program itself: a ring of star brushes once around the
// palette's colour wheel, about a glowing circle brush, on a dark disc. The canvas draws without antialiasing, so the
// icon is painted at four times its size and averaged down, with the disc's coverage as alpha.
#include <cmath>
#include <optional>
#include <cstdio>
#include <string>

#include "animation/palette.h"
#include "app/program.h"
#include "images/brush_images.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "snapshot_writers.h"

namespace {
constexpr int iconSize = 128;
constexpr int oversample = 4;
constexpr float side = iconSize * oversample;
constexpr float middle = side / 2;

void paletteColor(const Palette& palette, int row, int column) {
  setColor(palette.red[row][column], palette.green[row][column], palette.blue[row][column]);
}

// The picture, opaque, in the top-left side x side of the back buffer.
void paintPicture(const AnimationLooks& looks) {
  setClearColor(0, 0, 0);
  clearScreen();
  setBlend(alphaBlend);
  setScale(1, 1);
  setRotation(0);
  setColor(20, 16, 34);
  fillOval(0, 0, side, side);

  const ImagePtr& star = looks.brushes[2];
  const ImagePtr& circle = looks.brushes[0];
  // Eight stars once around the colour wheel, added twice over so their spikes glow.
  constexpr int copies = 8;
  const float radius = side * 0.3f;
  setBlend(lightBlend);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < copies; ++i) {
      const float angle = -90.0f + 360.0f * static_cast<float>(i) / copies;
      const double radians = angle * 3.14159265358979323846 / 180.0;
      paletteColor(looks.palette, (i * paletteRows / copies) % paletteRows, 31);
      setScale(1.0f, 1.0f);
      setRotation(angle);
      drawImage(star, middle + radius * static_cast<float>(std::cos(radians)),
                middle + radius * static_cast<float>(std::sin(radians)));
    }
  }
  setRotation(0);
  paletteColor(looks.palette, 20, 44);
  setScale(1.1f, 1.1f);
  drawImage(circle, middle, middle);
  setBlend(alphaBlend);
  setScale(1, 1);
}

// How much of each pixel the round icon covers, as grey.
void paintCoverage() {
  clearScreen();
  setScale(1, 1);
  setRotation(0);
  setColor(255, 255, 255);
  const float margin = oversample * 2.0f;
  fillOval(margin, margin, side - 2 * margin, side - 2 * margin);
}

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

// Averages each oversample x oversample square, weighting colours by coverage.
Pixmap averagedDown(const Pixmap& picture, const Pixmap& coverage) {
  Pixmap icon(iconSize, iconSize);
  for (int y = 0; y < iconSize; ++y) {
    for (int x = 0; x < iconSize; ++x) {
      uint32_t covered = 0, red = 0, green = 0, blue = 0;
      for (int j = 0; j < oversample; ++j) {
        for (int i = 0; i < oversample; ++i) {
          const int sx = x * oversample + i, sy = y * oversample + j;
          const uint32_t weight = channel(coverage.at(sx, sy), 0);
          const uint32_t pixel = picture.at(sx, sy);
          covered += weight;
          red += weight * channel(pixel, 16);
          green += weight * channel(pixel, 8);
          blue += weight * channel(pixel, 0);
        }
      }
      if (covered == 0) {
        icon.at(x, y) = 0;
        continue;
      }
      const uint32_t alpha = covered / (oversample * oversample);
      icon.at(x, y) = (alpha << 24) | ((red / covered) << 16) | ((green / covered) << 8) | (blue / covered);
    }
  }
  return icon;
}
}  // namespace

bool writeIcon(const SnapshotOptions& options) {
  HeadlessRun run{options.seed};
  run->keepFrames = false;
  std::optional<Animator> animator;
  if (run.run([&] { animator.emplace(startUp()); }).has_value()) {
    std::fprintf(stderr, "kalvora-snapshot: start-up failed\n");
    return false;
  }
  const int whole = static_cast<int>(side);
  paintPicture(animator->looks());
  const PixmapPtr picture = grabPixmap(0, 0, whole, whole);
  paintCoverage();
  const PixmapPtr coverage = grabPixmap(0, 0, whole, whole);
  if (!writePngRgba(options.outDir, averagedDown(*picture, *coverage))) {
    std::fprintf(stderr, "kalvora-snapshot: cannot write %s\n", options.outDir.c_str());
    return false;
  }
  return true;
}
