/*
 * Builds in-memory S3M module descriptions for tests. DemoSong is a 32-channel song of four
 * patterns that exercises many effect commands over synthesised instruments. SeedModules gives
 * small modules for fuzzing: one per command letter, one for the S sub-commands and one with
 * unusual header values, each serialised by Write. All instruments are computed from fixed
 * formulas or a fixed-seed generator, so every build produces the same bytes.
 */
#include "support/s3m_songs.h"

#include <cmath>

namespace s3m {
namespace {

constexpr double kPi = 3.14159265358979323846;
// One waveform cycle of 128 samples at this c2spd sounds at 261.6 Hz at C-4.
constexpr uint32_t kCycleC2spd = 33488;

// The numbers follow the order of m.instruments in DemoSong, counting from 1.
enum : uint8_t { kSine = 1, kSaw, kSquare, kNoise, kPluck, kTriangle, kKick };
// Semitones above C within one octave.
enum : uint8_t { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, B = 11 };

// One looping period of 128 samples, with the loop covering all of it. The scale keeps 8-bit
// samples within ±120 and 16-bit samples within ±30000.
Instrument Cycle(bool sixteen, int volume, double (*shape)(double)) {
  Instrument in;
  in.sixteenBit = sixteen;
  in.loop = true;
  in.loopBegin = 0;
  in.loopEnd = 128;
  in.c2spd = kCycleC2spd;
  in.volume = static_cast<uint8_t>(volume);
  const double scale = sixteen ? 30000.0 : 120.0;
  for (int i = 0; i < 128; ++i) in.samples.push_back(static_cast<int16_t>(std::lround(scale * shape(i / 128.0))));
  return in;
}

double Sine(double t) { return std::sin(2 * kPi * t); }
double Saw(double t) { return 2 * t - 1; }
double Square(double t) { return t < 0.5 ? 0.7 : -0.7; }
// Rises from -1 at t = 0 to 1 at t = 0.5, then falls back.
double Triangle(double t) { return t < 0.5 ? 4 * t - 1 : 3 - 4 * t; }

// A one-shot decaying burst. The generator's seed is fixed, so the samples are identical on every
// run.
Instrument Noise() {
  Instrument in;
  in.c2spd = 22050;
  in.volume = 40;
  uint32_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double decay = std::exp(-i / 500.0);
    // Bits 16 to 23 of the seed minus 128 give -128..127, scaled down by exp(-i / 500).
    in.samples.push_back(static_cast<int16_t>(static_cast<int8_t>(((seed >> 16) & 0xFF) - 128) * decay));
  }
  return in;
}

// Three harmonics with weights 1, 0.4 and 0.2, so the peak is at most 18000 * 1.6 = 28800, which
// fits in int16.
Instrument Pluck() {
  Instrument in;
  in.sixteenBit = true;
  in.c2spd = kCycleC2spd;
  in.volume = 48;
  for (int i = 0; i < 12000; ++i) {
    const double t = i / 128.0;
    const double v = std::sin(2 * kPi * t) + 0.4 * std::sin(4 * kPi * t) + 0.2 * std::sin(6 * kPi * t);
    in.samples.push_back(static_cast<int16_t>(std::lround(18000 * v * std::exp(-i / 3000.0))));
  }
  return in;
}

// The pitch falls from 250 Hz towards 50 Hz. The phase is accumulated step by step, so the falling
// pitch stays continuous.
Instrument Kick() {
  Instrument in;
  in.c2spd = 22050;
  in.volume = 60;
  double phase = 0;
  for (int i = 0; i < 4000; ++i) {
    phase += 2 * kPi * (50 + 200 * std::exp(-i / 400.0)) / 22050;
    in.samples.push_back(static_cast<int16_t>(std::lround(120 * std::sin(phase) * std::exp(-i / 1500.0))));
  }
  return in;
}

// Appends to the row, so one row can hold events for several channels.
void Put(Pattern& p, int row, const Event& e) { p.rows[static_cast<size_t>(row)].push_back(e); }

}  // namespace

