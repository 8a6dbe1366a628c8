// The canvas's hot path against pixman doing the same operation on the same buffer:
// the darkening veil, scaled and turned brushes, eight brush copies and the rim overlay.
//
//   build/bench/canvas_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// Each case reports ms per call and ns per covered pixel (pixels whose centre falls inside the
// drawn image). pixman rounds differently (to nearest) but touches the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/canvas/canvas.h"

namespace {

// The pixmap builders below write half of these sizes out as 320 and 80, so a change here must be
// carried into those literals, into the placements and into the fixed transform in frame().
constexpr int screen = 640;
constexpr int brush = 160;

// Fade-veil-like alpha: rings of 8 and 255 on 48 outside the circle.
Pixmap veilPixmap() {
  Pixmap p(screen, screen);
  for (int y = 0; y < screen; ++y)
    for (int x = 0; x < screen; ++x) {
      const double r = std::hypot(x + 0.5 - 320, y + 0.5 - 320);
      // Rings are eight pixels wide: r = 4 gives 4 / 8 = 0, even, so alpha 8; r = 12 gives 1, odd,
      // so alpha 255.
      const uint32_t a = r > 320 ? 48 : (static_cast<int>(r) / 8) % 2 ? 255 : 8;
      // Every pixel is white, so the shape lies in alpha alone and the drawing colour supplies the
      // tint.
      p.at(x, y) = (a << 24) | 0xFFFFFF;
    }
  return p;
}

// Transparent inside the inscribed circle, opaque grey outside.
Pixmap rimPixmap() {
  Pixmap p(screen, screen);
  for (int y = 0; y < screen; ++y)
    for (int x = 0; x < screen; ++x)
      p.at(x, y) = std::hypot(x + 0.5 - 320, y + 0.5 - 320) < 320 ? 0 : 0xFF303030u;
  return p;
}

// A soft disc: alpha ramps from the outline to the middle, transparent corners.
Pixmap brushPixmap() {
  Pixmap p(brush, brush);
  for (int y = 0; y < brush; ++y)
    for (int x = 0; x < brush; ++x) {
      const double r = std::hypot(x + 0.5 - 80, y + 0.5 - 80);
      // At r = 40 this is 255 * 40 / 80 = 127.5, cut to 127. The test for r >= 80 comes first
      // because a negative value must not be converted to unsigned.
      const uint32_t a = r >= 80 ? 0 : static_cast<uint32_t>(255 * (80 - r) / 80);
      p.at(x, y) = (a << 24) | 0xFFFFFF;
    }
  return p;
}

// x and y are where the image's handle lands on the screen, and positive degrees turn clockwise
// there, since y grows downwards. The scale is used as a divisor, so it must not be zero.
struct Placement {
  float x, y, scale, degrees;
};

// Destination pixels whose centre maps inside the image: the work a draw cannot avoid.
double coveredPixels(const Image& image, const std::vector<Placement>& placements) {
  // Each screen pixel is mapped back into the image by undoing the shift, the turn and the scale
  // in that order. Overlapping placements count a pixel once each, and transparent image pixels
  // count too.
  double count = 0;
  for (const Placement& at : placements) {
    const double rad = at.degrees * M_PI / 180, c = std::cos(rad), s = std::sin(rad);
    for (int y = 0; y < screen; ++y)
      for (int x = 0; x < screen; ++x) {
        const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
        const double u = (dx * c + dy * s) / at.scale + image.handleX;
        const double v = (-dx * s + dy * c) / at.scale + image.handleY;
        // The comparison adds 1 or 0. Bounds are half open, so with a handle at 320 an unscaled
        // 640-pixel image counts exactly 640 columns: u runs from 0.5 to 639.5.
        count += u >= 0 && v >= 0 && u < image.width && v < image.height;
      }
  }
  return count;
}

// ---- ours

struct Case {
  Pixmap pixmap;
  std::vector<Placement> placements;
  BlendMode blend;
  uint8_t red, green, blue;
};

// Canvas set-up and image conversion stay outside the timed loop. The canvas is cleared only once,
// so each iteration draws over what the last one left.
void drawOurs(benchmark::State& state, const Case& c) {
  Canvas canvas(screen, screen);
  canvas.setClearColor(90, 120, 150);
  canvas.clear();
  canvas.setBlend(c.blend);
  canvas.setColor(c.red, c.green, c.blue);
  const Image image = makeImage(c.pixmap, true);
  for (auto _ : state) {
    for (const Placement& at : c.placements) {
      // Scale and rotation are canvas state and must be set before each draw, as the placements of
      // one case can differ.
      canvas.setScale(at.scale, at.scale);
      canvas.setRotation(at.degrees);
      canvas.drawImage(image, at.x, at.y);
    }
    // Makes the compiler treat the pixels as observed, so that it cannot drop or postpone the
    // writes being timed.
    benchmark::ClobberMemory();
  }
  // The flags turn pixels per iteration into time per pixel: 1 ms over 409600 pixels comes out as
  // about 2.44e-9 seconds, which the console prints with an n suffix.
  state.counters["ns_per_px"] = benchmark::Counter(coveredPixels(image, c.placements),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// ---- pixman

using PixmanPtr = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

// Takes over the caller's reference and drops it on destruction. The pixel memory behind a bits
// image is not owned by it and must be kept alive separately.
PixmanPtr wrap(pixman_image_t* image) { return PixmanPtr(image, &pixman_image_unref); }

// The picture as pixman wants it: a8 for white alpha images, premultiplied a8r8g8b8 otherwise.
PixmanPtr pixmanImage(const Image& image, std::vector<uint32_t>& storage) {
  // The returned image points into storage, so the caller must keep that vector alive and
  // unresized for as long as the image is used.
  storage.assign(static_cast<size_t>(image.width) * image.height, 0);
  if (image.alphaOnly) {
    // pixman wants rows that are a multiple of four bytes: a width of 160 stays 160, while 161
    // becomes 164.
    const int stride = (image.width + 3) & ~3;
    // The vector holds 32-bit words, hence the division by four: a 160 x 160 image takes 6400
    // words, plus one spare.
    storage.assign(static_cast<size_t>(stride) * image.height / 4 + 1, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        bytes[y * stride + x] = image.alpha[static_cast<size_t>(y) * image.width + x];
    return wrap(pixman_image_create_bits(PIXMAN_a8, image.width, image.height, storage.data(), stride));
  }
  storage = image.texels;
  return wrap(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width, image.height, storage.data(),
                                       image.width * 4));
}

void drawPixman(benchmark::State& state, const Case& c) {
  Canvas canvas(screen, screen);
  canvas.setClearColor(90, 120, 150);
  canvas.clear();
  // pixman writes straight into the canvas's own pixels, so both sides work on the same kind of
  // buffer. The canvas is declared first and therefore outlives this wrapper.
  PixmanPtr destination = wrap(pixman_image_create_bits(PIXMAN_x8r8g8b8, screen, screen,
                                                        canvas.pixels(), screen * 4));
  const Image image = makeImage(c.pixmap, true);
  std::vector<uint32_t> storage;
  PixmanPtr picture = pixmanImage(image, storage);
  // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 120 becomes 0x7878.
  const pixman_color_t colour{static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
                              static_cast<uint16_t>(c.blue * 257), 0xFFFF};
  PixmanPtr solid = wrap(pixman_image_create_solid_fill(&colour));
  const pixman_op_t op = c.blend == lightBlend ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  pixman_image_set_filter(picture.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    for (const Placement& at : c.placements) {
      // Destination to source: translate to the handle, turn back, shrink, then to the image.
      pixman_transform_t t;
      // Passing t as the first argument makes each later call act after the ones before it, so
      // their order is the order in which a screen point is transformed.
      pixman_transform_init_identity(&t);
      pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-at.x), pixman_double_to_fixed(-at.y));
      // The angle is negated because the transform runs from screen to image. This gives the same
      // u and v as coveredPixels, up to the rounding of 16.16 fixed point.
      const double rad = -at.degrees * M_PI / 180;
      pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(rad)),
                              pixman_double_to_fixed(std::sin(rad)));
      pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(1 / at.scale),
                             pixman_double_to_fixed(1 / at.scale));
      pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(image.handleX),
                                 pixman_double_to_fixed(image.handleY));
      // An unscaled, unturned draw needs no resampling, so it gets no transform and the nearest
      // filter. Both are set for every placement because the one picture object is reused.
      const bool plain = at.scale == 1 && at.degrees == 0;
      pixman_image_set_transform(picture.get(), plain ? nullptr : &t);
      pixman_image_set_filter(picture.get(), plain ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                              nullptr, 0);
      // The footprint, clipped to the screen, is the composite rectangle.
      const double reach = at.scale * std::hypot(image.width, image.height) / 2 + 1;
      const int x0 = std::max(0, static_cast<int>(at.x - reach)), y0 = std::max(0, static_cast<int>(at.y - reach));
      const int x1 = std::min(screen, static_cast<int>(at.x + reach) + 1);
      const int y1 = std::min(screen, static_cast<int>(at.y + reach) + 1);
      if (plain) {
        // Without a transform, the source offset has to carry the position: screen column x0 reads
        // image column x0 - left.
        const int left = static_cast<int>(at.x - image.handleX), top = static_cast<int>(at.y - image.handleY);
        if (image.alphaOnly)
          pixman_image_composite32(op, solid.get(), picture.get(), destination.get(), 0, 0, -left + x0,
                                   -top + y0, x0, y0, x1 - x0, y1 - y0);
        else
          pixman_image_composite32(op, picture.get(), nullptr, destination.get(), -left + x0, -top + y0, 0,
                                   0, x0, y0, x1 - x0, y1 - y0);
      } else if (image.alphaOnly) {
        // The offsets equal the screen position here because the transform expects screen
        // coordinates. The solid colour is the source and the picture's alpha is its mask.
        pixman_image_composite32(op, solid.get(), picture.get(), destination.get(), 0, 0, x0, y0, x0, y0,
                                 x1 - x0, y1 - y0);
      } else {
        // This picture carries its own colours, so it is the source itself and no mask is needed.
        pixman_image_composite32(op, picture.get(), nullptr, destination.get(), x0, y0, 0, 0, x0, y0,
                                 x1 - x0, y1 - y0);
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_px"] = benchmark::Counter(coveredPixels(image, c.placements),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Centres lie on a circle of radius 160 about the screen's middle, each copy turned by its own
// angle: k = 2 sits at (320, 480), turned 90 degrees. At scale 3 the copies are 480 pixels wide,
// so they overlap and run past the screen's edges.
std::vector<Placement> eightAround() {
  std::vector<Placement> placements;
  for (int k = 0; k < 8; ++k) {
    const double a = k * 45 * M_PI / 180;
    placements.push_back({static_cast<float>(320 + 160 * std::cos(a)), static_cast<float>(320 + 160 * std::sin(a)),
                          3, static_cast<float>(k * 45)});
  }
  return placements;
}

const Case veil{veilPixmap(), {{320, 320, 1, 0}}, alphaBlend, 0, 0, 0};
// This case and the next differ only in blend mode, so comparing them isolates the cost of
// blending.
const Case brushAlpha{brushPixmap(), {{320, 320, 4, 30}}, alphaBlend, 255, 120, 40};
const Case brushLight{brushPixmap(), {{320, 320, 4, 30}}, lightBlend, 255, 120, 40};
const Case eightBrushes{brushPixmap(), eightAround(), alphaBlend, 40, 200, 255};
const Case rim{rimPixmap(), {{320, 320, 1, 0}}, alphaBlend, 255, 255, 255};

// The lambdas keep a reference to the case and run only later, from main, so the case must live
// until then. The namespace-scope constants above do.
void registerPair(const char* name, const Case& c) {
  benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(),
                               [&c](benchmark::State& s) { drawOurs(s, c); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string(name) + "/pixman").c_str(),
                               [&c](benchmark::State& s) { drawPixman(s, c); })
      ->Unit(benchmark::kMillisecond);
}

