// The director of the show: the load phase, then thirteen scenes in order,
// each a loop of quit test, end test, compose and present.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "assets/pack.h"

namespace timeline {

constexpr int kSceneCount = 13;

// Observers for the program's extra modes (headless report, capture, bench);
// the show itself runs without any.
struct TimelineHooks {
  void (*sceneStarted)(int scene, void* user) = nullptr;    // after the scene's start, before its first test
  void (*frameComposed)(int scene, void* user) = nullptr;   // after composing, before PresentFrame
  void* user = nullptr;
  // Jumping in: scenes before firstScene are played with skipFrame in place
  // of PresentFrame and without frameComposed, so the clock, the tables and
  // the saved picture arrive at firstScene as the show leaves them there.
  int firstScene = 1;
  void (*skipFrame)(void* user) = nullptr;
};

// Load phase: the pack, the prepared data, a clear picture, then the music.
// Anything but Loaded means the show cannot run (the caller reports it).
assets::PackResult LoadPhase(const char* folder);

// Plays the scenes from the first. Returns false when the viewer quit.
bool PlayScenes(const TimelineHooks& hooks);

// The end of the show: the display goes, then the music stops.
void EndSequence();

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

}  // namespace timeline
