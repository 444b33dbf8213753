// The display on SDL2: a window (or a borderless desktop-sized one), one
// streaming texture that receives the picture as 32-bit pixels, and a
// renderer that stretches it into the present rectangle.
#include <SDL.h>

#include <cstdio>
#include <initializer_list>

#include "platform/display.h"
#include "platform/picture.h"
#include "platform/sdl/x11_watch.h"

namespace platform {
namespace {

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
bool FullScreen = false;
bool VSync = true;
// Whether the window has had a windowed shape of its own; one that opened
// full screen has not, and SDL would give it back the whole desktop's size.
bool HadWindowedShape = false;

void Reason(char* why, int size, const char* what) { std::snprintf(why, static_cast<size_t>(size), "%s: %s", what, SDL_GetError()); }

bool Start(const char*, char* why, int size) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Reason(why, size, "no display available");
    return false;
  }
  // Without a window system SDL falls back to drivers that draw nowhere; the
  // show would then run unseen. Only a driver the user asked for by name is
  // taken as it is.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::snprintf(why, static_cast<size_t>(size), "no display available (is DISPLAY or WAYLAND_DISPLAY set?)");
    return false;
  }
  // Only keys, closing and window changes mean anything to the show; other
  // events never enter the queue, so one message per frame keeps up.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP,
                      SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION,
                      SDL_SYSWMEVENT, SDL_KEYMAPCHANGED, SDL_CLIPBOARDUPDATE})
    SDL_EventState(type, SDL_IGNORE);
  return true;
}

int Ask(const char* text, const char* caption) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, caption, text, 2, buttons, nullptr};
  int answer = kAnswerNo;
  // A desktop without what SDL's dialog needs (on X11, its fonts) cannot
  // show it at all: the question is then asked in the window. A box closed
  // without a choice answers No.
  if (SDL_ShowMessageBox(&box, &answer) != 0) return kAnswerUnasked;
  return answer < 0 ? kAnswerNo : answer;
}

// SDL needs nothing before the screen is measured.
bool Prepare(char*, int) { return true; }

void ScreenSize(int32_t* w, int32_t* h) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *w = mode.w;
    *h = mode.h;
  } else {
    *w = 320;
    *h = 200;
  }
}

bool Open(bool fullScreen, const ScreenRect& rect, const char* title, const DisplaySettings& settings, char* why,
          int size) {
  FullScreen = fullScreen;
  HadWindowedShape = !fullScreen;
  Uint32 flags = SDL_WINDOW_SHOWN;
  flags |= fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  Window = SDL_CreateWindow(title, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  if (!Window) {
    Reason(why, size, "cannot open a window");
    return false;
  }
  SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
  VSync = settings.vsync;
  return true;
}

bool OpenSurfaces(char* why, int size) {
  Uint32 rendererFlags = VSync ? SDL_RENDERER_PRESENTVSYNC : 0;
  Renderer = SDL_CreateRenderer(Window, -1, rendererFlags);
  if (!Renderer) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  if (!Renderer) {
    Reason(why, size, "cannot draw into the window");
    return false;
  }
  Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  if (!Texture) {
    Reason(why, size, "cannot make the picture surface");
    return false;
  }
  // Crisp pixels at any size: each picture pixel becomes a block, never a blur
  // (whatever SDL_RENDER_SCALE_QUALITY says).
  SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
  // Blank the whole window, bars included.
  for (int i = 0; i < 2; ++i) {
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderPresent(Renderer);
  }
  // Only now: an OpenGL renderer makes the window anew.
  X11WatchWindow(Window);
  return true;
}

ScreenRect ClientRect() {
  int x = 0, y = 0, w = 320, h = 200;
  if (Window) {
    SDL_GetWindowPosition(Window, &x, &y);
    SDL_GetWindowSize(Window, &w, &h);
  }
  return {x, y, x + w, y + h};
}

uint32_t KeyCode(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  if (k == SDLK_ESCAPE) return kKeyEscape;
  if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return kKeyReturn;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>(k - SDLK_a + 'A');
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>(k);
  switch (k) {
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_F1: return kKeyF1;
    case SDLK_PLUS:
    case SDLK_EQUALS: return kKeyPlus;  // '+' is shifted '=' on many keyboards
    case SDLK_KP_PLUS: return kKeyPadPlus;
    case SDLK_MINUS: return kKeyMinus;
    case SDLK_KP_MINUS: return kKeyPadMinus;
    case SDLK_SLASH:
    case SDLK_QUESTION: return kKeyQuestion;
    default: break;
  }
  return 0x100u + static_cast<uint32_t>(key.scancode);  // outside a byte: ignored
}

bool GoneReported = false;

void TakeMessage(DisplayEventHandler handler) {
  // A window destroyed by another client is a close request like any other.
  if (X11WindowGone() && !GoneReported) {
    GoneReported = true;
    handler({DisplayEventKind::Destroyed, 0, {}});
    return;
  }
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return;
  DisplayEvent out{};
  switch (e.type) {
    case SDL_QUIT:
      out.kind = DisplayEventKind::Close;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        if (!e.key.repeat) handler({DisplayEventKind::ToggleFullScreen, 0, {}});
        return;
      }
      if (e.key.keysym.sym == SDLK_F12) {
        if (!e.key.repeat) handler({DisplayEventKind::Screenshot, 0, {}});
        return;
      }
      out.kind = DisplayEventKind::KeyDown;
      out.key = KeyCode(e.key.keysym);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
          out.kind = DisplayEventKind::Moved;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.kind = DisplayEventKind::Resized;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = DisplayEventKind::Close;
          break;
        default:
          return;
      }
      out.client = ClientRect();
      break;
    default:
      return;
  }
  handler(out);
}

