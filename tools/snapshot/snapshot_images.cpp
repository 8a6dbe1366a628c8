/*
 * Runs the program's start-up headless and saves the pictures it leaves behind as PNG files.
 * Veils, brushes and palette come from the looks held by the animator, while the wait message is
 * taken from the first frame presented. A failed write is reported and remembered, but the
 * remaining pictures are still attempted.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "animation/palette.h"
#include "app/program.h"
#include "images/brush_images.h"
#include "images/image_pixels.h"
#include "images/veil_images.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "snapshot_writers.h"

namespace {
Pixmap pixelsOf(const Image& image) {
  Pixmap pixmap(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) pixmap.at(x, y) = imagePixel(image, x, y);
  }
  return pixmap;
}

bool written(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "kalvora-snapshot: cannot write %s\n", path.c_str());
  return ok;
}
}  // namespace

bool writeImageSnapshots(const SnapshotOptions& options) {
  const std::filesystem::path dir = options.outDir;
  HeadlessRun run{options.seed};
  std::optional<Animator> animator;
  // A value from run means start-up ended the program, so the animator cannot be relied on; the
  // check for frames keeps front() valid further down.
  if (run.run([&] { animator.emplace(startUp()); }).has_value() || run->frames().empty()) {
    std::fprintf(stderr, "kalvora-snapshot: start-up did not show the wait message\n");
    return false;
  }
  const AnimationLooks& looks = animator->looks();
  bool ok = true;
  for (size_t i = 0; i < looks.veils.size(); ++i) {
    const std::string path = (dir / ("veil" + std::to_string(i) + ".png")).string();
    // The write stands left of && so that it still happens after an earlier failure has made ok
    // false.
    ok = written(writePngRgba(path, pixelsOf(*looks.veils[i])), path) && ok;
  }
  const std::string waitPath = (dir / "wait.png").string();
  ok = written(writePngRgb(waitPath, run->frames().front().picture), waitPath) && ok;
  for (size_t i = 0; i < looks.brushes.size(); ++i) {
    const std::string path = (dir / ("brush" + std::to_string(i) + ".png")).string();
    ok = written(writePngRgba(path, pixelsOf(*looks.brushes[i])), path) && ok;
  }
  Pixmap palette(paletteColumns, paletteRows);
  for (int row = 0; row < paletteRows; ++row) {
    for (int column = 0; column < paletteColumns; ++column) {
      // Columns run along x and rows along y, packed as opaque ARGB: red 20, green 16, blue 34
      // becomes 0xFF141022.
      palette.at(column, row) = 0xFF000000u | (uint32_t{looks.palette.red[row][column]} << 16) |
                                (uint32_t{looks.palette.green[row][column]} << 8) | looks.palette.blue[row][column];
    }
  }
  const std::string palettePath = (dir / "palette.png").string();
  return written(writePngRgb(palettePath, palette), palettePath) && ok;
}
