/*
 * Runs single timeline scene steps against a loaded pack at chosen clock values and reads the
 * effect levels each composed frame leaves behind. The suite loads the pack once. Each test looks
 * up a step by scene number, usually calls BeginStep, then calls FrameAt for each clock value.
 * FrameAt first resets the fade, blend and logo globals to marker values, so an unchanged marker
 * shows that the step did not set that effect on that frame. Display, clock, effect globals and
 * shell tables are shared by every test in the process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "assets/pack.h"
#include "effects/fade.h"
#include "effects/overlay.h"
#include "platform/display.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "support/pack_builder.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"
#include "timeline/timeline.h"

namespace {

using shell::DemoClock;
using timeline::SceneStep;

// Marker written into FadeLevel and BlendWeight before each frame. Reading it back means the step
// left that effect alone.
constexpr uint32_t kUntouched = 0xDEAD;

// Loads a built pack once; each test then runs single scene steps at chosen
// clock values and reads what the frame set.
class SceneRulesTest : public ::testing::Test {
 protected:
  // Order matters here. The pack file must exist in the folder before LoadPhase reads it, and the
  // tables, display and clock are reset and the null display set up before loading.
  static void SetUpTestSuite() {
    const std::string folder = test::MakeTempFolder("scene-rules");
    test::WriteFile(folder, "hollowmr.dat", test::BuildPack());
    shell::BuildStartUpTables();
    shell::Display = {};
    DemoClock = {};
    shell::DisplayOptions options;
    options.answer = platform::kAnswerNo;
    char why[64];
    ASSERT_TRUE(shell::SetUpDisplay(platform::NullDisplay(), options, why, sizeof why));
    ASSERT_EQ(timeline::LoadPhase(folder.c_str()).status, assets::PackStatus::Loaded);
  }
  static void TearDownTestSuite() { timeline::EndSequence(); }

  // Returns the part-th step of the given scene within the group, counting only that scene's
  // steps. With part 1 it is the scene's second step. On a miss it records a failure and still
  // returns a step so the test can go on.
  static const SceneStep& Step(std::span<const SceneStep> group, int scene, int part = 0) {
    int seen = 0;
    for (const SceneStep& s : group)
      if (s.scene == scene && seen++ == part) return s;
    ADD_FAILURE() << "no step for scene " << scene;
    return group[0];
  }

  // Composes one frame of a step at the given clock, after its start.
  static void FrameAt(const SceneStep& step, uint32_t showTicks, uint32_t sceneTicks) {
    // Both clocks are set directly, so a step sees exactly the ShowTicks and SceneTicks the case
    // names.
    DemoClock.ShowTicks = showTicks;
    DemoClock.SceneTicks = sceneTicks;
    // All three globals are reset before composing, so each assertion sees only what this one call
    // wrote. For LogoLevel, 0xAA stands for no logo drawn.
    effects::FadeLevel = kUntouched;
    effects::BlendWeight = static_cast<int32_t>(kUntouched);
    effects::LogoLevel = 0xAA;
    timeline::ComposeStep(step);
  }
};

// Each cue covers an interval open at its start and closed at its end. In scene 2, caption 0 still
// shows at 1280, nothing shows from 1281 through 1600, and caption 1 appears at 1601.
TEST_F(SceneRulesTest, CaptionWindowsExcludeTheirStartAndIncludeTheirEnd) {
  // The cues of each scene that has captions.
  const auto captionsOf = [](int scene) -> std::span<const timeline::CaptionCue> {
    switch (scene) {
      case 2: return timeline::ForestWalkCaptions;
      case 3: return timeline::GravesCaptions;
      case 4: return timeline::TunnelCaptions;
      case 5: return timeline::LabCaptions;
      case 9: return timeline::ChairCaptions;
      case 11: return timeline::HeadCaptions;
      case 12: return timeline::FogCaptions;
      default: return {};
    }
  };
  struct Case {
    int scene;
    uint32_t showTicks;
    int expected;  // the caption shown, -1 for none
  };
  // Each row is scene, ShowTicks, expected caption. The scene 11 rows at 52161 and 55041 probe
  // times before and after the cues that are tested further on.
  const Case cases[] = {
      {2, 0, 0},      {2, 1280, 0},   {2, 1281, -1},  {2, 1600, -1},  {2, 1601, 1},   {2, 3201, 2},
      {9, 41600, 9},  {9, 41601, -1}, {9, 41620, -1}, {9, 41621, 10}, {9, 44821, 14}, {11, 53440, 16},
      {11, 53441, 17}, {11, 52161, -1}, {11, 55041, 15}, {12, 62721, 24}, {4, 12801, 1}, {4, 14081, 6},
  };
  // Checks every cue of the scene rather than stopping at the first match, so two overlapping
  // windows are caught by the count.
  for (const Case& c : cases) {
    int shown = -1, count = 0;
    for (const timeline::CaptionCue& cue : captionsOf(c.scene))
      if (timeline::CueShows(cue, c.showTicks)) {
        shown = cue.caption;
        ++count;
      }
    EXPECT_EQ(shown, c.expected) << "scene " << c.scene << " at " << c.showTicks;
    EXPECT_LE(count, 1) << "two captions at once in scene " << c.scene << " at " << c.showTicks;
  }
}

// The cases fit one logo level per 4 ticks. It rises from 10240, so 10244 gives 1 and 11260 gives
// (11260 - 10240) / 4 = 255. It holds until 11520, then sinks, giving 254 at 11524 and 255 - 1020
// / 4 = 0 at 12540.
TEST_F(SceneRulesTest, TunnelLogoRisesAndSinksAndTheFlashLasts128Ticks) {
  const SceneStep& tunnel = Step(timeline::CaveSteps(), 4);
  // The step's start must run before its frames are composed.
  timeline::BeginStep(tunnel);
  struct Case {
    uint32_t showTicks;
    uint32_t logo;  // 0xAA: no logo drawn
  };
  for (Case c : {Case{10240, 0xAA}, Case{10244, 1}, Case{11260, 255}, Case{11520, 255}, Case{11524, 254},
                 Case{12540, 0}}) {
    FrameAt(tunnel, c.showTicks, 1000);
    EXPECT_EQ(effects::LogoLevel, c.logo) << c.showTicks;
  }
  // The flash is timed on SceneTicks: it is still active at 127 and gone at 128, whatever the show
  // clock.
  FrameAt(tunnel, 9000, 127);
  EXPECT_EQ(effects::FadeLevel, 254u);
  FrameAt(tunnel, 9000, 128);
  EXPECT_EQ(effects::FadeLevel, kUntouched);
}

TEST_F(SceneRulesTest, LaboratoryFadesInThenOutToBlackAndStaysThere) {
  const SceneStep& lab = Step(timeline::CaveSteps(), 5);
  timeline::BeginStep(lab);
  // While fading in, the level follows SceneTicks (100 gives 100), and from 256 on the step no
  // longer sets it.
  FrameAt(lab, 16000, 100);
  EXPECT_EQ(effects::FadeLevel, 100u);
  FrameAt(lab, 20000, 256);
  EXPECT_EQ(effects::FadeLevel, kUntouched);
  // The fade-out cases fit one level per show tick: 155 at 26700, 0 by 26855, and it stays 0 after
  // that.
  FrameAt(lab, 26700, 5000);
  EXPECT_EQ(effects::FadeLevel, 155u);
  for (uint32_t t : {26855u, 26900u, 30000u}) {
    FrameAt(lab, t, 5000);
    EXPECT_EQ(effects::FadeLevel, 0u) << t;
  }
}

TEST_F(SceneRulesTest, FogDissolvesFromTheSavedHeadFrame) {
  const SceneStep& fog = Step(timeline::ClosingSteps(), 12);
  timeline::BeginStep(fog);
  // The cases fit a weight of 255 - SceneTicks / 2, so 2 gives 254 and 510 gives 0. From 512 the
  // step stops blending.
  for (auto [s, weight] : {std::pair<uint32_t, uint32_t>{0, 255}, {1, 255}, {2, 254}, {510, 0}, {511, 0}, {512, kUntouched}}) {
    FrameAt(fog, 58000, s);
    EXPECT_EQ(static_cast<uint32_t>(effects::BlendWeight), weight) << s;
  }
  // The fog table is in force for the scene.
  EXPECT_EQ(shell::DepthCueTable[0 * 256 + 10], shell::FogGrey);
  // The shell tables are shared across the process, so they are rebuilt after the fog step
  // replaced them.
  shell::BuildMulTables();
}

TEST_F(SceneRulesTest, ClosingFadeEndsAtLevelFourAndNeverMeetsTheFlash) {
  const SceneStep& closing = Step(timeline::ClosingSteps(), 13);
  timeline::BeginStep(closing);
  // At the closing's end tick the fade has reached 4 and not 0.
  FrameAt(closing, 67832, 1900);
  EXPECT_EQ(effects::FadeLevel, 4u);
  // Between the flash and the fade the step writes no fade level at all, so the two never overlap.
  FrameAt(closing, 67330, 1400);
  EXPECT_EQ(effects::FadeLevel, kUntouched);
  FrameAt(closing, 66000, 255);
  EXPECT_EQ(effects::FadeLevel, 255u);  // the flash's last pass
}

// The still-credit check compares the whole frame buffer with the injected canvas slot byte for
// byte.
TEST_F(SceneRulesTest, ClosingSwirlsUnwindAndLeaveTheCreditStill) {
  const SceneStep& closing = Step(timeline::ClosingSteps(), 13);
  // Calls the step's begin member directly, then composes frames at ShowTicks 65896 plus the scene
  // tick.
  closing.begin();
  const uint8_t* canvas = assets::SlotOf(assets::Entry::Inject);
  auto still = [&] { return std::memcmp(shell::FrameBuffer, canvas, shell::kFrameBytes) == 0; };
  // Stirred after the flash, at rest from the end of the unwinding to the
  // fade's start, whatever the windows' wandering positions.
  struct Case {
    uint32_t sceneTicks;
    bool still;
  };
  for (Case c : {Case{300, false}, Case{600, false}, Case{900, false}, Case{956, true}, Case{1100, true},
                 Case{1434, true}}) {
    FrameAt(closing, 65896 + c.sceneTicks, c.sceneTicks);
    EXPECT_EQ(still(), c.still) << c.sceneTicks;
  }
}

TEST_F(SceneRulesTest, ChairTrailWeightGrowsToItsCap) {
  const SceneStep& chair = Step(timeline::PictureSteps(), 9);
  timeline::BeginStep(chair);
  // The cases fit one weight per 8 ticks after 1280: 1600 gives (1600 - 1280) / 8 = 40, and 2880
  // gives 200, which is the cap still in force at 4000.
  for (auto [s, weight] : {std::pair<uint32_t, uint32_t>{1280, kUntouched}, {1281, 0}, {1600, 40}, {2880, 200}, {4000, 200}}) {
    FrameAt(chair, 41000, s);
    EXPECT_EQ(static_cast<uint32_t>(effects::BlendWeight), weight) << s;
  }
}

// The two caption sets are filled with 1 and 2, so the first byte of caption 0 tells which set is
// showing.
TEST_F(SceneRulesTest, LanguageSwitchOnlyDuringTheLogoAndForEitherCase) {
  // Distinct first and second caption sets.
  std::memset(assets::CaptionPictures, 1, assets::kCaptionSetBytes);
  std::memset(assets::CaptionPictures + assets::kCaptionSetBytes, 2, assets::kCaptionSetBytes);
  const SceneStep& logo = Step(timeline::ForestSteps(), 1);
  shell::Display.LastLetterKey = 'h';  // an "H" is stored as "h" too
  // During the logo, the stored 'h' is consumed (cleared to 0) and caption 0 then reads from the
  // second set.
  FrameAt(logo, 600, 600);
  EXPECT_EQ(shell::Display.LastLetterKey, 0);
  EXPECT_EQ(timeline::CaptionFrame(0)[0], 2);
  // Re-marks the first set with 1. Since neither of the frames below switches language, caption 0
  // keeps reading 1.
  std::memset(assets::CaptionPictures, 1, assets::kCaptionSetBytes);
  shell::Display.LastLetterKey = 'h';
  FrameAt(Step(timeline::ForestSteps(), 2), 100, 100);  // the forest never looks
  EXPECT_EQ(shell::Display.LastLetterKey, 'h');
  EXPECT_EQ(timeline::CaptionFrame(0)[0], 1);
  // A letter other than 'h' during the logo changes nothing.
  shell::Display.LastLetterKey = 'x';
  FrameAt(logo, 600, 600);
  EXPECT_EQ(timeline::CaptionFrame(0)[0], 1);
}

TEST_F(SceneRulesTest, OpeningNoiseWrapsAndTheFadeFollowsTheClock) {
  const SceneStep& logo = Step(timeline::ForestSteps(), 1);
  // A flat picture of 250 makes any noise visible as the wrapped values 12 or 30.
  std::memset(assets::LogoPicture, 250, assets::kLogoPictureBytes);
  FrameAt(logo, 600, 600);  // no fade between 512 and 1156
  EXPECT_EQ(effects::FadeLevel, kUntouched);
  int wrapped = 0;
  // Scans rows 68 up to 132 of the frame, the band where the logo noise is checked.
  for (int i = 68 * shell::kRowBytes; i < 132 * shell::kRowBytes; ++i) {
    const uint8_t b = shell::FrameBuffer[i];
    ASSERT_TRUE(b == 250 || b == 12 || b == 30) << i;  // 250 + 18 wraps to 12, twice to 30
    wrapped += b != 250;
  }
  EXPECT_GT(wrapped, 0);
  // Fading in, the cases fit ShowTicks / 2, giving 255 at 510 and 0 at 0.
  FrameAt(logo, 510, 510);
  EXPECT_EQ(effects::FadeLevel, 255u);
  // Fading out from 1156, the cases fit two levels per tick: 255 - 2 × (1280 - 1156) = 7.
  FrameAt(logo, 1280, 1280);
  EXPECT_EQ(effects::FadeLevel, 7u);
  FrameAt(logo, 0, 0);
  EXPECT_EQ(effects::FadeLevel, 0u);
}

}  // namespace
