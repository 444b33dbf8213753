// The generated soundtrack: the file the build wrote is what the generator
// makes, a well-formed module our loader takes whole, as long as the show,
// following its scenes, using the effect commands widely, and loud enough
// without a clipped sample when our player renders it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "composition.h"
#include "section.h"
#include "music/module.h"
#include "music/output.h"
#include "music/player.h"
#include "shell/bytes.h"
#include "synth.h"
#include "timing.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes& BuiltSong() {
  static const Bytes song = [] {
    Bytes b;
    if (std::FILE* f = std::fopen(HOLLOWMOOR_BUILT_SONG, "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
      std::fclose(f);
    }
    return b;
  }();
  return song;
}

const songgen::Song& Composed() {
  static const songgen::Song song = songgen::Compose();
  return song;
}

uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

TEST(SongGen, TheBuiltFileIsWhatTheGeneratorMakesEveryTime) {
  ASSERT_FALSE(BuiltSong().empty()) << "missing " << HOLLOWMOOR_BUILT_SONG;
  EXPECT_EQ(BuiltSong(), songgen::SongBytes());
  EXPECT_EQ(BuiltSong(), s3m::Write(Composed().module));
}

// The parts of the file a tracker reads, checked on the bytes themselves.
TEST(SongGen, HeaderTablesAndInstrumentsAreStandard) {
  const Bytes& b = BuiltSong();
  ASSERT_GE(b.size(), 0x60u);
  EXPECT_EQ(b[0x1C], 0x1A);
  EXPECT_EQ(b[0x1D], 16);
  EXPECT_EQ(std::memcmp(&b[0x2C], "SCRM", 4), 0);
  EXPECT_EQ(b[0x30], 64);   // global volume
  EXPECT_EQ(b[0x31], 6);    // speed
  EXPECT_EQ(b[0x32], 125);  // tempo
  EXPECT_EQ(b[0x35], 252);  // the channel panning table is there
  const uint16_t orders = U16(b, 0x20), instruments = U16(b, 0x22), patterns = U16(b, 0x24);
  EXPECT_EQ(orders % 2, 0);
  EXPECT_EQ(instruments, songgen::kInstrumentCount);
  EXPECT_GT(patterns, 40);
  EXPECT_LE(patterns, 100);
  // Orders name stored patterns, then the end marker.
  size_t ended = 0;
  for (uint16_t i = 0; i < orders; ++i) {
    const uint8_t o = b[0x60 + i];
    if (o == 255) {
      ++ended;
      continue;
    }
    EXPECT_EQ(ended, 0u) << "a pattern after the end marker";
    EXPECT_LT(o, patterns);
  }
  EXPECT_GE(ended, 1u);

  const size_t instrumentTable = 0x60 + orders;
  bool kinds[2][2] = {};  // [16-bit][looped]
  for (uint16_t i = 0; i < instruments; ++i) {
    const size_t at = size_t{U16(b, instrumentTable + 2 * i)} * 16;
    ASSERT_LT(at + 0x50, b.size());
    EXPECT_EQ(b[at], 1) << "instrument " << i + 1;
    EXPECT_EQ(std::memcmp(&b[at + 0x4C], "SCRS", 4), 0);
    EXPECT_NE(b[at + 0x30], 0) << "instrument " << i + 1 << " has a name";
    const size_t data = (size_t{b[at + 0x0D]} << 16 | U16(b, at + 0x0E)) * 16;
    const uint32_t length = U32(b, at + 0x10), loopBegin = U32(b, at + 0x14), loopEnd = U32(b, at + 0x18);
    const uint8_t flags = b[at + 0x1F];
    const size_t width = flags & 4 ? 2 : 1;
    EXPECT_GT(length, 1000u);
    EXPECT_LE(data + length * width, b.size());
    EXPECT_LE(b[at + 0x1C], 64);
    EXPECT_EQ(b[at + 0x1E], 0);  // not packed
    EXPECT_GE(U32(b, at + 0x20), 8000u);
    EXPECT_LE(U32(b, at + 0x20), 0xFFFFu);
    if (flags & 1) {
      EXPECT_LT(loopBegin, loopEnd);
      EXPECT_EQ(loopEnd, length);
    }
    kinds[width - 1][flags & 1] = true;
  }
  for (int w = 0; w < 2; ++w)
    for (int l = 0; l < 2; ++l) EXPECT_TRUE(kinds[w][l]) << (w ? "16" : "8") << "-bit, looped " << l;
}

TEST(SongGen, OurLoaderTakesEveryInstrumentAndPattern) {
  const Bytes& b = BuiltSong();
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  const music::MusicModule& m = music::Module;
  EXPECT_EQ(m.instrumentCount, songgen::kInstrumentCount);
  EXPECT_EQ(m.patternCount, Composed().module.patterns.size());
  for (uint32_t i = 0; i < m.instrumentCount; ++i) {
    EXPECT_EQ(m.Instruments[i].type, 1);
    EXPECT_NE(m.Instruments[i].data, nullptr) << "instrument " << i + 1;
  }
  for (uint32_t p = 0; p < m.patternCount; ++p) {
    ASSERT_NE(m.PatternData[p], nullptr);
    // Walk the packed events: exactly 64 rows, no event cut short.
    uint32_t rows = 0, at = 0;
    while (at < m.patternLength[p] && rows < 64) {
      const uint8_t head = m.PatternData[p][at++];
      if (head == 0) {
        ++rows;
        continue;
      }
      EXPECT_LT(head & 0x1F, songgen::kModuleChannels);
      at += (head & 0x20 ? 2 : 0) + (head & 0x40 ? 1 : 0) + (head & 0x80 ? 2 : 0);
    }
    EXPECT_EQ(rows, 64u) << "pattern " << p;
    EXPECT_LE(at, m.patternLength[p]);
  }
  music::MusicStop();
}

