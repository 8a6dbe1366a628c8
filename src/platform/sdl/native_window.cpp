#include "platform/sdl/native_window.h"

#include <SDL_syswm.h>

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace {
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  if (window == nullptr) return false;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  return info.subsystem == SDL_SYSWM_X11;
#else
  return false;
#endif
}
}  // namespace

unsigned long x11WindowId(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  return static_cast<unsigned long>(info.info.x11.window);
#else
  return 0;
#endif
}

bool x11ServerOffers(SDL_Window* window, const char* extension) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0;
#else
  return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The values of a root or window property of 32-bit items (atoms, windows); empty when it is not
// there or the window is gone.
std::vector<unsigned long> longProperty(Display* display, Window window, const char* name, Atom type) {
  std::vector<unsigned long> values;
  Atom property = XInternAtom(display, name, True);
  if (property == None) return values;
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}
}  // namespace
#endif

void setUtf8WindowName(SDL_Window* window, const std::string& caption) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = info.info.x11.display;
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
  XFlush(display);
#else
  (void)caption;
#endif
}

bool fullscreenAvailable(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = info.info.x11.display;
  Window root = DefaultRootWindow(display);
  // The window manager names a window of its own on the root, and that window names itself (a
  // manager that has gone may leave the root's property behind, naming a window that is gone).
  // Asking about a window that is gone is an X error, which must not end the program.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  std::vector<unsigned long> check = longProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  bool managed = check.size() == 1 &&
                 longProperty(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!managed) return false;
  Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  for (unsigned long atom : longProperty(display, root, "_NET_SUPPORTED", XA_ATOM)) {
    if (fullscreen != None && atom == fullscreen) return true;
  }
  return false;
#else
  return true;
#endif
}
