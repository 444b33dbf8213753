// On X11 another client may destroy the show's window outright (as
// `xdotool windowclose` does). Xlib's default answer to the errors that
// follow is to end the program on the spot, music and all; the watch takes
// them instead and reports the window gone, so the show ends as it does
// when the window is closed.
#pragma once

#include <SDL.h>

namespace platform {

// Starts watching the window (nothing when it is not an X11 window).
void X11WatchWindow(SDL_Window* window);
// True once the X server has said the window no longer exists. Called
// every frame, it also keeps the watch in place.
bool X11WindowGone();
// After the window has been destroyed and before SDL lets go of the display:
// takes what the server still has to say about the window, then hands
// errors back to whoever had them before.
void X11WatchEnd();

}  // namespace platform
