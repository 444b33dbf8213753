// The runs on the virtual clock that make files or a report: PNG frames,
// the show's WAV, the capture into a video, the headless report.
#pragma once

#include "app/options.h"

namespace app {

// Plays the show on the virtual clock for the jobs the options ask for.
// Returns the program's exit status.
int RunOnVirtualClock(const Options& options);

}  // namespace app
