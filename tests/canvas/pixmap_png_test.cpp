/*
 * Exercises the path a picture takes from canvas to disk and back: grabbing pixels out of a
 * canvas, writing and reading them as PNG, and comparing a picture with a stored golden file. The
 * file-based tests each work in their own scratch directory. The comparison test depends on its
 * order of calls, since a mismatch leaves a picture on disk that a later match must remove.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/canvas/canvas.h"
#include "platform/png_file.h"
#include "support/picture_compare.h"
#include "support/scratch_dir.h"

namespace {

TEST(Grab, CopiesTheBufferOpaqueAndBlackOutsideIt) {
  Canvas canvas(2, 2);
  canvas.pixels()[0] = 0xFF010203;
  canvas.pixels()[1] = 0xFF040506;
  canvas.pixels()[2] = 0x00070809;  // even a stray alpha comes back opaque
  canvas.pixels()[3] = 0xFF0A0B0C;
  // The window covers columns -1 to 2 and rows 0 to 2, so canvas pixel (0, 0) lands at index 1 and
  // the whole last row lies outside.
  const Pixmap grabbed = canvas.grab(-1, 0, 4, 3);
  EXPECT_EQ(grabbed.pixels, (std::vector<uint32_t>{0xFF000000, 0xFF010203, 0xFF040506, 0xFF000000,
                                                   0xFF000000, 0xFF070809, 0xFF0A0B0C, 0xFF000000,
                                                   0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
  EXPECT_TRUE(canvas.grab(5, 5, 0, 3).pixels.empty());
  EXPECT_EQ(canvas.grab(100, -100, 1, 1).pixels, std::vector<uint32_t>{0xFF000000});
}

TEST(Png, PixmapsRoundTripWithStraightAlpha) {
  ScratchDir dir;
  Pixmap pixmap(3, 2);
  // Colours under low alpha must survive too: premultiplying would turn 0x00FFFFFF into 0 and lose
  // the white.
  pixmap.pixels = {0x00FFFFFF, 0x80FF0000, 0xFF00FF00, 0x400000FF, 0x12345678, 0xFFFFFFFF};
  const std::string rgba = dir / "round_trip_rgba.png";
  ASSERT_TRUE(writePngRgba(rgba, pixmap));
  const std::optional<Pixmap> read = readPng(rgba);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 3);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->pixels, pixmap.pixels);

  const std::string rgb = dir / "round_trip_rgb.png";
  ASSERT_TRUE(writePngRgb(rgb, pixmap));
  const std::optional<Pixmap> opaque = readPng(rgb);
  ASSERT_TRUE(opaque);
  // RGB drops alpha without blending it into the colour, so 0x12345678 reads back as 0xFF345678.
  for (size_t k = 0; k < pixmap.pixels.size(); ++k) EXPECT_EQ(opaque->pixels[k], pixmap.pixels[k] | 0xFF000000u);
}

TEST(Png, FailuresAreReportedAndLeaveNoFileBehind) {
  ScratchDir dir;
  EXPECT_FALSE(readPng(dir / "no_such_picture.png"));
  const std::string notPng = dir / "not_a_picture.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // readPng opens it.
  std::ofstream(notPng) << "plain text";
  EXPECT_FALSE(readPng(notPng));

  const std::filesystem::path folder = dir / "missing_folder";
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(writePngRgba((folder / "x.png").string(), Pixmap(1, 1)));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(writePngRgba(dir / "empty.png", Pixmap(0, 4)));
}

TEST(PictureCompare, PassesWithinToleranceAndWritesTheActualPictureOtherwise) {
  ScratchDir dir;
  Pixmap expected(4, 3);
  std::fill(expected.pixels.begin(), expected.pixels.end(), 0xFF102030u);
  const std::string path = dir / "golden.png";
  ASSERT_TRUE(writePngRgba(path, expected));
  const std::string actualPath = actualPicturePath(path);
  EXPECT_EQ(actualPath, dir / "golden.actual.png");

  EXPECT_TRUE(matchesPicture(expected, path));
  Pixmap nearly = expected;
  // Red goes from 0x10 to 0x12, a difference of 2: tolerance 2 still accepts it, tolerance 1 does
  // not.
  nearly.at(2, 1) = 0xFF122030;
  EXPECT_TRUE(matchesPicture(nearly, path, 2));

  const ::testing::AssertionResult result = matchesPicture(nearly, path, 1);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("(2, 1): 0xFF122030, expected 0xFF102030"), std::string::npos)
      << result.message();
  const std::optional<Pixmap> written = readPng(actualPath);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->pixels, nearly.pixels);

  EXPECT_FALSE(matchesPicture(Pixmap(3, 3), path));
  // A later match clears the stale actual picture away.
  EXPECT_TRUE(matchesPicture(expected, path));
  EXPECT_FALSE(std::filesystem::exists(actualPath));
}

}  // namespace
