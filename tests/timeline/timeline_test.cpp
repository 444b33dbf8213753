#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "effects/fade.h"
#include "effects/overlay.h"
#include "geometry/transform.h"
#include "music/output.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "support/pack_builder.h"
#include "timeline/timeline.h"

namespace {

using shell::DemoClock;

struct SceneRecord {
  uint32_t first = 0, last = 0, frames = 0;
  bool seen = false;
};

struct Recorder {
  std::array<SceneRecord, timeline::kSceneCount + 1> scenes{};
  std::vector<int> order;
  int quitAfterFrames = -1;  // queue an Escape after this many frames
  int frames = 0;
  // Per-frame samples a test asks for: (scene, ShowTicks, fade level, logo level).
  std::vector<std::array<uint32_t, 4>> samples;
};

// What the frame just stepped showed, read as it was composed.
void RecordFrame(Recorder* r) {
  const int scene = timeline::CurrentScene();
  if (r->order.empty() || r->order.back() != scene) r->order.push_back(scene);
  const uint32_t showTicks = timeline::ComposedClock().ShowTicks;
  SceneRecord& s = r->scenes[scene];
  if (!s.seen) s.first = showTicks;
  s.seen = true;
  s.last = showTicks;
  ++s.frames;
  r->samples.push_back({static_cast<uint32_t>(scene), showTicks, effects::FadeLevel, effects::LogoLevel});
  // Waiting in the queue, the Escape is taken by the next frame's present.
  if (++r->frames == r->quitAfterFrames - 1)
    platform::NullDisplayQueueEvent({platform::DisplayEventKind::KeyDown, platform::kKeyEscape, {}});
}

class ShowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::string(test::MakeTempFolder("timeline"));
    test::WriteFile(*folder_, "hollowmr.dat", test::BuildPack());
  }
  static void TearDownTestSuite() { delete folder_; }

  // Runs the show on the null display at 60 frames per second.
  static bool Run(Recorder* r) {
    Load();
    timeline::Begin();
    while (timeline::StepFrame()) {
      EXPECT_TRUE(timeline::FrameShown());
      RecordFrame(r);
    }
    EXPECT_FALSE(timeline::StepFrame()) << "a show that ended stays ended";
    timeline::EndSequence();
    return !timeline::QuitSeen();
  }

  // The display at 60 frames per second and the load phase.
  static void Load() {
    shell::BuildStartUpTables();
    shell::Display = {};
    DemoClock = {};
    platform::NullDisplaySetStep(1000, 60);
    shell::DisplayOptions options;
    options.answer = platform::kAnswerNo;
    char why[64];
    EXPECT_TRUE(shell::SetUpDisplay(platform::NullDisplay(), options, why, sizeof why));
    EXPECT_EQ(timeline::LoadPhase(folder_->c_str()).status, assets::PackStatus::Loaded);
  }

  static std::string* folder_;
};

std::string* ShowTest::folder_ = nullptr;

