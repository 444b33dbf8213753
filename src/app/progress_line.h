// The progress line of the long runs (capture, frames, WAV, headless,
// --render-music and the jump of --start) on stderr.
#pragma once

#include <cstdint>

namespace app {

// One line redrawn in place: what runs, percentage, scene, frames per second
// of rendering and the time left. Only drawn when stderr is a terminal: in
// a log the redrawn line would be noise.
class Progress {
 public:
  void Start(double totalMs, const char* label = "");
  // scene 0 and frames 0 leave those parts out.
  void Update(double doneMs, int scene, uint64_t frames);
  void Finish();

 private:
  double totalMs_ = 0;
  double started_ = 0;
  double lastDrawn_ = -1;
  const char* label_ = "";
  bool enabled_ = false;
  bool drawn_ = false;
};

}  // namespace app
