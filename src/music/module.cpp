// S3M loader. Everything read from the file goes through Bytes, which never
// reads past the end: a table, header, pattern or sample that reaches past
// the data is cut or skipped.
#include "music/module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "music/mixer.h"
#include "music/output.h"
#include "music/player.h"
#include "shell/bytes.h"

namespace music {

MusicModule Module;

namespace {

// Allocations that may still succeed before every later one fails; -1 switches the countdown off.
int32_t AllocationsLeft = -1;
// LoadModule resets both of these at its start, so LastModuleFault and LastModuleShortfall
// describe only the latest load.
ModuleLoadFault LastFault{ModuleFault::None, 0, 0};
ModuleShortfall LastShortfall{};

// Records the reason and returns false, so each failing path in LoadModule can end with a single
// return Fail(...).
bool Fail(ModuleFault fault, uint64_t sampleBytes = 0, uint32_t fileBytes = 0) {
  LastFault = {fault, sampleBytes, fileBytes};
  return false;
}

// The count stays at zero once reached. FailAllocationAfter(2) therefore lets two allocations
// through and fails the third and every one after it.
bool AllocationFails() {
  if (AllocationsLeft < 0) return false;
  if (AllocationsLeft == 0) return true;
  --AllocationsLeft;
  return false;
}

// Bounds-checked little-endian reads; bytes past the end read as zero.
struct Bytes {
  const uint8_t* data;
  uint32_t size;

