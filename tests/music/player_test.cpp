/*
 * Tests for the music player. Each test builds a module from BasicSong, adds events with AddEvent
 * and starts it through the MusicTest fixture. It then advances play with the fixture's Ticks and
 * Rows, or with MusicRender, and checks the shared Song, Channels and Voices state. Also covered
 * are the pure helpers NotePeriod, ScalePeriod, ApplyPeriod, ApplyVolume and NextOrder. Cases
 * include tick timing, order-list stepping, period and volume rules, sample offsets, channel
 * settings, breaks, delays and jumps, and damaged pattern bytes.
 */
#include "music_fixture.h"

namespace {

using music::Channels;
using music::Module;
using music::Song;
using music::Voices;
using musictest::AddEvent;
using musictest::BasicSong;
using musictest::MusicTest;
using s3m::Command;
using s3m::Note;

class PlayerTest : public MusicTest {};

// At tempo 125 a tick lasts 2.5 / 125 = 0.02 s, which is 882 frames at 44100 frames per second.
// Speed 6 makes each row six ticks long.
TEST_F(PlayerTest, SpeedSixTempo125Is882FramesPerTick) {
  ASSERT_TRUE(Start(BasicSong()));
  EXPECT_EQ(music::FramesPerTick, 882);
  std::vector<int16_t> out(2 * 6000);
  // The first tick runs before the first frame; the next one 882 frames later.
  music::MusicRender(out.data(), 1);
  EXPECT_EQ(Song.tick, 1);
  music::MusicRender(out.data(), 881);
  EXPECT_EQ(Song.tick, 1);
  music::MusicRender(out.data(), 1);
  EXPECT_EQ(Song.tick, 2);
  // A row is 6 ticks, 5292 frames. The row counter moves at the end of the
  // row's last tick (frame 4410); row 1's events are read at frame 5292.
  music::MusicRender(out.data(), 4410 - 883);
  EXPECT_EQ(Song.row, 0);
  EXPECT_EQ(Song.tick, 5);
  music::MusicRender(out.data(), 1);
  EXPECT_EQ(Song.row, 1);
  EXPECT_EQ(Song.tick, 0);
  // The total is now 5292 frames, the frame on which row 1's first tick is due but has not yet
  // run.
  music::MusicRender(out.data(), 5292 - 4411);
  EXPECT_EQ(Song.tick, 0);
  music::MusicRender(out.data(), 1);
  EXPECT_EQ(Song.tick, 1);
}

// Entry 254 is skipped and 255 ends the list. Orders 0, 254, 1, 255 therefore play pattern 0, then
// pattern 1, then go back to the first entry.
TEST_F(PlayerTest, OrderListSkipsAndLoops) {
  s3m::Module m = BasicSong();
  m.patterns.resize(2);
  m.orders = {0, 254, 1, 255};
  ASSERT_TRUE(Start(m));
  std::vector<int16_t> seen;
  // Rows(64) plays one whole 64-row pattern, so each pass records the pattern of the next playable
  // entry.
  for (int i = 0; i < 4; ++i) {
    seen.push_back(Song.currentPattern);
    Rows(64);
  }
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 1, 0, 1}));
}

