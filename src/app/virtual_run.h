// The show on the null display with its virtual clock: every shown frame and
// the music heard during it handed to the caller, deterministically. Headless
// runs, frames, capture, the WAV of the show and the benchmark all use it.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct ShownFrame {
  const uint8_t* picture;  // 320x200, blue, green, red
  uint64_t index;          // 0 for the first frame shown
  int scene;
  uint32_t showTicks, sceneTicks;
  double ms;               // virtual time at which it is shown, from the first frame shown
};

struct VirtualRun {
  std::string dataDir;
  // Virtual milliseconds per frame: numerator / denominator.
  uint32_t stepNumerator = 1000, stepDenominator = 60;
  int startScene = 1;      // scenes before it are played without being shown or heard
  bool sound = true;       // false: no module is started; the PCM handed on is silence
  bool wantAudio = true;   // false: the song is moved on without mixing (nothing listens)
  // Each frame shown; false makes it the last (its sound is still handed on).
  bool (*frame)(const ShownFrame& frame, void* user) = nullptr;
  // The 44100 Hz stereo PCM heard while the frame just handed on is shown:
  // frames = floor(t x 44100 / 1000) counted over the whole run, so the sound
  // ends with the pictures to the sample. False ends the run here.
  bool (*audio)(const int16_t* samples, uint32_t frames, void* user) = nullptr;
  // A scene shown begins, before its first frame is handed on; false ends
  // the run without that frame.
  bool (*sceneStarted)(int scene, void* user) = nullptr;
  // Once the data is loaded, before the first scene: where the caller makes
  // its files, so that a run that cannot start leaves nothing behind. False
  // ends the run with status 1.
  bool (*ready)(void* user) = nullptr;
  // Each frame played unseen before startScene (for the jump's progress).
  void (*unseen)(int scene, void* user) = nullptr;
  void* user = nullptr;
  // Whether the viewer's keys are read from the display's messages (tests
  // that press them; no run of the program's has a viewer). Space then holds
  // the run: each held frame hands on the same picture and silence, and the
  // show goes on from the same tick and sample.
  bool viewerKeys = false;
};

struct VirtualResult {
  int status = 0;             // the program's exit status
  double loadSeconds = 0;     // real time of the load phase
  uint64_t framesShown = 0;
};

VirtualResult RunVirtual(const VirtualRun& run);

constexpr uint32_t kAudioRate = 44100;

}  // namespace app
