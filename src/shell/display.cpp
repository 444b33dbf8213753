/*
 * Opens the window through a platform backend, turns its events into Display flags and presents
 * FrameBuffer once per frame, advancing DemoClock by the real time that passed. SetUpDisplay must
 * come first: it stores the backend the later calls use and seeds LastTickCount, so the first
 * frame counts only time since set-up. PresentRect follows the mode: the centred 320:200 rectangle
 * in full screen, the reported client area in a window.
 */
#include "shell/display.h"

#include <bit>
#include <cstring>

#include "shell/buffers.h"
#include "shell/clock.h"

namespace shell {

DisplayState Display;

namespace {

const platform::DisplayBackend* Backend = nullptr;
void (*ScreenshotHandler)(const uint8_t*, const platform::ScreenRect&) = nullptr;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;

bool IsFullScreen() { return Display.FullScreenAnswer == platform::kAnswerYes; }

void RecomputePresentRect() {
  Display.PresentRect = IsFullScreen() ? FullScreenPresentRect(ScreenWidth, ScreenHeight) : Backend->ClientRect();
}

}  // namespace

// Largest 320:200 rectangle centred on a w x h screen. For 1920x1080 the full-width height 1200
// exceeds 1080, so the width becomes 1728 and 96 is cut from each side; for 1280x1024 the height
// 800 fits, so 112 is cut from top and bottom.
platform::ScreenRect FullScreenPresentRect(int32_t w, int32_t h) {
  platform::ScreenRect r{0, 0, w, h};
  // 64-bit products: a huge screen must not overflow the shape test.
  const int64_t fullWidthHeight = static_cast<int64_t>(w) * 200 / 320;
  if (fullWidthHeight > h) {
    const int32_t width = static_cast<int32_t>(static_cast<int64_t>(h) * 320 / 200);
    const int32_t m = (w - width) >> 1;
    r.left += m;
    r.right -= m;
  } else {
    const int32_t m = (h - static_cast<int32_t>(fullWidthHeight)) >> 1;
    r.top += m;
    r.bottom -= m;
  }
  return r;
}

// A 320x200 rectangle centred on the screen: for 1920x1080, dx is 800 and dy is 440.
platform::ScreenRect CentredClientRect(int32_t w, int32_t h) {
  const int32_t dx = (w - 320) >> 1;
  const int32_t dy = (h - 200) >> 1;
  return {dx, dy, 320 + dx, 200 + dy};
}

// Every key press is counted, even codes above 255; letters A to Z are kept as lower case by
// adding 32.
void HandleDisplayEvent(const platform::DisplayEvent& e) {
  using K = platform::DisplayEventKind;
  switch (e.kind) {
    case K::KeyDown:
      ++Display.KeyPresses;
      if (e.key > 255) break;
      if (e.key == platform::kKeyEscape) Display.QuitRequested = 1;
      if (e.key >= 'A' && e.key <= 'Z') Display.LastLetterKey = static_cast<uint8_t>(e.key + 32);
      break;
    case K::Moved:
    case K::Resized:
      if (!IsFullScreen()) Display.PresentRect = e.client;
      break;
    case K::Close:
    case K::Destroyed:
      Display.QuitRequested = 1;
      break;
    case K::ToggleFullScreen:
      if (!Backend) break;
      // The answer is flipped first, so the backend call and RecomputePresentRect both see the new
      // mode.
      Display.FullScreenAnswer = IsFullScreen() ? platform::kAnswerNo : platform::kAnswerYes;
      Backend->SetFullScreen(IsFullScreen());
      RecomputePresentRect();
      break;
    case K::Screenshot:
      if (ScreenshotHandler) ScreenshotHandler(FrameBuffer, Display.PresentRect);
      break;
  }
}

// Expands 3-byte pixels into 4-byte ones with 0xFF in the fourth byte; pitch is the byte distance
// between destination rows, widened to 64 bits before the multiply.
void CopyFrameTo32(const uint8_t* picture, uint8_t* dest, int32_t pitch) {
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* out = dest + static_cast<int64_t>(y) * pitch;
    const uint8_t* in = picture + y * kRowBytes;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Four bytes read, the fourth (the next pixel's blue) replaced by 0xFF:
      // one load and one store a pixel. The row's last pixel goes byte by
      // byte, so that nothing past the picture is read.
      for (; x < kWidth - 1; ++x, in += 3, out += 4) {
        uint32_t p;
        std::memcpy(&p, in, 4);
        p |= 0xFF000000u;
        std::memcpy(out, &p, 4);
      }
    }
    for (; x < kWidth; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xFF;
    }
  }
}

void SetScreenshotHandler(void (*handler)(const uint8_t*, const platform::ScreenRect&)) { ScreenshotHandler = handler; }

bool SetUpDisplay(const platform::DisplayBackend& backend, const DisplayOptions& options, char* why, int whySize) {
  Backend = &backend;
  if (!backend.Start(why, whySize)) return false;
  Display.FullScreenAnswer = options.answer ? options.answer : backend.Ask(kStartQuestion, kWindowTitle);
  // The order below is the window system's: the window class, then the
  // screen size, the window, its client area, and only then the surfaces.
  if (!backend.Prepare(why, whySize)) {
    backend.Shutdown();
    return false;
  }
  backend.ScreenSize(&ScreenWidth, &ScreenHeight);
  // Any answer but No means full screen.
  if (Display.FullScreenAnswer != platform::kAnswerNo) Display.FullScreenAnswer = platform::kAnswerYes;
  Display.WindowRect = IsFullScreen() ? platform::ScreenRect{0, 0, ScreenWidth, ScreenHeight}
                                      : CentredClientRect(ScreenWidth, ScreenHeight);
  if (!backend.Open(IsFullScreen(), Display.WindowRect, kWindowTitle, options.settings, why, whySize)) {
    backend.Shutdown();
    return false;
  }
  RecomputePresentRect();
  if (!backend.OpenSurfaces(why, whySize)) {
    backend.Shutdown();
    return false;
  }
  DemoClock.LastTickCount = backend.Milliseconds();
  return true;
}

void PresentFrame() {
  Backend->TakeMessage(HandleDisplayEvent);
  Backend->Present(FrameBuffer, Display.PresentRect);
  AdvanceDemoClock(Backend->Milliseconds());
}

// Advances the clock by ms without reading real time, as if that much had passed since the last
// update.
void SkipFrame(uint32_t ms) { AdvanceDemoClock(DemoClock.LastTickCount + ms); }

// Moves the reference time to now, so time spent before this call never reaches the tick counters.
void RestartClock() {
  if (Backend) DemoClock.LastTickCount = Backend->Milliseconds();
}

void ShutDownDisplay() {
  if (Backend) Backend->Shutdown();
}

}  // namespace shell
