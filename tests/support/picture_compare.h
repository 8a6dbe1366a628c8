#pragma once
// Golden pictures: compares a pixmap with an expected PNG, pixel by pixel.
//
//   EXPECT_TRUE(matchesPicture(frame, goldenPath("veils/rings.png")));
//
// On a mismatch the actual picture is written beside the expected one as NAME.actual.png and
// the first differing pixels are reported. With KALVORA_UPDATE_GOLDEN=1 in the environment a
// missing or differing expected picture is (re)written instead and the comparison passes.
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/pixmap.h"

// tolerance: the largest difference allowed in any one channel (alpha included).
::testing::AssertionResult matchesPicture(const Pixmap& actual, const std::string& expectedPng,
                                          int tolerance = 0);

// Where NAME.actual.png goes for an expected picture NAME.png.
std::string actualPicturePath(const std::string& expectedPng);
