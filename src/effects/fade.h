// Whole-picture fades and the crossfade from the saved picture. Each pass
// rewrites every byte of the FrameBuffer in place; blue, green and red are
// handled alike.
#pragma once

#include <cstdint>

namespace effects {

extern uint32_t FadeLevel;   // 0 = black (or white) .. 255 = nearly unchanged
extern int32_t BlendWeight;  // share of SavedFrame in 1/256, 0..255

// b -> DepthCueTable[FadeLevel][b].
void FadeFrameBlack();
// b -> 255 - DepthCueTable[FadeLevel][255 - b].
void FadeFrameWhite();
// f -> f + ((s - f) x BlendWeight >> 8), s the SavedFrame byte.
void BlendSavedFrame();

}  // namespace effects
