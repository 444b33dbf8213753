// The mix-down: the mixer's two 32-bit accumulators into dithered,
// saturated 16-bit stereo at the output level.
#pragma once

#include <cstdint>

namespace music {

constexpr int32_t kOutputLevel = 256;  // unity
constexpr uint32_t kDitherStart = 0x12345000;

// Set at each start from the module's master volume.
extern int32_t MixGain;
// The dither carried from one mix-down to the next: the generator's state
// and the noise of the last frame on each side.
extern uint32_t DitherSeed;
extern int32_t PreviousNoiseLeft;
extern int32_t PreviousNoiseRight;

// Converts n accumulated frames into dest (n <= 4096).
void MixDown(int16_t* dest, uint32_t n);
// The same one frame at a time, as every processor runs it: MixDown takes a
// SIMD route where the processor has one, and must give what this gives.
void MixDownScalar(int16_t* dest, uint32_t n);

}  // namespace music
