// What the program does when the pack cannot be used: the show cannot run
// without its data, so it says why in the picture and on stderr, waits for
// the viewer and ends. Nothing that was never loaded is prepared or drawn.
#pragma once

#include <cstdint>
#include <cstdio>

#include "assets/pack.h"

namespace assets {

constexpr int kLoadFailureStatus = 1;

// The message drawn into the picture for a result (length byte, then the
// characters) and where its text starts. "file not found@" at (94, 130) for
// a missing pack; a shorter note, centred on the same rows, for a damaged one.
struct LoadFailureMessage {
  uint8_t text[24];
  int x, y;
};
LoadFailureMessage MessageFor(const PackResult& result);

// The stderr line (no newline, no program name) naming the file, the folder it was looked
// for in (folderShown) and, for a damaged pack, the entry.
void DescribeLoadFailure(const PackResult& result, const char* folderShown, char* out, uint32_t outSize);

// Draws the message into the picture as it stands, presents it once, writes
// the line to err, then, when wait is set, presents the same picture until
// a key is pressed or the window is closed. Returns the exit status.
int ShowLoadFailure(const PackResult& result, const char* folderShown, std::FILE* err, bool wait);

}  // namespace assets
