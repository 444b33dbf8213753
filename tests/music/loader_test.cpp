/*
 * Tests for loading S3M modules into the music player. Each test builds a song with s3m::Write,
 * sometimes edits the bytes, and loads it through the MusicTest fixture's Start or StartBytes;
 * layout_ records where the writer put each header, pattern and sample. The tests then check the
 * global Module, Song and Channels state. They cover rejected input and capped fields, loop repair
 * and tail unrolling, sample conversion, panning and start values, cut-short files and their
 * shortfall report, allocation failure, the bound on total sample size, and the one-line reasons
 * LoadMusic gives.
 */
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "music/music.h"
#include "music_fixture.h"
#include "shell/bytes.h"
#include "support/pack_builder.h"
#include "support/s3m_songs.h"

namespace {

using music::Module;
using musictest::BasicSong;
using musictest::MusicTest;
using musictest::Ramp;

// Views a slot's sample data as signed 8-bit values; the tests also read index -1, the byte the
// loader keeps just before the first sample.
const int8_t* Data8(const music::InstrumentSlot& s) { return reinterpret_cast<const int8_t*>(s.data); }
// Reads the i-th 16-bit sample through memcpy, so nothing is assumed about the alignment of the
// byte pointer.
int16_t Data16(const music::InstrumentSlot& s, int32_t i) {
  int16_t v;
  std::memcpy(&v, s.data + 2 * i, 2);
  return v;
}

class LoaderTest : public MusicTest {};

// Each case breaks the module by exactly one step: one byte under the minimum size, type byte 0x1D
// changed from 16, the 'M' of the "SCRM" tag at 0x2C..0x2F replaced, or no bytes at all.
TEST_F(LoaderTest, RejectsWhatIsNotAModule) {
  const std::vector<uint8_t> good = s3m::Write(BasicSong());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // 111 is one byte short of the 112 that the end of this test shows to be accepted.
  cases.push_back({"111 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 111)});
  cases.push_back({"type 17", good});
  cases.back().bytes[0x1D] = 17;
  cases.push_back({"tag SCRX", good});
  cases.back().bytes[0x2F] = 'X';
  cases.push_back({"no bytes", {}});
  for (const Case& c : cases) {
    // A module loaded before stays as it was.
    ASSERT_TRUE(Start(BasicSong()));
    // A valid song is loaded before each case, so the checks after the failed load show that a
    // refused module leaves the previous one in place, down to its sample pointer and order count.
    const uint8_t* samples = Module.Instruments[0].data;
    EXPECT_FALSE(music::LoadModule(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.what;
    EXPECT_EQ(Module.Instruments[0].data, samples) << c.what;
    EXPECT_EQ(Module.orderCount, 1) << c.what;
  }
  // The smallest accepted size is 112 bytes.
  std::vector<uint8_t> header(good.begin(), good.begin() + 112);
  // Zero instruments and zero patterns mean the header alone has to be enough, which isolates the
  // size check.
  shell::StoreU16(header.data() + 0x22, 0);
  shell::StoreU16(header.data() + 0x24, 0);
  EXPECT_TRUE(music::LoadModule(header.data(), 112));
}

// The file holds 256 orders, but its header claims 300. The loader keeps 256 and must find the
// instrument and pattern pointer tables right after them, not 300 entries in. The 1000-sample
// instrument and the non-null pattern show that the tables were found.
TEST_F(LoaderTest, OrderCountAbove256ReadsTheTablesAfterThe256thOrder) {
  s3m::Module m = BasicSong();
  m.orders.assign(256, 0);
  m.orders[255] = 255;
  std::vector<uint8_t> bytes = s3m::Write(m);
  shell::StoreU16(bytes.data() + 0x20, 300);
  ASSERT_TRUE(StartBytes(bytes));
  EXPECT_EQ(Module.orderCount, 256);
  EXPECT_EQ(Module.OrderList[255], 255);
  ASSERT_NE(Module.Instruments[0].data, nullptr);
  EXPECT_EQ(Module.Instruments[0].length, 1000u);
  EXPECT_NE(Module.PatternData[0], nullptr);
}

// Four caps in one load: c2spd 0x12345 becomes 0xFFFF, volume 0x50 (80) becomes 63, volume 0x90
// read as a signed byte becomes 0, and the instrument count 120 becomes 100.
TEST_F(LoaderTest, CountsAndFieldsAreCapped) {
  s3m::Module m = BasicSong();
  m.instruments[0].c2spd = 0x12345;
  m.instruments[0].volume = 0x50;
  s3m::Instrument quiet = m.instruments[0];
  quiet.volume = 0x90;  // negative as a signed byte
  m.instruments.push_back(quiet);
  std::vector<uint8_t> bytes = s3m::Write(m);
  shell::StoreU16(bytes.data() + 0x22, 120);  // pointers past the table read whatever follows
  // With no patterns claimed, the only tables read are the instrument pointers.
  shell::StoreU16(bytes.data() + 0x24, 0);
  ASSERT_TRUE(StartBytes(bytes));
  EXPECT_EQ(Module.instrumentCount, 100);
  EXPECT_EQ(Module.patternCount, 0);
  EXPECT_EQ(Module.Instruments[0].c2spd, 0xFFFF);
  EXPECT_EQ(Module.Instruments[0].volume, 63);
  EXPECT_EQ(Module.Instruments[1].volume, 0);
}

// One loop case: the raw length and loop points, whether the loop flag is set, and the expected
// outcome.
struct LoopCase {
  uint32_t length, begin, end;
  bool loopFlag;
  bool loops;          // after the repair
  uint32_t loopEnd;    // after the repair
  uint32_t extended;   // extended loop end when it loops
};

// In the table's cases, a loop shorter than 500 grows by whole repeats to just over 500: 3 × 167 =
// 501, 100 × 6 = 600, and a repaired 1-sample loop gives 501 (201 to 701). A loop of exactly 500
// stays as it is. A loop that ends up empty, or that begins at or past the length, plays once.
TEST_F(LoaderTest, LoopRepairAndUnrolling) {
  const LoopCase cases[] = {
      {1000, 100, 100, true, false, 100, 0},   // empty loop: plays once
      {1000, 200, 150, true, true, 201, 701},  // end before begin: one sample after begin
      {180, 200, 150, true, false, 180, 0},    // ... cut to the length, which is before begin
      {1000, 1200, 1300, true, false, 1000, 0},  // begins past the end: plays once
      {1000, 10, 13, true, true, 13, 511},     // 3 -> 501
      {1000, 0, 100, true, true, 100, 600},    // 100 -> 600
      {1000, 100, 600, true, true, 600, 600},  // 500 stays
      {1000, 0, 2000, true, true, 1000, 1000}, // end cut to the length
      {1000, 10, 13, false, false, 13, 0},     // no loop flag
  };
  for (const LoopCase& c : cases) {
    s3m::Module m = BasicSong();
    m.instruments[0].samples = Ramp(c.length);
    m.instruments[0].loop = c.loopFlag;
    m.instruments[0].loopBegin = c.begin;
    m.instruments[0].loopEnd = c.end;
    ASSERT_TRUE(Start(m));
    const music::InstrumentSlot& s = Module.Instruments[0];
    SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " of " << c.length);
    EXPECT_EQ((s.flags & music::kSampleLoops) != 0, c.loops);
    EXPECT_EQ(s.loopEnd, c.loopEnd);
    if (c.loops) {
      EXPECT_EQ(s.extendedLoopEnd, c.extended);
      // The test compares Data8 bytes, so it depends on BasicSong's samples being 8-bit.
      EXPECT_EQ(s.length, s.loopEnd);  // samples after the loop are dropped
      // The loop carries on through all 514 appended samples.
      const uint32_t d = s.loopEnd - s.loopBegin;
      for (uint32_t i = 0; i < music::kSampleTail; ++i)
        ASSERT_EQ(Data8(s)[s.loopEnd + i], Data8(s)[s.loopBegin + i % d]) << i;
      // When the loop starts at 0, the byte before the data holds the loop's last sample, so a
      // neighbour read at position -1 wraps the way the loop does. Otherwise that byte is 0.
      EXPECT_EQ(Data8(s)[-1], s.loopBegin == 0 ? Data8(s)[s.loopEnd - 1] : 0);
    } else {
      EXPECT_EQ(s.length, c.length);
      EXPECT_EQ(Data8(s)[-1], 0);
    }
  }
}

// A one-shot sample gets 514 appended samples. The first repeats the last real sample, and each
// later one moves toward zero by 4 (8-bit) or 1024 (16-bit) and stops at zero. Examples: 10, 6, 2,
// 0 and 3000, 1976, 952, 0. The full-scale cases show only the first steps.
TEST_F(LoaderTest, OneShotTailsFadeToZero) {
  struct Case {
    bool sixteen;
    int16_t last;
    std::vector<int16_t> tail;
  };
  const Case cases[] = {
      {false, 10, {10, 6, 2, 0, 0}},
      {false, -7, {-7, -3, 0, 0}},
      {false, 127, {127, 123, 119}},
      {true, 3000, {3000, 1976, 952, 0, 0}},
      {true, -32768, {-32768, -31744, -30720}},
  };
  for (const Case& c : cases) {
    s3m::Module m = BasicSong();
    m.instruments[0].loop = false;
    m.instruments[0].sixteenBit = c.sixteen;
    m.instruments[0].samples = {1, 2, c.last};
    ASSERT_TRUE(Start(m));
    const music::InstrumentSlot& s = Module.Instruments[0];
    ASSERT_EQ(s.length, 3u);
    for (size_t i = 0; i < c.tail.size(); ++i) {
      const int32_t got = c.sixteen ? Data16(s, static_cast<int32_t>(3 + i)) : Data8(s)[3 + i];
      EXPECT_EQ(got, c.tail[i]) << "sample " << 3 + i << " after " << c.last;
    }
    // Index 3 + 513 is the last of the 514 appended samples, which has to be silent whatever the
    // start was.
    const int32_t lastTail = c.sixteen ? Data16(s, 3 + 513) : Data8(s)[3 + 513];
    EXPECT_EQ(lastTail, 0);
  }
}

// With format 2, the bytes are treated as unsigned and flipped to signed: 0x00 becomes -128, 0x80
// becomes 0, 0xFF becomes 127. With format 1, they are kept as signed: 0x80 is -128. 16-bit
// samples are little-endian, so 0x0000 becomes -32768 and 0x8000 becomes 0.
TEST_F(LoaderTest, UnsignedSamplesBecomeSigned) {
  struct Case {
    uint16_t format;
    bool sixteen;
    std::vector<uint8_t> raw;
    std::vector<int16_t> loaded;
  };
  const Case cases[] = {
      {2, false, {0x00, 0x80, 0xFF}, {-128, 0, 127}},
      {1, false, {0x00, 0x80, 0xFF}, {0, -128, -1}},
      {2, true, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF}, {-32768, 0, 32767}},
      {1, true, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF}, {0, -32768, -1}},
  };
  for (const Case& c : cases) {
    s3m::Module m = BasicSong();
    m.sampleFormat = c.format;
    m.instruments[0].loop = false;
    m.instruments[0].sixteenBit = c.sixteen;
    m.instruments[0].rawSamples = c.raw;
    ASSERT_TRUE(Start(m));
    const music::InstrumentSlot& s = Module.Instruments[0];
    for (size_t i = 0; i < c.loaded.size(); ++i) {
      const int32_t got = c.sixteen ? Data16(s, static_cast<int32_t>(i)) : Data8(s)[i];
      EXPECT_EQ(got, c.loaded[i]) << "format " << c.format << " sample " << i;
    }
  }
}

// Channel settings 0 to 7 pan left (0x33) and 8 to 15 pan right (0xCC). 255 marks an unused
// channel, which sits in the middle (0x77). Setting 0x88 has its top bit set, yet still pans from
// its low part, 8, to the right.
TEST_F(LoaderTest, ChannelPanning) {
  s3m::Module m = BasicSong();
  m.channelSettings[0] = 0;     // left
  m.channelSettings[1] = 9;     // right
  m.channelSettings[2] = 255;   // unused
  m.channelSettings[3] = 0x88;  // off, right
  m.channelSettings[4] = 3;
  m.channelSettings[5] = 3;
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(music::Channels[0].panning, 0x33);
  EXPECT_EQ(music::Channels[1].panning, 0xCC);
  EXPECT_EQ(music::Channels[2].panning, 0x77);
  EXPECT_EQ(music::Channels[3].panning, 0xCC);

  // A defaultPanning of 252 makes the loader read the per-channel panning bytes. A byte with bit 5
  // set uses its low nibble scaled by 17, so 0xA gives 170. Without bit 5, the panning from the
  // channel setting stays.
  m.defaultPanning = 252;
  m.channelPanning[4] = 0x2A;  // bit 5: its low nibble counts
  m.channelPanning[5] = 0x0A;  // no bit 5: the setting's panning stays
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(music::Channels[4].panning, 170);
  EXPECT_EQ(music::Channels[5].panning, 0x33);
  EXPECT_EQ(music::Channels[0].panning, 0x33);
}

// The cases fit FramesPerTick = rate × 5 / (2 × tempo), truncated. For example, 44100 × 5 / 250 =
// 882, and 44100 × 5 / 66 = 3340.9, which gives 3340. Tempo 32 gives the same 882 as tempo 125.
// Speeds 0 and 255 become 6. Global volume 255 becomes 64, while 0x80 comes out as -128.
TEST_F(LoaderTest, PlayerStartValues) {
  struct Case {
    uint8_t speed, tempo, globalVolume;
    uint32_t rate;
    uint8_t wantSpeed;
    int32_t wantFramesPerTick;
    int16_t wantGlobal;
  };
  const Case cases[] = {
      {6, 125, 64, 44100, 6, 882, 64},   {0, 32, 255, 44100, 6, 882, 64},   {255, 150, 0x80, 44100, 6, 735, -128},
      {3, 33, 40, 44100, 3, 3340, 40},   {6, 125, 64, 22050, 6, 441, 64},   {1, 255, 64, 11025, 1, 108, 64},
  };
  for (const Case& c : cases) {
    s3m::Module m = BasicSong();
    m.speed = c.speed;
    m.tempo = c.tempo;
    m.globalVolume = c.globalVolume;
    ASSERT_TRUE(Start(m, 1, c.rate));
    EXPECT_EQ(music::Song.speed, c.wantSpeed);
    EXPECT_EQ(music::FramesPerTick, c.wantFramesPerTick) << int{c.tempo};
    EXPECT_EQ(music::Song.globalVolume, c.wantGlobal);
    // Besides the header values, Start always sets the same playback position: order position 1,
    // no pattern read yet (-1), and each of the 32 channels numbered by its index.
    EXPECT_EQ(music::Song.highestChannel, 1);
    EXPECT_EQ(music::Song.patternReadOffset, -1);
    EXPECT_EQ(music::Song.orderPosition, 1);
    for (uint8_t k = 0; k < 32; ++k) EXPECT_EQ(music::Channels[k].channel, k);
  }
}

TEST_F(LoaderTest, FlagsFromTheHeader) {
  s3m::Module m = BasicSong();
  // Flag bit 0 sets st2Vibrato. Bit 4 sets Amiga limits, which bound the period to 453..3424.
  m.flags = 0x11;
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(Module.st2Vibrato, 1);
  EXPECT_EQ(Module.amigaLimits, 1);
  EXPECT_EQ(Module.fastSlides, 0);
  EXPECT_EQ(music::Song.minimumPeriod, 453);
  EXPECT_EQ(music::Song.maximumPeriod, 3424);
  // Flag 0x40 turns on fast slides, and without the Amiga bit the maximum period is 32767.
  m.flags = 0x40;
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(Module.fastSlides, 1);
  EXPECT_EQ(music::Song.maximumPeriod, 32767);
  m.flags = 0;
  // Tracker version 0x1300 turns on fast slides even with no flag bits set.
  m.trackerVersion = 0x1300;
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(Module.fastSlides, 1);
}

// A packed sample, an instrument of type 2 and a sample with no data each load without a block,
// while the ordinary first instrument next to them does get its data.
TEST_F(LoaderTest, SamplesWithoutDataStayEmpty) {
  s3m::Module m = BasicSong();
  s3m::Instrument packed = m.instruments[0];
  packed.packing = 1;
  s3m::Instrument adlib = m.instruments[0];
  adlib.type = 2;
  s3m::Instrument empty = m.instruments[0];
  empty.samples.clear();
  m.instruments = {m.instruments[0], packed, adlib, empty};
  ASSERT_TRUE(Start(m));
  EXPECT_NE(Module.Instruments[0].data, nullptr);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Module.Instruments[i].block, nullptr) << i;
}

// Two 16-bit one-shot instruments with 100 samples each. The checks below cut the file at a
// sample, inside a header, and inside a pattern.
TEST_F(LoaderTest, DataPastTheEndIsCutOrSkipped) {
  s3m::Module m = BasicSong();
  m.instruments[0].sixteenBit = true;
  m.instruments[0].loop = false;
  m.instruments[0].samples.assign(100, 1000);
  m.instruments.push_back(m.instruments[0]);
  std::vector<uint8_t> bytes = s3m::Write(m, &layout_);
  // Sample 2's data ends the file: cut it to 41 bytes, 20 whole samples.
  bytes.resize(layout_.sampleData[1] + 41);
  // Instrument 1's header now claims data past the end as well.
  shell::StoreU32(bytes.data() + layout_.instrumentHeaders[0] + 0x10, 1000000);
  ASSERT_TRUE(StartBytes(bytes));
  EXPECT_EQ(Module.Instruments[1].length, 20u);
  // Instrument 1 claims a million samples, so its length is cut to the 16-bit samples that fit
  // between its data start and the end of the file.
  EXPECT_EQ(Module.Instruments[0].length, (bytes.size() - layout_.sampleData[0]) / 2);

  // A header that reaches past the end is skipped; a pattern is cut.
  std::vector<uint8_t> shortFile = s3m::Write(m, &layout_);
  // The file ends 0x20 bytes into instrument 2's header, so that header is incomplete and the slot
  // keeps type 0 and no block.
  shortFile.resize(layout_.instrumentHeaders[1] + 0x20);
  ASSERT_TRUE(StartBytes(shortFile));
  EXPECT_EQ(Module.Instruments[1].type, 0);
  EXPECT_EQ(Module.Instruments[1].block, nullptr);

  s3m::Module one = BasicSong();
  one.instruments.clear();
  std::vector<uint8_t> cut = s3m::Write(one, &layout_);
  // A pattern starts with a 2-byte length field; only 10 of its data bytes remain after the cut,
  // and the stored length is 10.
  cut.resize(layout_.patterns[0] + 2 + 10);
  ASSERT_TRUE(StartBytes(cut));
  EXPECT_EQ(Module.patternLength[0], 10u);
  std::vector<int16_t> out(2 * 20000);
  // The stereo buffer holds 2 × 20000 values for 20000 frames.
  music::MusicRender(out.data(), 20000);  // plays what is left without reading past it
}

// A module cut short still loads and plays what it holds, and says what it
// lacks: patterns and sample data past the end of the file, by count.
TEST_F(LoaderTest, AModuleCutShortSaysWhatItLacks) {
  // Two 100-sample one-shots and two patterns, so each cut point below leaves a different mix of
  // missing and cut-short parts.
  s3m::Module m = BasicSong();
  m.instruments[0].loop = false;
  m.instruments[0].samples.assign(100, 10);
  m.instruments.push_back(m.instruments[0]);
  m.patterns.push_back(m.patterns[0]);
  const std::vector<uint8_t> whole = s3m::Write(m, &layout_);
  // The writer puts the patterns before the sample data.
  ASSERT_LT(layout_.patterns[1], layout_.sampleData[0]);
  ASSERT_LT(layout_.sampleData[0], layout_.sampleData[1]);
  struct Case {
    const char* what;
    size_t size;
    uint16_t patternsMissing, patternsCut, samplesMissing, samplesCut;
    const char* says;
  };
  const Case cases[] = {
      {"whole", whole.size(), 0, 0, 0, 0, "whole"},
      {"inside the last sample", layout_.sampleData[1] + 41, 0, 0, 0, 1,
       "past the end: sample data of instruments: 1 of 2 cut short"},
      {"at the first sample", layout_.sampleData[0], 0, 0, 2, 0, "past the end: sample data of instruments: 2 of 2"},
      {"inside the second pattern", layout_.patterns[1] + 4, 0, 1, 2, 0,
       "past the end: patterns: 1 of 2 cut short, sample data of instruments: 2 of 2"},
      {"at the first pattern", layout_.patterns[0], 2, 0, 2, 0,
       "past the end: patterns: 2 of 2, sample data of instruments: 2 of 2"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(c.size));
    ASSERT_TRUE(StartBytes(bytes)) << c.what;
    const music::ModuleShortfall s = music::LastModuleShortfall();
    // EndsEarly is true exactly for the cut cases. neededBytes is then the whole module's extent,
    // the end of the last sample, whatever the cut.
    EXPECT_EQ(music::EndsEarly(s), c.size < whole.size()) << c.what;
    EXPECT_EQ(s.fileBytes, c.size) << c.what;
    if (c.size < whole.size()) {
      EXPECT_EQ(s.neededBytes, layout_.sampleData[1] + 100u) << c.what;  // where the last sample ends
    }
    EXPECT_EQ(s.patternsMissing, c.patternsMissing) << c.what;
    EXPECT_EQ(s.patternsCut, c.patternsCut) << c.what;
    EXPECT_EQ(s.samplesMissing, c.samplesMissing) << c.what;
    EXPECT_EQ(s.samplesCut, c.samplesCut) << c.what;
    char line[256];
    music::DescribeModuleShortfall(s, line, sizeof line);
    // The check searches for the expected phrase inside the description, so it holds whatever else
    // the line says.
    EXPECT_NE(std::string(line).find(c.says), std::string::npos) << c.what << ": " << line;
    std::vector<int16_t> out(2 * 4410);
    music::MusicRender(out.data(), 4410);  // what is left plays
  }
}

// n counts the allocations allowed before one fails. For each n from 0 to 7, the start fails and
// every instrument block, pattern and the left accumulator is left null, so no partial module
// survives. Eight successful allocations are enough to start.
TEST_F(LoaderTest, RunningOutOfMemoryReleasesEverything) {
  s3m::Module m = BasicSong();
  m.instruments.push_back(m.instruments[0]);
  m.patterns.emplace_back();
  const std::vector<uint8_t> bytes = s3m::Write(m);
  // Accumulators (2), patterns (2), samples (2), growing them (2).
  for (int32_t n = 0; n < 8; ++n) {
    music::FailAllocationAfter(n);
    EXPECT_FALSE(music::MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 44100)) << n;
    for (const music::InstrumentSlot& s : Module.Instruments) EXPECT_EQ(s.block, nullptr) << n;
    for (const uint8_t* p : Module.PatternData) EXPECT_EQ(p, nullptr) << n;
    EXPECT_EQ(music::LeftAccumulator, nullptr);
  }
  music::FailAllocationAfter(8);
  EXPECT_TRUE(music::MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 44100));
}

