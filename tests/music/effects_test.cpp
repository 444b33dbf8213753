#include <cstdlib>
#include <tuple>

#include "music/effects.h"
#include "music_fixture.h"

namespace {

using music::Channels;
using music::Song;
using music::Voices;
using musictest::AddEvent;
using musictest::BasicSong;
using musictest::MusicTest;
using s3m::Command;
using s3m::Note;

class EffectsTest : public MusicTest {
 protected:
  // Row 0 of pattern 0 on channel 0: note C-4 with instrument 1, volume 40
  // and the given command.
  s3m::Module Song1(char letter, uint8_t info, uint8_t speed = 6) {
    s3m::Module m = BasicSong();
    m.speed = speed;
    AddEvent(m, 0, 0, {0, Note(4, 0), 1, 40, Command(letter), info});
    return m;
  }
  // Runs n ticks and returns what `field` reads after each.
  template <typename F>
  std::vector<int32_t> Trace(int n, F field) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) {
      music::PlayerTick();
      out.push_back(field());
    }
    return out;
  }
  static int32_t Volume() { return Channels[0].volume; }
  static int32_t Period() { return Channels[0].period; }
};

using V = std::vector<int32_t>;

TEST_F(EffectsTest, VolumeSlide) {
  struct Case {
    uint8_t info;
    uint8_t flags;
    V volumes;  // after each tick of the row
  };
  const Case cases[] = {
      {0x0F, 0, {25, 10, 0, 0, 0, 0}},       // -15 on every tick, the first included
      {0x3F, 0, {43, 43, 43, 43, 43, 43}},   // fine up: once, on the first tick
      {0xF0, 0, {55, 63, 63, 63, 63, 63}},   // +15 on every tick
      {0xF3, 0, {37, 37, 37, 37, 37, 37}},   // fine down
      {0x04, 0, {40, 36, 32, 28, 24, 20}},   // 20 in all
      {0x04, 0x40, {36, 32, 28, 24, 20, 16}},  // fast slides: 24 in all
      {0x20, 0, {40, 42, 44, 46, 48, 50}},
      {0xFF, 0, {55, 55, 55, 55, 55, 55}},   // low nibble 15 with a high nibble: fine up by 15
  };
  for (const Case& c : cases) {
    s3m::Module m = Song1('D', c.info);
    m.flags = c.flags;
    ASSERT_TRUE(Start(m));
    EXPECT_EQ(Trace(6, Volume), c.volumes) << std::hex << int{c.info};
  }
}

TEST_F(EffectsTest, PortamentoDownAndUp) {
  struct Case {
    char letter;
    uint8_t info;
    V periods;
  };
  const Case cases[] = {
      {'E', 0xF2, {1720, 1720, 1720, 1720, 1720, 1720}},  // fine: 4 x 2 once
      {'E', 0xE2, {1714, 1714, 1714, 1714, 1714, 1714}},  // extra fine: 2 once
      {'E', 0x10, {1712, 1776, 1840, 1904, 1968, 2032}},  // 64 on each later tick
      {'E', 0xE0, {1712, 1712, 1712, 1712, 1712, 1712}},  // nothing on any tick
      {'F', 0x10, {1712, 1648, 1584, 1520, 1456, 1392}},
      {'F', 0xF1, {1708, 1708, 1708, 1708, 1708, 1708}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(Song1(c.letter, c.info)));
    EXPECT_EQ(Trace(6, Period), c.periods) << c.letter << std::hex << int{c.info};
    EXPECT_EQ(Channels[0].basePeriod, c.periods.back());
  }
}

TEST_F(EffectsTest, PortamentoStopsAtTheEnds) {
  s3m::Module m = Song1('E', 0xDF, 12);
  m.patterns[0].rows[0][0].note = Note(0, 0);  // period 27392
  ASSERT_TRUE(Start(m));
  const V periods = Trace(12, Period);
  EXPECT_EQ(periods[6], 27392 + 6 * 892);
  EXPECT_EQ(periods[7], 32767);
  EXPECT_EQ(periods.back(), 32767);
  ASSERT_TRUE(Start(Song1('F', 0xDF)));
  EXPECT_EQ(Trace(6, Period).back(), 0);
}

