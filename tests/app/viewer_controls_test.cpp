#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/show.h"
#include "app/viewer_controls.h"
#include "app/virtual_run.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "support/pack_builder.h"
#include "support/s3m_songs.h"
#include "timeline/timeline.h"

namespace {

constexpr size_t kPictureBytes = 320 * 200 * 3;

// The show with a pack and a module built in memory (the folder goes when
// the test ends).
class ViewerControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::MakeTempFolder("viewer_controls");
    test::WriteFile(folder_, "hollowmr.dat", test::BuildPack());
    test::WriteFile(folder_, music::kMusicFileName, s3m::Write(s3m::DemoSong()));
  }
  std::string folder_;
};

void PressKey(uint32_t key) { platform::NullDisplayQueueEvent({platform::DisplayEventKind::KeyDown, key, {}}); }

// A virtual run that presses keys after chosen frames.
struct Stretch {
  size_t frames = 0;                                  // frames to keep
  std::vector<std::pair<size_t, uint32_t>> presses;  // after frame index, key
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<std::array<uint32_t, 3>> moments;  // scene, ShowTicks, SceneTicks
  std::vector<std::vector<int16_t>> sound;       // per frame
};

bool KeepFrame(const app::ShownFrame& f, void* user) {
  auto& s = *static_cast<Stretch*>(user);
  s.pictures.emplace_back(f.picture, f.picture + kPictureBytes);
  s.moments.push_back({static_cast<uint32_t>(f.scene), f.showTicks, f.sceneTicks});
  for (const auto& [after, key] : s.presses)
    if (after == s.pictures.size() - 1) PressKey(key);
  return s.pictures.size() < s.frames;
}

bool KeepSound(const int16_t* samples, uint32_t frames, void* user) {
  static_cast<Stretch*>(user)->sound.emplace_back(samples, samples + 2 * frames);
  return true;
}

void Play(const std::string& folder, Stretch* s) {
  app::VirtualRun run;
  run.dataDir = folder;
  run.frame = KeepFrame;
  run.audio = KeepSound;
  run.user = s;
  run.viewerKeys = true;
  ASSERT_EQ(app::RunVirtual(run).status, 0);
  ASSERT_EQ(s->pictures.size(), s->frames);
}

bool Silent(const std::vector<int16_t>& pcm) {
  return std::all_of(pcm.begin(), pcm.end(), [](int16_t v) { return v == 0; });
}

// Space after frame 60 is taken with frame 61, which stays on the screen;
// Space after frame 90 is taken while it is held (frame 91), so 62..91 hold.
// Everything after goes on as if nothing had happened: the stretch with the
// pause is the stretch without it, with 30 frames of the same picture and
// 30 frames of silence put in.
TEST_F(ViewerControlsTest, APauseHoldsPictureClockAndSongAndGoesOnFromTheSameTickAndSample) {
  Stretch plain, paused;
  plain.frames = 200;
  paused.frames = 230;
  paused.presses = {{60, platform::kKeySpace}, {90, platform::kKeySpace}};
  Play(folder_, &plain);
  Play(folder_, &paused);
  constexpr size_t kHeldFrom = 62, kHeld = 30;
  for (size_t i = 0; i < paused.frames; ++i) {
    const size_t same = i < kHeldFrom ? i : i < kHeldFrom + kHeld ? kHeldFrom - 1 : i - kHeld;
    ASSERT_EQ(paused.moments[i], plain.moments[same]) << "frame " << i;
    ASSERT_TRUE(paused.pictures[i] == plain.pictures[same]) << "frame " << i;
    if (i >= kHeldFrom && i < kHeldFrom + kHeld) {
      ASSERT_EQ(paused.sound[i].size(), 2u * 735) << "frame " << i;
      ASSERT_TRUE(Silent(paused.sound[i])) << "frame " << i;
    } else {
      ASSERT_TRUE(paused.sound[i] == plain.sound[i < kHeldFrom ? i : i - kHeld]) << "frame " << i;
    }
  }
  // The comparison means something: the song plays on both sides of the
  // pause and the clock moves on after it.
  EXPECT_FALSE(Silent(plain.sound[kHeldFrom - 2]));
  EXPECT_FALSE(Silent(plain.sound[kHeldFrom + 5]));
  EXPECT_GT(paused.moments[kHeldFrom + kHeld][1], paused.moments[kHeldFrom - 1][1]);
}

