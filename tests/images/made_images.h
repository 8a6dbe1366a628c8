#pragma once
// The program's images as start-up makes them, made once (seed 4321) for all tests that only read
// them, and kept here since later start-ups in other tests make new ones.
#include <array>
#include <cstdint>

#include "app/program.h"
#include "images/brush_images.h"
#include "images/image_pixels.h"
#include "images/veil_images.h"
#include "platform/canvas/pixmap.h"
#include "platform/headless/headless_backend.h"

struct MadeImages {
  std::array<ImagePtr, 7> veils;
  std::array<ImagePtr, brushCount> brushes;
  Pixmap waitFrame{0, 0};  // the first frame start-up presents
  int framesPresented = 0;
  uint32_t clearedPixel = 0;  // a pixel of the back buffer cleared after start-up
};

inline const MadeImages& madeImages() {
  static const MadeImages made = [] {
    MadeImages m;
    HeadlessRun run{4321};
    run.run([&] {
      const Animator animator = startUp();
      m.veils = animator.looks().veils;
      m.brushes = animator.looks().brushes;
    });
    m.framesPresented = run->presentCount();
    if (!run->frames().empty()) m.waitFrame = run->frames().front().picture;
    clearScreen();
    m.clearedPixel = readPixel(grabPixmap(0, 0, 1, 1), 0, 0);
    return m;
  }();
  return made;
}

inline uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
inline uint32_t veilPixel(int element, int x, int y) {
  return imagePixel(*madeImages().veils[element], x, y);
}
inline uint32_t brushPixel(int brush, int x, int y) {
  return imagePixel(*madeImages().brushes[brush], x, y);
}
