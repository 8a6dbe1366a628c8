#include "platform/window.h"

#include <cstdio>
#include <memory>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/frame_pacer.h"
#include "platform/program_name.h"
#include "platform/startup_log.h"
#include "platform/window_state.h"

std::string appTitle;

namespace {
std::unique_ptr<Canvas> canvas;
FramePacer pacer;
}  // namespace

Canvas& currentCanvas() {
  if (!canvas) canvas = std::make_unique<Canvas>(640, 640);
  return *canvas;
}

void openWindow(int width, int height, bool /*windowed*/, int refreshRate, int /*flags*/) {
  if (!backend().openWindow(width, height, appTitle)) {
    std::fprintf(stderr, "%s: cannot open a %d x %d window\n", programName(), width, height);
    endProgramWithStatus(1);
  }
  canvas = std::make_unique<Canvas>(width, height);
  pacer = FramePacer(refreshRate, backend().clock());
  noteStartupMoment("window-open");
}

void presentFrame() {
  Backend& b = backend();
  pacer.waitForSlot(b);
  b.present(currentCanvas());
  noteStartupMoment("first-frame");
}

void presentFrameNow() { backend().present(currentCanvas()); }

void hidePointer() { backend().hidePointer(); }

void setFullscreen(bool on) { backend().setFullscreen(on); }