Module DemoSong() {
  Module m;
  m.title = "hollow test song";
  m.globalVolume = 48;
  m.defaultPanning = 252;
  for (uint32_t k = 0; k < 32; ++k) {
    // An even k gives (k / 2) % 8 and an odd k gives 8 + (k / 2) % 8: k = 4 gives 2, k = 3 gives
    // 9.
    m.channelSettings[k] = static_cast<uint8_t>(k % 2 ? 8 + (k / 2) % 8 : (k / 2) % 8);
    // 0x20 is or-ed with a small value: k = 0 gives 0x25, k = 1 gives 0x2B.
    m.channelPanning[k] = static_cast<uint8_t>(0x20 | (k % 2 ? 10 + k % 5 : 5 - k % 5));
  }
  m.instruments = {Cycle(false, 24, Sine), Cycle(true, 24, Saw),      Cycle(false, 18, Square), Noise(),
                   Pluck(),                Cycle(true, 40, Triangle), Kick()};

  // Am, F, C, G: root and the two notes above it.
  const uint8_t chords[4][3] = {{A, C, E}, {F, A, C}, {C, E, G}, {G, B, D}};
  const uint8_t melody[16] = {E, G, A, C, B, A, G, E, D, E, G, A, G, E, D, C};
  for (int pi = 0; pi < 4; ++pi) {
    Pattern p;
    const uint8_t* chord = chords[pi];
    // Bass on 0 and 1, two octaves apart, with a slide into every fourth note.
    for (int row = 0; row < 64; row += 8) {
      // Rows 0, 16, 32 and 48 play in octave 1, rows 8, 24, 40 and 56 in octave 2; only row 24
      // carries the G command.
      const uint8_t n = Note(row % 16 ? 2 : 1, chord[0]);
      Put(p, row, {0, n, kTriangle, 40, row == 24 ? Command('G') : uint8_t{0}, 0x10});
      // (row / 8) % 3 cycles through root, third and fifth.
      Put(p, row, {1, Note(3, chord[(row / 8) % 3]), kTriangle, 20});
    }
    // Pads: three chord notes in two octaves, fading in, then slowly out.
    for (int k = 0; k < 6; ++k) {
      // Channels 2 to 7; k / 3 puts the first three notes in octave 3 and the next three in octave
      // 4.
      Put(p, 0, {static_cast<uint8_t>(2 + k), Note(static_cast<uint8_t>(3 + k / 3), chord[k % 3]), kSine, 6,
                 Command('D'), 0x10});
      Put(p, 32, {static_cast<uint8_t>(2 + k), kNoNote, 0, kNoVolume, Command('D'), 0x01});
    }
    // Arpeggios.
    for (int k = 0; k < 4; ++k)
      for (int row = 0; row < 64; row += 16)
        Put(p, row + k, {static_cast<uint8_t>(8 + k), Note(static_cast<uint8_t>(4 + k % 2), chord[0]), kSquare, 14,
                         Command('J'), k % 2 ? uint8_t{0x37} : uint8_t{0x47}});
    // Lead: a melody with vibrato, a fine vibrato and a vibrato slide.
    for (int i = 0; i < 16; ++i) {
      const int row = 4 * i;
      // The melody start moves four notes per pattern, and channel 13 runs two notes ahead of
      // channel 12.
      Put(p, row, {12, Note(5, melody[(i + 4 * pi) % 16]), kSaw, 22, Command('H'), 0x46});
      Put(p, row + 2, {12, kNoNote, 0, kNoVolume, Command('K'), 0x01});
      Put(p, row, {13, Note(4, melody[(i + 4 * pi + 2) % 16]), kSaw, 16, Command('U'), 0x38});
    }
    Put(p, 0, {14, Note(6, chord[1]), kSine, 12, Command('R'), 0x64});
    Put(p, 0, {15, Note(6, chord[2]), kSquare, 10, Command('I'), 0x41});
    // Info 0 on every later row of channels 14 and 15.
    for (int row = 1; row < 64; ++row) {
      Put(p, row, {14, kNoNote, 0, kNoVolume, Command('R'), 0x00});
      Put(p, row, {15, kNoNote, 0, kNoVolume, Command('I'), 0x00});
    }
    // Drums: kick, snare-like noise, hats with retrigger and cuts.
    for (int row = 0; row < 64; row += 2) {
      // The kick plays every 8 rows, the noise on rows 8, 24, 40 and 56, the hat on every even
      // row, and the Q voice on rows 14, 30, 46 and 62.
      if (row % 8 == 0) Put(p, row, {16, Note(4, C), kKick, 60});
      if (row % 16 == 8) Put(p, row, {17, Note(4, C), kNoise, 48});
      Put(p, row, {18, Note(5, C), kNoise, 20, Command('S'), 0xC2});
      if (row % 16 == 14) Put(p, row, {19, Note(5, G), kNoise, 24, Command('Q'), 0x12});
    }
    // Glides and slides.
    for (int row = 0; row < 64; row += 16) {
      Put(p, row, {20, Note(4, chord[0]), kSine, 18});
      Put(p, row + 8, {20, Note(4, chord[2]), 0, kNoVolume, Command('G'), 0x08});
      Put(p, row, {21, Note(5, chord[1]), kSquare, 10, Command('E'), 0x02});
      Put(p, row + 8, {21, kNoNote, 0, kNoVolume, Command('F'), 0x04});
      Put(p, row, {22, Note(3, chord[0]), kSaw, 14, Command('L'), 0x01});
      Put(p, row, {23, Note(4, chord[1]), kSine, 16, Command('F'), 0xF2});
    }
    // Tremolo and tremor voices with their waveforms.
    Put(p, 0, {24, Note(4, chord[2]), kSine, 16, Command('S'), 0x41});
    Put(p, 1, {24, kNoNote, 0, kNoVolume, Command('R'), 0x88});
    Put(p, 0, {25, Note(5, chord[0]), kSaw, 12, Command('S'), 0x32});
    Put(p, 1, {25, kNoNote, 0, kNoVolume, Command('H'), 0x24});
    Put(p, 0, {26, Note(3, chord[1]), kTriangle, 18, Command('X'), 0x20});
    Put(p, 0, {27, Note(5, chord[2]), kSquare, 8, Command('S'), 0x91});
    // Plucks: delayed echoes, sample offsets, panning.
    for (int row = 0; row < 64; row += 4) {
      const uint8_t n = Note(5, chord[(row / 4) % 3]);
      Put(p, row, {28, n, kPluck, 40, Command('S'), 0x82});
      Put(p, row, {29, n, kPluck, 20, Command('S'), 0xD3});
      Put(p, row + 2, {30, n, kPluck, 24, Command('O'), 0x08});
      // Row / 4 % 8 steps the info through 0x00 to 0x70, then repeats from row 32.
      Put(p, row, {31, Note(6, chord[0]), kPluck, 12, Command('X'), static_cast<uint8_t>(0x10 * (row / 4 % 8))});
    }
    // One-off commands on three of the four patterns.
    if (pi == 0) Put(p, 0, {31, kNoNote, 0, kNoVolume, Command('V'), 48});
    if (pi == 2) Put(p, 0, {30, kNoNote, 0, kNoVolume, Command('T'), 132});
    if (pi == 3) Put(p, 0, {30, kNoNote, 0, kNoVolume, Command('T'), 125});
    m.patterns.push_back(p);
  }
  // Plays the four patterns once, then stops.
  m.orders = {0, 1, 2, 3, kOrderEnd};
  return m;
}