// The key list is drawn over what the window shows, never into the picture
// the next frame builds on, and the next key takes it away.
TEST_F(ViewerControlsTest, TheKeyListCoversTheShownPictureUntilTheNextKey) {
  std::vector<uint8_t> shown;
  platform::NullDisplaySetFrameHook(
      [](const uint8_t* picture, void* user) {
        static_cast<std::vector<uint8_t>*>(user)->assign(picture, picture + kPictureBytes);
      },
      &shown);
  Stretch s;
  s.frames = 40;
  s.presses = {{10, platform::kKeyF1}, {20, 'X'}};
  std::vector<bool> covered;
  // Watch each frame as the window showed it next to the picture itself.
  struct Both {
    Stretch* s;
    std::vector<uint8_t>* shown;
    std::vector<bool>* covered;
  } both{&s, &shown, &covered};
  app::VirtualRun run;
  run.dataDir = folder_;
  run.frame = [](const app::ShownFrame& f, void* user) {
    auto& b = *static_cast<Both*>(user);
    b.covered->push_back(!std::equal(b.shown->begin(), b.shown->end(), f.picture));
    return KeepFrame(f, b.s);
  };
  run.user = &both;
  run.wantAudio = false;
  run.viewerKeys = true;
  ASSERT_EQ(app::RunVirtual(run).status, 0);
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  ASSERT_EQ(covered.size(), 40u);
  for (size_t i = 0; i < covered.size(); ++i) EXPECT_EQ(covered[i], i >= 12 && i < 22) << "frame " << i;
}

// The level after the mix-down: 3 dB a step, never louder than the show's
// own, and the mute.
TEST(ListeningLevelTest, StepsOfThreeDecibelsThatNeverClip) {
  EXPECT_EQ(music::ListeningGain(0), 65536u);
  EXPECT_EQ(music::ListeningGain(-3), 65536u);
  EXPECT_NEAR(music::ListeningGain(1) / 65536.0, 0.70795, 1e-4);
  EXPECT_NEAR(music::ListeningGain(2) / 65536.0, 0.50119, 1e-4);
  EXPECT_EQ(music::ListeningGain(music::kQuietestLevel + 5), music::ListeningGain(music::kQuietestLevel));
  const std::vector<int16_t> loud = {32767, -32768, 1000, -1000, 1, -1};
  for (int steps : {0, 1, 4}) {
    std::vector<int16_t> s = loud;
    music::SetListeningLevel(steps, false);
    music::ApplyListeningLevel(s.data(), 3);
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_LE(std::abs(s[i]), std::abs(loud[i])) << steps;
      EXPECT_NEAR(s[i], loud[i] * (music::ListeningGain(steps) / 65536.0), 1.0) << steps;
    }
  }
  std::vector<int16_t> s = loud;
  music::SetListeningLevel(2, true);
  music::ApplyListeningLevel(s.data(), 3);
  EXPECT_TRUE(Silent(s));
  music::SetListeningLevel(0, false);
}

// The scene keys in the window land where --start lands: each case plays
// the window, presses the key at a moment of a scene, and compares the first
// frame shown after the jump with the first frame --start shows.
struct SceneKeyCase {
  int scene;            // pressed in this scene
  uint32_t sceneTicks;  // once its SceneTicks reach this
  uint32_t key;
  int lands;            // the scene whose first frame comes next
  int presses = 1;      // the key pressed this many times at once
};

struct KeyWatch {
  SceneKeyCase c{};
  int presents = 0, pressedAt = -1;
  std::vector<uint8_t> first;  // the first picture shown
  std::vector<uint8_t> landed;
  int landedScene = 0;
  uint32_t landedTicks = 0;
};
KeyWatch* Keys = nullptr;

void WatchKeys(const uint8_t* picture, void*) {
  KeyWatch& w = *Keys;
  ++w.presents;
  if (w.first.empty()) w.first.assign(picture, picture + kPictureBytes);
  if (w.c.key == 0) {
    PressKey(platform::kKeyEscape);
    return;
  }
  if (w.pressedAt < 0 && timeline::CurrentScene() == w.c.scene && shell::DemoClock.SceneTicks >= w.c.sceneTicks) {
    for (int i = 0; i < w.c.presses; ++i) PressKey(w.c.key);
    w.pressedAt = w.presents;
  } else if (w.pressedAt >= 0 && w.presents == w.pressedAt + 2) {
    // The key is taken with the next frame; the one after is the jump's.
    w.landed.assign(picture, picture + kPictureBytes);
    w.landedScene = timeline::CurrentScene();
    w.landedTicks = shell::DemoClock.ShowTicks;
    PressKey(platform::kKeyEscape);
  }
}

