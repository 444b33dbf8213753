#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "app/frame_picker.h"
#include "app/options.h"
#include "app/show.h"
#include "app/virtual_run.h"
#include "music/music.h"
#include "music/output.h"
#include "music/player.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "shell/window.h"
#include "support/pack_builder.h"
#include "support/s3m_songs.h"

namespace {

// The show with a pack and a module built in memory.
class VirtualRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::string(test::MakeTempFolder("virtual_run"));
    test::WriteFile(*folder_, "hollowmr.dat", test::BuildPack());
    test::WriteFile(*folder_, music::kMusicFileName, s3m::Write(s3m::DemoSong()));
  }
  static void TearDownTestSuite() { delete folder_; }
  static std::string* folder_;
};
std::string* VirtualRunTest::folder_ = nullptr;

struct Recording {
  uint64_t stopAfter = UINT64_MAX;  // frames to keep
  int stopAtScene = 0;              // stop at the first frame of this scene
  bool lastPictureOnly = false;     // long runs keep only the newest picture
  std::vector<uint8_t> pictures;
  std::vector<int16_t> pcm;
  std::vector<std::array<uint32_t, 3>> moments;  // scene, ShowTicks, SceneTicks
  std::vector<uint32_t> audioPerFrame;
};

bool Keep(const app::ShownFrame& f, void* user) {
  auto& r = *static_cast<Recording*>(user);
  if (r.lastPictureOnly) r.pictures.clear();
  r.pictures.insert(r.pictures.end(), f.picture, f.picture + 320 * 200 * 3);
  r.moments.push_back({static_cast<uint32_t>(f.scene), f.showTicks, f.sceneTicks});
  return r.moments.size() < r.stopAfter && f.scene != r.stopAtScene;
}

bool Hear(const int16_t* samples, uint32_t frames, void* user) {
  auto& r = *static_cast<Recording*>(user);
  r.pcm.insert(r.pcm.end(), samples, samples + 2 * frames);
  r.audioPerFrame.push_back(frames);
  return true;
}

app::VirtualRun MakeRun(const std::string& folder, Recording* r) {
  app::VirtualRun run;
  run.dataDir = folder;
  run.frame = Keep;
  run.audio = Hear;
  run.user = r;
  return run;
}

TEST_F(VirtualRunTest, AStretchGivesTheSameFramesAndSoundOnEveryRun) {
  Recording a, b;
  a.stopAfter = b.stopAfter = 150;  // 2.5 s at 60 fps: the logo and its noise lines
  ASSERT_EQ(app::RunVirtual(MakeRun(*folder_, &a)).status, 0);
  ASSERT_EQ(app::RunVirtual(MakeRun(*folder_, &b)).status, 0);
  ASSERT_EQ(a.moments.size(), 150u);
  EXPECT_TRUE(a.pictures == b.pictures);
  EXPECT_TRUE(a.pcm == b.pcm);
  // 735 frames of sound per sixtieth of a second, and the song really plays.
  EXPECT_EQ(a.pcm.size(), 150u * 735 * 2);
  int32_t loudest = 0;
  for (int16_t s : a.pcm) loudest = std::max<int32_t>(loudest, std::abs(s));
  EXPECT_GT(loudest, 1000);
}

TEST_F(VirtualRunTest, SoundKeepsStepWithAnyFrameRateToTheSample) {
  for (uint32_t fps : {7u, 24u, 30u, 59u, 60u, 144u}) {
    Recording r;
    r.stopAfter = 50;
    app::VirtualRun run = MakeRun(*folder_, &r);
    run.stepDenominator = fps;
    ASSERT_EQ(app::RunVirtual(run).status, 0);
    ASSERT_EQ(r.audioPerFrame.size(), 50u) << fps;
    // Each frame's sound ends where floor(n x 44100 / fps) says: no drift.
    uint64_t total = 0;
    for (size_t n = 1; n <= r.audioPerFrame.size(); ++n) {
      total += r.audioPerFrame[n - 1];
      EXPECT_EQ(total, n * 44100 / fps) << fps << " frame " << n;
    }
  }
}

TEST_F(VirtualRunTest, NoSoundGivesSilenceOfTheSameLength) {
  Recording r;
  r.stopAfter = 30;
  app::VirtualRun run = MakeRun(*folder_, &r);
  run.sound = false;
  ASSERT_EQ(app::RunVirtual(run).status, 0);
  EXPECT_EQ(r.pcm.size(), 30u * 735 * 2);
  for (int16_t s : r.pcm) ASSERT_EQ(s, 0);
}

