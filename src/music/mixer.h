// The 32 voices and the routines that resample them into the accumulators.
#pragma once

#include <cstdint>

#include "music/module.h"

namespace music {

struct MixerChannel;
using VoiceRoutine = void (*)(MixerChannel& voice, uint32_t frames);

struct MixerChannel {
  const int8_t* sample8;   // data of an 8-bit sample
  const int16_t* sample16; // data of a 16-bit sample
  uint8_t looping;         // 1 when the voice loops
  int32_t volumeLeft;      // (255 - panning) x volume x global volume x 256
  int32_t volumeRight;     // negative for a surround voice
  uint32_t position;       // next sample to read
  uint32_t end;            // extended loop end, or length + 32 for a one-shot
  uint32_t loopStart;      // first sample of the loop
  uint32_t wrapLength;     // taken off position when it reaches end
  uint32_t fraction;       // 0..65535
  uint32_t step;           // 16.16 advance per output frame
  uint32_t stepReciprocal; // floor(0xFFFFFFFF / step), 0xFFFFFFFF for step 0
  const InstrumentSlot* slot;  // sample last given to the voice
  VoiceRoutine routine;    // null = idle
};

constexpr uint32_t kMixFrames = 4096;

extern MixerChannel Voices[32];
extern int32_t* LeftAccumulator;   // kMixFrames sums, heap
extern int32_t* RightAccumulator;
extern uint8_t InterpolateFlag;

// Catmull-Rom weights for the samples at -1, 0, +1, +2, 256 rows, x 16384.
extern const int16_t (&InterpolationTable)[256][4];

extern const VoiceRoutine MixRoutineTable[8];

void SetVoiceSample(MixerChannel& voice);
void StopVoice(MixerChannel& voice);

// The interpolator's weighted sum of s[-1..2], as the mixer forms it
// (plain false: the SSE2 multiply-add where the build has SSE2) or in plain
// C++ (plain true), so that the tests can hold the two to the same integer.
int32_t CubicSumByPath(const int16_t* weights, const int8_t* s, bool plain);
int32_t CubicSumByPath(const int16_t* weights, const int16_t* s, bool plain);

}  // namespace music
