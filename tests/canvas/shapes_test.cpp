#include <gtest/gtest.h>

#include <random>

#include "canvas/coverage_map.h"
#include "platform/canvas/canvas.h"

namespace {

using Map = std::vector<std::string>;

struct BoxCase {
  const char* name;
  float x, y, w, h;
  Map expected;
};

TEST(Shapes, RectanglesCoverPixelsWhoseCentresLieInside) {
  const BoxCase cases[] = {
      {"whole pixels", 1, 1, 3, 2, {"......", ".###..", ".###..", "......"}},
      // Centres on the left and top edges are in, on the right and bottom edges out.
      {"edges through centres", 0.5, 0.5, 2, 2, {"##....", "##....", "......", "......"}},
      {"fractional corners", 1.6, 0.2, 2.2, 2.4, {"..##..", "..##..", "..##..", "......"}},
      {"a sliver holding one centre", 4.4, 2.4, 0.2, 0.2, {"......", "......", "....#.", "......"}},
      {"a sliver between centres", 4.6, 2.6, 0.3, 5, {"......", "......", "......", "......"}},
      {"reaching past the canvas", -3, 2, 40, 40, {"......", "......", "######", "######"}},
      {"zero width", 1, 1, 0, 2, {"......", "......", "......", "......"}},
      {"zero height", 1, 1, 2, 0, {"......", "......", "......", "......"}},
      {"negative width", 4, 1, -2, 2, {"......", "......", "......", "......"}},
      {"negative height", 1, 3, 2, -2, {"......", "......", "......", "......"}},
  };
  for (const BoxCase& c : cases) {
    Canvas canvas(6, 4);
    canvas.setBlend(alphaBlend);
    canvas.fillRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(coverageMap(canvas), c.expected) << c.name;
  }
}

TEST(Shapes, OvalsFillTheInscribedEllipseRowByRow) {
  // Centre (4, 3), radii 4 and 3: the half-width at a row centre is 4/3 * sqrt(9 - dy^2).
  Canvas canvas(10, 7);
  canvas.fillOval(0, 0, 8, 6);
  EXPECT_EQ(coverageMap(canvas), (Map{"..####....", ".######...", "########..", "########..",
                                      ".######...", "..####....", ".........."}));

  // Zero and negative boxes draw nothing, as the innermost rings of a veil do.
  for (float size : {0.0f, -16.0f}) {
    Canvas empty(4, 4);
    empty.fillOval(2, 2, size, size);
    empty.fillOval(1, 1, size, 2);
    EXPECT_EQ(coverageMap(empty), (Map{"....", "....", "....", "...."})) << size;
  }
}

TEST(Shapes, ACircleMatchesTheDistanceTest) {
  // A brush-sized circle on a quarter-pixel grid: each pixel is in exactly when its centre is
  // closer to the middle than the radius (no centre lies exactly on this circle).
  Canvas canvas(40, 40);
  canvas.fillOval(2.25, 3.75, 30.5, 30.5);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const double dx = x + 0.5 - 17.5, dy = y + 0.5 - 19.0;
      const bool inside = dx * dx + dy * dy < 15.25 * 15.25;
      EXPECT_EQ(canvas.pixel(x, y) != 0xFF000000u, inside) << x << ", " << y;
    }
}

TEST(Shapes, TransformTurnsBoxesClockwiseAboutTheirTopLeftCorner) {
  // At 90 degrees a local (u, v) lands at (x - v, y + u): the 3 x 2 box hangs left of and
  // below its anchor (5, 1).
  Canvas canvas(7, 5);
  canvas.setRotation(90);
  canvas.fillRect(5, 1, 3, 2);
  EXPECT_EQ(coverageMap(canvas), (Map{".......", "...##..", "...##..", "...##..", "......."}));

  Canvas scaled(7, 5);
  scaled.setScale(2, 0.5);
  scaled.fillRect(1, 1, 2, 6);
  EXPECT_EQ(coverageMap(scaled), (Map{".......", ".####..", ".####..", ".####..", "......."}));

  Canvas oval(9, 9);
  oval.setRotation(90);
  oval.fillOval(8, 0, 4, 8);  // turned into an 8 x 4 ellipse about (4, 2)
  EXPECT_EQ(coverageMap(oval), (Map{".######..", "########.", "########.", ".######..", ".........",
                                    ".........", ".........", ".........", "........."}));
}

