/* Drags files onto a window and drops them there, as a file manager does: the source's side of
 * the XDND protocol (enter, one position over the window's middle, the drop) with the files
 * handed over as a text/uri-list when the window asks for it, each path made a file:// URI with
 * every byte outside the unreserved characters and '/' percent-encoded. Exits 0 once the window
 * has told that it finished with the drop, 1 when it refused it or did not answer in time.
 * Usage: xdnd_drop WINDOW PATH... (WINDOW a window id as xdotool prints it; PATHs absolute) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Long enough for a program on a busy machine to look at its events. */
enum { answerSeconds = 30 };

static Display* display;
static Window source, target;
static Atom aware, enter, position, status, drop, finished, leave, selection, actionCopy, uriList;

static void fail(const char* why) {
  fprintf(stderr, "xdnd_drop: %s\n", why);
  exit(1);
}

static char* uriListOf(int count, char** paths) {
  static const char hex[] = "0123456789ABCDEF";
  size_t size = 1;
  for (int k = 0; k < count; ++k) size += strlen("file://") + 3 * strlen(paths[k]) + 2;
  char* list = malloc(size);
  char* out = list;
  for (int k = 0; k < count; ++k) {
    out += sprintf(out, "file://");
    for (const unsigned char* c = (const unsigned char*)paths[k]; *c != 0; ++c) {
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || strchr("-._~/", *c)) {
        *out++ = (char)*c;
      } else {
        *out++ = '%';
        *out++ = hex[*c >> 4];
        *out++ = hex[*c & 15];
      }
    }
    *out++ = '\r';
    *out++ = '\n';
  }
  *out = 0;
  return list;
}

static void tell(Atom message, long l1, long l2, long l3, long l4) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

/* Hands the list over to the window that asked for it. */
static void answer(const XSelectionRequestEvent* request, const char* list) {
  XEvent reply;
  memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request->requestor;
  reply.xselection.selection = request->selection;
  reply.xselection.target = request->target;
  reply.xselection.time = request->time;
  reply.xselection.property = None;
  if (request->selection == selection && request->target == uriList) {
    const Atom property = request->property != None ? request->property : request->target;
    XChangeProperty(display, request->requestor, property, uriList, 8, PropModeReplace, (const unsigned char*)list,
                    (int)strlen(list));
    reply.xselection.property = property;
  }
  XSendEvent(display, request->requestor, False, NoEventMask, &reply);
  XFlush(display);
}

static int waitForEvent(time_t deadline) {
  while (!XPending(display)) {
    const time_t now = time(NULL);
    if (now >= deadline) return 0;
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, (int)(deadline - now) * 1000);
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: xdnd_drop WINDOW PATH...");
  display = XOpenDisplay(NULL);
  if (display == NULL) fail("cannot open the display");
  target = (Window)strtoul(argv[1], NULL, 0);
  const char* list = uriListOf(argc - 2, argv + 2);

#define ATOM(name) XInternAtom(display, name, False)
  aware = ATOM("XdndAware");
  enter = ATOM("XdndEnter");
  position = ATOM("XdndPosition");
  status = ATOM("XdndStatus");
  drop = ATOM("XdndDrop");
  finished = ATOM("XdndFinished");
  leave = ATOM("XdndLeave");
  selection = ATOM("XdndSelection");
  actionCopy = ATOM("XdndActionCopy");
  uriList = ATOM("text/uri-list");

  /* The window takes drops, and in which version of the protocol. */
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* value = NULL;
  if (XGetWindowProperty(display, target, aware, 0, 1, False, XA_ATOM, &type, &format, &items, &after, &value) !=
          Success ||
      items != 1) {
    fail("the window takes no drops (no XdndAware)");
  }
  long version = *(long*)value;
  XFree(value);
  if (version > 5) version = 5;

  source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, selection, source, CurrentTime);
  if (XGetSelectionOwner(display, selection) != source) fail("cannot own the drag's selection");

  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  int x, y;
  Window child;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2, &x,
                        &y, &child);

  tell(enter, version << 24, (long)uriList, None, None);
  tell(position, 0, ((long)x << 16) | (y & 0xffff), CurrentTime, (long)actionCopy);

  const time_t deadline = time(NULL) + answerSeconds;
  int dropped = 0;
  while (waitForEvent(deadline)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      answer(&event.xselectionrequest, list);
    } else if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
      if (!(event.xclient.data.l[1] & 1)) {
        tell(leave, 0, 0, 0, 0);
        fail("the window refused the drop");
      }
      tell(drop, 0, CurrentTime, 0, 0);
      dropped = 1;
    } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
      return 0;
    }
  }
  fail("the window did not finish with the drop in time");
}
