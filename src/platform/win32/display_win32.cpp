// The display on Win32 and DirectDraw 7: one top-level window, a primary
// surface clipped to it and a 320x200 off-screen surface in the desktop's own
// format. Each frame the picture is copied into the off-screen surface as
// 32-bit words and the display driver stretches it onto the screen.
//
// The calls and their order are this platform's contract with the rest of
// the show: the question, the window class, the screen size, the window, its
// client area, then DirectDraw; per frame one message, the lock, the copy,
// the blit and the tick count.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <ddraw.h>

#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "platform/picture.h"

namespace platform {
namespace {

constexpr char kClassName[] = "hollowmoor";
constexpr int kWidth = kPictureWidth;
constexpr int kHeight = kPictureHeight;
constexpr int kBlankingBlits = 4;

HINSTANCE Instance = nullptr;
HWND Window = nullptr;
bool FullScreen = false;
IDirectDraw7* DirectDraw = nullptr;
IDirectDrawSurface7* Primary = nullptr;
IDirectDrawSurface7* Offscreen = nullptr;
// One record for creation and every lock: its size field always holds the
// record's size, everything else is zeroed before each lock.
DDSURFACEDESC2 SurfaceDesc;
// Where the window procedure sends what a message means; the handler comes
// with the first TakeMessage (messages sent while the window is being made
// change nothing the set-up does not compute right after).
DisplayEventHandler Handler = nullptr;

static_assert(sizeof(WNDCLASSEXA) == 48 || sizeof(void*) != 4, "the window class record of 32-bit Windows");
static_assert(sizeof(DDSURFACEDESC2) == 124 || sizeof(void*) != 4, "the surface description of 32-bit Windows");

// The title the show gave at Start: the window's, and the caption of a refusal.
const char* Title = "";

// The set-up cannot go on: say why on the screen as well as to the caller,
// since a windowed program has nowhere else to say it.
bool Refuse(const char* why) {
  MessageBoxA(nullptr, why, Title, MB_OK | MB_ICONERROR);
  return false;
}

// A creation call failed: name it.
bool Fail(char* why, int size, const char* what, HRESULT result) {
  std::snprintf(why, static_cast<size_t>(size), "%s failed (0x%08lX)", what, static_cast<unsigned long>(result));
  return Refuse(why);
}

bool FailWin32(char* why, int size, const char* what) {
  return Fail(why, size, what, HRESULT_FROM_WIN32(GetLastError()));
}

void ResetSurfaceDesc() {
  std::memset(&SurfaceDesc, 0, sizeof SurfaceDesc);
  SurfaceDesc.dwSize = sizeof SurfaceDesc;
}

// The copy writes four bytes per pixel from the start of each row.
bool HoldsThirtyTwoBitRows(const DDSURFACEDESC2& desc) {
  return desc.ddpfPixelFormat.dwRGBBitCount == 32 && desc.lPitch >= kWidth * 4 && desc.lpSurface != nullptr;
}

ScreenRect ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT topLeft{client.left, client.top};
  POINT bottomRight{client.right, client.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void Send(DisplayEventKind kind, uint32_t key, const ScreenRect& client) {
  if (Handler) Handler({kind, key, client});
}

// Bit 29 of a key message: Alt was held; bit 30: the key was already down
// (a repeat).
bool AltHeld(LPARAM lParam) { return (lParam & (1 << 29)) != 0; }
bool Repeated(LPARAM lParam) { return (lParam & (1 << 30)) != 0; }

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F12) {
    if (!Repeated(lParam)) Send(DisplayEventKind::Screenshot, 0, {});
  } else if (message == WM_KEYDOWN) {
    // A code beyond a byte is passed as one, so that it is ignored as such.
    Send(DisplayEventKind::KeyDown, wParam <= 0xFF ? static_cast<uint32_t>(wParam) : 0x100u, {});
  }
  // Alt+Enter arrives as a system key; its character would only make the
  // default handling beep, so that one is kept from it.
  if (message == WM_SYSKEYDOWN && wParam == VK_RETURN && AltHeld(lParam)) {
    if (!Repeated(lParam)) Send(DisplayEventKind::ToggleFullScreen, 0, {});
    return 0;
  }
  if (message == WM_SYSCHAR && wParam == '\r') return 0;
  if (!FullScreen && (message == WM_MOVE || message == WM_SIZE)) {
    Send(message == WM_MOVE ? DisplayEventKind::Moved : DisplayEventKind::Resized, 0, ClientOf(window));
  }
  if (message == WM_CLOSE) Send(DisplayEventKind::Close, 0, {});
  if (message == WM_DESTROY) Send(DisplayEventKind::Destroyed, 0, {});
  // Everything goes on to the default handling, so closing also destroys.
  return DefWindowProcA(window, message, wParam, lParam);
}

bool Start(const char* title, char*, int) {
  Title = title;
  return true;
}

// MessageBoxA gives 0 when it cannot show the box: the question is then
// asked in the window.
int Ask(const char* text, const char* caption) {
  const int answer = MessageBoxA(nullptr, text, caption, MB_YESNO);
  return answer == 0 ? kAnswerUnasked : answer;
}

bool Prepare(char* why, int size) {
  Instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = Instance;
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExA(&windowClass)) return FailWin32(why, size, "RegisterClassExA");
  return true;
}

