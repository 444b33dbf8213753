/*
 * Plays the show as steps taken from four groups, in a fixed order. Each step is begun once (clock
 * resets, the camera path's end, an optional begin hook) and is then composed every frame while
 * its end test passes. StepFrame is driven by the caller's loop and keeps its place in Play, so
 * Begin must come before it. The current step's driver goes into StepDriver and its path end into
 * SceneEnd. The show-time helpers replay the same end tests on a simulated clock, without drawing,
 * to find where each scene starts.
 */
#include "timeline/timeline.h"

#include <array>
#include <cctype>

#include "geometry/camera_path.h"
#include "geometry/particles.h"

#include "effects/fade.h"
#include "effects/overlay.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "music/music.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {

// Set by BeginStep from the step's camera path and read by PathRunning, the end test of
// path-driven steps.
uint32_t SceneEnd;

bool PathRunning() { return shell::DemoClock.ShowTicks <= SceneEnd; }

// A cue shows on ticks in (after, upTo], with kOpen leaving that side unbounded. The cue {1600,
// 2560} shows on ticks 1601 to 2560.
bool CueShows(const CaptionCue& cue, uint32_t showTicks) {
  const int64_t t = showTicks;
  return (cue.after == kOpen || t > cue.after) && (cue.upTo == kOpen || t <= cue.upTo);
}

void DrawCaptions(std::span<const CaptionCue> cues) {
  // Top-left pixel of the 128 x 20 caption box, by place.
  static constexpr int kPlaces[][2] = {{0, 175}, {191, 175}, {0, 10}, {191, 10}, {0, 15}, {191, 15}, {96, 90}};
  for (const CaptionCue& cue : cues) {
    if (!CueShows(cue, shell::DemoClock.ShowTicks)) continue;
    // Indexed by CaptionPlace's value, so the rows of kPlaces follow the order of its enumerators.
    const int* at = kPlaces[static_cast<int>(cue.place)];
    effects::DrawCaptionGlow(CaptionFrame(cue.caption), at[0], at[1]);
  }
}

// Levels above 255 are ignored, so callers can pass a rising tick count and the fade stops by
// itself.
void FadeInFromBlack(uint32_t level) {
  if (level > 255) return;
  effects::FadeLevel = level;
  effects::FadeFrameBlack();
}

void FadeInFromWhite(uint32_t level) {
  if (level > 255) return;
  effects::FadeLevel = level;
  effects::FadeFrameWhite();
}

void Twirl(int32_t x, int32_t y, int32_t amount) {
  effects::TwirlX = x;
  effects::TwirlY = y;
  effects::TwirlAmount = amount;
  effects::TwirlWindow(SlotSpan(assets::Entry::Twirl));
}

void BuildWave(int8_t (&table)[256], int32_t amplitude) {
  effects::WaveAmplitude = amplitude;
  effects::BuildWaveTable(table);
}

// The unsigned cast and mask wrap any index into 0..255; -1 reads entry 255.
int32_t ByteSine(int32_t i) { return shell::ByteSineTable[static_cast<uint32_t>(i) & 255]; }

// Failures return early with the pack's status. A pack that loads but cannot be prepared is
// reported as Damaged, and the music loads only after a successful preparation.
assets::PackResult LoadPhase(const char* folder) {
  // The show's running state starts as a fresh program's, so that a show
  // played again in the same process (the page's "play again", test runs)
  // draws the same as the first.
  shell::ResetRandom();
  geometry::ResetParticles();
  assets::PackResult result = assets::LoadPack(folder);
  if (result.status != assets::PackStatus::Loaded) return result;
  if (!PrepareLoadedData()) {
    result.status = assets::PackStatus::Damaged;
    return result;
  }
  shell::ClearFrame();
  music::LoadMusic(folder);
  return result;
}

namespace {

std::array<std::span<const SceneStep>, 4> StepGroups() {
  return {ForestSteps(), CaveSteps(), PictureSteps(), ClosingSteps()};
}

// Each flag resets its own clock. kResetEffects clears EffectMs and SceneMs together.
void ResetClocks(uint8_t resets) {
  shell::DemoClockState& c = shell::DemoClock;
  if (resets & kResetShow) c.ShowTicks = 0;
  if (resets & kResetScene) c.SceneTicks = 0;
  if (resets & kResetStep) c.StepTicks = 0;
  if (resets & kResetEffects) c.EffectMs = c.SceneMs = 0;
}

}  // namespace