TEST_F(EffectsTest, PatternBreak) {
  for (const auto& [info, pattern, row] : {std::tuple{0x1A, 0, 1}, std::tuple{0x12, 1, 12}, std::tuple{0x00, 1, 0}}) {
    s3m::Module m = Song1('C', static_cast<uint8_t>(info));
    m.patterns.resize(2);
    m.orders = {0, 1};
    ASSERT_TRUE(Start(m));
    Rows(1);
    EXPECT_EQ(Song.currentPattern, pattern) << std::hex << info;
    EXPECT_EQ(Song.row, row) << std::hex << info;
  }
}

TEST_F(EffectsTest, JumpToOrder) {
  s3m::Module m = Song1('B', 2);
  m.patterns.resize(3);
  m.orders = {0, 1, 2};
  ASSERT_TRUE(Start(m));
  Rows(1);
  EXPECT_EQ(Song.currentPattern, 2);
  EXPECT_EQ(Song.row, 0);
}

TEST_F(EffectsTest, Retrigger) {
  struct Case {
    uint8_t info;
    V restarts;  // ticks on which the sample went back to 0
    int32_t volume;
  };
  const Case cases[] = {
      {0x83, {3}, 40},      // every 3 ticks, counting from the row's first; volume kept
      {0x73, {3}, 20},      // and halved each time
      {0x02, {2, 4}, 40},
      {0x01, {1, 2, 3, 4, 5}, 40},
      {0x90, {}, 40},       // no interval: never
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(Song1('Q', c.info)));
    V restarts;
    for (int tick = 0; tick < 6; ++tick) {
      Voices[0].position = 100;
      music::PlayerTick();
      if (tick > 0 && Voices[0].position == 0) restarts.push_back(tick);
    }
    EXPECT_EQ(restarts, c.restarts) << std::hex << int{c.info};
    EXPECT_EQ(Channels[0].volume, c.volume) << std::hex << int{c.info};
  }
}

TEST_F(EffectsTest, RetriggerDoesNotReviveAnIdleVoice) {
  ASSERT_TRUE(Start(Song1('Q', 0x01)));
  Ticks(1);
  Voices[0].routine = nullptr;
  Ticks(2);
  EXPECT_EQ(Voices[0].routine, nullptr);
}

TEST_F(EffectsTest, Tremor) {
  // After another command the channel sounds; I 0x21 then silences it for
  // 2 ticks and lets it sound for 3.
  s3m::Module m = Song1('X', 0x20, 12);
  AddEvent(m, 0, 1, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('I'), 0x21});
  ASSERT_TRUE(Start(m));
  Rows(1);
  EXPECT_EQ(Trace(12, Volume), (V{0, 0, 40, 40, 40, 0, 0, 40, 40, 40, 0, 0}));
  // On a channel nothing has touched yet the sounding phase comes first.
  ASSERT_TRUE(Start(Song1('I', 0x21, 12)));
  EXPECT_EQ(Trace(8, Volume), (V{40, 40, 40, 0, 0, 40, 40, 40}));
}

TEST_F(EffectsTest, Arpeggio) {
  s3m::Module m = Song1('J', 0x47);
  m.patterns[0].rows[0][0].note = 0x49;
  ASSERT_TRUE(Start(m));
  // Semitone 9 of octave 4, then 9 + 4 = semitone 1 of octave 5, then 9 + 7
  // = semitone 4 of octave 5.
  EXPECT_EQ(Trace(6, Period), (V{1016, 808, 678, 1016, 808, 678}));
  EXPECT_EQ(Channels[0].basePeriod, 1016);
  Rows(1);  // a row without a command restores the base period
  EXPECT_EQ(Channels[0].period, 1016);
}