void PlayWindow(const std::vector<std::string>& args, KeyWatch* watch) {
  Keys = watch;
  shell::Display = {};
  shell::DemoClock = {};
  platform::NullDisplaySetStep(1000, 60);
  platform::NullDisplaySetFrameHook(WatchKeys, nullptr);
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions(args, &o, &error)) << error;
  testing::internal::CaptureStderr();
  const int status = app::RunInWindow(o, platform::NullDisplay(), platform::NullAudio());
  testing::internal::GetCapturedStderr();
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  ASSERT_EQ(status, 0);
}

TEST_F(ViewerControlsTest, SceneKeysLandOnTheFirstFrameThatStartShows) {
  std::vector<SceneKeyCase> cases = {
      {3, 400, platform::kKeyLeft, 3},       // back to the start of this scene
      {3, 100, platform::kKeyPageUp, 2},     // in its first second: the one before
      {9, 250, platform::kKeyPageUp, 9},
      {1, 100, platform::kKeyLeft, 1},       // the logo's first second: its own start
      {12, 20, platform::kKeyLeft, 11},
      // Pressed again while the jump runs (the window takes one message a
      // frame, so the second comes in during the jump): a scene further.
      {2, 30, platform::kKeyRight, 4, 2},
      {5, 30, platform::kKeyPageDown, 8, 3},
  };
  // On from every scene to the next one's first frame.
  for (int k = 1; k < timeline::kSceneCount; ++k)
    cases.push_back({k, 30, k % 2 ? platform::kKeyRight : platform::kKeyPageDown, k + 1});
  std::vector<std::vector<uint8_t>> startFrames(timeline::kSceneCount + 1);
  const auto startFrame = [&](int scene) -> const std::vector<uint8_t>& {
    if (startFrames[scene].empty()) {
      KeyWatch started;
      PlayWindow({"--windowed", "--nosound", "--start", std::to_string(scene), "--data", folder_}, &started);
      startFrames[scene] = started.first;
    }
    return startFrames[scene];
  };
  for (const SceneKeyCase& c : cases) {
    KeyWatch pressed;
    pressed.c = c;
    PlayWindow({"--windowed", "--nosound", "--start", std::to_string(c.scene), "--data", folder_}, &pressed);
    ASSERT_FALSE(pressed.landed.empty()) << "scene " << c.scene;
    EXPECT_EQ(pressed.landedScene, c.lands) << "scene " << c.scene;
    EXPECT_TRUE(pressed.landed == startFrame(c.lands)) << "key in scene " << c.scene << " to " << c.lands;
  }
}

// --loop: after the closing the show begins again as a fresh program does.
TEST_F(ViewerControlsTest, LoopStartsAgainAfterTheClosingFromTheFirstFrame) {
  struct LoopWatch {
    std::vector<uint8_t> first, again;
    int lastScene = 0;
  } watch;
  shell::Display = {};
  shell::DemoClock = {};
  platform::NullDisplaySetStep(1000, 60);
  platform::NullDisplaySetFrameHook(
      [](const uint8_t* picture, void* user) {
        auto& w = *static_cast<LoopWatch*>(user);
        const int scene = timeline::CurrentScene();
        if (w.first.empty()) w.first.assign(picture, picture + kPictureBytes);
        if (w.lastScene == timeline::kSceneCount && scene == 1) {
          w.again.assign(picture, picture + kPictureBytes);
          PressKey(platform::kKeyEscape);
        }
        w.lastScene = scene;
      },
      &watch);
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--windowed", "--nosound", "--loop", "--start", "closing", "--data", folder_}, &o, &error));
  testing::internal::CaptureStderr();
  const int status = app::RunInWindow(o, platform::NullDisplay(), platform::NullAudio());
  testing::internal::GetCapturedStderr();
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(watch.again.empty()) << "the show did not start again";

  KeyWatch fresh;
  PlayWindow({"--windowed", "--nosound", "--data", folder_}, &fresh);
  EXPECT_TRUE(watch.again == fresh.first);
}

}  // namespace