void Present(const uint8_t* picture, const ScreenRect& dest) {
  if (X11WindowGone()) return;  // nothing left to draw into
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Texture, nullptr, &pixels, &pitch) == 0) {
    CopyFrameTo32(picture, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(Texture);
  }
  // dest is in screen coordinates; the renderer draws in the window's.
  const ScreenRect client = ClientRect();
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(Renderer, &outW, &outH);
  SDL_GetWindowSize(Window, &winW, &winH);
  const double sx = winW ? static_cast<double>(outW) / winW : 1.0;
  const double sy = winH ? static_cast<double>(outH) / winH : 1.0;
  const int offX = FullScreen ? 0 : client.left;
  const int offY = FullScreen ? 0 : client.top;
  SDL_Rect d{static_cast<int>((dest.left - offX) * sx), static_cast<int>((dest.top - offY) * sy),
             static_cast<int>((dest.right - dest.left) * sx), static_cast<int>((dest.bottom - dest.top) * sy)};
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, Texture, nullptr, &d);
  SDL_RenderPresent(Renderer);
}

uint32_t Milliseconds() { return SDL_GetTicks(); }

void SetFullScreen(bool fullScreen, const ScreenRect& windowed) {
  FullScreen = fullScreen;
  SDL_SetWindowFullscreen(Window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
  if (!fullScreen && !HadWindowedShape) {
    // Resizable from now on, as a window opened windowed is.
    SDL_SetWindowResizable(Window, SDL_TRUE);
    SDL_SetWindowSize(Window, windowed.right - windowed.left, windowed.bottom - windowed.top);
    SDL_SetWindowPosition(Window, windowed.left, windowed.top);
    HadWindowedShape = true;
  }
}

void Shutdown() {
  if (Texture) SDL_DestroyTexture(Texture);
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (Window) SDL_DestroyWindow(Window);
  X11WatchEnd();
  Texture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
  GoneReported = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

constexpr DisplayBackend kSdl{.name = "sdl",
                              .Start = Start,
                              .Ask = Ask,
                              .Prepare = Prepare,
                              .ScreenSize = ScreenSize,
                              .Open = Open,
                              .ClientRect = ClientRect,
                              .OpenSurfaces = OpenSurfaces,
                              .TakeMessage = TakeMessage,
                              .Present = Present,
                              .Milliseconds = Milliseconds,
                              .SetFullScreen = SetFullScreen,
                              .Shutdown = Shutdown};

}  // namespace

const DisplayBackend& NativeDisplay() { return kSdl; }

}  // namespace platform