TEST_F(EffectsTest, PatternLoop) {
  s3m::Module m = BasicSong();
  m.speed = 1;
  AddEvent(m, 0, 2, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('S'), 0xB0});
  AddEvent(m, 0, 5, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('S'), 0xB2});
  AddEvent(m, 0, 9, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('S'), 0xB1});
  ASSERT_TRUE(Start(m));
  V rows;
  for (int i = 0; i < 22; ++i) {
    rows.push_back(Song.row);
    music::PlayerTick();
  }
  // Rows 2..5 three times; the second loop starts after the first one's end.
  EXPECT_EQ(rows, (V{0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7, 8, 9, 6, 7, 8, 9}));
}

TEST_F(EffectsTest, NoteDelayAndCut) {
  // SD3: the note starts on tick 3.
  ASSERT_TRUE(Start(Song1('S', 0xD3)));
  V running;
  for (int i = 0; i < 6; ++i) {
    music::PlayerTick();
    running.push_back(Voices[0].routine != nullptr);
  }
  EXPECT_EQ(running, (V{0, 0, 0, 1, 1, 1}));
  // SD0 drops the note.
  ASSERT_TRUE(Start(Song1('S', 0xD0)));
  Ticks(6);
  EXPECT_EQ(Voices[0].routine, nullptr);
  // SC2 stops the voice on tick 2 without releasing it; SC0 never cuts.
  ASSERT_TRUE(Start(Song1('S', 0xC2)));
  EXPECT_EQ(Trace(4, [] { return static_cast<int32_t>(Voices[0].step != 0); }), (V{1, 1, 0, 0}));
  EXPECT_NE(Voices[0].routine, nullptr);
  ASSERT_TRUE(Start(Song1('S', 0xC0)));
  EXPECT_EQ(Trace(6, [] { return static_cast<int32_t>(Voices[0].step != 0); }), (V{1, 1, 1, 1, 1, 1}));
}

TEST_F(EffectsTest, PatternDelayRepeatsTheRow) {
  s3m::Module m = Song1('S', 0xE2, 1);
  ASSERT_TRUE(Start(m));
  V rows;
  for (int i = 0; i < 5; ++i) {
    music::PlayerTick();
    rows.push_back(Song.row);
  }
  EXPECT_EQ(rows, (V{1, 1, 1, 2, 3}));
}

TEST_F(EffectsTest, Panning) {
  ASSERT_TRUE(Start(Song1('X', 0xA4)));
  Ticks(1);
  const int32_t v = 40 * 64 * 256;
  EXPECT_EQ(Channels[0].panning, 128);
  EXPECT_EQ(Channels[0].surround, 1);
  EXPECT_EQ(Voices[0].volumeLeft, 127 * v);
  EXPECT_EQ(Voices[0].volumeRight, -128 * v);

  struct Case {
    char letter;
    uint8_t info;
    uint8_t panning;
    uint8_t surround;
  };
  const Case cases[] = {{'X', 0x40, 0x80, 0}, {'X', 0x7F, 0xFE, 0}, {'X', 0x90, 0x33, 0},
                        {'S', 0x8F, 0xFF, 0}, {'S', 0x91, 128, 1},  {'S', 0x92, 0x33, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Start(Song1(c.letter, c.info)));
    Ticks(1);
    EXPECT_EQ(Channels[0].panning, c.panning) << c.letter << std::hex << int{c.info};
    EXPECT_EQ(Channels[0].surround, c.surround) << c.letter << std::hex << int{c.info};
  }
}

