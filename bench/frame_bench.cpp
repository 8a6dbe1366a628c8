// The cost of one animation frame per painting kind at its largest (veil, brush copies, rim
// overlay, without presenting), and of start-up up to the wait message and to the last image.
//
//   cmake --build build -j2 --target frame_bench
//   taskset -c 1 build/bin/frame_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
//
// Frame benchmarks are named Frame/<kind>/<brush>; take the slowest brush of each kind.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include "animation/animator.h"
#include "animation/painting_kinds.h"
#include "app/program.h"
#include "images/screen.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"

namespace {
const AnimationLooks& startedLooks() {
  static std::unique_ptr<HeadlessRun> run;
  static std::optional<Animator> animator;
  if (!animator) {
    run = std::make_unique<HeadlessRun>(1234);
    run->run([] { animator.emplace(startUp()); });
  }
  return animator->looks();
}

// A kind where its copies are largest and most numerous, and the t to draw it at.
std::pair<Painting, float> largestLook(int kind) {
  switch (kind) {
    case zoomPainting:  // four times the brush's size at the beat's end, turned
      return {Zoom{30, 15}, 1};
    case pulseRingPainting:  // eight copies at the largest base size, three times it at the ends
      return {PulseRing{{8, 45}, 1.5f, 10}, 0};
    case bloomRingPainting:  // eight copies at 1.25 at the end
      return {BloomRing{{8, 45}, 10}, 1};
    case spiralBurstPainting:  // twelve copies at full size at the end, turned
      return {SpiralBurst{{12, 30}, 0.1f, 0.9f, 20, 100, 5, 90}, 1};
    default:  // flashes: one full-size copy, added
      return {Flashes{0.5f, 1, 40, 40, 0, 100}, 0};
  }
}

// One frame as the animator draws it: the fade veil, the copies in a palette colour, the rim.
void drawFrame(Canvas& canvas, const AnimationLooks& looks, int veil, Painting& painting, const Image* brush, float t) {
  canvas.setColor(0, 0, 0);
  canvas.drawImage(*looks.veils[veil], screenCenter, screenCenter);
  const BrushCopyWatcher none;
  CopyDrawing drawing(canvas, none);
  if (auto* flashes = std::get_if<Flashes>(&painting)) {
    flashes->paint(drawing, brush, looks.palette, 100, 0);
  } else {
    const int column = static_cast<int>(20 + 20 * t);
    drawing.setColor(looks.palette.red[100][column], looks.palette.green[100][column], looks.palette.blue[100][column]);
    std::visit(
        [&](auto& kind) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(kind)>, Flashes>) kind.paint(drawing, brush, t);
        },
        painting);
  }
  canvas.setScale(1, 1);
  canvas.setRotation(0);
  canvas.setColor(255, 255, 255);
  canvas.drawImage(*looks.veils[0], screenCenter, screenCenter);
}

void Frame(benchmark::State& state) {
  const AnimationLooks& looks = startedLooks();
  Canvas canvas(screenSize, screenSize);
  canvas.setBlend(alphaBlend);
  const Image* brush = looks.brushes[static_cast<size_t>(state.range(1))].get();
  auto [painting, t] = largestLook(static_cast<int>(state.range(0)));
  for (auto _ : state) drawFrame(canvas, looks, 1, painting, brush, t);
}
BENCHMARK(Frame)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond);

// What every frame costs whatever it paints: the fade veil and the rim overlay.
void FrameVeilAndRimOnly(benchmark::State& state) {
  const AnimationLooks& looks = startedLooks();
  Canvas canvas(screenSize, screenSize);
  canvas.setBlend(alphaBlend);
  Painting painting = Zoom{};
  for (auto _ : state) drawFrame(canvas, looks, static_cast<int>(state.range(0)), painting, nullptr, 0);
}
BENCHMARK(FrameVeilAndRimOnly)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The pulsing ring halfway: eight copies at base size 160 px from the centre.
void FramePulseRingMidBeat(benchmark::State& state) {
  const AnimationLooks& looks = startedLooks();
  Canvas canvas(screenSize, screenSize);
  canvas.setBlend(alphaBlend);
  const Image* brush = looks.brushes[static_cast<size_t>(state.range(0))].get();
  Painting painting = largestLook(pulseRingPainting).first;
  for (auto _ : state) drawFrame(canvas, looks, 1, painting, brush, 0.5f);
}
BENCHMARK(FramePulseRingMidBeat)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Start-up in the headless backend, from entry (the window opens at once) to the wait message on
// screen, and to the end of the veils, brushes and palette.
enum class StartUpMark { waitMessage, imagesDone };

void StartUp(benchmark::State& state, StartUpMark mark) {
  using Clock = std::chrono::steady_clock;
  int32_t seed = 1;
  for (auto _ : state) {
    HeadlessRun run{seed++};
    std::optional<Clock::time_point> waitShown;
    run->keepFrames = false;
    run->onFrame = [&](const HeadlessBackend::Frame&) {
      if (!waitShown) waitShown = Clock::now();
      return false;
    };
    const Clock::time_point entered = Clock::now();
    run.run([] { startUp(); });
    const Clock::time_point done = Clock::now();
    const Clock::time_point end = mark == StartUpMark::waitMessage ? waitShown.value_or(done) : done;
    state.SetIterationTime(std::chrono::duration<double>(end - entered).count());
  }
}
BENCHMARK_CAPTURE(StartUp, toWaitMessage, StartUpMark::waitMessage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, toImagesDone, StartUpMark::imagesDone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
