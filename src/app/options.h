// Command-line options. The show itself takes none; these are additions for
// people who want to skip the question, run without a window, and so on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/window.h"

namespace app {

enum class Mode : uint8_t {
  Show,         // the show in a window (the default)
  Headless,     // the whole show on the null display, scene report on stdout
  CheckData,    // validate the data files and exit
  RenderMusic,  // render an S3M file to WAV and exit
  Bench,        // every scene as fast as it goes, frame rates per scene
  ListScenes,   // the scenes' numbers, names, starts and lengths
  CheckFrames,  // play the show on the virtual clock and judge its frames
  Help,
  Version,
};

struct Options {
  Mode mode = Mode::Show;
  int answer = 0;       // 0 asks the question; otherwise the platform's Yes or No
  bool vsync = true;
  uint32_t fps = 60;    // frame rate of the virtual clock (headless)
  bool fpsGiven = false;
  std::string dataDir;  // folder holding the data files; empty = current folder
  std::string musicIn;  // --render-music input
  std::string wavOut;   // --render-music output
  uint32_t seconds = 300;
  bool secondsGiven = false;
  // Runs on the virtual clock (any of these makes the run headless).
  std::string captureOut;   // --capture OUT.mp4
  uint32_t scale = 0;       // --scale: nearest-neighbour upscale; 0 = the use's own (see below)
  std::string framesDir;    // --frames DIR
  std::string atList;       // --at T1,T2,... or SCENE:T entries
  uint32_t everyMs = 0;     // --every MS
  std::string showWav;      // --wav OUT.wav: the music as heard in the show
  uint32_t untilScene = 0;  // --until-scene K: stop when scene K begins (0 = run to the end)
  std::string jsonOut;      // --bench --json FILE
  std::string measuresOut;  // --check-frames --measures FILE: one CSV line per frame
  uint32_t startScene = 1;  // --start SCENE
  bool sound = true;        // --nosound clears it
  bool loop = false;
  bool verbose = false;     // --check-data --verbose: a line for every mesh        // --loop: the window starts the show again after its end
  shell::ScreenFill fill = shell::ScreenFill::Shape;  // --fill: full screen
};

// --scale as each use takes it: a capture is 3 times 320x200 unless told,
// the window as the show has it (once).
uint32_t CaptureScale(const Options& options);
uint32_t WindowScale(const Options& options);

// True when the options ask for a run on the virtual clock.
bool WantsVirtualRun(const Options& options);

// Parses argv; on a bad command line returns false with a one-line reason.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

const char* UsageText();

}  // namespace app
