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
