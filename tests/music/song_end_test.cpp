// Where a song ends: its order list runs out or goes back to an entry
// already played. Pattern breaks, forward jumps and pattern loops move on
// without ending it; speed and tempo change how long the rows last.
#include <filesystem>
#include <string>
#include <tuple>

#include "app/render_music.h"
#include "music_fixture.h"
#include "support/pack_builder.h"

namespace {

using musictest::AddEvent;
using s3m::Command;

// A tick at tempo T lasts 2.5 / T seconds.
constexpr uint64_t TickFrames(uint32_t tempo) { return 44100ull * 125 / (tempo * 50ull); }

struct SongCase {
  const char* what;
  std::vector<uint8_t> orders;
  int patterns;
  // (pattern, row, command letter, info)
  std::vector<std::tuple<int, int, char, uint8_t>> commands;
  uint64_t rows;  // rows heard before the end
  uint32_t speed, tempo;
};

s3m::Module Build(const SongCase& c) {
  s3m::Module m = musictest::BasicSong();
  m.patterns.resize(static_cast<size_t>(c.patterns));
  m.orders = c.orders;
  AddEvent(m, 0, 0, {0, s3m::Note(4, 0), 1});
  for (const auto& [pattern, row, letter, info] : c.commands) {
    s3m::Event e;
    e.channel = 1;
    e.command = Command(letter);
    e.info = info;
    AddEvent(m, pattern, row, e);
  }
  return m;
}

const SongCase kCases[] = {
    {"the list runs out", {0, 1, 2}, 3, {}, 192, 6, 125},
    {"an end marker", {0, 1, 255, 2}, 3, {}, 128, 6, 125},
    {"skip entries", {254, 0, 254, 1}, 2, {}, 128, 6, 125},
    {"a jump back", {0, 1, 2, 3}, 4, {{2, 5, 'B', 1}}, 134, 6, 125},
    {"a jump to the entry playing", {0, 1}, 2, {{1, 0, 'B', 1}}, 65, 6, 125},
    {"a jump forward", {0, 1, 2}, 3, {{0, 9, 'B', 2}}, 74, 6, 125},
    {"a pattern break", {0, 1}, 2, {{0, 15, 'C', 0}}, 80, 6, 125},
    {"a pattern loop", {0}, 1, {{0, 0, 'S', 0xB0}, {0, 3, 'S', 0xB2}}, 72, 6, 125},
    {"speed 3", {0}, 1, {{0, 0, 'A', 3}}, 64, 3, 125},
    {"tempo 250", {0}, 1, {{0, 0, 'T', 250}}, 64, 6, 250},
};

class SongEndTest : public musictest::MusicTest {};

TEST_F(SongEndTest, EndsWhereTheOrderListRunsOutOrGoesBack) {
  for (const SongCase& c : kCases) {
    ASSERT_TRUE(Start(Build(c))) << c.what;
    uint64_t frames = 0;
    EXPECT_TRUE(music::MusicFindEnd(UINT64_MAX, &frames)) << c.what;
    EXPECT_EQ(frames, c.rows * c.speed * TickFrames(c.tempo)) << c.what;
    music::MusicStop();
  }
}

TEST_F(SongEndTest, ASongThatNeverEndsIsReportedSo) {
  // Every entry skipped: the player holds its place, no entry ever starts.
  s3m::Module m = musictest::BasicSong();
  m.orders = {254, 254};
  ASSERT_TRUE(Start(m));
  uint64_t frames = 1;
  EXPECT_FALSE(music::MusicFindEnd(44100 * 60, &frames));
  EXPECT_EQ(frames, 0u);
}

// --render-music writes the song to its end and one second more unless
// --seconds says otherwise, and says how long on stderr.
TEST_F(SongEndTest, RenderMusicWritesTheSongAndItsTail) {
  const SongCase& jumpBack = kCases[3];
  const std::vector<uint8_t> module = s3m::Write(Build(jumpBack));
  const uint64_t song = jumpBack.rows * jumpBack.speed * TickFrames(jumpBack.tempo);
  std::string said;
  EXPECT_EQ(app::RenderLength(module, 0, &said), song + 44100);
  EXPECT_NE(said.find("0:16.1"), std::string::npos) << said;  // 134 rows of 0.12 s
  EXPECT_EQ(app::RenderLength(module, 7, &said), 7u * 44100);
  s3m::Module never = musictest::BasicSong();
  never.orders = {254};
  EXPECT_EQ(app::RenderLength(s3m::Write(never), 0, &said), 300u * 44100);
  EXPECT_NE(said.find("--seconds"), std::string::npos) << said;

  const std::string folder = test::MakeTempFolder("render_music");
  test::WriteFile(folder, "song.s3m", module);
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RenderMusic(folder + "/song.s3m", folder + "/song.wav", 0), 0);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("0:16.1"), std::string::npos) << stderrText;
  EXPECT_EQ(std::filesystem::file_size(folder + "/song.wav"), 44 + 4 * (song + 44100));
}

}  // namespace
