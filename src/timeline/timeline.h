// The director of the show: the load phase, then thirteen scenes in order,
// each a loop of quit test, end test, compose and present.
#pragma once

#include <cstdint>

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

}  // namespace timeline
