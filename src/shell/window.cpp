#include "shell/window.h"

#include <algorithm>
#include <cstring>

#include "platform/picture.h"
#include "shell/buffers.h"
#include "shell/clock.h"

namespace shell {

// The FrameBuffer is the picture every backend is made to show.
static_assert(kWidth == platform::kPictureWidth && kHeight == platform::kPictureHeight &&
              kRowBytes == platform::kPictureRowBytes);

DisplayState Display;

namespace {

const platform::DisplayBackend* Backend = nullptr;
void (*ScreenshotHandler)(const uint8_t*, const platform::ScreenRect&) = nullptr;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
ScreenFill Fill = ScreenFill::Shape;
// Where the window goes when it leaves a full screen it opened in.
platform::ScreenRect WindowedPlace{};

// Viewer keys pressed and not yet taken; a few are plenty between frames.
constexpr uint32_t kViewerKeyRoom = 16;
ViewerKey ViewerKeys[kViewerKeyRoom];
uint32_t ViewerKeyHead = 0, ViewerKeyCount = 0;

void (*Cover)(uint8_t*) = nullptr;
uint8_t Covered[kFrameBytes];

// The picture to show for FrameBuffer: itself, or a covered copy.
const uint8_t* PictureShown() {
  if (!Cover) return FrameBuffer;
  std::memcpy(Covered, FrameBuffer, kFrameBytes);
  Cover(Covered);
  return Covered;
}

bool IsFullScreen() { return Display.FullScreenAnswer == platform::kAnswerYes; }

void RecomputePresentRect() {
  Display.PresentRect = IsFullScreen() ? FilledPresentRect(ScreenWidth, ScreenHeight, Fill) : Backend->ClientRect();
}

int WindowAnswer = 0;

// While the question is in the window only its answer keys count; closing
// the window answers No and ends the show as it would at any other time.
void QuestionEvent(const platform::DisplayEvent& e) {
  using K = platform::DisplayEventKind;
  switch (e.kind) {
    case K::KeyDown:
      if (e.key == 'Y' || e.key == platform::kKeyReturn) WindowAnswer = platform::kAnswerYes;
      if (e.key == 'N' || e.key == platform::kKeyEscape) WindowAnswer = platform::kAnswerNo;
      break;
    case K::Close:
    case K::Destroyed:
      WindowAnswer = platform::kAnswerNo;
      HandleDisplayEvent(e);
      break;
    case K::Moved:
    case K::Resized:
      HandleDisplayEvent(e);
      break;
    case K::ToggleFullScreen:
    case K::Screenshot:
      break;
  }
}

// The start question asked in the window, which is open windowed: shown
// until answered; Yes then turns the window to full screen as Alt+Enter
// does. The picture is left black for the load phase.
void AskInWindow(void (*drawQuestion)(const char*)) {
  std::memset(FrameBuffer, 0, kFrameBytes);
  drawQuestion(kStartQuestion);
  WindowAnswer = 0;
  while (WindowAnswer == 0) {
    Backend->TakeMessage(QuestionEvent);
    Backend->Present(FrameBuffer, Display.PresentRect);
  }
  std::memset(FrameBuffer, 0, kFrameBytes);
  if (WindowAnswer == platform::kAnswerYes) {
    Display.FullScreenAnswer = platform::kAnswerYes;
    Backend->SetFullScreen(true, WindowedPlace);
    RecomputePresentRect();
  }
  Backend->Present(FrameBuffer, Display.PresentRect);
}

}  // namespace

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

platform::ScreenRect FilledPresentRect(int32_t w, int32_t h, ScreenFill fill) {
  // A width:height box centred on the screen.
  const auto centred = [w, h](int64_t width, int64_t height) {
    const int32_t left = static_cast<int32_t>((w - width) / 2), top = static_cast<int32_t>((h - height) / 2);
    return platform::ScreenRect{left, top, left + static_cast<int32_t>(width), top + static_cast<int32_t>(height)};
  };
  switch (fill) {
    case ScreenFill::Shape:
      break;
    case ScreenFill::Stretch:
      return {0, 0, w, h};
    case ScreenFill::FourByThree:
      if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) return centred(static_cast<int64_t>(h) * 4 / 3, h);
      return centred(w, static_cast<int64_t>(w) * 3 / 4);
    case ScreenFill::Whole: {
      const int32_t n = std::min(w / 320, h / 200);
      if (n >= 1) return centred(320 * n, 200 * n);
      break;  // a screen smaller than the picture: no whole multiple fits
    }
  }
  return FullScreenPresentRect(w, h);
}

void HandleDisplayEvent(const platform::DisplayEvent& e) {
  using K = platform::DisplayEventKind;
  switch (e.kind) {
    case K::KeyDown:
      ++Display.KeyPresses;
      if (e.key > 255) break;
      if (e.key == platform::kKeyEscape) Display.QuitRequested = 1;
      if (e.key >= 'A' && e.key <= 'Z') Display.LastLetterKey = static_cast<uint8_t>(e.key + 32);
      if (ViewerKey v; ViewerKeyFor(e.key, &v) && ViewerKeyCount < kViewerKeyRoom) {
        ViewerKeys[(ViewerKeyHead + ViewerKeyCount) % kViewerKeyRoom] = v;
        ++ViewerKeyCount;
      }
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
      Display.FullScreenAnswer = IsFullScreen() ? platform::kAnswerNo : platform::kAnswerYes;
      Backend->SetFullScreen(IsFullScreen(), WindowedPlace);
      RecomputePresentRect();
      break;
    case K::Screenshot:
      if (ScreenshotHandler) ScreenshotHandler(FrameBuffer, Display.PresentRect);
      break;
  }
}

