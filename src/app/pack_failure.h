// What the program does when the pack cannot be used: the show cannot run
// without its data, so it says why in the picture and on stderr, waits for
// the viewer and ends.
#pragma once

#include <cstdio>

#include "assets/pack.h"

namespace app {

constexpr int kLoadFailureStatus = 1;

// Draws the message into the picture as it stands, presents it once, writes
// the line to err, then, when wait is set, presents the same picture until
// a key is pressed or the window is closed. Returns the exit status.
int ShowLoadFailure(const assets::PackResult& result, const char* folderShown, std::FILE* err, bool wait);

// The wait one frame at a time, for a loop that is not the program's own
// (the web page's): after ShowLoadFailure without waiting, presents the
// picture once more; false, without presenting, once a key has been pressed
// or the window closed since the message was shown.
bool LoadFailureWaits();

}  // namespace app
