// The loaded song: order list, channel settings, instrument slots with their
// sample data in signed, mixer-ready form, and the patterns in packed form.
#pragma once

#include <cstdint>

#include "music/s3m_layout.h"

namespace music {

constexpr uint32_t kMaxOrders = 256;
constexpr uint32_t kMaxInstruments = 100;
constexpr uint32_t kMaxPatterns = 100;
constexpr uint32_t kChannels = 32;
constexpr uint32_t kRowsPerPattern = 64;
// Samples appended to every sample: the unrolled loop or the fade to zero.
constexpr uint32_t kSampleTail = 514;
// Zero bytes before every sample, for the interpolator's look-back.
constexpr uint32_t kSampleGuard = 4;
// The mixer ends a one-shot voice this many samples into its fade.
constexpr uint32_t kOneShotRunOut = 32;
// A music file larger than this is cut (the loader never needs more).
constexpr uint32_t kMaxModuleBytes = 16u << 20;

struct InstrumentSlot {
  uint8_t* data;             // first sample (block + 4), null when nothing was loaded
  uint8_t* block;            // heap block: guard, samples, tail; freed by MusicStop
  uint8_t volume;            // default volume 0..63
  uint8_t flags;             // kSampleLoops, kSample16Bit
  uint8_t type;              // 1 sample, 0 empty, other values not playable
  uint16_t c2spd;            // rate of the base pitch in Hz, 0..0xFFFF
  uint32_t length;           // samples stored
  uint32_t loopBegin;        // first sample of the loop
  uint32_t loopEnd;          // sample after the loop
  uint32_t extendedLoopEnd;  // loopBegin + the unrolled loop length; the mixer's end
};

struct MusicModule {
  uint8_t OrderList[kMaxOrders];  // pattern numbers; 254 skip, 255 end of song
  uint16_t orderCount;            // 0..256
  uint16_t instrumentCount;       // 0..100
  uint16_t patternCount;          // 0..100
  // 255 unused; bit 7 off; low 7 bits below 16 a sample channel, bit 3 right.
  uint8_t ChannelSettings[kChannels];
  InstrumentSlot Instruments[kMaxInstruments];  // slot i is instrument i + 1
  uint8_t* PatternData[kMaxPatterns];           // packed rows, or null
  uint32_t patternLength[kMaxPatterns];         // bytes in PatternData[i]
  uint8_t st2Vibrato;                           // coarser vibrato depth
  uint8_t amigaLimits;                          // periods kept inside 453..3424
  uint8_t fastSlides;                           // volume slides run on the first tick too
  int32_t MasterVolume;                         // 32
};

extern MusicModule Module;

// A module may name the same sample data from several instruments (or
// claim overlapping stretches of the file), so what the loader copies is
// bounded by what the file holds: a module whose samples would need more
// than this many times its own size is refused.
constexpr uint32_t kMaxSampleBytesPerFileByte = 4;

// Why the last LoadModule failed.
enum class ModuleFault : uint8_t {
  None,
  NotModule,        // no S3M header
  SamplesTooLarge,  // the samples would need more than the bound above
  OutOfMemory,
};
struct ModuleLoadFault {
  ModuleFault fault;
  uint64_t sampleBytes;  // SamplesTooLarge: what the samples would need
  uint32_t fileBytes;    // the size the bound was taken from
};
ModuleLoadFault LastModuleFault();
// One line for a failed load (no newline), e.g. "its samples would need ...".
void DescribeModuleFault(const ModuleLoadFault& fault, char* out, uint32_t outSize);

// What a module cut short lacks: the parts its tables name that lie
// wholly or partly past the end of the file. The loader keeps what the file
// holds (a part past the end is skipped, one that runs past it is cut), so
// the song still plays, with notes or instruments gone.
struct ModuleShortfall {
  uint32_t fileBytes;        // the bytes the file holds
  uint64_t neededBytes;      // where the last part it names ends
  uint16_t orders;           // order list entries past the end
  uint16_t orderCount;       // entries the module names
  uint16_t instruments;      // instrument headers past the end (or their table entries)
  uint16_t instrumentCount;  // instruments the module names
  uint16_t samplesMissing;   // instruments whose sample data begins past the end
  uint16_t samplesCut;       // ... that begins inside and runs past it
  uint16_t sampleCount;      // instruments with sample data
  uint16_t patternsMissing;  // patterns whose data begins past the end
  uint16_t patternsCut;      // ... that begins inside and runs past it
  uint16_t patternCount;     // patterns the module names
};
// Whether anything is missing.
inline bool EndsEarly(const ModuleShortfall& s) { return s.neededBytes > s.fileBytes; }
// The last LoadModule's (all zero counts when the file is whole).
ModuleShortfall LastModuleShortfall();
// One line (no newline): "ends at byte 4096 of the 778800 its parts need;
// past the end: 40 of 41 patterns (1 more cut short), the sample data of
// 14 of 14 instruments".
void DescribeModuleShortfall(const ModuleShortfall& shortfall, char* out, uint32_t outSize);

// Parses an S3M module of `size` bytes into Module and sets the player's
// start values. False when the bytes are not a module (nothing changed),
// its samples would need more than the bound above or memory ran out
// (everything made so far released); LastModuleFault says which.
bool LoadModule(const uint8_t* data, uint32_t size);

// Unrolls short loops and appends the loop continuation or the fade tail to
// every loaded sample. False when a block cannot grow.
bool ExtendSamples();

// Frees every sample block and pattern copy and clears their pointers.
void FreeModuleMemory();

// Heap used by the music; every allocation goes through these so that a
// test can make the n-th one fail (-1: none fails).
void* MusicAlloc(uint32_t bytes);
void* MusicZeroAlloc(uint32_t bytes);
void* MusicRealloc(void* block, uint32_t bytes);
void MusicFree(void* block);
void FailAllocationAfter(int32_t count);

}  // namespace music
