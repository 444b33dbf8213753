// The S3M effect commands A..Z: one handler for a row's first tick and one
// for its later ticks, dispatched by command number.
#pragma once

#include <cstdint>

#include "music/player.h"

namespace music {

using EffectHandler = void (*)(ChannelState& c);

// Index = command number 1..26; null where the command does nothing.
extern const EffectHandler RowEffectTable[27];
extern const EffectHandler TickEffectTable[27];
// The S command, by the high nibble of its info.
extern const EffectHandler SpecialRowTable[16];
extern const EffectHandler SpecialTickTable[16];

extern const int16_t WaveSineTable[64];
extern const int16_t (&WaveRampTable)[64];
extern const uint8_t WaveSquareTable[64];
extern const int8_t RetrigAddTable[16];
extern const uint8_t RetrigMulTable[16];

enum Command : uint8_t {
  kSetSpeed = 1,       // A
  kJumpToOrder = 2,    // B
  kPatternBreak = 3,   // C
  kVolumeSlide = 4,    // D
  kPortaDown = 5,      // E
  kPortaUp = 6,        // F
  kTonePorta = 7,      // G
  kVibrato = 8,        // H
  kTremor = 9,         // I
  kArpeggio = 10,      // J
  kVibratoSlide = 11,  // K
  kPortaSlide = 12,    // L
  kSampleOffset = 15,  // O
  kRetrigger = 17,     // Q
  kTremolo = 18,       // R
  kSpecial = 19,       // S
  kSetTempo = 20,      // T
  kFineVibrato = 21,   // U
  kGlobalVolume = 22,  // V
  kSetPanning = 24,    // X
};

}  // namespace music