TEST_F(PlayerTest, NextOrderStaysInsideTheList) {
  struct Case {
    std::vector<uint8_t> orders;
    std::vector<int16_t> patterns;  // current pattern after each NextOrder
  };
  // Each expected list starts with the pattern that is current after Start, then adds one value
  // per NextOrder call. Where no entry can be played, including an end marker in first place,
  // pattern 0 from Start is kept.
  const Case cases[] = {
      {{1, 2}, {1, 2, 1, 2}},                // no end marker: the list wraps after its last entry
      {{254, 254}, {0, 0, 0}},               // nothing playable: the pattern stays
      {{254, 255, 2}, {0, 0}},               // nothing playable before the end marker
      {{}, {0, 0}},                          // no orders at all
      {{255, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    s3m::Module m = BasicSong();
    m.patterns.resize(3);
    m.orders = c.orders;
    ASSERT_TRUE(Start(m));
    std::vector<int16_t> seen{Song.currentPattern};
    while (seen.size() < c.patterns.size()) {
      music::NextOrder();
      seen.push_back(Song.currentPattern);
    }
    EXPECT_EQ(seen, c.patterns);
    EXPECT_GE(Song.orderPosition, 0);
    EXPECT_LE(Song.orderPosition, 256);
  }
}

// Row 0 starts a note with instrument 1. Row 1 holds only a note-off, which must stop the voice
// and zero its volumes and position.
TEST_F(PlayerTest, NoteStartsTheVoiceAndNoteOffSilencesIt) {
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 0, {0, Note(4, 0), 1});
  AddEvent(m, 0, 1, {0, s3m::kNoteOff, 0});
  ASSERT_TRUE(Start(m));
  // One tick reads row 0. The expected 1712 is the same period the NotePeriods test expects for
  // note byte 0x40 at C2SPD 8363.
  Ticks(1);
  EXPECT_NE(Voices[0].routine, nullptr);
  EXPECT_EQ(Channels[0].period, 1712);
  EXPECT_EQ(Channels[0].volume, 48);
  EXPECT_NE(Voices[0].step, 0u);
  EXPECT_NE(Voices[0].volumeLeft, 0);
  // Ticks(5) finishes row 0's six ticks, so the next tick reads row 1.
  Ticks(5);
  Ticks(1);  // row 1: note-off
  EXPECT_EQ(Voices[0].routine, nullptr);
  EXPECT_EQ(Voices[0].position, 0u);
  EXPECT_EQ(Voices[0].volumeLeft, 0);
  // A row without a command restores the base period; the voice stays idle.
  EXPECT_EQ(Channels[0].period, 1712);
  EXPECT_EQ(Voices[0].volumeRight, 0);
  EXPECT_EQ(Channels[0].portaTarget, -1);
}

// The high nibble of the note byte is the octave and the low nibble the semitone. Octave 0 gives
// 16 times the octave-4 period (27392 = 16 x 1712), and octave 7 gives an eighth of it (214).
// Doubling C2SPD halves the period (856) and halving it doubles the period (3424). C2SPD 0 or 1
// gives the 32767 ceiling, and byte 254 gives period 0.
TEST_F(PlayerTest, NotePeriods) {
  struct Case {
    uint8_t note;
    uint16_t c2spd;
    int16_t period;
  };
  const Case cases[] = {
      {0x40, 8363, 1712}, {0x40, 0, 32767},   {0x00, 8363, 27392}, {0x0B, 8363, 14512},
      {0x49, 8363, 1016}, {0x40, 16726, 856}, {0x40, 4181, 3424},  {0x70, 8363, 214},
      {0x40, 1, 32767},   {254, 8363, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(music::ScalePeriod(music::NotePeriod(c.note), c.c2spd), c.period)
        << std::hex << int{c.note} << std::dec << " at " << c.c2spd;
}

// 0x4C, semitone 12 of octave 4, must equal 0x50, semitone 0 of octave 5. Octave 8 is the octave-0
// period shifted right by 8, which gives 107. Octave 15 shifts it all the way to 0.
TEST_F(PlayerTest, UndefinedNoteBytesStayInsideTheTable) {
  // Semitones 12..15 carry into the next octave; octaves 8..15 shift the
  // period down toward 0.
  EXPECT_EQ(music::NotePeriod(0x4C), music::NotePeriod(0x50));
  EXPECT_EQ(music::NotePeriod(0x4F), music::NotePeriod(0x53));
  EXPECT_EQ(music::NotePeriod(0xF0), 0);
  EXPECT_EQ(music::NotePeriod(0x80), 27392 >> 8);
  // Bytes 254 and 255 are left out. Every other byte must give a period between 0 and the longest
  // defined period.
  for (int n = 0; n < 254; ++n) {
    const int16_t p = music::NotePeriod(static_cast<uint8_t>(n));
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 27392);
  }
}

// Period 0 must give step 0 and the largest reciprocal while the routine stays set. The voice is
// kept, but rendering 800 frames must not move its position.
TEST_F(PlayerTest, PeriodZeroStopsTheVoiceWithoutReleasingIt) {
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 0, {0, Note(4, 0), 1});
  ASSERT_TRUE(Start(m));
  Ticks(1);
  Channels[0].period = 0;
  music::ApplyPeriod(Channels[0]);
  EXPECT_EQ(Voices[0].step, 0u);
  EXPECT_EQ(Voices[0].stepReciprocal, 0xFFFFFFFFu);
  EXPECT_NE(Voices[0].routine, nullptr);
  const uint32_t at = Voices[0].position;
  std::vector<int16_t> out(2 * 5000);
  music::MusicRender(out.data(), 800);
  EXPECT_EQ(Voices[0].position, at);
}

TEST_F(PlayerTest, PeriodLimits) {
  struct Case {
    uint8_t flags;
    int16_t period;
    int16_t periodAfter;  // what the channel keeps
    uint32_t usedPeriod;  // what the voice plays
  };
  // With flags 0 the channel keeps the period as written, while the voice plays at least 64, and a
  // negative period plays as 32767. With flag 0x10 both the channel and the voice are clamped into
  // 453..3424, and a negative period goes to the top of that range.
  const Case cases[] = {
      {0, 10, 10, 64},           {0, -5, -5, 32767},       {0, 1712, 1712, 1712},
      {0x10, 10, 453, 453},      {0x10, 5000, 3424, 3424}, {0x10, -5, 3424, 3424},
  };
  for (const Case& c : cases) {
    s3m::Module m = BasicSong();
    m.flags = c.flags;
    ASSERT_TRUE(Start(m));
    Channels[0].period = c.period;
    Channels[0].basePeriod = 1000;
    music::ApplyPeriod(Channels[0]);
    EXPECT_EQ(Channels[0].period, c.periodAfter) << c.period;
    // The expected step is StepNumerator divided by the period the voice plays, rounded to the
    // nearest integer.
    const uint32_t want = static_cast<uint32_t>(music::StepNumerator / c.usedPeriod + 0.5);
    EXPECT_EQ(Voices[0].step, want) << c.period;
    EXPECT_EQ(Voices[0].stepReciprocal, 0xFFFFFFFFu / want);
  }
}

// Panning 0x33 = 51 gives a left weight of 255 - 51 = 204 and a right weight of 51. Each weight is
// multiplied by volume 40, by 64 and by 256. Surround negates only the right side.
TEST_F(PlayerTest, ApplyVolumeSplitsByPanning) {
  ASSERT_TRUE(Start(BasicSong()));
  music::ChannelState& c = Channels[3];
  c.volume = 40;
  c.panning = 0x33;
  music::ApplyVolume(c);
  EXPECT_EQ(Voices[3].volumeLeft, (255 - 0x33) * 40 * 64 * 256);
  EXPECT_EQ(Voices[3].volumeRight, 0x33 * 40 * 64 * 256);
  c.surround = 1;
  music::ApplyVolume(c);
  EXPECT_EQ(Voices[3].volumeRight, -0x33 * 40 * 64 * 256);
}

// With no earlier note on the channel, G takes the row's own note as its target. Period, base
// period and target are therefore all 1712 after the first tick.
TEST_F(PlayerTest, TonePortamentoOnAFreshChannelStartsAtTheNote) {
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 0, {0, Note(4, 0), 1, s3m::kNoVolume, Command('G'), 4});
  ASSERT_TRUE(Start(m));
  Ticks(1);
  EXPECT_EQ(Channels[0].period, 1712);
  EXPECT_EQ(Channels[0].basePeriod, 1712);
  EXPECT_EQ(Channels[0].portaTarget, 1712);
}