namespace {
const render::SceneDriver* StepDriver = nullptr;
}  // namespace

// Uses the driver ComposeStep set for the current step. It must only be called from a compose of a
// step whose driver is not null.
void DrawStepList(const geometry::SceneWord* list) { StepDriver->draw(list); }

void ComposeStep(const SceneStep& step) {
  StepDriver = step.driver;
  step.compose();
}

// The clock resets run before the path's end is taken and before the begin hook.
void BeginStep(const SceneStep& step) {
  ResetClocks(step.resets);
  if (step.path) SceneEnd = geometry::CameraPathStart(*step.path);
  if (step.begin) step.begin();
}

namespace {

// Where the show stands between two frames.
struct PlayState {
  PlayOptions options;
  size_t group = 0, step = 0;  // the step playing (or to begin)
  bool begun = false;          // its start has been made
  bool over = true;            // the last scene ended or a quit was seen
  bool quit = false;
  int scene = 0;               // of the step begun last
  int frameScene = 0;          // of the frame stepped last
  bool shown = false;
  // A copy taken before presenting, because PresentFrame moves the live clock on.
  shell::DemoClockState clock{};  // as the frame stepped last was composed
  bool jumping = false;
  JumpSteps jump;
};
PlayState Play;

}  // namespace

void Begin(const PlayOptions& options) {
  Play = {};
  Play.options = options;
  Play.over = false;
  // The jump starts only when asked for a later scene. Scene 1 plays as normal.
  Play.jumping = options.firstScene > 1;
}

// The loop moves past ended steps and groups without drawing. The quit test comes after a step is
// begun, so a quit can still begin the next step. Only a running step is composed.
bool StepFrame() {
  if (Play.over) return false;
  const auto groups = StepGroups();
  for (;;) {
    if (Play.group == groups.size()) {
      Play.over = true;
      return false;
    }
    const std::span<const SceneStep> group = groups[Play.group];
    if (Play.step == group.size()) {
      ++Play.group;
      Play.step = 0;
      continue;
    }
    const SceneStep& step = group[Play.step];
    if (!Play.begun) {
      BeginStep(step);
      Play.begun = true;
      Play.scene = step.scene;
      // Landing is decided when a step begins. A target inside a multi-step scene lands on its
      // first step, and the clock restarts before `landed` runs.
      if (Play.jumping && Play.scene >= Play.options.firstScene) {
        Play.jumping = false;
        shell::RestartClock();
        if (Play.options.landed) Play.options.landed();
      }
    }
    if (shell::Display.QuitRequested) {
      Play.over = Play.quit = true;
      return false;
    }
    if (step.running()) break;
    ++Play.step;
    Play.begun = false;
  }
  ComposeStep(groups[Play.group][Play.step]);
  Play.frameScene = Play.scene;
  Play.clock = shell::DemoClock;
  // Unseen jump frames still take one window message and move the clock and song on, in place of
  // being presented.
  Play.shown = !Play.jumping;
  if (Play.shown) {
    shell::PresentFrame();
  } else {
    shell::TakeWindowMessage();
    StepJump(Play.jump);
  }
  return true;
}

void JumpFurther(int scene) {
  // Only moves the target further on, only while a jump runs, and never past kSceneCount.
  if (Play.jumping && scene > Play.options.firstScene && scene <= kSceneCount) Play.options.firstScene = scene;
}

int CurrentScene() { return Play.frameScene; }
const shell::DemoClockState& ComposedClock() { return Play.clock; }
bool FrameShown() { return Play.shown; }
bool QuitSeen() { return Play.quit; }
const JumpSteps& JumpMade() { return Play.jump; }

bool PlayScenes(const PlayOptions& options) {
  Begin(options);
  while (StepFrame()) {
  }
  // True when the show ran to its end; false when it stopped on a quit.
  return !Play.quit;
}