TEST_F(VirtualRunTest, StartingAtTheChairSceneGivesTheFrameTheWholeShowDraws) {
  Recording whole;
  whole.stopAtScene = 9;
  whole.lastPictureOnly = true;
  app::VirtualRun run = MakeRun(*folder_, &whole);
  run.wantAudio = false;
  ASSERT_EQ(app::RunVirtual(run).status, 0);

  Recording jumped;
  jumped.stopAfter = 1;
  run = MakeRun(*folder_, &jumped);
  run.startScene = 9;
  ASSERT_EQ(app::RunVirtual(run).status, 0);
  ASSERT_EQ(jumped.moments.size(), 1u);
  EXPECT_EQ(jumped.moments[0][0], 9u);
  // The twirls end at 40960; the chair begins on the next frame.
  EXPECT_GE(jumped.moments[0][1], 40961u);
  EXPECT_LE(jumped.moments[0][1], 40965u);
  EXPECT_EQ(jumped.moments[0], whole.moments.back());
  const size_t size = 320 * 200 * 3;
  EXPECT_TRUE(std::equal(jumped.pictures.begin(), jumped.pictures.end(), whole.pictures.end() - size));
}

TEST_F(VirtualRunTest, FramesAtPicksTheFirstFrameReachingEachTime) {
  // Where the frames fall, from a run that keeps them all.
  Recording all;
  all.stopAtScene = 4;
  all.lastPictureOnly = true;
  app::VirtualRun run = MakeRun(*folder_, &all);
  run.wantAudio = false;
  ASSERT_EQ(app::RunVirtual(run).status, 0);
  const auto firstReaching = [&](uint32_t scene, uint32_t ticks, bool sceneTime) {
    for (const auto& m : all.moments)
      if (sceneTime ? m[0] == scene && m[2] >= ticks : m[0] >= 2 && m[1] >= ticks) return m;
    return std::array<uint32_t, 3>{};
  };
  const std::string dir = test::MakeTempFolder("frames_at");
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--frames", dir, "--at", "1:0,1:640,100,2:1000,4700", "--data", *folder_}, &o, &error))
      << error;
  ASSERT_EQ(app::RunShow(o), 0);
  std::set<std::string> expected;
  for (const auto& m : {firstReaching(1, 0, true), firstReaching(1, 640, true), firstReaching(0, 100, false),
                        firstReaching(2, 1000, true), firstReaching(0, 4700, false)}) {
    // The opening's ticks are not ShowTicks, and its names say so.
    char name[64];
    std::snprintf(name, sizeof name, m[0] == 1 ? "scene%02u-opening%06u.png" : "scene%02u-show%06u.png", m[0], m[1]);
    expected.insert(name);
  }
  std::set<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(dir)) written.insert(e.path().filename().string());
  EXPECT_EQ(expected.size(), 5u);
  EXPECT_EQ(written, expected);
}

TEST(MusicSkipTest, MovesThePlayerAsFarAsRenderingWould) {
  const std::vector<uint8_t> song = s3m::Write(s3m::DemoSong());
  for (uint32_t frames : {1u, 882u, 44100u, 10u * 44100 + 17}) {
    ASSERT_TRUE(music::MusicInitOffline(song.data(), static_cast<uint32_t>(song.size()), 1, 44100));
    std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
    music::MusicRender(pcm.data(), frames);
    const music::SongState rendered = music::Song;
    const int32_t renderedLeft = music::FramesLeftInTick;
    ASSERT_TRUE(music::MusicInitOffline(song.data(), static_cast<uint32_t>(song.size()), 1, 44100));
    music::MusicSkip(frames);
    EXPECT_EQ(music::Song.orderPosition, rendered.orderPosition) << frames;
    EXPECT_EQ(music::Song.row, rendered.row) << frames;
    EXPECT_EQ(music::Song.tick, rendered.tick) << frames;
    EXPECT_EQ(music::FramesLeftInTick, renderedLeft) << frames;
    music::MusicStop();
  }
}