void ScreenSize(int32_t* width, int32_t* height) {
  *width = GetSystemMetrics(SM_CXSCREEN);
  *height = GetSystemMetrics(SM_CYSCREEN);
}

// A borderless window over the whole desktop; the display mode stays.
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// The overlapped window without its minimise box.
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;

// Where the window goes back to when full screen ends: the outer rectangle
// it had, or, when the show started full screen, the client area the shell
// passes (the --scale window, centred and on the screen).
RECT WindowedPlace{};
bool HaveWindowedPlace = false;

bool Open(bool fullScreen, const ScreenRect& area, const char* title, const DisplaySettings&, char* why, int size) {
  FullScreen = fullScreen;
  RECT rect{area.left, area.top, area.right, area.bottom};
  DWORD style;
  if (fullScreen) {
    style = kFullScreenStyle;
    ShowCursor(FALSE);
  } else {
    // Not visible until ShowWindow below.
    style = kWindowedStyle;
    AdjustWindowRectEx(&rect, style, FALSE, WS_EX_APPWINDOW);
  }
  Window = CreateWindowExA(WS_EX_APPWINDOW, kClassName, title, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, Instance, nullptr);
  if (!Window) return FailWin32(why, size, "CreateWindowExA");
  ShowWindow(Window, SW_SHOW);
  return true;
}

ScreenRect ClientRect() { return ClientOf(Window); }

bool OpenSurfaces(char* why, int size) {
  HRESULT result = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&DirectDraw), IID_IDirectDraw7, nullptr);
  if (FAILED(result) || !DirectDraw) return Fail(why, size, "DirectDrawCreateEx", result);
  DirectDraw->SetCooperativeLevel(Window, DDSCL_NORMAL);

  ResetSurfaceDesc();
  SurfaceDesc.dwFlags = DDSD_CAPS;
  SurfaceDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  result = DirectDraw->CreateSurface(&SurfaceDesc, &Primary, nullptr);
  if (FAILED(result) || !Primary) return Fail(why, size, "CreateSurface (primary)", result);

  // The primary surface keeps the clipper alive once it holds it.
  IDirectDrawClipper* clipper = nullptr;
  result = DirectDraw->CreateClipper(0, &clipper, nullptr);
  if (FAILED(result) || !clipper) return Fail(why, size, "CreateClipper", result);
  clipper->SetHWnd(0, Window);
  Primary->SetClipper(clipper);
  clipper->Release();

  // No pixel format: the surface takes the display's.
  SurfaceDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  SurfaceDesc.dwWidth = kWidth;
  SurfaceDesc.dwHeight = kHeight;
  SurfaceDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  result = DirectDraw->CreateSurface(&SurfaceDesc, &Offscreen, nullptr);
  if (FAILED(result) || !Offscreen) return Fail(why, size, "CreateSurface (off-screen)", result);

  // Blank the window, bars included: a black off-screen surface blitted over
  // the whole primary surface reaches every pixel the clipper lets through.
  bool thirtyTwoBits = true;
  for (int i = 0; i < kBlankingBlits; ++i) {
    ResetSurfaceDesc();
    if (SUCCEEDED(Offscreen->Lock(nullptr, &SurfaceDesc, DDLOCK_WAIT, nullptr))) {
      thirtyTwoBits = HoldsThirtyTwoBitRows(SurfaceDesc);
      if (SurfaceDesc.lpSurface && SurfaceDesc.lPitch > 0)
        std::memset(SurfaceDesc.lpSurface, 0, static_cast<size_t>(SurfaceDesc.lPitch) * kHeight);
      Offscreen->Unlock(nullptr);
    }
    Primary->Blt(nullptr, Offscreen, nullptr, 0, nullptr);
  }
  // The picture is copied as 32-bit words; any other desktop format would
  // take them for something else (or be overrun), so refuse it here.
  if (!thirtyTwoBits) {
    std::snprintf(why, static_cast<size_t>(size), "the desktop is not in 32-bit colour");
    return Refuse(why);
  }
  return true;
}

