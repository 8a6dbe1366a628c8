/*
 * Holds the back buffer the program draws into and passes it to the backend, paced by presentFrame
 * or at once by presentFrameNow. On the way a white picture or a copy with the overlay may take
 * its place, so presenting leaves the back buffer unchanged.
 */
#include "platform/window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/frame_pacer.h"
#include "platform/program_name.h"
#include "platform/startup_log.h"
#include "platform/window_state.h"

namespace {
std::string title;
std::string windowFault;  // why the last openWindow got no window
std::unique_ptr<Canvas> canvas;
FramePacer pacer;
bool markPending = false;
FrameOverlay overlay;
std::unique_ptr<Canvas> overlaid;  // the frame with the overlay drawn over it

// A white picture the size of the back buffer, made once per size.
const Canvas& whiteMark(const Canvas& like) {
  static std::unique_ptr<Canvas> white;
  if (!white || white->width() != like.width() || white->height() != like.height()) {
    white = std::make_unique<Canvas>(like.width(), like.height());
    std::fill_n(white->pixels(), static_cast<size_t>(like.width()) * static_cast<size_t>(like.height()), 0xFFFFFFFFu);
  }
  return *white;
}
const Canvas& withOverlay(const Canvas& frame) {
  // Without an overlay to draw, the frame itself is returned and nothing is copied; a missing
  // shows counts as yes.
  if (!overlay.draw || (overlay.shows && !overlay.shows())) return frame;
  if (!overlaid || overlaid->width() != frame.width() || overlaid->height() != frame.height()) {
    overlaid = std::make_unique<Canvas>(frame.width(), frame.height());
  }
  // Copied afresh for each frame, or the overlay's earlier drawing would pile up.
  std::copy_n(frame.pixels(), static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height()),
              overlaid->pixels());
  overlay.draw(*overlaid);
  return *overlaid;
}
}  // namespace

void setAppTitle(std::string caption) { title = std::move(caption); }

const std::string& appTitle() { return title; }

Canvas& currentCanvas() {
  // Made on first use, so drawing works before any window. openWindow replaces the canvas, which
  // leaves references fetched earlier dangling.
  if (!canvas) canvas = std::make_unique<Canvas>(640, 640);
  return *canvas;
}

void openWindow(int width, int height, bool /*windowed*/, int refreshRate, int /*flags*/) {
  // An empty text stands for success, so an earlier failure must not linger.
  windowFault.clear();
  if (!backend().openWindow(width, height, title)) {
    windowFault = std::string(programName()) + ": cannot open a " + std::to_string(width) + " x " +
                  std::to_string(height) + " window";
  }
  canvas = std::make_unique<Canvas>(width, height);
  pacer = FramePacer(refreshRate, backend().clock());
  noteStartupMoment("window-open");
}

Outcome windowOpened() { return windowFault.empty() ? Outcome::goOn() : Outcome::error(1, windowFault); }

void presentFrame() {
  Backend& b = backend();
  pacer.waitForSlot(b);
  // The mark wins over the overlay and is spent by this one frame; presentFrameNow neither shows
  // nor clears it.
  b.present(markPending ? whiteMark(currentCanvas()) : withOverlay(currentCanvas()));
  markPending = false;
  noteStartupMoment("first-frame");
}

void markNextFrame(bool on) { markPending = on; }

void presentFrameNow() { backend().present(withOverlay(currentCanvas())); }

// The caller gets the former overlay back and can restore it later.
FrameOverlay setFrameOverlay(FrameOverlay drawn) { return std::exchange(overlay, std::move(drawn)); }

void setWindowCaption(const std::string& caption) { backend().setCaption(caption); }

void hidePointer() { backend().hidePointer(); }

void setFullscreen(bool on) { backend().setFullscreen(on); }