// A module whose instrument pointers all name one header that claims the
// whole file as its sample: every slot would copy the file again.
std::vector<uint8_t> SharedSampleModule(uint32_t fileBytes, uint16_t instruments) {
  // Everything after the header area is filled with 0x11, so the shared sample's bytes are
  // non-zero. The first 0x260 bytes are zeroed, which leaves the pattern count at 0.
  std::vector<uint8_t> m(fileBytes, 0x11);
  std::memset(m.data(), 0, 0x260);
  // Type 16 and the "SCRM" tag at 0x2C are the bytes the first test shows the loader checks.
  m[0x1D] = 16;
  std::memcpy(m.data() + 0x2C, "SCRM", 4);
  shell::StoreU16(m.data() + 0x20, 2);  // orders
  shell::StoreU16(m.data() + 0x22, instruments);
  // Format 2 marks the samples as unsigned, the same value the conversion test uses.
  shell::StoreU16(m.data() + 0x2A, 2);  // unsigned samples
  // Both orders are 255, which S3M uses as an end marker.
  m[0x60] = 255;
  m[0x61] = 255;
  // Every pointer is the paragraph number 0x20, which is byte 0x20 × 16 = 0x200.
  for (uint16_t i = 0; i < instruments; ++i) shell::StoreU16(m.data() + 0x62 + 2 * i, 0x20);  // header at 0x200
  uint8_t* h = m.data() + 0x200;
  // Type 1 makes the header a sample with data, unlike the type-2 instrument in the empty-sample
  // test.
  h[0] = 1;
  shell::StoreU16(h + 0x0E, 1);               // sample data from byte 16
  shell::StoreU32(h + 0x10, 0xFFFFFFFFu);     // longer than anything: cut to the file
  // Volume 64 and c2spd 8363.
  h[0x1C] = 64;
  shell::StoreU32(h + 0x20, 8363);
  return m;
}