  // Tests offset first so that size - offset cannot wrap. An empty read at offset == size passes;
  // a one-byte read there does not.
  bool Has(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }
  uint8_t U8(uint64_t offset) const { return offset < size ? data[offset] : 0; }
  uint16_t U16(uint64_t offset) const { return Has(offset, 2) ? shell::LoadU16(data + offset) : 0; }
  uint32_t U32(uint64_t offset) const { return Has(offset, 4) ? shell::LoadU32(data + offset) : 0; }
};

// An instrument header must hold everything up to and including c2spd.
constexpr uint32_t kInstrumentHeaderBytes = 0x24;

// The pointer is 24 bits, a high byte above a 16-bit word, counted in 16-byte paragraphs. A high
// byte of 1 and a word of 2 give 0x10002 × 16 = 0x100020.
uint64_t SampleDataOffset(const Bytes& in, uint64_t header) {
  const uint32_t paragraph = (static_cast<uint32_t>(in.U8(header + kSampleParagraphHighAt)) << 16) | in.U16(header + kSampleParagraphAt);
  return static_cast<uint64_t>(paragraph) * 16;
}

void FillSlot(const Bytes& in, uint64_t at, InstrumentSlot& s) {
  s.type = in.U8(at + kInstrumentTypeAt);
  s.length = in.U32(at + kSampleLengthAt);
  s.loopBegin = in.U32(at + kLoopBeginAt);
  s.loopEnd = in.U32(at + kLoopEndAt);
  // Read as signed, so bytes 128 to 255 land on 0 while 64 to 127 land on 63.
  const int8_t volume = static_cast<int8_t>(in.U8(at + kVolumeAt));
  s.volume = volume > 63 ? 63 : volume < 0 ? 0 : static_cast<uint8_t>(volume);
  s.flags = in.U8(at + kSampleFlagsAt);
  const uint32_t c2spd = in.U32(at + kC2spdAt);
  s.c2spd = c2spd > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(c2spd);

  // Keep only the whole samples that the data holds.
  const uint64_t sampleAt = SampleDataOffset(in, at);
  const uint32_t width = (s.flags & kSample16Bit) ? 2 : 1;
  // Whole samples only. A 16-bit sample with 5 bytes left in the file keeps 2 samples; data
  // starting at or past the end keeps none.
  const uint64_t room = sampleAt < in.size ? (in.size - sampleAt) / width : 0;
  if (s.length > room) s.length = static_cast<uint32_t>(room);

  // After these steps a set kSampleLoops means loopBegin < loopEnd <= length, so a loop holds at
  // least one sample. Length 100 with loop 120..130 has loopEnd cut to 100, below loopBegin, and
  // becomes a one-shot.
  if (s.loopEnd == s.loopBegin) {
    s.flags &= static_cast<uint8_t>(~kSampleLoops);
  } else if (s.loopEnd < s.loopBegin) {
    s.loopEnd = s.loopBegin + 1;
  }
  if (s.loopEnd > s.length) s.loopEnd = s.length;
  if (s.loopEnd == s.loopBegin) s.flags &= static_cast<uint8_t>(~kSampleLoops);
  // A loop that begins at or past the end cannot be unrolled: the sample
  // plays once instead.
  if (s.loopEnd < s.loopBegin) s.flags &= static_cast<uint8_t>(~kSampleLoops);
}

// Whether slot i gets sample data copied from the file.
bool WantsSampleData(const Bytes& in, uint64_t header, const InstrumentSlot& s) {
  // A zero header marks a slot LoadModule skipped. Only type 1, unpacked, with a nonzero data
  // offset and a length left after FillSlot's cut, gets data.
  return header != 0 && s.length != 0 && s.type == 1 && in.U8(header + kPackingAt) == 0 && SampleDataOffset(in, header) != 0;
}

// Bytes copied for a slot's sample: a looping sample keeps up to its loop end.
uint32_t SampleCopyBytes(const InstrumentSlot& s) {
  // Looping samples stop at the loop end, since ExtendSamples rebuilds what follows. A 16-bit
  // sample of 1000 with loopEnd 800 copies 1600 bytes.
  const uint32_t length = (s.flags & kSampleLoops) && s.length > s.loopEnd ? s.loopEnd : s.length;
  return length * ((s.flags & kSample16Bit) ? 2 : 1);
}

bool LoadSampleData(const Bytes& in, uint64_t header, uint16_t sampleFormat, InstrumentSlot& s) {
  // The length is cut the same way, so the stored length matches the bytes copied and
  // ExtendSamples appends its tail right at loopEnd.
  if ((s.flags & kSampleLoops) && s.length > s.loopEnd) s.length = s.loopEnd;
  const uint32_t width = (s.flags & kSample16Bit) ? 2 : 1;
  const uint32_t bytes = SampleCopyBytes(s);
  // The guard bytes are left unset here; ExtendSamples zeroes them after it resizes the block.
  s.block = static_cast<uint8_t*>(MusicAlloc(bytes + kSampleGuard));
  if (!s.block) return false;
  s.data = s.block + kSampleGuard;
  // FillSlot cut the length to what the data holds.
  std::memcpy(s.data, in.data + SampleDataOffset(in, header), bytes);
  // Unsigned samples become signed by adding 0x80 to the top byte, so unsigned silence 0x80
  // becomes 0. For 16-bit data only the second byte of each little-endian pair changes.
  if (sampleFormat != kSignedSamples) {
    if (width == 1) {
      for (uint32_t i = 0; i < bytes; ++i) s.data[i] = static_cast<uint8_t>(s.data[i] + 0x80);
    } else {
      for (uint32_t i = 0; i < bytes; i += 2) s.data[i + 1] = static_cast<uint8_t>(s.data[i + 1] + 0x80);
    }
  }
  return true;
}

bool LoadPattern(const Bytes& in, uint64_t at, uint32_t index) {
  // A header outside the data also reads as length zero. Either way the pattern stays null, which
  // is not an error.
  const uint32_t length = in.U16(at);
  if (length == 0 || !in.Has(at, 2)) return true;
  // A block that reaches past the data keeps what is there.
  const uint64_t available = in.size - (at + 2);
  const uint32_t kept = length < available ? length : static_cast<uint32_t>(available);
  if (kept == 0) return true;
  auto* copy = static_cast<uint8_t*>(MusicAlloc(kept));
  // This is the only false return, and LoadModule reports it as OutOfMemory.
  if (!copy) return false;
  std::memcpy(copy, in.data + at + 2, kept);
  Module.PatternData[index] = copy;
  Module.patternLength[index] = kept;
  return true;
}

}  // namespace

// A zero-byte request still asks for one byte, so null here means a failed allocation, real or
// forced by FailAllocationAfter.
void* MusicAlloc(uint32_t bytes) { return AllocationFails() ? nullptr : std::malloc(bytes ? bytes : 1); }
void* MusicZeroAlloc(uint32_t bytes) { return AllocationFails() ? nullptr : std::calloc(bytes ? bytes : 1, 1); }
// On failure the old block is left untouched, so a caller still holding its pointer can free it.
void* MusicRealloc(void* block, uint32_t bytes) {
  return AllocationFails() ? nullptr : std::realloc(block, bytes ? bytes : 1);
}
void MusicFree(void* block) { std::free(block); }
void FailAllocationAfter(int32_t count) { AllocationsLeft = count; }

ModuleLoadFault LastModuleFault() { return LastFault; }
ModuleShortfall LastModuleShortfall() { return LastShortfall; }

void DescribeModuleShortfall(const ModuleShortfall& s, char* out, uint32_t outSize) {
  if (!EndsEarly(s)) {
    std::snprintf(out, outSize, "whole");
    return;
  }
  // n holds what snprintf would have written. Once it reaches outSize the text was cut, and each
  // later add returns without writing.
  int n = std::snprintf(out, outSize, "ends early, at byte %u of the %llu its parts need; past the end:", s.fileBytes,
                        static_cast<unsigned long long>(s.neededBytes));
  const char* separator = " ";
  // A part appears only if something is missing or cut. The first part gets a space and later ones
  // a comma, so a separator still equal to " " afterward means no part was listed.
  const auto add = [&](const char* what, uint32_t missing, uint32_t cut, uint32_t of) {
    if ((missing == 0 && cut == 0) || n < 0 || static_cast<uint32_t>(n) >= outSize) return;
    if (missing > 0 && cut > 0)
      n += std::snprintf(out + n, outSize - n, "%s%s%u of %u (and %u more cut short)", separator, what, missing, of, cut);
    else if (missing > 0)
      n += std::snprintf(out + n, outSize - n, "%s%s%u of %u", separator, what, missing, of);
    else
      n += std::snprintf(out + n, outSize - n, "%s%s%u of %u cut short", separator, what, cut, of);
    separator = ", ";
  };
  add("patterns: ", s.patternsMissing, s.patternsCut, s.patternCount);
  add("sample data of instruments: ", s.samplesMissing, s.samplesCut, s.sampleCount);
  add("instrument headers: ", s.instruments, 0, s.instrumentCount);
  add("orders: ", s.orders, 0, s.orderCount);
  // Nothing was counted, yet neededBytes exceeds the file. That figure starts at the end of the
  // header tables, which can lie past a short file.
  if (n >= 0 && static_cast<uint32_t>(n) < outSize && std::strcmp(separator, " ") == 0)
    std::snprintf(out + n, outSize - n, " the end of its tables");
}

void DescribeModuleFault(const ModuleLoadFault& f, char* out, uint32_t outSize) {
  switch (f.fault) {
    case ModuleFault::None: std::snprintf(out, outSize, "loaded"); break;
    case ModuleFault::NotModule: std::snprintf(out, outSize, "not an S3M module this player can load"); break;
    case ModuleFault::SamplesTooLarge:
      std::snprintf(out, outSize,
                    "its instruments name %llu bytes of sample data, more than %u times the file's %u bytes "
                    "(instruments sharing or overlapping one sample)",
                    static_cast<unsigned long long>(f.sampleBytes), kMaxSampleBytesPerFileByte, f.fileBytes);
      break;
    case ModuleFault::OutOfMemory: std::snprintf(out, outSize, "not enough memory to load it"); break;
  }
}

void FreeModuleMemory() {
  // Freeing a null block does nothing, so slots that were never loaded pass through too. Only the
  // pointers are cleared; other slot fields stay.
  for (InstrumentSlot& s : Module.Instruments) {
    MusicFree(s.block);
    s.block = nullptr;
    s.data = nullptr;
  }
  for (uint32_t i = 0; i < kMaxPatterns; ++i) {
    MusicFree(Module.PatternData[i]);
    Module.PatternData[i] = nullptr;
    Module.patternLength[i] = 0;
  }
}

bool LoadModule(const uint8_t* data, uint32_t size) {
  // Sample sizes with their tails must stay countable in 32 bits.
  if (size > kMaxModuleBytes * 64u) size = kMaxModuleBytes * 64u;
  const Bytes in{data, size};
  LastFault = {ModuleFault::None, 0, 0};
  LastShortfall = {};
  // Returns before Module is touched, so bytes that are not a module leave the previous song in
  // place.
  if (size < 112 || in.U8(kFileTypeAt) != kModuleFileType || std::memcmp(data + kModuleTagAt, "SCRM", 4) != 0) return Fail(ModuleFault::NotModule);

  uint32_t orders = in.U16(kOrderCountAt);
  uint32_t instruments = in.U16(kInstrumentCountAt);
  uint32_t patterns = in.U16(kPatternCountAt);
  // The counts are capped first because the table positions below are derived from them.
  if (orders > kMaxOrders) orders = kMaxOrders;
  if (instruments > kMaxInstruments) instruments = kMaxInstruments;
  if (patterns > kMaxPatterns) patterns = kMaxPatterns;
  const uint8_t headerFlags = in.U8(kHeaderFlagsAt);
  const uint16_t tracker = in.U16(kTrackerVersionAt);
  const uint16_t sampleFormat = in.U16(kSampleFormatAt);

  // The tables follow each other at positions set by the capped counts.
  const uint64_t orderAt = kHeaderBytes;
  // With 10 orders and 3 instruments, the instrument table starts 10 bytes after the header and
  // the pattern table 6 bytes after that.
  const uint64_t instrumentTableAt = orderAt + orders;
  const uint64_t patternTableAt = instrumentTableAt + 2 * instruments;
  const uint64_t panningAt = patternTableAt + 2 * patterns;

  // Orders the data does not hold are not part of the song.
  const uint32_t ordersHeld = size - orderAt < orders ? static_cast<uint32_t>(size - orderAt) : orders;
  // What the file lacks of what its tables name, for the person to be told.
  ModuleShortfall& lacks = LastShortfall;
  // The survey below only counts; it allocates nothing and writes nothing into Module.
  lacks = {};
  lacks.fileBytes = size;
  lacks.neededBytes = panningAt;  // the header and its tables
  lacks.orders = static_cast<uint16_t>(orders - ordersHeld);
  lacks.orderCount = static_cast<uint16_t>(orders);
  lacks.instrumentCount = static_cast<uint16_t>(instruments);
  lacks.patternCount = static_cast<uint16_t>(patterns);
  const auto needs = [&](uint64_t end) { lacks.neededBytes = std::max(lacks.neededBytes, end); };
  for (uint32_t i = 0; i < instruments; ++i) {
    if (!in.Has(instrumentTableAt + 2 * i, 2)) {
      ++lacks.instruments;
      continue;
    }
    const uint64_t at = static_cast<uint64_t>(in.U16(instrumentTableAt + 2 * i)) * 16;
    // A zero pointer is an empty slot, neither needed nor lacking.
    if (at == 0) continue;
    needs(at + kInstrumentHeaderBytes);
    if (!in.Has(at, kInstrumentHeaderBytes)) {
      ++lacks.instruments;
      continue;
    }
    const uint32_t length = in.U32(at + kSampleLengthAt);
    const uint64_t sampleAt = SampleDataOffset(in, at);
    // Instruments with no sample data to load add nothing to sampleCount or neededBytes.
    if (in.U8(at + kInstrumentTypeAt) != 1 || length == 0 || sampleAt == 0 || in.U8(at + kPackingAt) != 0) continue;
    ++lacks.sampleCount;
    const uint64_t end = sampleAt + static_cast<uint64_t>(length) * ((in.U8(at + kSampleFlagsAt) & kSample16Bit) ? 2 : 1);
    needs(end);
    // Data starting past the end counts as missing; data starting inside but running past it
    // counts as cut.
    if (sampleAt >= size)
      ++lacks.samplesMissing;
    else if (end > size)
      ++lacks.samplesCut;
  }
  for (uint32_t i = 0; i < patterns; ++i) {
    if (!in.Has(patternTableAt + 2 * i, 2)) {
      ++lacks.patternsMissing;
      continue;
    }
    const uint64_t at = static_cast<uint64_t>(in.U16(patternTableAt + 2 * i)) * 16;
    if (at == 0) continue;
    if (!in.Has(at, 2)) {
      needs(at + 2);
      ++lacks.patternsMissing;
      continue;
    }
    const uint64_t end = at + 2 + in.U16(at);
    needs(end);
    if (end > size) ++lacks.patternsCut;
  }
  // From here on Module is being replaced. Order entries past ordersHeld stay zero.
  std::memset(Module.OrderList, 0, sizeof Module.OrderList);
  std::memcpy(Module.OrderList, data + orderAt, ordersHeld);
  Module.orderCount = static_cast<uint16_t>(ordersHeld);
  Module.instrumentCount = static_cast<uint16_t>(instruments);
  Module.patternCount = static_cast<uint16_t>(patterns);
  std::memcpy(Module.ChannelSettings, data + kChannelSettingsAt, kChannels);

  // This must run before the memset below, which would otherwise drop the old blocks' pointers
  // without freeing them.
  FreeModuleMemory();
  std::memset(Module.Instruments, 0, sizeof Module.Instruments);
  // Headers that lie (wholly or partly) outside the data are skipped.
  uint64_t headerAt[kMaxInstruments] = {};
  // Summed in 64 bits, since up to 100 slots may each name as much as the file holds.
  uint64_t sampleBytes = 0;
  for (uint32_t i = 0; i < instruments; ++i) {
    const uint64_t at = static_cast<uint64_t>(in.U16(instrumentTableAt + 2 * i)) * 16;
    if (at == 0 || !in.Has(at, kInstrumentHeaderBytes)) continue;
    headerAt[i] = at;
    FillSlot(in, at, Module.Instruments[i]);
    if (WantsSampleData(in, at, Module.Instruments[i])) sampleBytes += SampleCopyBytes(Module.Instruments[i]);
  }
  // Each sample is cut to what the file holds, but many instruments may
  // name the same bytes: without this bound a 16 MiB file could make the
  // loader copy 100 times as much.
  if (sampleBytes > static_cast<uint64_t>(kMaxSampleBytesPerFileByte) * size) {
    // With 4 bytes allowed per file byte, a 1 MiB file may name up to 4 MiB of samples. MusicStop,
    // here and at each failure below, closes the output, frees the accumulators and frees every
    // pattern and sample block made so far.
    MusicStop();
    return Fail(ModuleFault::SamplesTooLarge, sampleBytes, size);
  }

  for (uint32_t i = 0; i < patterns; ++i) {
    const uint64_t at = static_cast<uint64_t>(in.U16(patternTableAt + 2 * i)) * 16;
    if (at == 0) continue;
    if (!LoadPattern(in, at, i)) {
      MusicStop();
      return Fail(ModuleFault::OutOfMemory);
    }
  }

  for (uint32_t i = 0; i < instruments; ++i) {
    InstrumentSlot& s = Module.Instruments[i];
    // headerAt[i] is zero for a skipped header, and WantsSampleData refuses it.
    if (!WantsSampleData(in, headerAt[i], s)) continue;
    if (!LoadSampleData(in, headerAt[i], sampleFormat, s)) {
      MusicStop();
      return Fail(ModuleFault::OutOfMemory);
    }
  }

  // Runs after every sample is loaded, since it grows each loaded block.
  if (!ExtendSamples()) {
    MusicStop();
    return Fail(ModuleFault::OutOfMemory);
  }

  const bool panningTable = in.U8(kDefaultPanningAt) == kPanningTableWritten;
  for (uint32_t k = 0; k < kChannels; ++k) {
    const uint8_t setting = Module.ChannelSettings[k];
    // 255 gets 0x77, a setting with bit 3 set gets 0xCC, and any other gets 0x33.
    uint8_t pan = setting == 255 ? 0x77 : (setting & 0x08) ? 0xCC : 0x33;
    const uint8_t p = in.U8(panningAt + k);
    // An entry with bit 0x20 set replaces the default with its low nibble scaled to 0..255: 0x2F
    // gives 15 × 17 = 255, and 0x20 gives 0. Entries past the data read as zero, so the default
    // stays.
    if (panningTable && (p & 0x20)) pan = static_cast<uint8_t>((p & 0x0F) * 17);
    Channels[k].panning = pan;
  }

  Module.st2Vibrato = (headerFlags & kFlagSt2Vibrato) ? 1 : 0;
  Module.amigaLimits = (headerFlags & kFlagAmigaLimits) ? 1 : 0;
  // A tracker field of 0x1300 turns fast slides on, whatever the flag says.
  Module.fastSlides = (tracker == 0x1300 || (headerFlags & kFlagFastSlides)) ? 1 : 0;
  Module.MasterVolume = 32;
  // Called last, once the song, samples and panning are in place.
  StartPlayer(in.U8(kSpeedAt), in.U8(kTempoAt), in.U8(kGlobalVolumeAt));
  return true;
}

bool ExtendSamples() {
  for (InstrumentSlot& s : Module.Instruments) {
    if (!s.block || s.length == 0) continue;
    const uint32_t width = (s.flags & kSample16Bit) ? 2 : 1;
    uint32_t d = s.loopEnd - s.loopBegin;
    // Short loops are unrolled past 500 samples so that mixing chunks stay long.
    if (d >= 1 && d <= 499) d = d + 500 - (500 % d);
    // Unrolling adds 500 - 500 % d samples: a loop of 64 becomes 512, and a loop of 7 becomes 504.
    // At most 500 are added, so extendedLoopEnd stays inside the 514-sample tail written below.
    s.extendedLoopEnd = s.loopBegin + d;

    // If the block cannot grow, the old one is still in s.block, where FreeModuleMemory frees it.
    auto* grown = static_cast<uint8_t*>(MusicRealloc(s.block, (s.length + kSampleTail) * width + kSampleGuard));
    if (!grown) return false;
    s.block = grown;
    s.data = grown + kSampleGuard;
    // Zeroed so that a look-back before the first sample reads silence.
    std::memset(grown, 0, kSampleGuard);

    if (s.flags & kSampleLoops) {
      // loop is at least 1 here because FillSlot cleared kSampleLoops whenever loopEnd <=
      // loopBegin, so the % below never divides by zero.
      const uint32_t loop = s.loopEnd - s.loopBegin;
      if (width == 1) {
        uint8_t* p = s.data;
        // The tail repeats the loop from its start. With loop 10..13, tail samples 13, 14, 15 and
        // 16 copy samples 10, 11, 12 and 10.
        for (uint32_t i = 0; i < kSampleTail; ++i) p[s.loopEnd + i] = p[s.loopBegin + i % loop];
        // For a loop starting at sample 0, the loop's last sample goes in the guard just before
        // it. A look-back at the loop start then sees what precedes it after a wrap.
        if (s.loopBegin == 0) p[-1] = p[s.loopEnd - 1];
      } else {
        uint8_t* p = s.data;
        for (uint32_t i = 0; i < kSampleTail; ++i)
          std::memcpy(p + 2 * (s.loopEnd + i), p + 2 * (s.loopBegin + i % loop), 2);
        if (s.loopBegin == 0) std::memcpy(p - 2, p + 2 * (s.loopEnd - 1), 2);
      }
    } else if (width == 1) {
      auto* p = reinterpret_cast<int8_t*>(s.data);
      // The fade starts at the last sample and moves 4 toward zero per tail sample, so 10 gives
      // 10, 6, 2, 0. An 8-bit value is at most 128 from zero, so tail sample 32 and every one
      // after it are 0.
      int32_t f = p[s.length - 1];
      for (uint32_t i = 0; i < kSampleTail; ++i) {
        p[s.length + i] = static_cast<int8_t>(f);
        f = f > 0 ? (f > 4 ? f - 4 : 0) : (f < -4 ? f + 4 : 0);
      }
    } else {
      // The 16-bit values are read and written byte-wise through memcpy within the byte block.
      int16_t last;
      std::memcpy(&last, s.data + 2 * (s.length - 1), 2);
      int32_t f = last;
      for (uint32_t i = 0; i < kSampleTail; ++i) {
        const int16_t v = static_cast<int16_t>(f);
        std::memcpy(s.data + 2 * (s.length + i), &v, 2);
        // Steps of 1024 reach zero from any 16-bit value within 32 samples, as 32 × 1024 = 32768.
        // For example, 3000 gives 3000, 1976, 952, 0.
        f = f > 0 ? (f > 1024 ? f - 1024 : 0) : (f < -1024 ? f + 1024 : 0);
      }
    }
  }
  return true;
}

}  // namespace music