TEST_F(EffectsTest, TempoAndGlobalVolume) {
  ASSERT_TRUE(Start(Song1('T', 150)));
  Ticks(1);
  EXPECT_EQ(music::FramesPerTick, 735);
  ASSERT_TRUE(Start(Song1('T', 32)));
  Ticks(1);
  EXPECT_EQ(music::FramesPerTick, 882);
  // V takes effect on later ticks only, so never at speed 1.
  ASSERT_TRUE(Start(Song1('V', 20)));
  Ticks(1);
  EXPECT_EQ(Song.globalVolume, 64);
  Ticks(1);
  EXPECT_EQ(Song.globalVolume, 20);
  ASSERT_TRUE(Start(Song1('V', 20, 1)));
  Ticks(3);
  EXPECT_EQ(Song.globalVolume, 64);
}

TEST_F(EffectsTest, VibratoFollowsTheSine) {
  ASSERT_TRUE(Start(Song1('H', 0x48)));
  // Depth 8 over 32: the sine at positions 0, 8, 16, 24 and 32 (index p / 2).
  const V periods = Trace(6, Period);
  EXPECT_EQ(periods, (V{1712, 1712, 1712 + (97 * 8 >> 5), 1712 + (180 * 8 >> 5), 1712 + (235 * 8 >> 5),
                        1712 + (255 * 8 >> 5)}));
  EXPECT_EQ(Channels[0].vibratoMemory, 0x48);
}

TEST_F(EffectsTest, VibratoWaveforms) {
  struct Case {
    uint8_t waveform;  // S3x
    V periods;         // ticks 1..3 of the H row
  };
  const Case cases[] = {
      {0x30, {1712, 1712 + (97 * 8 >> 5), 1712 + (180 * 8 >> 5)}},     // sine
      {0x31, {1712, 1712 + (-224 * 8 >> 5), 1712 + (-192 * 8 >> 5)}},  // ramp: 0, then 8i - 256
      {0x32, {1712 + (255 * 8 >> 5), 1775, 1775}},                      // square: 255 for the first half
  };
  for (const Case& c : cases) {
    s3m::Module m = Song1('S', c.waveform);
    AddEvent(m, 0, 1, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('H'), 0x48});
    ASSERT_TRUE(Start(m));
    Rows(1);
    Ticks(1);
    EXPECT_EQ(Trace(3, Period), c.periods) << std::hex << int{c.waveform};
  }
  // The random waveform stays within the depth.
  s3m::Module m = Song1('S', 0x33);
  AddEvent(m, 0, 1, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('H'), 0x4F});
  ASSERT_TRUE(Start(m));
  Rows(1);
  for (int32_t p : Trace(6, Period)) EXPECT_LE(std::abs(p - 1712), 255 * 15 >> 5);
}

TEST_F(EffectsTest, ParameterMemory) {
  s3m::Module m = Song1('D', 0x04);
  AddEvent(m, 0, 1, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('D'), 0x00});
  AddEvent(m, 0, 2, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('X'), 0x47});
  AddEvent(m, 0, 3, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('E'), 0x00});
  ASSERT_TRUE(Start(m));
  Rows(1);
  EXPECT_EQ(Channels[0].volume, 20);
  Rows(1);
  EXPECT_EQ(Channels[0].volume, 0);  // D00 slides by the remembered 4
  Rows(2);
  // E00 takes the last info of any command (0x47 from X): 4 x 0x47 per tick.
  EXPECT_EQ(Channels[0].period, 1712 + 5 * 4 * 0x47);
}

TEST_F(EffectsTest, TonePortamentoReachesItsTarget) {
  s3m::Module m = Song1('G', 0);
  m.patterns[0].rows[0][0] = {0, Note(4, 0), 1, 40};
  AddEvent(m, 0, 1, {0, Note(4, 2), 0, s3m::kNoVolume, Command('G'), 0x20});
  ASSERT_TRUE(Start(m));
  Rows(1);
  EXPECT_EQ(Trace(6, Period), (V{1712, 1712 - 128, 1524, 1524, 1524, 1524}));
}