// O with info 2 starts the sample at 2 x 256 = 512. Row 1 repeats the note without an instrument.
// Row 2 names instrument 1 again, which must reset the start to 0.
TEST_F(PlayerTest, SampleOffsetStaysUntilAnInstrumentIsGiven) {
  s3m::Module m = BasicSong();
  m.instruments[0].samples = musictest::Ramp(4000);
  m.instruments[0].loop = false;
  AddEvent(m, 0, 0, {0, Note(4, 0), 1, s3m::kNoVolume, Command('O'), 2});
  AddEvent(m, 0, 1, {0, Note(4, 0), 0});
  AddEvent(m, 0, 2, {0, Note(4, 0), 1});
  ASSERT_TRUE(Start(m));
  Ticks(1);
  EXPECT_EQ(Voices[0].position, 512u);
  Rows(1);
  Ticks(1);
  EXPECT_EQ(Voices[0].position, 512u);  // no instrument, no O: the old offset
  Rows(1);
  Ticks(1);
  EXPECT_EQ(Voices[0].position, 0u);
}

// O 3 is offset 768, past the 600-sample end. It wraps into the loop 100..600: (768 - 600) % 500 +
// 100 = 268.
TEST_F(PlayerTest, SampleOffsetPastALoopWrapsIntoIt) {
  s3m::Module m = BasicSong();
  m.instruments[0].samples = musictest::Ramp(600);
  m.instruments[0].loopBegin = 100;
  m.instruments[0].loopEnd = 600;  // 500: not unrolled further
  AddEvent(m, 0, 0, {0, Note(4, 0), 1, s3m::kNoVolume, Command('O'), 3});
  ASSERT_TRUE(Start(m));
  Ticks(1);
  EXPECT_EQ(Voices[0].position, (768u - 600u) % 500u + 100u);
}

