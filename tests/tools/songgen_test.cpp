// The generated soundtrack: the file the build wrote is what the generator
// makes, a well-formed module our loader takes whole, as long as the show,
// following its scenes, using the effect commands widely, loud enough
// without a clipped sample when our player renders it, with a loudness that
// follows the scenes, and free of clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "composition.h"
#include "section.h"
#include "music/mixer.h"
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
  // Composing times the song with the player, so it comes first.
  const size_t patterns = Composed().module.patterns.size();
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  const music::MusicModule& m = music::Module;
  EXPECT_EQ(m.instrumentCount, songgen::kInstrumentCount);
  EXPECT_EQ(m.patternCount, patterns);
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
  // --render-music finds the same end on its own.
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  uint64_t end = 0;
  EXPECT_TRUE(music::MusicFindEnd(UINT64_MAX, &end));
  music::MusicStop();
  EXPECT_EQ(end, t.frames);
}

// The timing the generator fits its sections by is the player's own: each
// flow command changes the measure exactly as the player plays it, rows,
// ticks and frames, at any output rate.
TEST(SongGen, MeasuresFlowCommandsAsThePlayerPlaysThem) {
  const auto event = [](uint8_t channel, char letter, uint8_t info) {
    s3m::Event e;
    e.channel = channel;
    e.command = s3m::Command(letter);
    e.info = info;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<int, s3m::Event>> events;  // on pattern 0
    uint32_t rows;                                   // rows played, repeats included
    std::vector<std::pair<uint32_t, uint32_t>> ticksAtTempo;  // (ticks, tempo) in play order
  };
  const Case cases[] = {
      {"two plain patterns", {}, 128, {{768, 125}}},
      {"speed 3 from row 0", {{0, event(0, 'A', 3)}}, 128, {{384, 125}}},
      {"tempo 150 from row 32", {{32, event(0, 'T', 150)}}, 128, {{192, 125}, {576, 150}}},
      {"tempo 32 is ignored", {{0, event(0, 'T', 32)}}, 128, {{768, 125}}},
      {"break to row 60 of the next at row 9", {{9, event(0, 'C', 0x60)}}, 14, {{84, 125}}},
      {"row 4 delayed three times", {{4, event(0, 'S', 0xE3)}}, 131, {{786, 125}}},
      {"rows 8..11 looped twice more", {{8, event(0, 'S', 0xB0)}, {11, event(1, 'S', 0xB2)}}, 136, {{816, 125}}},
  };
  for (const Case& c : cases) {
    s3m::Module m;
    m.patterns.resize(2);
    m.orders = {0, 1};
    for (const auto& [row, e] : c.events) m.patterns[0].rows[static_cast<size_t>(row)].push_back(e);
    for (const uint32_t rate : {44100u, 22050u}) {
      const songgen::SongTiming t = songgen::MeasureSong(m, rate);
      uint64_t ticks = 0, frames = 0;
      for (const auto& [n, tempo] : c.ticksAtTempo) {
        ticks += n;
        frames += static_cast<uint64_t>(n) * static_cast<uint64_t>(music::TickFrames(rate, tempo));
      }
      EXPECT_TRUE(t.loops) << c.what;
      EXPECT_EQ(t.rows, c.rows) << c.what << " at " << rate;
      EXPECT_EQ(t.ticks, ticks) << c.what << " at " << rate;
      EXPECT_EQ(t.frames, frames) << c.what << " at " << rate;
      EXPECT_EQ(t.orderStart.at(0), 0.0) << c.what;
    }
  }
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

// The composition lands its parts on the picture's moments by time: the
// row nearest each moment, or the row and tick, across a tempo change,
// clamped to the section.
TEST(SongGen, ASectionFindsTheRowPlayingAtAGivenTime) {
  // 0.12 s a row for ten rows at tempo 125, then 0.1 s a row at 150.
  const songgen::Section s("timed", 3.0, 6, {{0, 125}, {10, 150}});
  ASSERT_EQ(s.rows(), 28);
  const std::pair<double, int> cases[] = {{-1.0, 0}, {0.0, 0},  {0.59, 5},  {0.65, 5}, {1.19, 10},
                                          {1.2, 10},  {1.44, 12}, {1.46, 13}, {2.9, 27}, {60.0, 27}};
  for (const auto& [seconds, row] : cases) EXPECT_EQ(s.RowAt(seconds), row) << seconds << " s";
  // To the tick (20 ms at tempo 125, 16.7 ms at 150): a moment late in a
  // row is the next row's first tick; none lies outside the section.
  struct Case {
    double seconds;
    int row, tick;
  };
  const Case moments[] = {{-1.0, 0, 0}, {0.0, 0, 0},   {0.05, 0, 3},  {0.115, 1, 0}, {1.195, 10, 0},
                          {1.25, 10, 3}, {2.96, 27, 4}, {2.995, 27, 5}, {60.0, 27, 5}};
  for (const Case& c : moments) {
    const songgen::Section::Moment m = s.MomentAt(c.seconds);
    EXPECT_EQ(m.row, c.row) << c.seconds << " s";
    EXPECT_EQ(m.tick, c.tick) << c.seconds << " s";
  }
}

// Through our player and mixer at 44100 Hz: no sample reaches full scale
// but the loudest come near it, the loudness follows the scenes' moods, the
// quiet scenes are never silent, the final chord dies away with the
// picture, and the song comes round to its opening again.
TEST(SongGen, LevelsThroughOurMixer) {
  const Bytes& b = BuiltSong();
  ASSERT_TRUE(music::MusicInitOffline(b.data(), static_cast<uint32_t>(b.size()), 1, 44100));
  constexpr uint32_t kRate = 44100;
  constexpr uint32_t kSeconds = 356;  // the song and the first seconds of its repeat
  std::vector<int16_t> second(2 * kRate);
  std::vector<double> rms;
  std::vector<std::array<double, 2>> energy;  // per second, left and right
  int peak = 0;
  uint32_t atFullScale = 0;
  for (uint32_t s = 0; s < kSeconds; ++s) {
    music::MusicRender(second.data(), kRate);
    std::array<double, 2> sides{};
    for (size_t i = 0; i < second.size(); ++i) {
      const int16_t v = second[i];
      sides[i % 2] += static_cast<double>(v) * v;
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      if (v == 32767 || v == -32768) ++atFullScale;
    }
    energy.push_back(sides);
    rms.push_back(10 * std::log10((sides[0] + sides[1]) / second.size() / (32768.0 * 32768.0) + 1e-12));
  }
  music::MusicStop();
  EXPECT_EQ(atFullScale, 0u);
  EXPECT_LT(peak, 32768 * 9 / 10) << "less than 1 dB of headroom";
  EXPECT_GT(peak, 32768 * 7 / 10) << "more than 3 dB of headroom left unused";

  // The picture fades to black from 342.95 s; the show ends at 345.55 s.
  const auto song = rms.begin(), fade = rms.begin() + 342;
  const double loudest = *std::max_element(song, fade), quietest = *std::min_element(song, fade);
  EXPECT_GT(loudest, -22.0);
  EXPECT_LT(loudest, -10.0);
  EXPECT_GT(quietest, -40.0) << "a near-silent second at " << std::min_element(song, fade) - song << " s";
  EXPECT_GT(loudest - quietest, 8.0) << "the dynamics are flattened";
  // The final chord sounds until the picture fades, goes down with it and
  // is gone when the show ends; the rest of the song is silence.
  EXPECT_GT(rms[341], -26.0);
  EXPECT_GT(rms[342], rms[343]);
  EXPECT_GT(rms[343], rms[344]);
  EXPECT_GT(rms[344], rms[345]);
  EXPECT_LT(rms[345], -45.0);
  for (int s = 346; s < 350; ++s) EXPECT_LT(rms[static_cast<size_t>(s)], -80.0) << s << " s";

  // The scenes' moods, scene by scene.
  const auto mean = [&](int from, int to) {
    double s = 0;
    for (int i = from; i < to; ++i) s += rms[static_cast<size_t>(i)];
    return s / (to - from);
  };
  const double opening = mean(0, 6), forest = mean(7, 29), graves = mean(30, 48), tunnel = mean(50, 82),
               lab = mean(84, 139), dungeon = mean(142, 184), picture = mean(187, 210), chair = mean(212, 234),
               column = mean(236, 259), head = mean(262, 295);
  EXPECT_GT(tunnel, forest + 5) << "the full beat against the first soft pulse";
  EXPECT_GT(graves, forest) << "the strings add tension";
  EXPECT_GT(tunnel, graves) << "the full beat";
  EXPECT_GT(tunnel, opening + 6);
  EXPECT_GT(tunnel, head + 3);
  EXPECT_LT(lab, tunnel - 4) << "the laboratory is slower and eerie";
  EXPECT_GT(dungeon, lab + 3) << "the beat returns in the dungeon";
  EXPECT_LT(picture, dungeon - 3) << "the breakdown, pads only";
  EXPECT_GT(chair, picture + 3) << "the chair rises";
  EXPECT_LT(head, column - 2) << "the head is quiet";
  // Quiet, but not so far down that a viewer reaches for the volume and is
  // then blasted by the next scene.
  for (const double quiet : {forest, picture, head, lab}) EXPECT_GT(quiet, tunnel - 8) << "a scene far under the loudest";

  // Both sides equally loud in every scene: a lean of half a decibel is
  // what a listener starts to hear as the picture sitting off centre.
  struct Scene {
    const char* name;
    int from, to;  // whole seconds inside it
  };
  constexpr Scene kScenes[] = {{"opening", 0, 6},       {"forest walk", 7, 29},     {"forest graves", 30, 48},
                               {"tunnel", 50, 82},      {"laboratory", 84, 139},    {"dungeon", 142, 184},
                               {"picture", 187, 210},   {"chair", 212, 234},        {"column", 236, 259},
                               {"head", 262, 295},      {"fog graveyard", 297, 335}, {"closing", 337, 342}};
  for (const Scene& scene : kScenes) {
    std::array<double, 2> sides{};
    for (int i = scene.from; i < scene.to; ++i)
      for (int side = 0; side < 2; ++side) sides[side] += energy[static_cast<size_t>(i)][side];
    EXPECT_NEAR(10 * std::log10(sides[0] / sides[1]), 0.0, 0.5) << scene.name << ": left over right, in dB";
  }
  // The repeat opens as the song did.
  EXPECT_NEAR(mean(351, 356), mean(1, 6), 3.0);
}

// --- clicks -------------------------------------------------------------------

// A click is a step between neighbouring output samples that the music does
// not explain. Two thresholds say when a step is one:
// - It stands out from the signal's own movement: at least three times the
//   largest step of the 10 ms before it. Noise, hats and the edges of the
//   square lead move as steeply all the time; a tone that stops dead, a
//   sample that starts in mid-swing or a volume that jumps do not.
// - It is larger than the steps every tracker song makes while volume
//   slides walk its voices down, a 64th of a voice's level per unit and
//   tick: the loudest voice the player makes, a full-scale sample at full
//   volume panned hard to one side (about 8900), moves by 4 x 8900 / 64 =
//   556 a tick on the fastest fade of a tone. Hence 600 (-35 dBFS).
constexpr int kAudibleStep = 600;
constexpr int kStandOut = 3;
constexpr uint32_t kContextFrames = 441;  // 10 ms at 44100 Hz
// A hit's burst of attack lasts a few milliseconds; its decay after that is
// as smooth as any tone.
constexpr uint32_t kHitFrames = 265;  // 6 ms
// A hit's step is part of the music only where the music around it covers
// it: after 50 ms quieter than -40 dBFS the hit is heard bare, and its
// step is judged as any other.
constexpr uint32_t kCoverFrames = 2205;  // 50 ms
constexpr double kCoverRms = 328;        // -40 dBFS

// The sounds meant to start with a hit: steps in their first milliseconds
// are what they are for. Everything else must start and stop without one.
struct IntendedHit {
  uint8_t instrument;
  const char* why;
};
constexpr IntendedHit kIntendedHits[] = {
    {songgen::kKick, "the beater's knock, a short burst of noise over the falling sine"},
    {songgen::kSnare, "the snare's crack, and each stroke of its retriggered rolls"},
    {songgen::kHat, "the hat's tick; a short hat is held where it was cut until the next one replaces it"},
    {songgen::kMetal, "the laboratory's clank"},
};

struct Click {
  double seconds;
  int step;     // size of the step
  int context;  // largest step of the 10 ms before
};

// Renders `module` through our player and mixer for `seconds` at 44100 Hz,
// a tick at a time, and returns the clicks outside the first milliseconds
// of the notes of the `hits` instruments that start under cover.
std::vector<Click> FindClicks(const Bytes& module, double seconds, const std::set<uint8_t>& hits) {
  constexpr uint32_t kRate = 44100;
  std::vector<Click> clicks;
  if (!music::MusicInitOffline(module.data(), static_cast<uint32_t>(module.size()), 1, kRate)) return clicks;
  const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
  std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
  std::vector<bool> inHit(frames, false);
  std::set<const music::InstrumentSlot*> hitSlots;
  for (uint8_t i : hits) hitSlots.insert(&music::Module.Instruments[i - 1]);
  struct Seen {
    const music::InstrumentSlot* slot = nullptr;
    uint32_t position = 0;
    bool on = false;
  } seen[32];
  const auto covered = [&](uint32_t at) {
    const uint32_t from = at > kCoverFrames ? at - kCoverFrames : 0;
    double sum = 0;
    for (size_t i = 2 * static_cast<size_t>(from); i < 2 * static_cast<size_t>(at); ++i)
      sum += static_cast<double>(pcm[i]) * pcm[i];
    return at > from && std::sqrt(sum / (2.0 * (at - from))) >= kCoverRms;
  };
  for (uint32_t at = 0; at < frames;) {
    // The first frame runs the tick: notes start, retrigger and stop there.
    music::MusicRender(&pcm[2 * static_cast<size_t>(at)], 1);
    const bool cover = covered(at);
    for (int v = 0; v < 32; ++v) {
      const music::MixerChannel& voice = music::Voices[v];
      const bool on = voice.routine != nullptr;
      const bool started = on && (!seen[v].on || voice.slot != seen[v].slot || voice.position < seen[v].position);
      if (started && cover && hitSlots.count(voice.slot))
        for (uint32_t k = at; k < std::min(frames, at + kHitFrames); ++k) inHit[k] = true;
    }
    const uint32_t rest = std::min(static_cast<uint32_t>(std::max(music::FramesPerTick, 1)) - 1, frames - at - 1);
    if (rest > 0) music::MusicRender(&pcm[2 * static_cast<size_t>(at + 1)], rest);
    at += 1 + rest;
    for (int v = 0; v < 32; ++v)
      seen[v] = {music::Voices[v].slot, music::Voices[v].position, music::Voices[v].routine != nullptr};
  }
  music::MusicStop();

  const auto step = [&](uint32_t i, int side) {
    return std::abs(pcm[2 * static_cast<size_t>(i) + side] - pcm[2 * static_cast<size_t>(i - 1) + side]);
  };
  // The largest step of the context before each frame, kept as a window
  // of falling maxima per side.
  std::deque<uint32_t> window[2];
  uint32_t lastClick = 0;
  for (uint32_t i = 1; i < frames; ++i) {
    bool heard = false;
    for (int side = 0; side < 2; ++side) {
      std::deque<uint32_t>& w = window[side];
      while (!w.empty() && w.front() + kContextFrames < i) w.pop_front();
      const int s = step(i, side);
      const int context = w.empty() ? 0 : step(w.front(), side);
      if (!heard && i > kContextFrames && s >= kAudibleStep && !inHit[i] && s >= kStandOut * context &&
          (clicks.empty() || i - lastClick > kContextFrames)) {
        // One click per event, whichever side shows it.
        clicks.push_back({static_cast<double>(i) / kRate, s, context});
        lastClick = i;
        heard = true;
      }
      while (!w.empty() && step(w.back(), side) <= s) w.pop_back();
      w.push_back(i);
    }
  }
  return clicks;
}

std::string Describe(const std::vector<Click>& clicks, const std::function<std::string(double)>& where) {
  std::ostringstream out;
  for (size_t i = 0; i < clicks.size() && i < 20; ++i)
    out << "\n  " << where(clicks[i].seconds) << ": a step of " << clicks[i].step << " after steps of at most "
        << clicks[i].context;
  if (clicks.size() > 20) out << "\n  ... " << clicks.size() - 20 << " more";
  return out.str();
}

// Small songs on which the check must see, or not see, a click: a looped
// tone at full volume from row 0, then what the row shows.
TEST(SongGen, TheClickCheckHearsNotesThatStopOrStartWithAStep) {
  constexpr uint8_t kTone = 1, kHit = 2;
  struct Case {
    const char* what;
    std::vector<std::pair<int, s3m::Event>> events;  // row, event (channel 0)
    bool click;
  };
  const s3m::Event tone{0, s3m::Note(4, 0), kTone, 64, 0, 0};
  const s3m::Event off{0, s3m::kNoteOff, 0, s3m::kNoVolume, 0, 0};
  const s3m::Event slide{0, s3m::kNoNote, 0, s3m::kNoVolume, s3m::Command('D'), 0x04};
  const s3m::Event hit{1, s3m::Note(4, 0), kHit, 64, 0, 0};
  const s3m::Event jump{0, s3m::kNoNote, 0, 16, 0, 0};
  const std::vector<Case> cases = {
      {"a tone stopped by a note-off", {{0, tone}, {8, off}}, true},
      {"a tone replaced by a new note", {{0, tone}, {8, tone}}, true},
      {"a tone whose volume jumps down", {{0, tone}, {8, jump}}, true},
      {"a tone faded out by a slide before its note-off",
       {{0, tone}, {4, slide}, {5, slide}, {6, slide}, {7, slide}, {12, off}},
       false},
      {"a tone alone", {{0, tone}}, false},
      {"a hit over the tone", {{0, tone}, {8, hit}}, false},
      {"a hit alone in silence", {{8, hit}}, true},
  };
  for (const Case& c : cases) {
    s3m::Module m;
    m.instruments.resize(2);
    // A looped sine that fades in over its first cycles.
    s3m::Instrument& in = m.instruments[0];
    in.sixteenBit = true;
    in.loop = true;
    in.c2spd = 33488;  // 128 samples a cycle: 261.6 Hz at C-4
    for (int i = 0; i < 128 * 8; ++i) {
      const double rise = std::min(1.0, i / 512.0);
      in.samples.push_back(static_cast<int16_t>(std::lround(30000 * rise * std::sin(i * 2 * 3.14159265358979 / 128))));
    }
    in.loopBegin = 512;
    in.loopEnd = 1024;
    // A hit: full-scale noise from its first sample.
    s3m::Instrument& noise = m.instruments[1];
    noise.c2spd = 22050;
    uint32_t seed = 1;
    for (int i = 0; i < 4000; ++i) {
      seed = seed * 1103515245u + 12345u;
      noise.samples.push_back(static_cast<int16_t>(static_cast<int8_t>(seed >> 24) * std::exp(-i / 800.0)));
    }
    m.patterns.resize(1);
    for (const auto& [row, e] : c.events) m.patterns[0].rows[static_cast<size_t>(row)].push_back(e);
    m.orders = {0, s3m::kOrderEnd};
    const std::vector<Click> clicks = FindClicks(s3m::Write(m), 2.0, {kHit});
    const auto at = [](double t) { return std::to_string(t) + " s"; };
    EXPECT_EQ(!clicks.empty(), c.click) << c.what << Describe(clicks, at);
    // Each of the faults sits on the row where it happens (0.12 s a row).
    for (const Click& k : clicks) EXPECT_NEAR(k.seconds, 0.96, 0.01) << c.what;
  }
}

// The show's song, from its start through the show's end and its return to
// the opening: every note starts and stops without a step, except the hits,
// and nothing steps beneath them either.
TEST(SongGen, NoClicksOutsideTheIntendedHits) {
  std::set<uint8_t> hits;
  for (const IntendedHit& h : kIntendedHits) hits.insert(h.instrument);
  const songgen::Song& song = Composed();
  const songgen::SongTiming t = songgen::MeasureSong(song.module);
  const auto where = [&](double seconds) {
    std::string name = "the repeat";
    if (seconds < t.seconds)
      for (const songgen::SectionMark& s : song.sections)
        if (t.orderStart.at(s.firstOrder) <= seconds) name = s.name;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s (%s)", seconds, name.c_str());
    return std::string(text);
  };
  const std::vector<Click> clicks = FindClicks(BuiltSong(), t.seconds + 2.0, hits);
  EXPECT_TRUE(clicks.empty()) << clicks.size() << " clicks:" << Describe(clicks, where);
  // A hit must not hide a click under it: with the hits silent, nothing at
  // all may step.
  s3m::Module silentHits = song.module;
  for (uint8_t i : hits)
    for (int16_t& v : silentHits.instruments.at(i - 1u).samples) v = 0;
  const std::vector<Click> hidden = FindClicks(s3m::Write(silentHits), t.seconds + 2.0, {});
  EXPECT_TRUE(hidden.empty()) << hidden.size() << " clicks under the hits:" << Describe(hidden, where);
}

}  // namespace