void TakeMessage(DisplayEventHandler handler) {
  Handler = handler;
  // One message of the demo window per frame; the rest wait their turn.
  MSG message;
  if (PeekMessageA(&message, Window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Black over everything the window shows, bars included: the same four
// blits the set-up makes.
void Blank() {
  for (int i = 0; i < kBlankingBlits; ++i) {
    ResetSurfaceDesc();
    if (SUCCEEDED(Offscreen->Lock(nullptr, &SurfaceDesc, DDLOCK_WAIT, nullptr))) {
      if (SurfaceDesc.lpSurface && SurfaceDesc.lPitch > 0)
        std::memset(SurfaceDesc.lpSurface, 0, static_cast<size_t>(SurfaceDesc.lPitch) * kHeight);
      Offscreen->Unlock(nullptr);
    }
    Primary->Blt(nullptr, Offscreen, nullptr, 0, nullptr);
  }
}

void Present(const uint8_t* picture, const ScreenRect& dest) {
  if (!Offscreen || !Primary) return;
  ResetSurfaceDesc();
  HRESULT result = Offscreen->Lock(nullptr, &SurfaceDesc, DDLOCK_WAIT, nullptr);
  if (result == DDERR_SURFACELOST) {
    // A mode change or another program took the video memory: get it back,
    // so the picture goes on changing instead of freezing.
    Offscreen->Restore();
    ResetSurfaceDesc();
    result = Offscreen->Lock(nullptr, &SurfaceDesc, DDLOCK_WAIT, nullptr);
  }
  if (SUCCEEDED(result)) {
    if (HoldsThirtyTwoBitRows(SurfaceDesc))
      CopyFrameTo32(picture, static_cast<uint8_t*>(SurfaceDesc.lpSurface), SurfaceDesc.lPitch);
    Offscreen->Unlock(nullptr);
  }
  RECT target{dest.left, dest.top, dest.right, dest.bottom};
  if (Primary->Blt(&target, Offscreen, nullptr, 0, nullptr) == DDERR_SURFACELOST) {
    // Either surface may be the lost one; the next frame copies afresh.
    Primary->Restore();
    Offscreen->Restore();
  }
}

uint32_t Milliseconds() { return GetTickCount(); }

// Alt+Enter: the same window takes the other of the two shapes the start
// can give it, restyled and moved in place; DirectDraw stays as it is (the
// clipper follows the window), and the window is blanked so that no bar
// keeps what was there before.
void SetFullScreen(bool fullScreen, const ScreenRect& windowed) {
  if (!Window || fullScreen == FullScreen) return;
  RECT rect;
  DWORD style;
  if (fullScreen) {
    GetWindowRect(Window, &WindowedPlace);
    HaveWindowedPlace = true;
    style = kFullScreenStyle;
    rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  } else {
    style = kWindowedStyle | WS_VISIBLE;
    if (HaveWindowedPlace) {
      rect = WindowedPlace;
    } else {
      rect = {windowed.left, windowed.top, windowed.right, windowed.bottom};
      AdjustWindowRectEx(&rect, kWindowedStyle, FALSE, WS_EX_APPWINDOW);
    }
  }
  // The flag first: the moves below report client areas only when windowed.
  FullScreen = fullScreen;
  SetWindowLongA(Window, GWL_STYLE, static_cast<LONG>(style));
  SetWindowPos(Window, fullScreen ? HWND_TOP : HWND_NOTOPMOST, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  ShowCursor(fullScreen ? FALSE : TRUE);
  if (Offscreen && Primary) Blank();
}

void Shutdown() {
  if (Offscreen) Offscreen->Release();
  if (Primary) Primary->Release();
  if (DirectDraw) DirectDraw->Release();
  Offscreen = nullptr;
  Primary = nullptr;
  DirectDraw = nullptr;
  if (Window) DestroyWindow(Window);
  Window = nullptr;
}

constexpr DisplayBackend kWin32{.name = "win32",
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

const DisplayBackend& NativeDisplay() { return kWin32; }

}  // namespace platform
