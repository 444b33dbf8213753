// The display seam: everything between the 320x200 picture and the desktop.
//
// The engine never includes an OS header; it talks to a window system only
// through a DisplayBackend. The build provides NativeDisplay() (SDL2 on Linux,
// Win32/DirectDraw on Windows); NullDisplay() has no window and a virtual
// clock, for tests, headless runs and capture.
#pragma once

#include <cstdint>

namespace platform {

struct ScreenRect {
  int32_t left, top, right, bottom;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Answers of the start-up question, as the platform's message box gives them;
// kAnswerUnasked when the desktop cannot show a message box at all.
constexpr int kAnswerUnasked = 0;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// Virtual-key codes as the window system reports them: Escape is 27, letters
// are their upper-case codes 65..90, Return is 13; anything else is passed as
// it comes.
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyReturn = 13;
// The viewer's keys, by the same virtual-key codes: Space, Page Up, Page
// Down, the arrows, F1, the keys of '+' and '-' (main keyboard and keypad)
// and the '/?' key.
constexpr uint32_t kKeySpace = 0x20;
constexpr uint32_t kKeyPageUp = 0x21;
constexpr uint32_t kKeyPageDown = 0x22;
constexpr uint32_t kKeyLeft = 0x25;
constexpr uint32_t kKeyRight = 0x27;
constexpr uint32_t kKeyPadPlus = 0x6B;
constexpr uint32_t kKeyPadMinus = 0x6D;
constexpr uint32_t kKeyF1 = 0x70;
constexpr uint32_t kKeyPlus = 0xBB;
constexpr uint32_t kKeyMinus = 0xBD;
constexpr uint32_t kKeyQuestion = 0xBF;

enum class DisplayEventKind : uint8_t {
  KeyDown,           // key = virtual-key code
  Moved,             // the window moved; client = its client area on the screen
  Resized,           // the client area changed size
  Close,             // the user asked the window to close
  Destroyed,         // the window is gone
  ToggleFullScreen,  // Alt+Enter
  Screenshot,        // F12
};

struct DisplayEvent {
  DisplayEventKind kind;
  uint32_t key;
  ScreenRect client;
};

using DisplayEventHandler = void (*)(const DisplayEvent&);

struct DisplaySettings {
  bool vsync = true;
};

struct DisplayBackend {
  const char* name;
  // Starts the window system; false with a reason when there is no display.
  // The title is the window's, and names any message the platform shows on
  // its own.
  bool (*Start)(const char* title, char* why, int whySize);
  // Asks the Yes/No question; returns kAnswerYes or kAnswerNo, or
  // kAnswerUnasked when no message box could be shown.
  int (*Ask)(const char* text, const char* caption);
  // Makes ready what the window needs before the screen is measured (a
  // window class, where the window system has them). False with a reason.
  bool (*Prepare)(char* why, int whySize);
  void (*ScreenSize)(int32_t* width, int32_t* height);
  // Opens the window with its client area at clientRect (windowed) or over
  // the whole screen (full screen). False with a reason when it fails.
  bool (*Open)(bool fullScreen, const ScreenRect& clientRect, const char* title, const DisplaySettings& settings,
               char* why, int whySize);
  // The client area in screen coordinates.
  ScreenRect (*ClientRect)();
  // Makes the surfaces the picture goes through and blanks the window, bars
  // included. Comes after the present rectangle is known, because on some
  // window systems the client area is measured before any surface exists.
  // False with a reason when it fails.
  bool (*OpenSurfaces)(char* why, int whySize);
  // Takes at most one pending message and passes what it means to the
  // handler (one message may mean more than one event, as closing does).
  void (*TakeMessage)(DisplayEventHandler handler);
  // Shows a 320x200 picture (3 bytes per pixel, blue, green, red) stretched
  // into dest, given in screen coordinates; the rest of the client area black.
  void (*Present)(const uint8_t* picture, const ScreenRect& dest);
  // Milliseconds since an arbitrary start, wrapping modulo 2^32.
  uint32_t (*Milliseconds)();
  // Switches between windowed and full screen; the window keeps its place.
  // A window that opened full screen has no place of its own to go back to:
  // leaving full screen it takes `windowed` (a client area in screen
  // coordinates).
  void (*SetFullScreen)(bool fullScreen, const ScreenRect& windowed);
  void (*Shutdown)();
};

const DisplayBackend& NativeDisplay();
const DisplayBackend& NullDisplay();

// The null display's virtual clock: presented frame n reads n x numerator /
// denominator ms (1000 / fps for a frame rate, 5 / 1 for the tick rate).
void NullDisplaySetStep(uint32_t numerator, uint32_t denominator);
// Called with each presented picture (tests watching what a window shows);
// null to stop. The runs on the virtual clock read FrameBuffer themselves.
void NullDisplaySetFrameHook(void (*hook)(const uint8_t* picture, void* user), void* user);
// Queues an event that the next TakeMessage delivers (tests).
void NullDisplayQueueEvent(const DisplayEvent& event);

}  // namespace platform