TEST(FramePickerTest, AnswersEachRequestOnceAndEveryOnItsGrid) {
  std::vector<app::FrameRequest> requests;
  std::string error;
  ASSERT_TRUE(app::ParseFrameRequests("10,3:5,13:0", &requests, &error));
  app::FramePicker picker;
  picker.SetRequests(requests);
  struct Step {
    app::FrameMoment m;
    bool take;
  };
  const Step steps[] = {
      {{1, 20, 20, 0}, false},     // scene 1 does not count for plain ShowTicks
      {{2, 8, 8, 16}, false},
      {{2, 11, 11, 33}, true},     // first to reach 10
      {{2, 14, 14, 50}, false},    // already answered
      {{3, 100, 4, 66}, false},
      {{3, 104, 8, 83}, true},     // SceneTicks 8 >= 5 in scene 3
      {{4, 200, 0, 100}, false},
  };
  for (const Step& s : steps) EXPECT_EQ(picker.Take(s.m), s.take) << s.m.showTicks;
  EXPECT_FALSE(picker.Finished());
  ASSERT_EQ(picker.Missed().size(), 1u);
  EXPECT_EQ(picker.Missed()[0].scene, 13);

  app::FramePicker every;
  every.SetEvery(100);
  std::vector<double> taken;
  for (int n = 0; n < 40; ++n) {
    const double ms = n * 1000.0 / 60;
    if (every.Take({2, 0, 0, ms})) taken.push_back(ms);
  }
  ASSERT_EQ(taken.size(), 7u);  // 0, 100, ..., 600 within 650 ms
  for (size_t i = 0; i < taken.size(); ++i) {
    EXPECT_GE(taken[i], 100.0 * i);
    EXPECT_LT(taken[i], 100.0 * i + 1000.0 / 60);
  }
}

TEST(FramePickerTest, RefusesMalformedLists) {
  std::vector<app::FrameRequest> r;
  std::string error;
  for (const char* bad : {"", "1,,2", "x", "14:5", "0:5", "3:", "-4", "5:6:7", "heads:5", ":5", "head"})
    EXPECT_FALSE(app::ParseFrameRequests(bad, &r, &error)) << bad;
  ASSERT_TRUE(app::ParseFrameRequests("0,13:4294967295", &r, &error));
  EXPECT_EQ(r[1].ticks, 4294967295u);
  // A scene by name wherever a number may stand.
  ASSERT_TRUE(app::ParseFrameRequests("head:2000,Tunnel:0,9:1", &r, &error)) << error;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].scene, 11);
  EXPECT_EQ(r[0].ticks, 2000u);
  EXPECT_EQ(r[1].scene, 4);
  EXPECT_EQ(r[2].scene, 9);
}

// A frame that was asked for and not written (the run stopped before its
// scene) fails the run, with one line naming it; the frames that could be
// had are still written. One past the end of its scene is refused before
// anything is drawn.
TEST_F(VirtualRunTest, AFrameThatCannotBeHadFailsTheRun) {
  const std::string dir = test::MakeTempFolder("frames_missed") + "/out";
  app::Options o;
  std::string error;
  EXPECT_FALSE(app::ParseOptions({"--frames", dir, "--at", "opening:0,forest:99999", "--data", *folder_}, &o, &error));
  EXPECT_NE(error.find("scene 2 (forest) lasts"), std::string::npos) << error;
  ASSERT_TRUE(app::ParseOptions({"--frames", dir, "--at", "opening:0,graves:10,forest:10", "--until-scene", "graves",
                                 "--data", *folder_},
                                &o, &error))
      << error;
  testing::internal::CaptureStderr();
  const int status = app::RunShow(o);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("--at 3:10 (3 graves)"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  size_t written = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) written += e.path().extension() == ".png";
  EXPECT_EQ(written, 2u);
}

// With the pack missing nothing runs, and nothing is left behind: no folder,
// no WAV, no capture files, and no line about frames that were never wanted.
TEST(VirtualRunFailureTest, AMissingPackCreatesNothing) {
  const std::string empty = test::MakeTempFolder("no_pack");
  const std::string out = test::MakeTempFolder("no_pack_out");
  const std::vector<std::vector<std::string>> runs = {
      {"--frames", out + "/frames", "--at", "5"},
      {"--frames", out + "/frames", "--every", "100", "--wav", out + "/show.wav"},
      {"--wav", out + "/show.wav", "--start", "chair"},
  };
  for (const std::vector<std::string>& args : runs) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data", empty});
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(all, &o, &error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_NE(app::RunShow(o), 0) << args[0];
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("no frame"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_empty(out)) << args[0] << " left " << std::filesystem::directory_iterator(out)->path();
  }
}

