/* Taps keys through XTest into the window under the pointer, each press a given pause after the
 * previous press, and prints the moment of each press in microseconds of CLOCK_MONOTONIC.
 * Usage: recorder_tapper PAUSE_MS KEY [PAUSE_MS KEY ...], KEY a keysym name ("2", "Return",
 * "space") or alt+name, which holds the left Alt key around the press. */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long micros(const struct timespec* t) { return (long long)t->tv_sec * 1000000 + t->tv_nsec / 1000; }

static void sleepUntil(struct timespec t) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
  }
}

static struct timespec later(struct timespec t, long ms) {
  t.tv_sec += ms / 1000;
  t.tv_nsec += (ms % 1000) * 1000000L;
  if (t.tv_nsec >= 1000000000L) {
    t.tv_sec += 1;
    t.tv_nsec -= 1000000000L;
  }
  return t;
}

static void send(Display* display, KeyCode code, Bool press) {
  XTestFakeKeyEvent(display, code, press, CurrentTime);
  XFlush(display);
}

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    fprintf(stderr, "usage: %s PAUSE_MS KEY [PAUSE_MS KEY ...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
  struct timespec previous;
  clock_gettime(CLOCK_MONOTONIC, &previous);
  for (int i = 1; i + 1 < argc; i += 2) {
    long pause = atol(argv[i]);
    const char* name = argv[i + 1];
    int withAlt = strncmp(name, "alt+", 4) == 0;
    if (withAlt) name += 4;
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    if (code == 0 || pause < 0) {
      fprintf(stderr, "%s: no key %s, or a negative pause\n", argv[0], name);
      return 2;
    }
    struct timespec due = later(previous, pause);
    /* Alt goes down a little before the press, so that it is held when the press arrives. */
    if (withAlt) {
      sleepUntil(later(previous, pause > 30 ? pause - 20 : pause / 2));
      send(display, alt, True);
    }
    XSync(display, False);
    sleepUntil(due);
    clock_gettime(CLOCK_MONOTONIC, &previous);
    send(display, code, True);
    printf("%lld\n", micros(&previous));
    fflush(stdout);
    sleepUntil(later(previous, 10));
    send(display, code, False);
    if (withAlt) send(display, alt, False);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