// One frame's fixed cost: the veil, one scale-4 brush and the rim.
void frame(benchmark::State& state, bool ours) {
  // Both variants prepare everything for both libraries, and only the loop body differs between
  // them.
  Canvas canvas(screen, screen);
  canvas.setBlend(alphaBlend);
  const Image veilImage = makeImage(veil.pixmap, true), rimImage = makeImage(rim.pixmap, true),
              brushImage = makeImage(brushAlpha.pixmap, true);
  std::vector<uint32_t> s1, s2, s3;
  PixmanPtr destination = wrap(pixman_image_create_bits(PIXMAN_x8r8g8b8, screen, screen, canvas.pixels(), screen * 4));
  PixmanPtr pv = pixmanImage(veilImage, s1), pr = pixmanImage(rimImage, s2), pb = pixmanImage(brushImage, s3);
  // Orange is brushAlpha's 255, 120, 40, each multiplied by 257.
  const pixman_color_t black{0, 0, 0, 0xFFFF}, orange{0xFFFF, 0x7878, 0x2828, 0xFFFF};
  PixmanPtr solidBlack = wrap(pixman_image_create_solid_fill(&black));
  PixmanPtr solidOrange = wrap(pixman_image_create_solid_fill(&orange));
  // The same steps as in drawPixman, written out for a brush at the screen's centre with scale 4,
  // 30 degrees and a handle at 80. Built once here, the transform is not part of the timed work.
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-320), pixman_double_to_fixed(-320));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(-M_PI / 6)), pixman_double_to_fixed(std::sin(-M_PI / 6)));
  pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(0.25), pixman_double_to_fixed(0.25));
  pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(80), pixman_double_to_fixed(80));
  pixman_image_set_transform(pb.get(), &t);
  pixman_image_set_filter(pb.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    if (ours) {
      // The settings left by the previous draw persist, so scale, rotation and colour are set
      // again before each of the three images.
      canvas.setScale(1, 1);
      canvas.setRotation(0);
      canvas.setColor(0, 0, 0);
      canvas.drawImage(veilImage, 320, 320);
      canvas.setScale(4, 4);
      canvas.setRotation(30);
      canvas.setColor(255, 120, 40);
      canvas.drawImage(brushImage, 320, 320);
      canvas.setScale(1, 1);
      canvas.setRotation(0);
      canvas.setColor(255, 255, 255);
      canvas.drawImage(rimImage, 320, 320);
    } else {
      // The order matches the canvas branch: veil, then brush, then rim on top. Each composite
      // spans the whole screen.
      pixman_image_composite32(PIXMAN_OP_OVER, solidBlack.get(), pv.get(), destination.get(), 0, 0, 0, 0, 0, 0, screen, screen);
      pixman_image_composite32(PIXMAN_OP_OVER, solidOrange.get(), pb.get(), destination.get(), 0, 0, 0, 0, 0, 0, screen, screen);
      pixman_image_composite32(PIXMAN_OP_OVER, pr.get(), nullptr, destination.get(), 0, 0, 0, 0, 0, 0, screen, screen);
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Cases must be registered before the run starts, since the name filter given on the command
  // line is applied to what is registered by then.
  registerPair("veil_640_black", veil);
  registerPair("brush_160_x4_30deg_alpha", brushAlpha);
  registerPair("brush_160_x4_30deg_light", brushLight);
  registerPair("eight_brushes_x3", eightBrushes);
  registerPair("rim_640", rim);
  benchmark::RegisterBenchmark("frame_veil_brush_rim/ours", [](benchmark::State& s) { frame(s, true); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("frame_veil_brush_rim/pixman", [](benchmark::State& s) { frame(s, false); })
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
