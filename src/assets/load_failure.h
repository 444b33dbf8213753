// What is said when the pack cannot be used: the message in the picture and
// the line for stderr. Nothing that was never loaded is prepared or drawn.
#pragma once

#include <cstdint>

#include "assets/pack.h"

namespace assets {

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

// Draws the message into the picture as it stands.
void DrawLoadFailure(const PackResult& result);

}  // namespace assets
