#pragma once
// Renders which pixels of a small canvas differ from a background as rows of '#' and '.',
// so that expectations read as pictures.
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

inline std::vector<std::string> coverageMap(const Canvas& canvas, uint32_t background = 0xFF000000u) {
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.width(); ++x) row += canvas.pixel(x, y) == background ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}
