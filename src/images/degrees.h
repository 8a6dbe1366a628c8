#pragma once
// Angles are degrees everywhere in the picture code; the trigonometry itself runs in double
// precision so that float positions come out the same on every machine.
#include <cmath>

constexpr double radiansPerDegree = 3.14159265358979323846 / 180.0;

inline double sinDeg(double degrees) { return std::sin(degrees * radiansPerDegree); }
inline double cosDeg(double degrees) { return std::cos(degrees * radiansPerDegree); }
inline double atanDeg(double ratio) { return std::atan(ratio) / radiansPerDegree; }