// A tone portamento whose slide has already arrived leaves the voice as
// the row before left it: the arpeggio's note, the vibrato's last offset or
// the silence of a slide to period 0 goes on through the whole row.
TEST_F(EffectsTest, TonePortamentoAtItsTargetHoldsThePitch) {
  const s3m::Event none{};
  struct Case {
    const char* name;
    s3m::Event row0, row1, row2;  // channel 0, speed 5
    int rowsBefore;               // rows played before the portamento row
    int32_t heldPeriod;           // the period the portamento row keeps
  };
  const Case cases[] = {
      // J47 ends on tick 4 = 1 mod 3: C-4 + 4 semitones, E-4.
      {"G after J", {0, Note(4, 0), 1, 40, Command('J'), 0x47}, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('G'), 0x10},
       none, 1, 1356},
      // F80 takes 512 off on each of ticks 1..4: period 0, the voice stops.
      {"G after F to 0", {0, Note(4, 0), 1, 40, Command('F'), 0x80},
       {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('G'), 0x10}, none, 1, 0},
      // H48 then K01 carry the vibrato over sine positions 0..56; the last
      // tick of the K row reads index 28 (97): 1712 + (97 x 8 >> 5).
      {"L after K", {0, Note(4, 0), 1, 40, Command('H'), 0x48}, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('K'), 0x01},
       {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('L'), 0x01}, 2, 1712 + (97 * 8 >> 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s3m::Module m = BasicSong();
    m.speed = 5;
    m.patterns[0].rows[0] = {c.row0};
    m.patterns[0].rows[1] = {c.row1};
    if (c.rowsBefore == 2) m.patterns[0].rows[2] = {c.row2};
    ASSERT_TRUE(Start(m));
    Rows(c.rowsBefore);
    ASSERT_EQ(Channels[0].period, c.heldPeriod);
    const uint32_t step = Voices[0].step;
    EXPECT_EQ(step == 0, c.heldPeriod == 0);
    // The target is the note's own period, where the slide already is.
    ASSERT_EQ(Channels[0].portaTarget, c.heldPeriod == 0 ? 1712 : Channels[0].basePeriod);
    for (int tick = 0; tick < 5; ++tick) {
      music::PlayerTick();
      EXPECT_EQ(Voices[0].step, step) << "tick " << tick;
      if (c.heldPeriod != 0) {
        EXPECT_EQ(Channels[0].period, c.heldPeriod) << "tick " << tick;
      }
    }
  }
}

TEST_F(EffectsTest, GlissandoMovesInSemitones) {
  s3m::Module m = Song1('S', 0x11);
  AddEvent(m, 0, 1, {0, Note(4, 4), 0, s3m::kNoVolume, Command('G'), 0x08});
  ASSERT_TRUE(Start(m));
  Rows(1);
  const V periods = Trace(6, Period);
  for (int32_t p : periods) {
    bool onASemitone = false;
    for (uint16_t t : music::PeriodTable) onASemitone |= (t >> 4) == p;
    EXPECT_TRUE(onASemitone) << p;
  }
  EXPECT_LT(periods.back(), 1712);
}

TEST_F(EffectsTest, GlissandoWithOddValuesStaysSafe) {
  // c2spd 0, tiny and huge periods: every octave search ends.
  for (uint32_t c2spd : {0u, 1u, 8363u, 65535u}) {
    for (int16_t base : {1, 2, 50, 14104, 30000}) {
      ASSERT_TRUE(Start(Song1('S', 0x11)));
      Ticks(1);
      music::ChannelState& c = Channels[0];
      c.c2spd = static_cast<uint16_t>(c2spd);
      c.basePeriod = base;
      c.portaTarget = static_cast<int16_t>(base + 100);
      c.command = Command('G');
      c.info = 1;
      Ticks(1);
      EXPECT_EQ(c.basePeriod, base + 4);
      EXPECT_GT(c.period, 0) << c2spd << " " << base;
    }
  }
}

}  // namespace
