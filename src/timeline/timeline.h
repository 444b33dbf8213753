// The director of the show: the load phase, then thirteen scenes in order,
// each a loop of quit test, end test, compose and present.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "assets/pack.h"
#include "shell/clock.h"

namespace timeline {

constexpr int kSceneCount = 13;

// Load phase: the pack, the prepared data, a clear picture, then the music.
// Anything but Loaded means the show cannot run (the caller reports it).
assets::PackResult LoadPhase(const char* folder);

// The scenes are played one frame at a time, so that whoever runs the show
// (the window, the virtual clock, the web page's frame loop) keeps its own
// loop and sees every picture as it is presented.
struct PlayOptions {
  // Jumping in: the frames of the scenes before firstScene are composed but
  // not presented; each takes one window message and moves the clock and the
  // song on by a sixtieth of a second (StepJump), so that the clock, the
  // tables and the saved picture arrive at firstScene as the show leaves
  // them. As firstScene begins the clock counts on from the display's time,
  // and then `landed` runs: where the sound starts for real.
  int firstScene = 1;
  void (*landed)() = nullptr;
};

// Puts the show before its first scene; the load phase comes first.
void Begin(const PlayOptions& options = {});

// One frame of the show: the quit test, the end test (with the starts of the
// scenes and parts it leads to), then the frame composed and presented, or
// during a jump composed unseen. False, without drawing, after the last
// scene or once QuitRequested is seen; then again on every later call.
bool StepFrame();

// During a jump: lands on `scene` instead, when it lies further on (a scene
// key pressed again while the jump runs). The frames stepped so far are the
// same whatever the target, so it lands as a jump begun for `scene` would.
void JumpFurther(int scene);

// The scene of the frame just stepped (0 before the first).
int CurrentScene();
// The show's clock as that frame was composed (PresentFrame moves it on).
const shell::DemoClockState& ComposedClock();
// Whether that frame was presented (false for the unseen frames of a jump).
bool FrameShown();
// Whether the run ended on QuitRequested rather than after the last scene.
bool QuitSeen();

// Every frame from Begin to the end. Returns false when the viewer quit.
bool PlayScenes(const PlayOptions& options = {});

// The end of the show: the display goes, then the music stops.
void EndSequence();

// The depth limit of the driver that draws the scene's 3D frames (a pixel's
// depth is limit - z), from its steps; 0 for a scene of 2D passes, whose
// depth buffer is whatever was left in it.
int32_t SceneDepthLimit(int scene);

// A scene's short name ("tunnel"), or null outside 1..13.
const char* SceneName(int scene);
// The scene a name stands for, in any case (1..13); 0 when none does.
int SceneNamed(std::string_view name);

// Where each scene begins, in 5 ms ticks from the first frame of the show,
// on a run that loses no tick (one tick per frame); index kSceneCount + 1 is
// the end of the show. Measured from the scenes' own end conditions, clock
// resets and camera paths, without drawing anything.
using SceneTimes = std::array<uint32_t, kSceneCount + 2>;
SceneTimes SceneStartTicks();

// The first scene that runs on the ShowTicks the viewer knows: the one whose
// start puts the show's clock back to 0 (the forest walk). Scenes before it
// count ShowTicks from the show's start. Read from the steps' clock resets.
int ShowClockScene();

// Show time in 5 ms ticks from the first frame of the show, on a run that
// loses no tick, of the moment `showTicks` into `scene`.
uint32_t ShowTime(const SceneTimes& starts, int scene, uint32_t showTicks);

// Jumping in (--start, the page's ?start=): each frame drawn unseen moves
// the show's clock on by a sixtieth of a second and the song as far, in
// whole output frames that never drift from the clock.
struct JumpSteps {
  uint64_t steps = 0;      // unseen frames so far
  uint64_t audioDone = 0;  // output frames the song has been moved on
};
void StepJump(JumpSteps& jump);
// The jump's unseen frames so far (of the run Begin started).
const JumpSteps& JumpMade();

}  // namespace timeline
