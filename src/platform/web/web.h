// What only the browser build has beside the two seams.
#pragma once

#include <cstdint>

namespace platform {

// The browser runs one thread and draws nothing until the program returns to
// it. The display calls this after every picture and in every wait (the
// question's click); the app's main loop decides how control goes back.
void WebSetFrameYield(void (*yield)());

// Buffers the Web Audio callback has finished since the page started (the
// page's test reads the same count).
uint64_t WebAudioBuffersPlayed();

}  // namespace platform