// Setting 0x82 turns channel 2 off, so its note and its A 3 are both dropped. Setting 16 keeps
// channel 1's note out of any voice but still stores it and runs A 4, which leaves speed at 4.
TEST_F(PlayerTest, ChannelsOffOrNotSampleChannels) {
  s3m::Module m = BasicSong();
  m.channelSettings[2] = 0x82;  // off: its events are skipped
  m.channelSettings[1] = 16;    // not a sample channel: notes ignored, commands run
  AddEvent(m, 0, 0, {2, Note(4, 0), 1, 30, Command('A'), 3});
  AddEvent(m, 0, 0, {1, Note(4, 0), 1, 30, Command('A'), 4});
  ASSERT_TRUE(Start(m));
  Ticks(1);
  EXPECT_EQ(Voices[2].routine, nullptr);
  EXPECT_EQ(Channels[2].note, s3m::kNoNote);
  EXPECT_EQ(Voices[1].routine, nullptr);
  EXPECT_EQ(Channels[1].note, Note(4, 0));
  EXPECT_EQ(Song.speed, 4);
}

// highestChannel starts at 1 and becomes 10 once the event on zero-based channel 9 has been read.
TEST_F(PlayerTest, HighestChannelFollowsTheEvents) {
  s3m::Module m = BasicSong();
  m.channelSettings[9] = 3;
  AddEvent(m, 0, 0, {9, Note(4, 0), 1});
  ASSERT_TRUE(Start(m));
  EXPECT_EQ(Song.highestChannel, 1);
  Ticks(1);
  EXPECT_EQ(Song.highestChannel, 10);
  EXPECT_NE(Voices[9].routine, nullptr);
}

