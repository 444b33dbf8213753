// The player: ticks, rows and orders, note starts, and the two routines
// that push a channel's period and volume into its voice.
#include "music/player.h"

#include <cstring>

#include "music/effects.h"
#include "music/mixer.h"
#include "music/module.h"
#include "music/output.h"
#include "shell/fixed.h"

namespace music {

// Indexed by channel number; StartPlayer stores each entry's own index in `channel`, which VoiceOf
// uses to reach the matching mixer voice.
ChannelState Channels[32];
SongState Song;
// Stepped once per tick in PlayerTick and reset to 0 whenever NextOrder enters an order entry, so
// the sequence restarts with each entry.
uint16_t PlayerRandom = 0;
uint32_t OrdersEntered = 0;
uint8_t EffectMode = 0;
// Set by StartPlayer through TickFrames: at 44100 Hz and tempo 125 that is 44100 x 125 / 6250 =
// 882 frames a tick.
int32_t FramesPerTick = 0;

// Octave 0, one per semitone: the classic tracker periods 1712..907 x 16.
const uint16_t PeriodTable[12] = {27392, 25856, 24384, 23040, 21696, 20480,
                                  19328, 18240, 17216, 16256, 15360, 14512};

namespace {

// Bytes that follow an event head.
uint32_t EventBytes(uint8_t head) {
  // A head with all three flags, such as 0xE3 for channel 3, is followed by 2 + 1 + 2 = 5 bytes; a
  // head of 0 ends the row and is never passed here.
  return ((head & kEventNoteInstrument) ? 2u : 0u) + ((head & kEventVolume) ? 1u : 0u) + ((head & kEventCommand) ? 2u : 0u);
}

// Finds the start of row `row` in the current pattern; a row past the
// pattern's last one (a break to row 64..99) lands on the data's end.
void FindRow() {
  const uint8_t* d = Song.currentPatternData;
  const uint32_t length = Song.currentPatternLength;
  uint32_t at = 0;
  // Each 0 byte closes a row, so after `row` zeros `at` sits at the first event of the wanted row;
  // the walk also stops at the data's end.
  for (int32_t r = 0; r < Song.row && at < length;) {
    const uint8_t b = d[at++];
    if (b == 0)
      ++r;
    else
      at += EventBytes(b);
  }
  Song.patternReadOffset = static_cast<int32_t>(at < length ? at : length);
}

}  // namespace

// The low nibble is the semitone and the high nibble the octave: note 0x40 gives 27392 >> 4 =
// 1712, and note-off gives period 0, which ApplyPeriod treats as silence.
int16_t NotePeriod(uint8_t note) {
  if (note == kNoteOff) return 0;
  uint32_t semitone = note & 0x0F;
  uint32_t octave = note >> 4;
  // Semitones 12..15 do not occur in sound modules; they are carried into
  // the next octave so that the table is never left.
  if (semitone >= 12) {
    semitone -= 12;
    ++octave;
  }
  return static_cast<int16_t>(PeriodTable[semitone] >> octave);
}

int16_t ScalePeriod(int32_t tablePeriod, uint16_t c2spd) {
  const int32_t x = fx::Mul(tablePeriod, 8363);
  // When the high 16 bits of x reach c2spd, the quotient would be at least 65536, so the period is
  // capped at 32767 without dividing.
  if ((x >> 16) >= static_cast<int32_t>(c2spd)) return 32767;
  const int32_t p = x / static_cast<int32_t>(c2spd);
  return static_cast<int16_t>(p > 32767 ? 32767 : p);
}

// With amiga limits the channel's own period and base period are clamped and written back; without
// them only the value sent to the voice is limited and the channel keeps its period.
void ApplyPeriod(ChannelState& c) {
  MixerChannel& voice = VoiceOf(c);
  const bool amiga = Module.amigaLimits != 0;
  const uint16_t maximum = static_cast<uint16_t>(Song.maximumPeriod);
  if (amiga) {
    // The unsigned cast makes a negative base period compare as large, so it is clamped to the
    // maximum.
    if (static_cast<uint16_t>(c.basePeriod) > maximum) c.basePeriod = Song.maximumPeriod;
    if (c.basePeriod < Song.minimumPeriod) c.basePeriod = Song.minimumPeriod;
  }
  // A negative period also becomes large here and is clamped to the maximum, so the division below
  // never sees a negative divisor.
  uint16_t p = static_cast<uint16_t>(c.period);
  if (p > maximum) {
    p = maximum;
    if (amiga) c.period = Song.maximumPeriod;
  }
  // Period 0, from a note-off, stops the voice from advancing.
  if (p == 0) {
    voice.step = 0;
    voice.stepReciprocal = 0xFFFFFFFFu;
    return;
  }
  if (static_cast<int16_t>(p) < Song.minimumPeriod) {
    p = static_cast<uint16_t>(Song.minimumPeriod);
    if (amiga) c.period = Song.minimumPeriod;
  }
  // The limits keep p at 1..32767, so the step is never 0 here.
  voice.step = static_cast<uint32_t>(StepNumerator / p + 0.5);
  voice.stepReciprocal = voice.step ? 0xFFFFFFFFu / voice.step : 0xFFFFFFFFu;
}

void ApplyVolume(ChannelState& c) {
  MixerChannel& voice = VoiceOf(c);
  const int32_t v = fx::Mul(fx::Mul(c.volume, Song.globalVolume), 256);
  // The left level grows as panning falls and the right level grows as it rises; with surround
  // set, the right side is negated.
  voice.volumeLeft = fx::Mul(255 - c.panning, v);
  const int32_t right = fx::Mul(c.panning, v);
  voice.volumeRight = c.surround == 1 ? fx::Neg(right) : right;
}

int16_t NextOrder() {
  // Entries past the stored ones count as the end marker, so the walk never
  // leaves the list; a list with no playable entry stops after one pass.
  const auto entry = [](int32_t i) -> uint8_t { return i < Module.orderCount ? Module.OrderList[i] : kOrderEnd; };
  uint32_t skipped = 0;
  uint8_t e;
  for (;;) {
    // orderPosition is advanced before the read, so it always ends one past the entry that plays;
    // PlayingEntry relies on this.
    Song.orderPosition = static_cast<int16_t>(Song.orderPosition + 1);
    e = entry(Song.orderPosition - 1);
    if (e == kOrderSkip) {
      // The skip count is not reset when the list wraps, so a list of only skip and end markers
      // returns 0 after one pass, for example {254, 255}: skip, wrap, skip again, stop.
      if (++skipped >= Module.orderCount) return 0;
    } else if (e == kOrderEnd) {
      Song.orderPosition = 0;
      if (entry(0) == kOrderEnd) return 0;
    } else {
      break;
    }
  }
  Song.currentPattern = e;
  ++OrdersEntered;
  // A pattern break chosen during the last pattern starts the new one at breakRow; -1 in
  // patternReadOffset makes the next first tick reload the pattern data and find that row.
  Song.row = Song.breakRow;
  Song.breakRow = 0;
  Song.patternReadOffset = -1;
  PlayerRandom = 0;
  Song.loopStartRow = -1;
  Song.pendingRow = -1;
  return Song.row;
}

uint8_t ReadEvent() {
  if (!Song.currentPatternData || Song.currentPattern >= Module.patternCount) return 255;
  const uint8_t* d = Song.currentPatternData;
  const uint32_t length = Song.currentPatternLength;
  // The saved offset lets successive calls walk one row event by event; after a row's closing 0 it
  // points at the next row.
  uint32_t at = Song.patternReadOffset < 0 ? 0 : static_cast<uint32_t>(Song.patternReadOffset);
  while (at < length) {
    const uint8_t b = d[at++];
    if (b == 0) break;
    const uint32_t need = EventBytes(b);
    // An event cut off by the end of the data ends the pattern.
    if (need > length - at) {
      at = length;
      break;
    }
    const uint8_t ch = b & kEventChannel;
    // Events for channels with bit 7 of their setting are stepped over without touching any
    // channel state.
    if (!(Module.ChannelSettings[ch] & 0x80)) {
      ChannelState& c = Channels[ch];
      if (b & kEventNoteInstrument) {
        c.note = d[at++];
        c.instrument = d[at++];
        if (c.note != kNoNote) c.lastNote = c.note;
        if (c.instrument != 0) c.currentInstrument = c.instrument;
      }
      if (b & kEventVolume) c.volumeColumn = d[at++];
      if (b & kEventCommand) {
        c.command = d[at++];
        c.info = d[at++];
      }
      Song.patternReadOffset = static_cast<int32_t>(at);
      return ch;
    }
    at += need;
  }
  Song.patternReadOffset = static_cast<int32_t>(at);
  return 255;
}

void TriggerNote(uint8_t channel) {
  ChannelState& c = Channels[channel & 31];
  MixerChannel& voice = VoiceOf(c);
  const bool instrumentNamed = c.instrument >= 1 && c.instrument <= kMaxInstruments - 1;
  // Instrument 0 keeps the previous instrument and its sample offset; a non-empty instrument of a
  // type other than 1 clears currentInstrument, so the note below is not played.
  if (c.instrument != 0) {
    c.currentInstrument = c.instrument;
    c.sampleOffset = 0;
    if (instrumentNamed) {
      const InstrumentSlot& slot = Module.Instruments[c.instrument - 1];
      if (slot.type == 1) {
        c.c2spd = slot.c2spd;
        c.volume = static_cast<int8_t>(slot.volume);
        c.baseVolume = slot.volume;
        ApplyVolume(c);
        voice.slot = &slot;
      } else if (slot.type != 0) {
        c.currentInstrument = 0;
      }
    }
  }
  if (c.currentInstrument == 0) return;

  if (c.command == kSampleOffset) {
    // Info 0 reuses the last offset; info 0x20 gives 0x20 x 256 = 8192.
    if (c.info != 0) c.lastOffset = static_cast<uint16_t>(c.info * 256);
    c.sampleOffset = c.lastOffset;
  }

  const bool porta = c.command == kTonePorta || c.command == kPortaSlide;
  if (c.note == kNoteOff) {
    c.period = 0;
    ApplyPeriod(c);
    c.volume = 0;
    ApplyVolume(c);
    voice.routine = nullptr;
    voice.position = 0;
    voice.fraction = 0;
    c.portaTarget = -1;
  } else if (c.note != kNoNote) {
    if (!porta) {
      voice.fraction = 0;
      voice.position = c.sampleOffset;
      SetVoiceSample(voice);
      // An offset past the end of a looping sample wraps into the loop: with end 10000, loop start
      // 2000 and wrap length 8000, offset 12288 gives (2288 % 8000) + 2000 = 4288.
      if (voice.position >= voice.end && c.sampleOffset > 0 && voice.looping && voice.wrapLength != 0)
        voice.position = (voice.position - voice.end) % voice.wrapLength + voice.loopStart;
    }
    if (instrumentNamed && Module.Instruments[c.instrument - 1].type == 0) StopVoice(voice);
    c.lastNote = c.note;
    const int16_t p = ScalePeriod(NotePeriod(c.note), c.c2spd);
    // Under tone portamento the sample is not restarted and the period moves only if none was set
    // before; the new pitch is kept only as the target.
    if (c.basePeriod == 0 || !porta) {
      c.period = p;
      ApplyPeriod(c);
      c.basePeriod = p;
      c.wavePosition = 0;
    }
    c.portaTarget = p;
  }

  // The volume column is applied last, so it overrides the instrument's default volume.
  if (c.volumeColumn != kNoVolume) {
    c.volume = static_cast<int8_t>(c.volumeColumn);
    ApplyVolume(c);
    c.baseVolume = c.volumeColumn;
  }
}

void RowEffects() {
  for (int32_t ch = 0; ch <= Song.highestChannel; ++ch) {
    ChannelState& c = Channels[ch];
    if (c.info != 0) c.effectMemory = c.info;
    const uint8_t command = c.command;
    if (command == 0 || command == kVolumeSlide) {
      c.retrigCount = 0;
      // Command 0 and the volume slide restore the base period, undoing a vibrato or arpeggio
      // offset left from the previous row.
      if (c.period != c.basePeriod) {
        c.period = c.basePeriod;
        ApplyPeriod(c);
      }
      if (command == 0) continue;
    } else {
      if (command != kTremor) {
        c.tremorCount = 0;
        c.tremorOn = 1;
      }
      if (command != kVibrato && command != kVibratoSlide && command != kTremolo && command != kFineVibrato)
        c.wavePosition = static_cast<int16_t>(c.wavePosition | 0x80);
    }
    if (command < 27 && RowEffectTable[command]) {
      EffectMode = 0;
      RowEffectTable[command](c);
    }
  }
}

void PlayerTick() {
  PlayerRandom = static_cast<uint16_t>(((static_cast<uint32_t>(PlayerRandom) * 52719u) >> 16) + 5927u);

  if (Song.tick != 0) {
    for (int32_t ch = 0; ch <= Song.highestChannel; ++ch) {
      ChannelState& c = Channels[ch];
      if (c.command != 0 && c.command < 27 && TickEffectTable[c.command]) {
        EffectMode = 0;
        TickEffectTable[c.command](c);
      }
    }
  } else if (Song.patternDelay > 0) {
    // The row plays again with its first-tick effects; no events are read.
    Song.row = static_cast<int16_t>(Song.row - 1);
    RowEffects();
    --Song.patternDelay;
  } else {
    for (ChannelState& c : Channels) {
      c.note = kNoNote;
      c.instrument = 0;
      c.volumeColumn = kNoVolume;
      c.command = 0;
      c.info = 0;
    }
    if (Song.patternReadOffset == -1) {
      const bool known = Song.currentPattern >= 0 && Song.currentPattern < Module.patternCount;
      Song.currentPatternData = known ? Module.PatternData[Song.currentPattern] : nullptr;
      Song.currentPatternLength = known ? Module.patternLength[Song.currentPattern] : 0;
      if (Song.currentPatternData) FindRow();
    }
    for (uint8_t ch; (ch = ReadEvent()) != 255;) {
      // The event's fields were already stored by ReadEvent; only the note start is left out for
      // these channels.
      if ((Module.ChannelSettings[ch] & 0x7F) >= 16) continue;
      if (ch > Song.highestChannel) Song.highestChannel = static_cast<int8_t>(ch + 1 < 31 ? ch + 1 : 31);
      const ChannelState& c = Channels[ch];
      // With a special command whose info has high nibble 0xD, no note is started here; the effect
      // routines handle that channel's note.
      if (!(c.command == kSpecial && (c.info >> 4) == 0xD)) TriggerNote(ch);
    }
    RowEffects();
  }

  Song.tick = static_cast<uint8_t>(Song.tick + 1);
  // With speed 6, ticks 0..5 play one row and the sixth call moves to the next row.
  if (Song.tick < Song.speed) return;

  Song.row = static_cast<int16_t>(Song.row + 1);
  if (Song.pendingRow != -1) {
    Song.row = Song.pendingRow;
    Song.pendingRow = -1;
  }
  // A pending pattern loop holds back a break until its passes are done.
  if (Song.row >= static_cast<int16_t>(kRowsPerPattern) || (Song.loopCount == 0 && Song.breakFlag != 0)) {
    const uint8_t f = Song.breakFlag;
    Song.breakFlag = 0;
    if (f == 255) return;
    if (Song.jumpOrder != -1) {
      // NextOrder advances before reading, so it plays exactly the entry at jumpOrder.
      Song.orderPosition = Song.jumpOrder;
      Song.jumpOrder = -1;
    }
    Song.row = NextOrder();
  }
  Song.tick = 0;
}

void StartPlayer(uint8_t speed, uint8_t tempo, uint8_t globalVolume) {
  // Every field is cleared first; those whose "none" value is -1 are then set explicitly below.
  std::memset(&Song, 0, sizeof Song);
  FramesPerTick = TickFrames(OutputRate, kDefaultTempo);
  Song.speed = 6;
  Song.globalVolume = 64;
  // A tempo of 32 or less, and a speed of 0 or 255, keep the defaults of 125 and 6; a global
  // volume of 255 keeps 64.
  if (TempoSets(tempo)) FramesPerTick = TickFrames(OutputRate, tempo);
  if (globalVolume != 255) Song.globalVolume = static_cast<int8_t>(globalVolume);
  if (speed != 0 && speed != 255) Song.speed = speed;
  Song.minimumPeriod = Module.amigaLimits ? 453 : 64;
  Song.maximumPeriod = Module.amigaLimits ? 3424 : 32767;
  for (uint32_t k = 0; k < kChannels; ++k) Channels[k].channel = static_cast<uint8_t>(k);

  Song.currentPatternData = nullptr;
  Song.patternReadOffset = -1;
  Song.jumpOrder = -1;
  Song.loopStartRow = -1;
  Song.pendingRow = -1;
  EffectMode = 0;
  Song.orderPosition = 0;
  // NextOrder starts the song at the first playable order entry, from position 0.
  NextOrder();
  Song.highestChannel = 1;
}

}  // namespace music