std::vector<std::vector<uint8_t>> SeedModules() {
  std::vector<std::vector<uint8_t>> seeds;
  // The shared base is two instruments, two empty patterns, and an order list with a skip marker
  // between them.
  const auto basic = [] {
    Module m;
    Instrument loop = Cycle(false, 48, Sine);
    loop.c2spd = 8363;
    Instrument shot;
    shot.sixteenBit = true;
    // A 16-bit ramp from -15000 in steps of 150, ending at 14850; it has no loop.
    for (int i = 0; i < 200; ++i) shot.samples.push_back(static_cast<int16_t>(i * 150 - 15000));
    m.instruments = {loop, shot};
    m.patterns.resize(2);
    m.orders = {0, kOrderSkip, 1, kOrderEnd};
    return m;
  };
  // One module per command letter, the command on two channels with notes.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    Module m = basic();
    const uint8_t infos[] = {0x00, 0x12, 0x47, 0xF3, 0xE2, 0xD1, 0x8B, 0x3C};
    for (int row = 0; row < 64; row += 3) {
      // The eight info values cycle once every 24 rows.
      const uint8_t info = infos[(row / 3) % 8];
      m.patterns[0].rows[static_cast<size_t>(row)].push_back(
          {0, Note(4, static_cast<uint8_t>(row % 12)), 1, 40, Command(letter), info});
      m.patterns[1].rows[static_cast<size_t>(row)].push_back(
          {1, row % 9 ? Note(3, 4) : kNoteOff, 2, kNoVolume, Command(letter), static_cast<uint8_t>(info ^ 0x55)});
    }
    seeds.push_back(Write(m));
  }
  // The S sub-commands.
  {
    Module m = basic();
    // sub << 4 | 2 puts the sub-command in the high nibble: sub 3 gives 0x32, on row 12.
    for (int sub = 0; sub < 16; ++sub)
      m.patterns[0].rows[static_cast<size_t>(4 * sub)].push_back(
          {0, Note(4, 0), 1, 30, Command('S'), static_cast<uint8_t>(sub << 4 | 2)});
    seeds.push_back(Write(m));
  }
  // Header variants: flags, signed samples, panning table, odd speed and tempo.
  {
    Module m = basic();
    // Unusual header values: speed 1, tempo 255 and a panning table, with one slide at the maximum
    // info.
    m.flags = 0x51;
    m.sampleFormat = 1;
    m.defaultPanning = 252;
    m.channelPanning[0] = 0x2A;
    m.speed = 1;
    m.tempo = 255;
    m.patterns[0].rows[0].push_back({0, Note(7, 11), 1, 64, Command('G'), 0xFF});
    seeds.push_back(Write(m));
  }
  return seeds;
}

}  // namespace s3m
