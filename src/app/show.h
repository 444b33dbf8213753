// Plays the show: in a window with sound, or headless on the null display.
#pragma once

#include <cstdio>

#include "app/options.h"

namespace app {

// Runs start-up, the load phase, the scenes and the end sequence. Returns the
// program's exit status.
int RunShow(const Options& options);

}  // namespace app
