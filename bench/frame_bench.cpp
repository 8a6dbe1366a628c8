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

#include "animation/beat_animation.h"
#include "animation/frame_steps.h"
#include "animation/painting_kinds.h"
#include "app/program.h"
#include "images/brush_images.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"

namespace {
HeadlessRun& startedProgram() {
  static std::unique_ptr<HeadlessRun> run = [] {
    auto r = std::make_unique<HeadlessRun>(1234);
    r->run(startUp);
    clearScreen();
    return r;
  }();
  return *run;
}

// Puts a kind's state where its copies are largest and most numerous; returns the t to draw at.
float largestLook(int kind) {
  hueState[0] = 100;
  hueState[1] = 32;
  shadeState[0] = 20;
  shadeState[1] = 20;
  switch (kind) {
    case zoomPainting:  // four times the brush's size at the beat's end, turned
      rotationState[0] = 30;
      rotationState[1] = 15;
      return 1;
    case pulseRingPainting:  // eight copies at the largest base size, three times it at the ends
      copyCount = 8;
      copySpacing = 45;
      scaleState[0] = 1.5f;
      orbitState[0] = 10;
      return 0;
    case bloomRingPainting:  // eight copies at 1.25 at the end
      copyCount = 8;
      copySpacing = 45;
      orbitState[0] = 10;
      return 1;
    case spiralBurstPainting:  // twelve copies at full size at the end, turned
      copyCount = 12;
      copySpacing = 30;
      scaleState[0] = 0.1f;
      scaleState[1] = 0.9f;
      rotationState[0] = 20;
      rotationState[1] = 100;
      orbitState[0] = 5;
      orbitState[1] = 90;
      return 1;
    default:  // flashes: one full-size copy, added
      flashRadius = 0.5f;
      scaleState[0] = 1;
      rotationState[0] = 40;
      shadeState[0] = 40;
      subStart = millisecs();
      subLength = 100;
      return 0;
  }
}

void Frame(benchmark::State& state) {
  startedProgram();
  const int kind = static_cast<int>(state.range(0));
  const ImagePtr brush = brushImages[static_cast<size_t>(state.range(1))];
  veilIndex = 1;
  const float t = largestLook(kind);
  for (auto _ : state) {
    beginFrame();
    if (kind != flashesPainting) frameColor(t);
    paintCopies(kind, brush, t);
    drawRimOverlay();
  }
}
BENCHMARK(Frame)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond);

// What every frame costs whatever it paints: the fade veil and the rim overlay.
void FrameVeilAndRimOnly(benchmark::State& state) {
  startedProgram();
  veilIndex = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    beginFrame();
    drawRimOverlay();
  }
}
BENCHMARK(FrameVeilAndRimOnly)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The pulsing ring halfway: eight copies at base size 160 px from the centre.
void FramePulseRingMidBeat(benchmark::State& state) {
  startedProgram();
  const ImagePtr brush = brushImages[static_cast<size_t>(state.range(0))];
  veilIndex = 1;
  largestLook(pulseRingPainting);
  for (auto _ : state) {
    beginFrame();
    frameColor(0.5f);
    pulseRing(brush, 0.5f);
    drawRimOverlay();
  }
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
    run.run(startUp);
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