TEST_F(ShowTest, ThirteenScenesInOrderEachStartingRightAfterTheLastOnesEnd) {
  Recorder r;
  ASSERT_TRUE(Run(&r));
  ASSERT_EQ(r.order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  const auto& s = r.scenes;
  for (int k = 1; k <= 13; ++k) EXPECT_GT(s[k].frames, 0u) << k;

  // Each scene's end condition as a ShowTicks value, from its first frame.
  // (Scenes 7 and 10 end on SceneTicks, reset at their first frame's time.)
  const uint32_t ends[14] = {0,
                             1280,
                             4608,
                             s[3].first + 3800,
                             s[4].first + 6912,
                             s[5].first + 11500,
                             s[6].first + 9000,
                             s[7].first + 511,
                             40960,
                             s[9].first + 4800,
                             s[10].first + 5120,
                             s[11].first + 7000,
                             s[12].first + 8000,
                             67832};
  EXPECT_EQ(s[2].first, 0u);  // the forest walk resets the show clock
  for (int k = 2; k <= 13; ++k) {
    EXPECT_LE(s[k].last, ends[k]) << "scene " << k << " drew past its end";
    if (k > 2) {
      EXPECT_GT(s[k].first, ends[k - 1]) << "scene " << k << " began early";
      EXPECT_LE(s[k].first - s[k - 1].last, 4u) << "scene " << k << " did not follow at once";
    }
  }
  EXPECT_GT(DemoClock.ShowTicks, 67832u);

  // The tunnel's two parts meet at 12800; the twirls end at an absolute 40960.
  bool before = false, after = false;
  for (const auto& f : r.samples) {
    if (f[0] != 4) continue;
    before |= f[1] <= 12800;
    after |= f[1] > 12800;
  }
  EXPECT_TRUE(before && after);
  EXPECT_GT(s[8].last, 40956u);

  // The scene times measured without playing agree with this run: 60 frames
  // a second land up to 4 ticks past each end, and a scene that ends a time
  // after its own start carries the lateness on, so scene k starts no earlier
  // than measured and at most 4 ticks later per end before it.
  const timeline::SceneTimes starts = timeline::SceneStartTicks();
  const auto measured = [&](int k) { return starts[k] - starts[2]; };  // as ShowTicks
  uint32_t observed[15] = {};
  for (int k = 2; k <= 13; ++k) observed[k] = s[k].first;
  observed[14] = DemoClock.ShowTicks;
  EXPECT_EQ(starts[1], 0u);
  EXPECT_EQ(starts[2], 1281u);  // the opening ends as ShowTicks passes 1280
  for (int k = 2; k <= 14; ++k) {
    EXPECT_GE(observed[k], measured(k)) << "scene " << k;
    EXPECT_LE(observed[k] - measured(k), 4u * static_cast<uint32_t>(k - 1)) << "scene " << k;
  }
  // Ends at a fixed ShowTicks take all lateness away: the chair follows the
  // twirls' 40960, and the show ends after the closing's 67832, within 4.
  EXPECT_LE(observed[9] - measured(9), 4u);
  EXPECT_LE(observed[14] - measured(14), 4u);
}

TEST(SceneNamesTest, EachSceneHasOneNameThatLeadsBackToIt) {
  std::set<std::string> names;
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const char* name = timeline::SceneName(k);
    ASSERT_NE(name, nullptr) << k;
    names.insert(name);
    EXPECT_EQ(timeline::SceneNamed(name), k) << name;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(timeline::SceneNamed(upper), k) << upper;
  }
  EXPECT_EQ(names.size(), size_t{timeline::kSceneCount});
  for (const char* none : {"", "tunne", "tunnels", "4", "scene"}) EXPECT_EQ(timeline::SceneNamed(none), 0) << none;
  EXPECT_EQ(timeline::SceneName(0), nullptr);
  EXPECT_EQ(timeline::SceneName(14), nullptr);
  EXPECT_EQ(timeline::SceneNamed("tunnel"), 4);
  EXPECT_EQ(timeline::SceneNamed("column"), 10);
  EXPECT_EQ(timeline::SceneNamed("head"), 11);
}

// Measuring leaves the clock as it found it, and every scene has a length.
TEST(SceneNamesTest, MeasuringTouchesNoClock) {
  DemoClock = {};
  DemoClock.ShowTicks = 777;
  DemoClock.SceneTicks = 55;
  const timeline::SceneTimes starts = timeline::SceneStartTicks();
  EXPECT_EQ(DemoClock.ShowTicks, 777u);
  EXPECT_EQ(DemoClock.SceneTicks, 55u);
  for (int k = 1; k <= timeline::kSceneCount; ++k) EXPECT_GT(starts[k + 1], starts[k]) << k;
  EXPECT_EQ(timeline::SceneStartTicks(), starts);
}

TEST_F(ShowTest, EscapeEndsTheShowAtTheNextFrameFromAnyScene) {
  for (int frames : {10, 500, 6000, 15000}) {
    Recorder r;
    r.quitAfterFrames = frames;
    EXPECT_FALSE(Run(&r));
    // The Escape is taken by the present of frame n; frame n + 1 is never composed.
    EXPECT_EQ(r.frames, frames) << frames;
  }
}