TEST(SongGen, UsesTheEffectCommandsWidely) {
  std::set<std::string> used;
  for (const s3m::Pattern& p : Composed().module.patterns)
    for (const auto& row : p.rows)
      for (const s3m::Event& e : row) {
        if (e.command == 0) continue;
        std::string name(1, static_cast<char>('A' + e.command - 1));
        if (name == "S") name += "0123456789ABCDEF"[e.info >> 4];
        used.insert(name);
      }
  for (const char* want : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "Q", "R", "T", "U", "V",
                           "X", "S4", "S8", "SB", "SC", "SD", "SE"})
    EXPECT_TRUE(used.count(want)) << "command " << want << " is never used";
}

// The pattern data alone gives the song's length and the start of every
// section; our player, driven tick by tick, agrees to the frame.
TEST(SongGen, LastsAboutFiveFiftyAndFollowsTheScenes) {
  const songgen::Song& song = Composed();
  const songgen::SongTiming t = songgen::MeasureSong(song.module);
  EXPECT_TRUE(t.loops);
  EXPECT_NEAR(t.seconds, 350.0, 2.0);
  EXPECT_GT(t.rows, 2600u);
  ASSERT_EQ(song.sections.size(), 12u);
  for (const songgen::SectionMark& s : song.sections)
    EXPECT_NEAR(t.orderStart.at(s.firstOrder), s.targetSeconds, 0.3) << s.name;

  const Bytes& b = BuiltSong();
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  uint64_t ticks = 0, frames = 0;
  int16_t previous = music::Song.orderPosition;
  for (;;) {
    music::PlayerTick();
    ++ticks;
    frames += static_cast<uint64_t>(music::FramesPerTick);
    const int16_t now = music::Song.orderPosition;
    if (now == 1 && previous > 1) break;  // back at the first order
    previous = now;
    ASSERT_LT(ticks, 200000u) << "the song never returns to its start";
  }
  music::MusicStop();
  EXPECT_EQ(ticks, t.ticks);
  EXPECT_EQ(frames, t.frames);
}

TEST(SongGen, TheCompositionIsReadableNoteData) {
  EXPECT_EQ(songgen::Midi("a4"), 69);
  EXPECT_EQ(songgen::Midi("c#5"), 73);
  EXPECT_EQ(songgen::Midi("bb2"), 46);
  EXPECT_EQ(songgen::Midi("d2"), 38);
  // Instruments sound at their base pitch on note C-4.
  const std::vector<s3m::Instrument>& in = Composed().module.instruments;
  ASSERT_EQ(in.size(), size_t{songgen::kInstrumentCount});
  const s3m::Instrument& bass = in[songgen::kBass - 1];
  ASSERT_TRUE(bass.loop);
  // The bass loop holds whole cycles of C2 (65.4 Hz) at its rate.
  const double cycles = (bass.loopEnd - bass.loopBegin) * 65.406 / bass.c2spd;
  EXPECT_NEAR(cycles, std::round(cycles), 0.01);
}

// Through our player and mixer at 44100 Hz: no sample reaches full scale,
// the loud scenes are loud, the quiet ones quiet but never silent, and the
// song comes round to its opening again.
TEST(SongGen, LevelsThroughOurMixer) {
  const Bytes& b = BuiltSong();
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  constexpr uint32_t kRate = 44100;
  constexpr uint32_t kSeconds = 356;  // the song and the first seconds of its repeat
  std::vector<int16_t> second(2 * kRate);
  std::vector<double> rms;
  int peak = 0;
  uint32_t atFullScale = 0;
  for (uint32_t s = 0; s < kSeconds; ++s) {
    music::MusicRender(second.data(), kRate);
    double sum = 0;
    for (int16_t v : second) {
      sum += static_cast<double>(v) * v;
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      if (v == 32767 || v == -32768) ++atFullScale;
    }
    rms.push_back(10 * std::log10(sum / second.size() / (32768.0 * 32768.0) + 1e-12));
  }
  music::MusicStop();
  EXPECT_EQ(atFullScale, 0u);
  EXPECT_LT(peak, 32768 * 9 / 10) << "less than 1 dB of headroom";
  EXPECT_GT(peak, 32768 / 3) << "the peaks are faint";

  // The show is over about 345 s into the song; the closing chord then
  // fades out before the song starts again.
  const auto song = rms.begin(), end = rms.begin() + 345;
  const double loudest = *std::max_element(song, end), quietest = *std::min_element(song, end);
  EXPECT_GT(loudest, -22.0);
  EXPECT_LT(loudest, -10.0);
  EXPECT_GT(quietest, -40.0) << "a near-silent second at " << std::min_element(song, end) - song << " s";
  EXPECT_GT(loudest - quietest, 8.0) << "the dynamics are flattened";
  EXPECT_LT(rms[349], quietest) << "the closing does not fade";
  // The scenes' moods: the tunnel's full beat is louder than the head's
  // heartbeat and the opening's drone.
  const auto mean = [&](int from, int to) {
    double s = 0;
    for (int i = from; i < to; ++i) s += rms[static_cast<size_t>(i)];
    return s / (to - from);
  };
  EXPECT_GT(mean(50, 82), mean(262, 295) + 3);
  EXPECT_GT(mean(50, 82), mean(0, 6) + 6);
  // The repeat opens as the song did.
  EXPECT_NEAR(mean(351, 356), mean(1, 6), 3.0);
}

}  // namespace
