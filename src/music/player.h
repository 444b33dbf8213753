// The song clock: per-channel state, the song position, and the tick that
// reads rows, starts notes and runs the effect commands.
#pragma once

#include <cstdint>

#include "music/mixer.h"

namespace music {

struct ChannelState {
  uint8_t baseVolume;         // volume before tremolo and tremor
  int8_t volume;              // 0..63 (64 from the volume column)
  uint8_t panning;            // 0 left .. 255 right
  uint8_t tremorOn;           // 1 sounding, 0 silenced
  uint8_t surround;           // 1: the right side is phase-inverted
  uint8_t channel;            // own index 0..31
  uint8_t glissando;          // non-zero: tone portamento moves in semitones
  uint8_t tremorCount;        // ticks left in the tremor phase
  uint8_t retrigCount;        // ticks since the last retrigger
  uint8_t cutCount;           // ticks left before a note cut
  uint8_t delayCount;         // ticks left before a delayed note
  uint8_t waveforms;          // vibrato waveform x 2 in bits 1-3, tremolo in bits 5-7
  uint8_t note;               // this row's note; 255 none, 254 note-off
  uint8_t instrument;         // this row's instrument; 0 none
  uint8_t volumeColumn;       // this row's volume; 255 none
  uint8_t command;            // this row's command; 0 none, 1..26 A..Z
  uint8_t info;               // this row's info byte
  uint8_t currentInstrument;  // last instrument given on the channel
  uint8_t lastNote;           // last note given on the channel (never 255)
  uint8_t effectMemory;       // last non-zero info of any command
  uint8_t vibratoMemory;      // last vibrato parameter
  uint8_t portaMemory;        // last tone-portamento speed
  int16_t wavePosition;       // even 0..126; bit 7 set: restart at 0 on next use
  int16_t portaTarget;        // tone-portamento target; -1 after a note-off
  int16_t period;             // period given to the voice
  int16_t basePeriod;         // period without vibrato and arpeggio
  uint16_t sampleOffset;      // sample position at which the note starts
  uint16_t lastOffset;        // remembered offset of command O
  uint16_t c2spd;             // c2spd of the current instrument
};

struct SongState {
  uint8_t speed;               // ticks per row, 1..255
  uint8_t tick;                // tick within the row, 0 = first
  int16_t row;                 // -1..99: a pattern delay can replay row -1, a break can start past 63
  int16_t currentPattern;      // pattern being played
  int16_t orderPosition;       // next OrderList entry to read, 0..256
  int32_t patternReadOffset;   // next event in the packed data; -1 = find the row again
  const uint8_t* currentPatternData;  // packed data being read, or null
  uint32_t currentPatternLength;      // bytes in currentPatternData
  uint8_t breakFlag;           // 0; 1 leave the pattern after this row; 255 see B
  uint8_t breakRow;            // row at which the next pattern starts, 0..99
  int16_t jumpOrder;           // -1, or the order to continue at
  int16_t loopStartRow;        // -1, or the row where a pattern loop starts
  int16_t pendingRow;          // -1, or the row to continue at after this row
  uint8_t loopCount;           // passes of a pattern loop still to play
  uint8_t patternDelay;        // repetitions of the row still to play
  int8_t highestChannel;       // channels 0..highestChannel are processed, 1..31
  int16_t globalVolume;        // -128..127 from the header, 0..64 from V
  int16_t minimumPeriod;       // 64, or 453 with amiga limits
  int16_t maximumPeriod;       // 32767, or 3424 with amiga limits
};

extern ChannelState Channels[32];
extern SongState Song;
extern uint16_t PlayerRandom;
// Order entries started since the program began (wraps); a change means the
// song has moved to another entry (or the same one again).
extern uint32_t OrdersEntered;
// 0, or 1 (tone portamento) / 2 (vibrato) while K or L runs the volume slide.
extern uint8_t EffectMode;
// Output frames per player tick; 0 until a module is loaded.
extern int32_t FramesPerTick;

// Tempo T means T x 2 / 5 ticks a second (125: 50 ticks, 20 ms each);
// a tick lasts this many whole output frames at `rate`. Only tempos above
// 32 are set; lower ones leave the tempo as it was.
constexpr int32_t TickFrames(uint32_t rate, uint32_t tempo) {
  return static_cast<int32_t>(rate * 125u / (tempo * 50u));
}
constexpr uint32_t kDefaultTempo = 125;
constexpr bool TempoSets(uint32_t tempo) { return tempo > 32; }

// The mixer voice a player channel drives.
inline MixerChannel& VoiceOf(const ChannelState& c) { return Voices[c.channel & 31]; }

extern const uint16_t PeriodTable[12];

int16_t NotePeriod(uint8_t note);
int16_t ScalePeriod(int32_t tablePeriod, uint16_t c2spd);
void ApplyPeriod(ChannelState& c);
void ApplyVolume(ChannelState& c);
int16_t NextOrder();
uint8_t ReadEvent();
void TriggerNote(uint8_t channel);
void RowEffects();
void PlayerTick();
// The order entry playing: the one before orderPosition (0..256).
inline int PlayingEntry() { return Song.orderPosition > 0 ? Song.orderPosition - 1 : 0; }

// Sets every field the loader gives the player: tempo, speed, volume, limits
// and the play position at the first playable order.
void StartPlayer(uint8_t speed, uint8_t tempo, uint8_t globalVolume);

}  // namespace music