// ShowTicks restart once, at the scene the timeline names for it: placed on
// the show's time by ShowTime, every scene's first frame of a played run
// lands at its measured start (or up to 4 ticks per end before it later, at
// 60 frames a second), before that scene as after it.
TEST_F(ShowTest, ShowTimePlacesEveryScenesFirstFrameAtItsMeasuredStart) {
  Recorder r;
  ASSERT_TRUE(Run(&r));
  const timeline::SceneTimes starts = timeline::SceneStartTicks();
  const int clockScene = timeline::ShowClockScene();
  EXPECT_EQ(clockScene, timeline::SceneNamed("forest"));
  EXPECT_LE(r.scenes[clockScene].first, 4u);
  EXPECT_GT(r.scenes[clockScene - 1].last, r.scenes[clockScene].first);
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const uint32_t placed = timeline::ShowTime(starts, k, r.scenes[k].first);
    EXPECT_GE(placed, starts[k]) << "scene " << k;
    EXPECT_LE(placed - starts[k], 4u * static_cast<uint32_t>(k)) << "scene " << k;
  }
}

// A jump moves the clock a sixtieth of a second a step and the song as far,
// without drifting: a minute of steps is a minute of both.
TEST(JumpStepsTest, AMinuteOfStepsIsAMinuteOfClockAndSong) {
  DemoClock = {};
  timeline::JumpSteps jump;
  uint64_t audioBefore = 0;
  for (int k = 0; k < 3600; ++k) {
    timeline::StepJump(jump);
    const uint64_t audio = jump.audioDone - audioBefore;
    audioBefore = jump.audioDone;
    // 16 or 17 ms of song for each step.
    ASSERT_GE(audio, 16u * music::OutputRate / 1000) << k;
    ASSERT_LE(audio, 17u * music::OutputRate / 1000 + 1) << k;
  }
  EXPECT_EQ(jump.steps, 3600u);
  EXPECT_EQ(DemoClock.LastTickCount, 60000u);
  EXPECT_EQ(jump.audioDone, 60u * music::OutputRate);
}

}  // namespace

namespace {

uint64_t Presents = 0;
int Landings = 0;
uint64_t PresentsAtLanding = 0;
void CountPresent(const uint8_t*, void*) { ++Presents; }
void Landed() {
  ++Landings;
  PresentsAtLanding = Presents;
}

// A jump composes the scenes before its target unseen, each frame a
// sixtieth of a second, and lands once, before the target's first frame is
// presented; the target then starts where a whole run at 60 frames a
// second starts it.
TEST_F(ShowTest, AJumpStepsTheEarlierScenesUnseenAndLandsOnceBeforeTheTargetIsShown) {
  Recorder whole;
  ASSERT_TRUE(Run(&whole));
  Presents = 0;
  Landings = 0;
  Load();
  platform::NullDisplaySetFrameHook(CountPresent, nullptr);
  timeline::PlayOptions play;
  play.firstScene = 3;
  play.landed = Landed;
  timeline::Begin(play);
  uint64_t unseen = 0;
  int firstShown = 0;
  uint32_t firstShownTicks = 0;
  while (timeline::StepFrame() && timeline::CurrentScene() < 4) {
    if (!timeline::FrameShown()) {
      ++unseen;
      EXPECT_LT(timeline::CurrentScene(), 3);
    } else if (firstShown == 0) {
      firstShown = timeline::CurrentScene();
      firstShownTicks = timeline::ComposedClock().ShowTicks;
    }
  }
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  timeline::EndSequence();
  EXPECT_EQ(Landings, 1);
  EXPECT_EQ(PresentsAtLanding, 0u);
  EXPECT_EQ(firstShown, 3);
  EXPECT_GT(unseen, 0u);
  EXPECT_EQ(timeline::JumpMade().steps, unseen);
  EXPECT_EQ(firstShownTicks, whole.scenes[3].first);
}

// The frame check reads each scene's depth by the driver its steps draw
// with: the 3D scenes each name theirs, the 2D ones none.
TEST(SceneDepthLimitTest, EachThreeDSceneHasItsDriversLimitAndTheOthersNone) {
  constexpr int32_t N = geometry::kNearDepthLimit, M = geometry::kMidDepthLimit, F = geometry::kFarDepthLimit;
  const int32_t expected[timeline::kSceneCount + 1] = {0, 0, N, N, N, F, M, 0, 0, F, 0, F, N, 0};
  for (int k = 0; k <= timeline::kSceneCount; ++k) EXPECT_EQ(timeline::SceneDepthLimit(k), expected[k]) << k;
}

}  // namespace
