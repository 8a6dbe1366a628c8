#pragma once
// Where a picture goes in a window of another size: as large as fits with its aspect kept,
// centred, the rest black. Whole pixels; the picture is never cut off.
struct PictureRect {
  int x, y, width, height;
  bool operator==(const PictureRect&) const = default;
};

PictureRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
