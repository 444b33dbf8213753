// Effect commands. Each handler works on one channel; the song-wide ones
// (speed, tempo, jumps, loops, delays, global volume) write the song state.
#include "music/effects.h"

#include "music/mixer.h"
#include "music/module.h"
#include "music/output.h"
#include "shell/fixed.h"

namespace music {

// One full sine period in 64 steps, peaking at ±255; WaveValue reads it at half the wave position.
const int16_t WaveSineTable[64] = {
    0,    24,   49,   74,   97,   120,  141,  161,  180,  197,  212,  224,  235,  244,  250,  253,
    255,  253,  250,  244,  235,  224,  212,  197,  180,  161,  141,  120,  97,   74,   49,   24,
    0,    -24,  -49,  -74,  -97,  -120, -141, -161, -180, -197, -212, -224, -235, -244, -250, -253,
    -255, -253, -250, -244, -235, -224, -212, -197, -180, -161, -141, -120, -97,  -74,  -49,  -24};

// Entry 0 is 0, entry i is 8i - 256: a rising ramp from -248 to 248.
constexpr auto MakeRamp() {
  // Wrapped in a struct so a constexpr function can build and return the array; WaveRampTable then
  // refers to its member.
  struct Table {
    int16_t v[64];
  } t{};
  for (int i = 1; i < 64; ++i) t.v[i] = static_cast<int16_t>(8 * i - 256);
  return t;
}
constexpr auto kRamp = MakeRamp();
const int16_t (&WaveRampTable)[64] = kRamp.v;

// Only 32 values are listed, so entries 32..63 are zero: the square wave is 255 for the first half
// period and 0 for the second.
const uint8_t WaveSquareTable[64] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

// Both retrigger tables are indexed by the high nibble; a non-zero multiplier wins and scales by
// n/16, so 10 gives 10/16, 8 halves, 24 gives 1.5 times and 32 doubles the volume.
const int8_t RetrigAddTable[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
const uint8_t RetrigMulTable[16] = {0, 0, 0, 0, 0, 0, 10, 8, 0, 0, 0, 0, 0, 0, 24, 32};

namespace {

// D, E, F, I, J, Q, R and S take the channel's last non-zero info when their
// own is 0.
uint8_t Parameter(ChannelState& c) {
  // The stored info is replaced in place, so the remembered value is what any later handler on
  // this channel reads.
  if (c.info == 0) c.info = c.effectMemory;
  return c.info;
}

// H and U remember their own parameter; a speed of 0 keeps the remembered one.
uint8_t VibratoParameter(ChannelState& c) {
  uint8_t x = c.info ? c.info : c.vibratoMemory;
  // A zero speed nibble keeps the remembered speed with the new depth: info 0x05 over memory 0x83
  // gives 0x85.
  if ((x >> 4) == 0) x = static_cast<uint8_t>((x & 0x0F) | (c.vibratoMemory & 0xF0));
  c.info = x;
  c.vibratoMemory = x;
  return x;
}

void SetVolume(ChannelState& c, int32_t volume) {
  c.volume = static_cast<int8_t>(volume > 63 ? 63 : volume < 0 ? 0 : volume);
  ApplyVolume(c);
}

// Position and value of a waveform for vibrato and tremolo. `waveform` is
// 0 sine, 1 ramp, 2 square, 3 random; 4..7 the same without restart.
int32_t WaveValue(const ChannelState& c, uint32_t waveform, int32_t* position) {
  int32_t p = c.wavePosition & 0x7F;
  // Bit 7 of the position asks for a restart at 0; waveforms 4..7 ignore it and carry on.
  if (waveform < 4 && (c.wavePosition & 0x80)) p = 0;
  const int32_t i = (p >> 1) & 63;
  int32_t v;
  switch (waveform & 3) {
    case 1:
      v = WaveRampTable[i];
      break;
    case 2:
      v = WaveSquareTable[i];
      break;
    case 3:
      v = WaveSineTable[i];
      // The random waveform reads the sine but jumps the position by a random even step of 0..30.
      p += PlayerRandom & 0x1E;
      break;
    default:
      v = WaveSineTable[i];
      break;
  }
  *position = p;
  return v;
}

// ---- A, B, C: speed and song position ----

void SetSpeed(ChannelState& c) {
  if (c.info != 0) Song.speed = c.info;
}

void JumpToOrder(ChannelState& c) {
  // 255 sets a break without a jump target.
  if (c.info == 255) {
    Song.breakFlag = 255;
    return;
  }
  Song.jumpOrder = c.info;
  Song.breakFlag = 1;
}

void PatternBreak(ChannelState& c) {
  // The row is given in decimal nibbles: 0x25 is row 25; a nibble above 9 drops the whole break.
  const uint8_t h = c.info >> 4, l = c.info & 0x0F;
  if (h > 9 || l > 9) return;
  Song.breakFlag = 1;
  Song.breakRow = static_cast<uint8_t>(10 * h + l);
}

// ---- G, H, U: the steps that K and L continue with ----

void TonePortaStep(ChannelState& c) {
  int32_t speed;
  // EffectMode 1 means the call came through PortaSlide, whose info belongs to the volume slide,
  // so only the remembered speed is used.
  if (EffectMode == 1) {
    speed = c.portaMemory;
  } else {
    // A channel with no period yet jumps straight to the target.
    if (c.basePeriod == 0) {
      if (c.portaTarget == 0) return;
      c.basePeriod = c.period = c.portaTarget;
    }
    if (c.info == 0) c.info = c.portaMemory;
    if (c.info != 0) c.portaMemory = c.info;
    speed = c.info;
  }

  // A slide that sits on its target leaves the voice alone: whatever an
  // arpeggio, a vibrato or a slide to silence left there keeps sounding.
  if (c.basePeriod == c.portaTarget) return;
  if (c.basePeriod < c.portaTarget) {
    c.basePeriod = static_cast<int16_t>(fx::Low16(c.basePeriod + 4 * speed));
    // An upward slide overshoots by at most 4 * speed and is held at the target; the compare is
    // unsigned.
    if (static_cast<uint16_t>(c.basePeriod) > static_cast<uint16_t>(c.portaTarget)) c.basePeriod = c.portaTarget;
  } else {
    c.basePeriod = static_cast<int16_t>(fx::Low16(c.basePeriod - 4 * speed));
    if (c.basePeriod < c.portaTarget) c.basePeriod = c.portaTarget;
  }
  if (c.glissando == 0) {
    c.period = c.basePeriod;
    ApplyPeriod(c);
    return;
  }
  // With glissando on, the sliding period is rounded to the nearest semitone of PeriodTable and
  // only that is heard.
  const uint32_t y = static_cast<uint32_t>(c.c2spd) * static_cast<uint32_t>(static_cast<uint16_t>(c.basePeriod));
  if (c.basePeriod <= 0 || y >= 8363u * 65536u) {
    c.period = c.basePeriod;
  } else {
    const uint32_t f = y / 8363;
    // The octave: how often 14104 halves before it drops below f. Periods
    // above the highest note of octave 7 stay in octave 7.
    uint32_t octave = 0;
    // For f = 3000 the halvings 14104, 7052, 3526 stay at or above f, giving octave 3.
    for (uint32_t h = 14104; h >= f && octave < 7; h >>= 1) ++octave;
    uint32_t best = PeriodTable[0] >> octave;
    uint32_t bestDistance = best > f ? best - f : f - best;
    for (uint32_t i = 1; i < 12; ++i) {
      const uint32_t t = PeriodTable[i] >> octave;
      const uint32_t distance = t > f ? t - f : f - t;
      if (distance < bestDistance) {
        best = t;
        bestDistance = distance;
      }
    }
    const uint32_t z = best * 8363;
    // When best * 8363 / c2spd would not fit in 16 bits the unrounded period is kept.
    if ((z >> 16) >= c.c2spd)
      c.period = c.basePeriod;
    else
      c.period = static_cast<int16_t>(static_cast<uint16_t>(z / c.c2spd));
  }
  ApplyPeriod(c);
}

void Vibrate(ChannelState& c, uint8_t x, unsigned shift) {
  if (c.basePeriod <= 0) return;
  int32_t p;
  const int32_t v = WaveValue(c, (c.waveforms >> 1) & 7, &p);
  // Depth is (wave value * depth nibble) >> shift: value 255 with depth 4 and shift 5 gives 31.
  // The ST2 flag halves the divisor.
  const int32_t d = fx::Low16(v * (x & 0x0F)) >> (shift - (Module.st2Vibrato ? 1 : 0));
  c.period = static_cast<int16_t>(fx::Low16(c.basePeriod + d));
  ApplyPeriod(c);
  // Advances by twice the speed nibble, kept even in 0..126; clearing bit 7 means a restart in
  // WaveValue happens at most once.
  c.wavePosition = static_cast<int16_t>((p + 2 * (x >> 4)) & 0x7E);
}

void VibratoStep(ChannelState& c) {
  // Mode 2 comes from VibratoSlide, whose info is the volume slide's, so the remembered vibrato is
  // reused.
  const uint8_t x = EffectMode == 2 ? c.vibratoMemory : VibratoParameter(c);
  Vibrate(c, x, 5);
}

void TonePorta(ChannelState& c) { TonePortaStep(c); }
void Vibrato(ChannelState& c) { VibratoStep(c); }
// Same as H but with shift 7: a quarter of the depth.
void FineVibrato(ChannelState& c) { Vibrate(c, VibratoParameter(c), 7); }

// ---- D, K, L: volume slides ----

void VolumeSlide(ChannelState& c) {
  const uint8_t x = Parameter(c);
  const int32_t h = x >> 4, l = x & 0x0F;
  const bool first = Song.tick == 0;
  int32_t volume = c.volume;
  // 0x0F slides down 15 on every call; 0x3F raises by 3 and 0xF2 lowers by 2 on the first tick
  // only; 0xF0 adds 15 on every call; plain 0x40 or 0x04 move by 4 on each later tick.
  if (l == 15 && h == 0) {
    volume -= 15;
  } else if (l == 15) {
    if (first) volume += h;
  } else if (h == 15 && l == 0) {
    volume += 15;
  } else if (h == 15) {
    if (first) volume -= l;
  } else {
    // Fast slides also move on the first tick.
    if (first && !Module.fastSlides) return;
    volume += l == 0 ? h : -l;
  }
  SetVolume(c, volume);
  // K and L go on with the portamento or vibrato after the volume step.
  if (EffectMode == 1) TonePortaStep(c);
  if (EffectMode == 2) VibratoStep(c);
}

void VibratoSlide(ChannelState& c) {
  EffectMode = 2;
  VolumeSlide(c);
}

void PortaSlide(ChannelState& c) {
  EffectMode = 1;
  VolumeSlide(c);
}

// ---- E, F: portamento ----

// E and F slide on later ticks for parameters below 0xE0 (4 units per
// step) and once on the first tick for 0xE1..0xFF (extra fine, then fine).
// False when this tick has no slide; 0xE0 never slides.
bool PortaAmount(uint8_t x, int32_t* amount) {
  // E with 0x20 slides 128 units on each later tick; on the first tick 0xE3 slides 3 and 0xF3
  // slides 12.
  if (Song.tick != 0) {
    *amount = 4 * x;
    return x < 0xE0;
  }
  *amount = x <= 0xF0 ? (x & 0x0F) : 4 * (x & 0x0F);
  return x > 0xE0;
}

void PortaDown(ChannelState& c) {
  const uint8_t x = Parameter(c);
  int32_t amount;
  if (c.basePeriod <= 0 || !PortaAmount(x, &amount)) return;
  uint16_t p = static_cast<uint16_t>(c.period + amount);
  // The cap is an unsigned compare, so a sum that wraps negative is also held at 32767.
  if (p > 32767) p = 32767;
  c.period = static_cast<int16_t>(p);
  c.basePeriod = c.period;
  ApplyPeriod(c);
}

void PortaUp(ChannelState& c) {
  const uint8_t x = Parameter(c);
  int32_t amount;
  if (c.basePeriod <= 0 || !PortaAmount(x, &amount)) return;
  int32_t p = fx::Low16(c.period - amount);
  if (p < 0) p = 0;
  c.period = static_cast<int16_t>(p);
  c.basePeriod = c.period;
  ApplyPeriod(c);
}

// ---- I, J, Q, R ----

void Tremor(ChannelState& c) {
  const uint8_t x = Parameter(c);
  // With 0x32 the volume stays on for 4 calls and off for 3: the switching call counts, and each
  // count then runs down to 0.
  if (c.tremorCount != 0) {
    --c.tremorCount;
  } else if (c.tremorOn) {
    c.tremorOn = 0;
    c.volume = 0;
    ApplyVolume(c);
    c.tremorCount = x & 0x0F;
  } else {
    c.tremorOn = 1;
    c.volume = static_cast<int8_t>(c.baseVolume);
    ApplyVolume(c);
    c.tremorCount = x >> 4;
  }
}

void Arpeggio(ChannelState& c) {
  const uint8_t x = Parameter(c);
  const uint32_t phase = Song.tick % 3;
  // Ticks cycle through the base note, plus the high nibble, plus the low nibble, in semitones.
  const uint32_t a = phase == 0 ? 0 : phase == 1 ? (x >> 4) : (x & 0x0F);
  uint32_t s = (c.lastNote & 0x0F) + a;
  uint32_t o = c.lastNote & 0xF0;
  // The note byte is octave in the high nibble and semitone in the low: 0x4A plus 3 is 0x51.
  if (s >= 12) {
    o += 16 * (s / 12);
    s %= 12;
  }
  c.period = ScalePeriod(NotePeriod(static_cast<uint8_t>(o | s)), c.c2spd);
  ApplyPeriod(c);
}

void Retrigger(ChannelState& c) {
  const uint8_t x = Parameter(c);
  const uint8_t l = x & 0x0F;
  // The count is 1 after a retrigger, so with l = 3 the note restarts every third call.
  if (l == 0 || l > c.retrigCount) {
    ++c.retrigCount;
    return;
  }
  c.retrigCount = 0;
  VoiceOf(c).position = 0;
  const uint8_t h = x >> 4;
  int32_t volume = c.volume;
  if (RetrigMulTable[h] != 0)
    volume = (volume * RetrigMulTable[h]) >> 4;
  else
    volume += RetrigAddTable[h];
  SetVolume(c, volume);
  ++c.retrigCount;
}

void Tremolo(ChannelState& c) {
  uint8_t x = Parameter(c);
  // Like H, a zero speed keeps the remembered speed, but in effectMemory.
  if ((x >> 4) == 0) x = static_cast<uint8_t>((x & 0x0F) | (c.effectMemory & 0xF0));
  c.info = x;
  c.effectMemory = x;
  if (c.baseVolume == 0) return;
  int32_t p;
  const int32_t v = WaveValue(c, (c.waveforms >> 5) & 7, &p);
  // Value 255 with depth 8 moves the volume by 15 around baseVolume.
  SetVolume(c, c.baseVolume + ((v * (x & 0x0F)) >> 7));
  c.wavePosition = static_cast<int16_t>((p + 2 * (x >> 4)) & 0x7E);
}

// ---- T, V, X ----

void SetTempo(ChannelState& c) {
  // Frames per tick are recomputed from the output rate only for tempos that TempoSets accepts.
  if (TempoSets(c.info)) FramesPerTick = TickFrames(OutputRate, c.info);
}

void SetGlobalVolume(ChannelState& c) {
  // Values above 64 are ignored.
  if (c.info <= 64) Song.globalVolume = c.info;
}

void SetPanning(ChannelState& c) {
  // 0xA4 turns on surround at the centre; 0..0x7F is doubled to 0..254; anything else changes
  // nothing.
  if (c.info == 0xA4) {
    c.surround = 1;
    c.panning = 128;
  } else if (c.info <= 0x7F) {
    c.surround = 0;
    c.panning = static_cast<uint8_t>(2 * c.info);
  } else {
    return;
  }
  ApplyVolume(c);
}

// ---- S: special commands, x = the low nibble ----

void SetGlissando(ChannelState& c) { c.glissando = c.info & 0x0F; }

void SetVibratoWaveform(ChannelState& c) {
  // The vibrato waveform sits in bits 1..3 and the tremolo waveform in bits 5..7, as Vibrate and
  // Tremolo read them.
  c.waveforms = static_cast<uint8_t>((c.waveforms & 0xF0) | ((c.info & 7) * 2));
}

void SetTremoloWaveform(ChannelState& c) {
  c.waveforms = static_cast<uint8_t>(((c.info << 5) & 0xFF) | (c.waveforms & 0x0F));
}

void SetFinePanning(ChannelState& c) {
  // Multiplying by 17 spreads 0..15 over 0..255.
  c.panning = static_cast<uint8_t>((c.info & 0x0F) * 17);
  c.surround = 0;
  ApplyVolume(c);
}

void SetSurround(ChannelState& c) {
  const uint8_t x = c.info & 0x0F;
  if (x == 0) {
    c.surround = 0;
  } else if (x == 1) {
    c.surround = 1;
    c.panning = 128;
  } else {
    return;
  }
  ApplyVolume(c);
}

void PatternLoop(ChannelState& c) {
  const uint8_t x = c.info & 0x0F;
  // x = 0 marks the loop start.
  if (x == 0) {
    Song.loopStartRow = Song.row;
    return;
  }
  uint32_t n;
  // The first hit with x = 2 sets n to 3: two jumps back, then the third hit ends the loop, so the
  // body plays x + 1 times.
  if (Song.loopCount == 0) {
    n = x + 1u;
    if (Song.loopStartRow == -1) Song.loopStartRow = 0;
  } else {
    n = Song.loopCount;
  }
  if (n > 1) {
    Song.pendingRow = Song.loopStartRow;
    Song.loopCount = static_cast<uint8_t>(n - 1);
    Song.patternReadOffset = -1;
  } else {
    Song.loopCount = 0;
    // Once the loop ends, the next loop starts after this row.
    Song.loopStartRow = static_cast<int16_t>(Song.row + 1);
  }
}

void StartNoteCut(ChannelState& c) { c.cutCount = c.info & 0x0F; }

void NoteCut(ChannelState& c) {
  if (c.cutCount == 0) return;
  // The cut lands on the call that brings the count to 0: SC3 cuts on the third call.
  if (--c.cutCount == 0) VoiceOf(c).step = 0;
}

void StartNoteDelay(ChannelState& c) { c.delayCount = c.info & 0x0F; }

void NoteDelay(ChannelState& c) {
  if (c.delayCount == 0) return;
  if (--c.delayCount == 0) TriggerNote(c.channel);
}

void PatternDelay(ChannelState& c) {
  // Only a delay set while none is pending counts, so a later one in the same row is ignored.
  if (Song.patternDelay == 0) Song.patternDelay = c.info & 0x0F;
}

void SpecialRow(ChannelState& c) {
  // Dispatch on the high nibble of S; entries without a handler do nothing.
  const EffectHandler h = SpecialRowTable[Parameter(c) >> 4];
  if (h) h(c);
}

void SpecialTick(ChannelState& c) {
  const EffectHandler h = SpecialTickTable[Parameter(c) >> 4];
  if (h) h(c);
}

}  // namespace

// Indexed by S's high nibble: 1 glissando, 3 and 4 waveforms, 8 fine panning, 9 surround, B loop,
// C cut, D delay, E pattern delay.
const EffectHandler SpecialRowTable[16] = {
    nullptr,        SetGlissando, nullptr,      SetVibratoWaveform, SetTremoloWaveform, nullptr,
    nullptr,        nullptr,      SetFinePanning, SetSurround,      nullptr,            PatternLoop,
    StartNoteCut,   StartNoteDelay, PatternDelay, nullptr};

const EffectHandler SpecialTickTable[16] = {nullptr, nullptr, nullptr, nullptr, nullptr,  nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr,  nullptr,
                                            NoteCut, NoteDelay, nullptr, nullptr};

// Both effect tables are indexed by the command letter's place in the alphabet, 1 being A, with 0
// for no command. D, E, F, I, J and Q are in both, and their handlers tell the first tick apart
// through Song.tick.
const EffectHandler RowEffectTable[27] = {
    nullptr,     SetSpeed, JumpToOrder, PatternBreak, VolumeSlide, PortaDown, PortaUp,
    nullptr,     nullptr,  Tremor,      Arpeggio,     nullptr,     nullptr,   nullptr,
    nullptr,     nullptr,  nullptr,     Retrigger,    nullptr,     SpecialRow, SetTempo,
    nullptr,     nullptr,  nullptr,     SetPanning,   nullptr,     nullptr};

const EffectHandler TickEffectTable[27] = {
    nullptr,      nullptr,     nullptr, nullptr,     VolumeSlide,  PortaDown,     PortaUp,
    TonePorta,    Vibrato,     Tremor,  Arpeggio,    VibratoSlide, PortaSlide,    nullptr,
    nullptr,      nullptr,     nullptr, Retrigger,   Tremolo,      SpecialTick,   nullptr,
    FineVibrato,  SetGlobalVolume, nullptr, nullptr, nullptr,      nullptr};

}  // namespace music
