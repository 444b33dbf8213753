// Window, presentation, input and the frame clock, on top of the display seam.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace shell {

constexpr const char* kStartQuestion = "fullscreen?";

struct DisplayState {
  int FullScreenAnswer;               // kAnswerYes or kAnswerNo
  platform::ScreenRect WindowRect;    // requested window area
  platform::ScreenRect PresentRect;   // where each frame is stretched to
  int QuitRequested;                  // set by Escape or closing; never reset
  uint8_t LastLetterKey;              // 'a'..'z' of the last letter key, 0 when none is pending
  uint32_t KeyPresses;                // every key-down so far, any key (wraps); for "press a key" waits
};

extern DisplayState Display;

// How the picture fills a full screen.
enum class ScreenFill : uint8_t {
  Shape,        // the picture's own 320:200 shape, bars where the screen differs (the show's way)
  FourByThree,  // the 4:3 shape of the monitors the show was made for, bars around it
  Whole,        // the largest whole multiple of 320x200, black around it
  Stretch,      // the whole screen, whatever its shape
};

// 0 asks the start-up question; kAnswerYes or kAnswerNo skip it.
struct DisplayOptions {
  const char* title = "";  // the window's, and the caption of whatever the platform says on its own
  int answer = 0;
  int32_t windowScale = 1;  // the window's client area is this many times 320x200
  ScreenFill fill = ScreenFill::Shape;
  platform::DisplaySettings settings;
  // Draws the question into FrameBuffer, for desktops that cannot show the
  // system's message box: it is then asked in the window (Y or Return for
  // Yes, N or Escape for No). Null takes such a desktop's answer as No.
  void (*drawQuestion)(const char* question) = nullptr;
};

// Asks the question, opens the window and starts the clock. False (with the
// reason in why) when the window system cannot be used.
bool SetUpDisplay(const platform::DisplayBackend& backend, const DisplayOptions& options, char* why, int whySize);
// Takes at most one window message, shows FrameBuffer, advances DemoClock.
void PresentFrame();
void ShutDownDisplay();

// Jumping ahead in the show: a frame that is drawn but neither shown nor
// given a window message, with the clock moved on by `ms` as if it had taken
// that long; then RestartClock counts on from the display's present time.
void SkipFrame(uint32_t ms);
void RestartClock();
// While frames are skipped the window still answers: TakeWindowMessage takes
// at most one message as PresentFrame does, and PresentAside shows another
// picture than FrameBuffer (a progress picture) without moving the clock.
void TakeWindowMessage();
void PresentAside(const uint8_t* picture);
// The display's milliseconds (0 before SetUpDisplay).
uint32_t DisplayMilliseconds();

// The pure parts, reachable without a window.
// Full screen: the whole screen narrowed to 320:200 with black bars.
platform::ScreenRect FullScreenPresentRect(int32_t screenWidth, int32_t screenHeight);
// Full screen filled the way asked (Shape is FullScreenPresentRect).
platform::ScreenRect FilledPresentRect(int32_t screenWidth, int32_t screenHeight, ScreenFill fill);
// What the window procedure does with one event.
void HandleDisplayEvent(const platform::DisplayEvent& event);

// The viewer's keys while the show plays, as the run loop reads them (the
// show itself knows only Escape and the letters).
enum class ViewerKey : uint8_t {
  Pause,          // Space
  NextScene,      // Right, Page Down
  PreviousScene,  // Left, Page Up
  Louder,         // '+' (either keyboard)
  Quieter,        // '-' (either keyboard)
  Mute,           // m
  KeyList,        // F1, '?'
};
// The viewer key a virtual-key code stands for; false for any other key.
bool ViewerKeyFor(uint32_t code, ViewerKey* key);
// The next viewer key pressed and not yet taken, in the order pressed; false
// when none is waiting. DropViewerKeys forgets the waiting ones.
bool TakeViewerKey(ViewerKey* key);
void DropViewerKeys();

// While set, every picture the window shows (PresentFrame, PresentHeld) is a
// copy of FrameBuffer with `cover` drawn over it; FrameBuffer itself, which
// the next frame may build on, is left as the show drew it. Null to stop.
void SetFrameCover(void (*cover)(uint8_t* picture));
// Holding still (a pause): takes at most one window message and shows
// FrameBuffer again, the clock left where it is (RestartClock goes on).
void PresentHeld();

// Where a window of `scale` times 320x200 goes on a screen of w x h: centred
// and wholly on it, the scale lowered as far as needed (to 1) to fit with
// room for the window's frame.
platform::ScreenRect WindowOnScreen(int32_t w, int32_t h, int32_t scale);

// Called on F12 with the current picture (set by the app; null ignores it).
void SetScreenshotHandler(void (*handler)(const uint8_t* picture, const platform::ScreenRect& present));

}  // namespace shell
