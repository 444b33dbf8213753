// No window: pictures go to an optional hook and time is virtual, advancing a
// fixed step per presented frame, so a run is the same on every machine.
#include <cstdio>
#include <deque>

#include "platform/display.h"

namespace platform {
namespace {

// By default each presented frame advances the clock by 1000/60 ms, as for 60 frames a second.
uint32_t StepNumerator = 1000;
uint32_t StepDenominator = 60;
// Presented pictures since Start; the virtual clock reads nothing else, so time stands still
// between Present calls.
uint64_t Frames = 0;
void (*FrameHook)(const uint8_t*, void*) = nullptr;
void* FrameHookUser = nullptr;
std::deque<DisplayEvent> Pending;
constexpr ScreenRect kClient{0, 0, 320, 200};

// Resetting the count makes every run's clock begin at 0 ms.
bool Start(const char*, char*, int) {
  Frames = 0;
  return true;
}
// There is no message box to show, so the start-up question is always answered No.
int Ask(const char*, const char*) { return kAnswerNo; }
void ScreenSize(int32_t* w, int32_t* h) {
  *w = 320;
  *h = 200;
}
bool Prepare(char*, int) { return true; }
bool Open(bool, const ScreenRect&, const char*, const DisplaySettings&, char*, int) { return true; }
bool OpenSurfaces(char*, int) { return true; }
ScreenRect ClientRect() { return kClient; }
// Delivers one queued event per call, in queue order; the event is copied and popped before the
// handler runs, so the handler may queue more.
void TakeMessage(DisplayEventHandler handler) {
  if (Pending.empty()) return;
  const DisplayEvent e = Pending.front();
  Pending.pop_front();
  handler(e);
}
void Present(const uint8_t* picture, const ScreenRect&) {
  ++Frames;
  if (FrameHook) FrameHook(picture, FrameHookUser);
}
// Multiplying in 64 bits before dividing keeps fractions from piling up: at 1000/60, frame 1 reads
// 16, frame 2 reads 33, frame 60 exactly 1000.
uint32_t Milliseconds() { return static_cast<uint32_t>(Frames * StepNumerator / StepDenominator); }
void SetFullScreen(bool, const ScreenRect&) {}
void Shutdown() { Pending.clear(); }

constexpr DisplayBackend kNull{.name = "null",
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

const DisplayBackend& NullDisplay() { return kNull; }

void NullDisplaySetStep(uint32_t numerator, uint32_t denominator) {
  StepNumerator = numerator;
  // A zero denominator becomes 1, so Milliseconds never divides by zero.
  StepDenominator = denominator ? denominator : 1;
}

void NullDisplaySetFrameHook(void (*hook)(const uint8_t*, void*), void* user) {
  FrameHook = hook;
  FrameHookUser = user;
}

void NullDisplayQueueEvent(const DisplayEvent& event) { Pending.push_back(event); }

}  // namespace platform
