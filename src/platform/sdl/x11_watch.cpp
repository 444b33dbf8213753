#include "platform/sdl/x11_watch.h"

#if HOLLOWMOOR_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#if HOLLOWMOOR_X11
namespace {

::Display* WatchedDisplay = nullptr;
::Window Watched = 0;
bool Gone = false;
XErrorHandler Previous = nullptr;

// Only errors about the watched window are taken; any other error goes on
// to the handler that was there before.
int OnXError(::Display* display, XErrorEvent* error) {
  if (Watched != 0 && error->resourceid == Watched) {
    Gone = true;
    return 0;
  }
  return Previous ? Previous(display, error) : 0;
}

}  // namespace

void X11WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  WatchedDisplay = info.info.x11.display;
  Watched = info.info.x11.window;
  Gone = false;
  Previous = XSetErrorHandler(OnXError);
}

bool X11WindowGone() {
  // SDL sets handlers of its own along the way and puts back what it found
  // when it made the device, not this one: take the errors back each time.
  if (WatchedDisplay && !Gone) {
    const XErrorHandler before = XSetErrorHandler(OnXError);
    if (before != OnXError) Previous = before;
  }
  return Gone;
}

void X11WatchEnd() {
  if (!WatchedDisplay) return;
  XSync(WatchedDisplay, False);
  XSetErrorHandler(Previous);
  WatchedDisplay = nullptr;
  Watched = 0;
  Previous = nullptr;
}

#else

void X11WatchWindow(SDL_Window*) {}
bool X11WindowGone() { return false; }
void X11WatchEnd() {}

#endif

}  // namespace platform