void SetScreenshotHandler(void (*handler)(const uint8_t*, const platform::ScreenRect&)) { ScreenshotHandler = handler; }

bool SetUpDisplay(const platform::DisplayBackend& backend, const DisplayOptions& options, char* why, int whySize) {
  Backend = &backend;
  Fill = options.fill;
  if (!backend.Start(options.title, why, whySize)) return false;
  Display.FullScreenAnswer = options.answer ? options.answer : backend.Ask(kStartQuestion, options.title);
  // A desktop without message boxes gets the question in the window, which
  // opens windowed for it; without a way to draw it the answer is No.
  const bool askInWindow = Display.FullScreenAnswer == platform::kAnswerUnasked && options.drawQuestion;
  if (Display.FullScreenAnswer == platform::kAnswerUnasked) Display.FullScreenAnswer = platform::kAnswerNo;
  // The order below is the window system's: the window class, then the
  // screen size, the window, its client area, and only then the surfaces.
  if (!backend.Prepare(why, whySize)) {
    backend.Shutdown();
    return false;
  }
  backend.ScreenSize(&ScreenWidth, &ScreenHeight);
  WindowedPlace = WindowOnScreen(ScreenWidth, ScreenHeight, options.windowScale);
  // Any answer but No means full screen.
  if (Display.FullScreenAnswer != platform::kAnswerNo) Display.FullScreenAnswer = platform::kAnswerYes;
  Display.WindowRect = IsFullScreen() ? platform::ScreenRect{0, 0, ScreenWidth, ScreenHeight}
                                      : WindowedPlace;
  if (!backend.Open(IsFullScreen(), Display.WindowRect, options.title, options.settings, why, whySize)) {
    backend.Shutdown();
    return false;
  }
  RecomputePresentRect();
  if (!backend.OpenSurfaces(why, whySize)) {
    backend.Shutdown();
    return false;
  }
  DropViewerKeys();
  if (askInWindow) AskInWindow(options.drawQuestion);
  DemoClock.LastTickCount = backend.Milliseconds();
  return true;
}

void PresentHeld() {
  if (!Backend) return;
  Backend->TakeMessage(HandleDisplayEvent);
  Backend->Present(PictureShown(), Display.PresentRect);
}

// A frame moves the clock on by the time that passed; a held one does not.
void PresentFrame() {
  PresentHeld();
  AdvanceDemoClock(Backend->Milliseconds());
}

void SetFrameCover(void (*cover)(uint8_t* picture)) { Cover = cover; }

bool ViewerKeyFor(uint32_t code, ViewerKey* key) {
  switch (code) {
    case platform::kKeySpace: *key = ViewerKey::Pause; return true;
    case platform::kKeyRight:
    case platform::kKeyPageDown: *key = ViewerKey::NextScene; return true;
    case platform::kKeyLeft:
    case platform::kKeyPageUp: *key = ViewerKey::PreviousScene; return true;
    case platform::kKeyPlus:
    case platform::kKeyPadPlus: *key = ViewerKey::Louder; return true;
    case platform::kKeyMinus:
    case platform::kKeyPadMinus: *key = ViewerKey::Quieter; return true;
    case 'M': *key = ViewerKey::Mute; return true;
    case platform::kKeyF1:
    case platform::kKeyQuestion: *key = ViewerKey::KeyList; return true;
    default: return false;
  }
}

bool TakeViewerKey(ViewerKey* key) {
  if (ViewerKeyCount == 0) return false;
  *key = ViewerKeys[ViewerKeyHead];
  ViewerKeyHead = (ViewerKeyHead + 1) % kViewerKeyRoom;
  --ViewerKeyCount;
  return true;
}

void DropViewerKeys() { ViewerKeyHead = ViewerKeyCount = 0; }

platform::ScreenRect WindowOnScreen(int32_t w, int32_t h, int32_t scale) {
  // Room for a title bar and borders, which the client area does not count.
  constexpr int32_t kFrameRoom = 64;
  while (scale > 1 && (320 * scale > w || 200 * scale + kFrameRoom > h)) --scale;
  return platform::CentredClientRect(w, h, scale);
}

void SkipFrame(uint32_t ms) { AdvanceDemoClock(DemoClock.LastTickCount + ms); }

void TakeWindowMessage() {
  if (Backend) Backend->TakeMessage(HandleDisplayEvent);
}

void PresentAside(const uint8_t* picture) {
  if (Backend) Backend->Present(picture, Display.PresentRect);
}

uint32_t DisplayMilliseconds() { return Backend ? Backend->Milliseconds() : 0; }

void RestartClock() {
  if (Backend) DemoClock.LastTickCount = Backend->Milliseconds();
}

void ShutDownDisplay() {
  if (Backend) Backend->Shutdown();
}

}  // namespace shell