void EndSequence() {
  shell::ShutDownDisplay();
  music::StopMusic();
}

// Returns the name of the first step with that number.
const char* SceneName(int scene) {
  for (std::span<const SceneStep> group : StepGroups())
    for (const SceneStep& step : group)
      if (step.scene == scene) return step.name;
  return nullptr;
}

// Skips the scene's steps that have no driver, so a scene made only of 2D passes gives 0.
int32_t SceneDepthLimit(int scene) {
  for (std::span<const SceneStep> group : StepGroups())
    for (const SceneStep& step : group)
      if (step.scene == scene && step.driver) return step.driver->depthLimit;
  return 0;
}

// Only the given name is lower-cased, so the match depends on the known names being lower case.
// For example, "Forest" gives 2.
int SceneNamed(std::string_view name) {
  for (int k = 1; k <= kSceneCount; ++k) {
    const std::string_view known = SceneName(k);
    bool same = known.size() == name.size();
    for (size_t i = 0; same && i < name.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
    if (same) return k;
  }
  return 0;
}

// The last step that resets ShowTicks wins. With none, scene 1 counts from the show's start.
int ShowClockScene() {
  int scene = 1;
  for (std::span<const SceneStep> group : StepGroups())
    for (const SceneStep& step : group)
      if (step.resets & kResetShow) scene = step.scene;
  return scene;
}

uint32_t ShowTime(const SceneTimes& starts, int scene, uint32_t showTicks) {
  const int clockScene = ShowClockScene();
  // Later scenes add the clock scene's start. If that scene starts at 1281, then 5000 ticks into a
  // later scene gives 6281.
  return scene < clockScene ? showTicks : starts[static_cast<size_t>(clockScene)] + showTicks;
}

// The milliseconds come from cumulative integer division, so the steps are 16, 17, 17... ms and
// add up to exactly 1000 every 60 frames. Audio is measured the same way, so its total never
// drifts.
void StepJump(JumpSteps& jump) {
  ++jump.steps;
  const uint64_t msBefore = (jump.steps - 1) * 1000 / 60, msNow = jump.steps * 1000 / 60;
  shell::SkipFrame(static_cast<uint32_t>(msNow - msBefore));
  const uint64_t due = msNow * music::OutputRate / 1000;
  music::MusicSkip(due - jump.audioDone);
  jump.audioDone = due;
}

// Restores the clock and SceneEnd afterwards, so it can be called at any time. It reaches no begin
// hook, driver or drawing.
SceneTimes SceneStartTicks() {
  // The steps' own end tests run against the show's clock, moved one tick per
  // frame; the clock and SceneEnd are put back afterwards, and nothing else
  // is touched (the set-up in `begin` is left out: no end test reads it).
  const shell::DemoClockState saved = shell::DemoClock;
  const uint32_t savedEnd = SceneEnd;
  shell::DemoClock = {};
  SceneTimes starts{};
  uint32_t t = 0;
  int current = 0;
  // Far beyond any show; stops a step whose end never comes.
  constexpr uint32_t kLimit = 1u << 26;
  for (std::span<const SceneStep> group : StepGroups()) {
    for (const SceneStep& step : group) {
      ResetClocks(step.resets);
      // Uses the path's length from the reset clock rather than CameraPathStart, so no path is
      // actually started.
      if (step.path) SceneEnd = shell::DemoClock.ShowTicks + geometry::CameraPathLength(*step.path);
      // A start is recorded only when the scene number changes, so a scene made of several steps
      // gets one start.
      if (step.scene != current) starts[step.scene] = t;
      current = step.scene;
      // The test runs before each tick. Scene 1's test passes for ShowTicks 0 to 1280, so it takes
      // 1281 ticks.
      for (; t < kLimit && step.running(); ++t) {
        ++shell::DemoClock.ShowTicks;
        ++shell::DemoClock.SceneTicks;
        ++shell::DemoClock.StepTicks;
      }
    }
  }
  // The slot after the last scene holds the show's total length in ticks.
  starts[kSceneCount + 1] = t;
  shell::DemoClock = saved;
  SceneEnd = savedEnd;
  return starts;
}

}  // namespace timeline
