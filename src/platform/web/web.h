// What only the browser build has beside the two seams.
#pragma once

#include <cstdint>

namespace platform {

// The browser runs one thread and draws nothing until the program returns to
// it, so nothing waits: the start question is put up by WebAskBegin (the
// browser lets sound start only in answer to a click, so the question is the
// page's two buttons), and the app's frame loop reads WebAskAnswer until it
// is kAnswerYes or kAnswerNo (0 before the click), then sets the display up
// with that answer.
void WebAskBegin(const char* text, const char* caption);
int WebAskAnswer();

// Buffers the Web Audio callback has finished since the page started (the
// page's test reads the same count).
uint64_t WebAudioBuffersPlayed();

}  // namespace platform
