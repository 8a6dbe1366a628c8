/*
 * Compares a rendered picture with a stored PNG and turns the result into a GoogleTest assertion.
 * An unreadable file, a different size and differing pixels each leave a description and meet at
 * the same ending, where the expected file is either rewritten or left alone with the actual
 * picture saved beside it. A match returns earlier, so update mode never rewrites a picture that
 * is within tolerance.
 */
#include "support/picture_compare.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/png_file.h"

namespace {

constexpr int reportedPixels = 5;

std::string hex(uint32_t argb) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}

// Takes the four 8-bit channels apart, so a carry between them can't distort the result:
// 0xFF102030 against 0xFF122030 differs by 2, not by 0x20000.
int largestChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(d));
  }
  return largest;
}

// Only the exact value "1" turns updating on; unset, empty or "true" leaves it off.
bool updating() {
  const char* flag = std::getenv("KALVORA_UPDATE_GOLDEN");
  return flag && std::string(flag) == "1";
}

}  // namespace

std::string actualPicturePath(const std::string& expectedPng) {
  const std::string suffix = ".png";
  // The length is checked first because the unsigned subtraction would wrap for a name shorter
  // than the suffix.
  const bool hasSuffix = expectedPng.size() >= suffix.size() &&
                         expectedPng.compare(expectedPng.size() - suffix.size(), suffix.size(), suffix) == 0;
  return (hasSuffix ? expectedPng.substr(0, expectedPng.size() - suffix.size()) : expectedPng) +
         ".actual.png";
}

::testing::AssertionResult matchesPicture(const Pixmap& actual, const std::string& expectedPng,
                                          int tolerance) {
  const std::optional<Pixmap> expected = readPng(expectedPng);
  std::ostringstream problem;
  if (!expected) {
    problem << "cannot read the expected picture " << expectedPng;
  } else if (expected->width != actual.width || expected->height != actual.height) {
    problem << "size " << actual.width << " x " << actual.height << ", expected "
            << expected->width << " x " << expected->height << " (" << expectedPng << ")";
  } else {
    int differing = 0;
    for (int y = 0; y < actual.height; ++y)
      for (int x = 0; x < actual.width; ++x) {
        const uint32_t got = actual.at(x, y), want = expected->at(x, y);
        if (largestChannelDifference(got, want) <= tolerance) continue;
        // Only the first few pixels are described, but all are counted for the total.
        if (differing < reportedPixels)
          problem << "\n  (" << x << ", " << y << "): " << hex(got) << ", expected " << hex(want);
        ++differing;
      }
    if (differing == 0) {
      // Clears away the picture left by an earlier failed run; it is fine if there is none.
      std::remove(actualPicturePath(expectedPng).c_str());
      return ::testing::AssertionSuccess();
    }
    problem.str(std::to_string(differing) + " pixels differ by more than " + std::to_string(tolerance) +
                " from " + expectedPng + ":" + problem.str());
  }
  // If the rewrite fails, control falls through to the ordinary failure below.
  if (updating() && writePngRgba(expectedPng, actual))
    return ::testing::AssertionSuccess() << "rewrote " << expectedPng;
  const std::string actualPath = actualPicturePath(expectedPng);
  if (writePngRgba(actualPath, actual))
    problem << "\n  actual picture written to " << actualPath;
  else
    problem << "\n  could not write the actual picture to " << actualPath;
  return ::testing::AssertionFailure() << problem.str();
}
