// The twirl window: a 128 x 128 window of the finished picture swirled
// through a displacement map with a signed strength.
#pragma once

#include <cstdint>
#include <span>

namespace effects {

constexpr int kTwirlSize = 128;
constexpr int kTwirlMapBytes = 2 * kTwirlSize * kTwirlSize;  // horizontal plane, then vertical

extern int32_t TwirlX, TwirlY;  // the window's top-left pixel
extern int32_t TwirlAmount;     // strength in 1/256 (-200..220 in the show)

// Saves the FrameBuffer into SavedFrame, then fills each window pixel from
// the saved pixel its displacement points at, read as one linear index into
// the picture (a displacement past a row's end continues on the next row) and
// held inside the picture. Window pixels outside the picture are skipped. A
// map shorter than its two planes does nothing.
void TwirlWindow(std::span<const uint8_t> map);

}  // namespace effects