TEST(Shapes, ConvexPolygonsFollowTheSameRule) {
  Canvas canvas(8, 8);
  canvas.fillPoly({0, 0, 8, 0, 0, 8});  // centres on the slanted edge belong to the right side
  EXPECT_EQ(coverageMap(canvas), (Map{"#######.", "######..", "#####...", "####....", "###.....",
                                      "##......", "#.......", "........"}));

  Canvas reversed(8, 8);
  reversed.fillPoly({0, 8, 8, 0, 0, 0});  // the winding does not matter
  EXPECT_EQ(coverageMap(reversed), coverageMap(canvas));

  Canvas tooFew(4, 4);
  tooFew.fillPoly({0, 0, 4, 0});
  tooFew.fillPoly({0, 0, 4, 0, 4, 4, 0});  // an odd coordinate left over is ignored: a triangle
  EXPECT_EQ(coverageMap(tooFew), (Map{"####", ".###", "..##", "...#"}));
}

// Draws with light blending in colour (1, 1, 1), so each pixel's blue counts its coverage.
class CoverageCounter {
 public:
  CoverageCounter() : canvas_(size, size) {
    canvas_.setBlend(lightBlend);
    canvas_.setColor(1, 1, 1);
  }
  Canvas& canvas() { return canvas_; }
  int count(int x, int y) const { return canvas_.pixel(x, y) & 0xFF; }
  static constexpr int size = 24;

 private:
  Canvas canvas_;
};

TEST(Shapes, TrianglesSharingAnEdgeCoverTheirUnionExactlyOnce) {
  // Corners on a quarter-pixel grid put many pixel centres exactly on the shared edge.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> quarter(-8, 4 * CoverageCounter::size + 8);
  auto point = [&] { return std::pair<float, float>{quarter(random) / 4.0f, quarter(random) / 4.0f}; };
  auto cross = [](auto o, auto a, auto b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  int tried = 0;
  while (tried < 300) {
    const auto p = point(), q = point(), r = point(), s = point();
    // Keep convex quadrilaterals p r q s, whose diagonal p q splits them into two triangles.
    const double c1 = cross(p, r, q), c2 = cross(r, q, s), c3 = cross(q, s, p), c4 = cross(s, p, r);
    if (!((c1 > 0 && c2 > 0 && c3 > 0 && c4 > 0) || (c1 < 0 && c2 < 0 && c3 < 0 && c4 < 0))) continue;
    ++tried;
    CoverageCounter halves, whole;
    halves.canvas().fillPoly({p.first, p.second, q.first, q.second, r.first, r.second});
    halves.canvas().fillPoly({q.first, q.second, p.first, p.second, s.first, s.second});
    whole.canvas().fillPoly({p.first, p.second, r.first, r.second, q.first, q.second, s.first, s.second});
    for (int y = 0; y < CoverageCounter::size; ++y)
      for (int x = 0; x < CoverageCounter::size; ++x)
        ASSERT_EQ(halves.count(x, y), whole.count(x, y))
            << "pixel " << x << ", " << y << " of the quadrilateral (" << p.first << ", " << p.second
            << ") (" << r.first << ", " << r.second << ") (" << q.first << ", " << q.second << ") ("
            << s.first << ", " << s.second << ")";
  }
}

TEST(Shapes, LightBlendAddsAndClamps) {
  Canvas canvas(2, 1);
  canvas.setClearColor(200, 100, 0);
  canvas.clear();
  canvas.setBlend(lightBlend);
  canvas.setColor(100, 100, 7);
  canvas.fillRect(0, 0, 1, 1);
  EXPECT_EQ(canvas.pixel(0, 0), 0xFFFFC807u);
  EXPECT_EQ(canvas.pixel(1, 0), 0xFFC86400u);
}

}  // namespace
