// Placeholder entry until start-up is built.
#include "app/program.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/window.h"

void runProgram(bool /*playOnly*/) {
  seedRandom(millisecs());
  TimerPtr frameTimer = createTimer(60.0f);
  appTitle = "Kalvora";
  openWindow(640, 640, true, 60, 0);
  setBlend(alphaBlend);
  hidePointer();
  presentFrame();
  for (;;) {
    waitTimer(frameTimer);
    if (keyDown(27)) break;
    if (closeRequested()) break;
  }
}
