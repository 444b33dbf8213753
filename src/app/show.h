// Plays the show: in a window with sound, or headless on the null display.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/options.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "timeline/timeline.h"

namespace app {

// The window's title, also the caption of the start question.
constexpr const char* kWindowTitle = ".hollowmoor. by mosskind!";

// Runs start-up, the load phase, the scenes and the end sequence. Returns the
// program's exit status.
int RunShow(const Options& options);

// --list-scenes: number, name, start and length of each scene.
int ListScenes(std::FILE* out);

// The show in a window (the native display and sound device in the
// program; the null ones in tests).
int RunInWindow(const Options& options, const platform::DisplayBackend& screen, const platform::AudioBackend& sound);

// Show time of a frame in ms from the first frame of the show, on a run that
// loses no tick.
double ShowMs(const timeline::SceneTimes& starts, int scene, uint32_t showTicks);

// "4 tunnel"
std::string SceneLabel(int scene);

}  // namespace app