// Off a terminal (a log, a pipe) the progress line is left out altogether.
TEST_F(VirtualRunTest, NoProgressLineWhenStderrIsNotATerminal) {
  const std::string dir = test::MakeTempFolder("quiet");
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--wav", dir + "/a.wav", "--until-scene", "2", "--data", *folder_}, &o, &error));
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunShow(o), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

namespace {

struct WindowWatch {
  bool seen = false;
  uint32_t showTicks = 0, sceneTicks = 0;
  std::vector<uint8_t> picture;
  int frames = 0;
};
WindowWatch* Watch = nullptr;

// The first picture the window shows; F12 on it, then Escape.
void WatchWindow(const uint8_t* picture, void*) {
  WindowWatch& w = *Watch;
  if (++w.frames == 1) {
    w.seen = true;
    w.showTicks = shell::DemoClock.ShowTicks;
    w.sceneTicks = shell::DemoClock.SceneTicks;
    w.picture.assign(picture, picture + 320 * 200 * 3);
    platform::NullDisplayQueueEvent({platform::DisplayEventKind::Screenshot, 0, {}});
  } else if (w.frames == 2) {
    platform::NullDisplayQueueEvent({platform::DisplayEventKind::KeyDown, platform::kKeyEscape, {}});
  }
}

TEST_F(VirtualRunTest, InTheWindowStartAtSceneNineShowsItsFirstFrameFirstAndF12SavesIt) {
  Recording whole;
  whole.stopAtScene = 9;
  whole.lastPictureOnly = true;
  app::VirtualRun run = MakeRun(*folder_, &whole);
  run.wantAudio = false;
  ASSERT_EQ(app::RunVirtual(run).status, 0);

  const std::filesystem::path here = std::filesystem::current_path();
  const std::string shots = test::MakeTempFolder("window_start");
  std::filesystem::current_path(shots);
  WindowWatch watch;
  Watch = &watch;
  shell::Display = {};
  shell::DemoClock = {};
  shell::Random16 = {33797, 0, 0};
  platform::NullDisplaySetStep(1000, 60);
  platform::NullDisplaySetFrameHook(WatchWindow, nullptr);
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--windowed", "--start", "9", "--data", *folder_}, &o, &error));
  const int status = app::RunInWindow(o, platform::NullDisplay(), platform::NullAudio());
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  std::filesystem::current_path(here);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(watch.seen);
  // Unseen steps of a sixtieth of a second move the clock as the whole show's
  // frames do, so the first frame shown is the whole show's first chair frame.
  EXPECT_EQ(watch.showTicks, whole.moments.back()[1]);
  EXPECT_GE(watch.showTicks, 40961u);
  EXPECT_LE(watch.showTicks, 40965u);
  EXPECT_TRUE(std::equal(watch.picture.begin(), watch.picture.end(), whole.pictures.begin()));
  EXPECT_EQ(watch.frames, 3);  // the Escape taken by the third present ends it
  EXPECT_TRUE(std::filesystem::exists(shots + "/hollowmoor-001.png"));
  EXPECT_FALSE(std::filesystem::exists(shots + "/hollowmoor-002.png"));
}

// The window keeps taking its messages while the earlier scenes are played
// unseen: an Escape waiting at the start ends the jump at its first step,
// before any scene is shown.
TEST_F(VirtualRunTest, EscapeEndsTheJumpOfStartInTheWindow) {
  WindowWatch watch;
  Watch = &watch;
  shell::Display = {};
  shell::DemoClock = {};
  platform::NullDisplaySetStep(1000, 60);
  platform::NullDisplaySetFrameHook(WatchWindow, nullptr);
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--windowed", "--start", "closing", "--data", *folder_}, &o, &error));
  platform::NullDisplayQueueEvent({platform::DisplayEventKind::KeyDown, platform::kKeyEscape, {}});
  const int status = app::RunInWindow(o, platform::NullDisplay(), platform::NullAudio());
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(watch.frames, 0);
  EXPECT_EQ(shell::Display.QuitRequested, 1);
  EXPECT_LE(shell::DemoClock.ShowTicks, 4u) << "the jump went on after the Escape";
}

}  // namespace