// C with info 0x99 breaks to row 99 of the next entry, far past a 64-row pattern. The reader must
// stop at the end of pattern 1's data, and the row-63 note must not play. The third order entry
// then brings back pattern 0 at row 0.
TEST_F(PlayerTest, BreakToARowPastThePatternEndStaysInsideIt) {
  s3m::Module m = BasicSong();
  m.patterns.resize(2);
  AddEvent(m, 0, 0, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('C'), 0x99});
  AddEvent(m, 1, 63, {0, Note(4, 0), 1});
  m.orders = {0, 1, 0};
  ASSERT_TRUE(Start(m));
  Rows(1);
  EXPECT_EQ(Song.currentPattern, 1);
  EXPECT_EQ(Song.row, 99);
  Ticks(1);  // finds no row 99: an empty row at the end of the data
  EXPECT_EQ(Song.patternReadOffset, static_cast<int32_t>(Module.patternLength[1]));
  EXPECT_EQ(Voices[0].routine, nullptr);
  Rows(1);
  EXPECT_EQ(Song.currentPattern, 0);
  EXPECT_EQ(Song.row, 0);
}

// S E2 on row 63 of pattern 0 repeats that row. The repeats happen after the switch to pattern 1,
// with the row counted as -1, so the note on pattern 1 row 0 waits until they are over.
TEST_F(PlayerTest, PatternDelayOnTheLastRowReplaysIntoTheNextPattern) {
  s3m::Module m = BasicSong();
  m.patterns.resize(2);
  AddEvent(m, 0, 63, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('S'), 0xE2});
  AddEvent(m, 1, 0, {0, Note(4, 0), 1});
  m.orders = {0, 1};
  ASSERT_TRUE(Start(m));
  Rows(64);
  EXPECT_EQ(Song.currentPattern, 1);
  Ticks(1);
  EXPECT_EQ(Song.row, -1);  // the delayed row again, counted before row 0
  EXPECT_EQ(Voices[0].routine, nullptr);
  Rows(2);
  Ticks(1);
  EXPECT_EQ(Song.row, 0);
  EXPECT_NE(Voices[0].routine, nullptr);
}

TEST_F(PlayerTest, JumpWithInfo255SkipsTheTickReset) {
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 5, {0, s3m::kNoNote, 0, s3m::kNoVolume, Command('B'), 255});
  // Speed 2 makes every row two ticks long, so Rows(5) reaches row 5, where B 255 runs.
  m.speed = 2;
  ASSERT_TRUE(Start(m));
  Rows(5);
  EXPECT_EQ(Song.row, 5);
  Ticks(2);  // row 5's two ticks: the flag is cleared, the tick stays at 2
  EXPECT_EQ(Song.row, 6);
  EXPECT_EQ(Song.tick, 2);
  EXPECT_EQ(Song.breakFlag, 0);
  Ticks(1);  // a later tick of the same row, then the row moves on again
  EXPECT_EQ(Song.row, 7);
  EXPECT_EQ(Song.tick, 0);
}

// Each raw pattern ends early or holds undefined values. A full second of rendering must never
// push the read offset past the pattern's length.
TEST_F(PlayerTest, DamagedPatternDataIsReadSafely) {
  const std::vector<std::vector<uint8_t>> patterns = {
      {0xE0},                    // an event head with nothing after it
      {0xE0, 0x40, 0x01, 0x20},  // cut inside an event
      {0x20, 0xFB, 0x01, 0x00},  // an undefined note
      {0x3F, 0x4C, 0x63, 0x00},  // channel 31, semitone 12, instrument 99
  };
  for (const std::vector<uint8_t>& raw : patterns) {
    s3m::Module m = BasicSong();
    m.channelSettings[31] = 1;
    m.patterns[0].raw = raw;
    ASSERT_TRUE(Start(m));
    std::vector<int16_t> out(2 * 44100);
    music::MusicRender(out.data(), 44100);
    EXPECT_LE(Song.patternReadOffset, static_cast<int32_t>(Module.patternLength[0]));
  }
}

}  // namespace