// Each instrument's sample is 65536 - 16 = 65520 bytes. Four copies total 262080, under 4 × 65536
// = 262144, and load. Five copies total 327600, over the bound, and are refused. The fault records
// the total and the file size.
TEST_F(LoaderTest, SamplesNamedManyTimesAreBoundedByTheFileSize) {
  constexpr uint32_t kFile = 64 * 1024;
  struct Case {
    uint16_t instruments;
    bool loads;
  };
  // Within four times the file the copies are made (a module may share a
  // sample between a few instruments); beyond it the module is refused
  // before anything is copied.
  for (const Case& c : {Case{1, true}, Case{4, true}, Case{5, false}, Case{100, false}}) {
    const std::vector<uint8_t> bytes = SharedSampleModule(kFile, c.instruments);
    EXPECT_EQ(StartBytes(bytes), c.loads) << c.instruments;
    const music::ModuleLoadFault f = music::LastModuleFault();
    if (c.loads) {
      EXPECT_EQ(f.fault, music::ModuleFault::None);
      for (uint16_t i = 0; i < c.instruments; ++i) EXPECT_EQ(Module.Instruments[i].length, kFile - 16) << i;
    } else {
      EXPECT_EQ(music::LastStartFault(), music::StartFault::Module);
      EXPECT_EQ(f.fault, music::ModuleFault::SamplesTooLarge);
      EXPECT_EQ(f.sampleBytes, uint64_t{c.instruments} * (kFile - 16));
      EXPECT_EQ(f.fileBytes, kFile);
      for (const music::InstrumentSlot& s : Module.Instruments) EXPECT_EQ(s.block, nullptr);
      char line[256];
      music::DescribeModuleFault(f, line, sizeof line);
      EXPECT_NE(std::string(line).find("more than 4 times the file's 65536 bytes"), std::string::npos) << line;
    }
    // Stopping between cases releases what a successful load holds, so the next case starts from
    // nothing.
    music::MusicStop();
  }
}

