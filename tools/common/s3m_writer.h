// Writes Scream Tracker 3 modules (S3M) in memory: header, order list,
// instrument headers with their "SCRS" tag, sample data at paragraph
// boundaries and packed patterns. Used by the tests to build small modules
// and by the soundtrack generator to write the show's music.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "music/s3m_layout.h"

namespace s3m {

// The special values are the player's own.
using music::kNoNote;
using music::kNoteOff;
using music::kNoVolume;
using music::kOrderEnd;
using music::kOrderSkip;

// A note byte: octave in the high nibble, semitone 0..11 in the low one.
constexpr uint8_t Note(uint8_t octave, uint8_t semitone) { return static_cast<uint8_t>(octave << 4 | semitone); }
// Command number of an effect letter ('A' = 1 .. 'Z' = 26).
constexpr uint8_t Command(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

struct Event {
  uint8_t channel = 0;             // 0..31
  uint8_t note = kNoNote;          // with instrument: written when either is set
  uint8_t instrument = 0;          // 1..99, 0 none
  uint8_t volume = kNoVolume;      // 0..64, 255 none
  uint8_t command = 0;             // 1..26, 0 none
  uint8_t info = 0;
};

struct Pattern {
  std::array<std::vector<Event>, 64> rows;
  // When not empty, written instead of packing `rows` (for damaged data).
  std::vector<uint8_t> raw;
};

struct Instrument {
  uint8_t type = 1;               // 1 sample, 0 empty
  std::string name;               // up to 28 characters
  std::string fileName;           // up to 12 characters
  bool sixteenBit = false;
  bool loop = false;
  uint32_t loopBegin = 0;
  uint32_t loopEnd = 0;
  uint8_t volume = 64;            // 0..64
  uint32_t c2spd = 8363;
  uint8_t packing = 0;            // 0 = plain samples
  // Signed sample values (8-bit ones in -128..127); written in the module's
  // sample format.
  std::vector<int16_t> samples;
  // When not empty, these bytes are the sample data as stored, verbatim.
  std::vector<uint8_t> rawSamples;
};

struct Module {
  std::string title;              // up to 27 characters
  uint8_t type = music::kModuleFileType;
  uint8_t flags = 0;              // bit 0 ST2 vibrato, bit 4 amiga limits, bit 6 fast slides
  uint16_t trackerVersion = 0x1320;
  uint16_t sampleFormat = 2;      // 1 signed, 2 unsigned
  uint8_t globalVolume = 64;
  uint8_t speed = 6;
  uint8_t tempo = 125;
  uint8_t masterVolume = 0xB0;    // bit 7 stereo
  uint8_t defaultPanning = 0;     // 252 = the channel panning table is written
  std::array<uint8_t, 32> channelSettings{};
  std::array<uint8_t, 32> channelPanning{};
  std::vector<uint8_t> orders;    // written as given (count = size)
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;

  Module();  // channels 0..15 in use (left, right alternating), 16..31 unused
};

// Where the parts ended up in the written bytes (for tests that damage them).
struct Layout {
  std::vector<uint32_t> instrumentHeaders;  // offset of each instrument header
  std::vector<uint32_t> sampleData;         // offset of each sample's data (0 = none)
  std::vector<uint32_t> patterns;           // offset of each pattern's length word
  uint32_t panningTable = 0;                // 0 when not written
};

// Packs one pattern's rows into the S3M row format (without the length word).
std::vector<uint8_t> PackPattern(const Pattern& pattern);

std::vector<uint8_t> Write(const Module& module, Layout* layout = nullptr);

}  // namespace s3m