// Whatever keeps the show's module from playing is named in one line; the
// show itself goes on silent.
TEST_F(LoaderTest, LoadMusicSaysWhyTheShowIsSilent) {
  using music::MusicLoad;
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> make;
    MusicLoad load;
    const char* says;
  };
  const std::string file = music::kMusicFileName;
  // The lambda writes the given bytes, or nothing at all, so the "empty" case leaves a zero-byte
  // file.
  auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, MusicLoad::Unreadable, "cannot read hollowmr.s3m in folder /f: no such file"},
      {"a folder", [&](const std::string& d) { std::filesystem::create_directory(d + "/" + file); },
       MusicLoad::Unreadable, ": a folder"},
#ifndef _WIN32
      {"a FIFO", [&](const std::string& d) { ASSERT_EQ(0, ::mkfifo((d + "/" + file).c_str(), 0644)); },
       MusicLoad::Unreadable, ": not a regular file"},
#endif
      {"empty", [&](const std::string& d) { write(d + "/" + file, {}); }, MusicLoad::Empty, "is empty"},
      {"not a module", [&](const std::string& d) { write(d + "/" + file, std::vector<uint8_t>(4096, 7)); },
       MusicLoad::Rejected, "not an S3M module"},
      {"samples named 100 times", [&](const std::string& d) { write(d + "/" + file, SharedSampleModule(4096, 100)); },
       MusicLoad::Rejected, "more than 4 times the file's 4096 bytes"},
      {"cut short",
       [&](const std::string& d) {
         std::vector<uint8_t> song = s3m::Write(BasicSong());
         song.resize(song.size() / 2);
         write(d + "/" + file, song);
       },
       MusicLoad::Playing, "hollowmr.s3m in folder /f ends early"},
      {"whole", [&](const std::string& d) { write(d + "/" + file, s3m::Write(BasicSong())); }, MusicLoad::Playing, ""},
  };
  // The offline route lets the loads below reach Playing. The route is set to Off for the last
  // check and restored to Device at the end.
  music::SetMusicRoute(music::MusicRoute::Offline);
  for (const Case& c : cases) {
    const std::string folder = test::MakeTempFolder("music");
    c.make(folder);
    const music::MusicLoadResult r = music::LoadMusic(folder);
    EXPECT_EQ(r.load, c.load) << c.what;
    EXPECT_EQ(music::LastMusicLoad().load, c.load) << c.what;
    char line[512] = "";
    // "/f" is passed in place of the real temporary folder, so the expected lines can name it.
    // DescribeMusicLoad returns whether there is anything to say, which among these cases is false
    // only for the whole file.
    EXPECT_EQ(music::DescribeMusicLoad(r, "/f", line, sizeof line), c.says[0] != 0) << c.what;
    EXPECT_NE(std::string(line).find(c.says), std::string::npos) << c.what << ": " << line;
    if (c.load != MusicLoad::Playing) {
      // Every result other than Playing is described as the show going on without music.
      EXPECT_NE(std::string(line).find("without music"), std::string::npos) << line;
    }
    music::StopMusic();
  }
  music::SetMusicRoute(music::MusicRoute::Off);
  // With the route off, LoadMusic reports Off for an empty folder and there is nothing to
  // describe.
  EXPECT_EQ(music::LoadMusic(test::MakeTempFolder("music")).load, MusicLoad::Off);
  char line[64];
  EXPECT_FALSE(music::DescribeMusicLoad(music::LastMusicLoad(), "/f", line, sizeof line));
  music::SetMusicRoute(music::MusicRoute::Device);
}

}  // namespace
