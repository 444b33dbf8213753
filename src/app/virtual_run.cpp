#include "app/virtual_run.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/check_data.h"
#include "app/pack_failure.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "timeline/timeline.h"

namespace app {
namespace {

struct RunState {
  const VirtualRun* run;
  int scene = 0;
  bool shown = false;        // scenes from startScene on are shown
  uint64_t presented = 0;    // null-display frames so far, shown or not
  uint64_t firstShown = 0;   // presented count at the first shown frame
  uint64_t audioDone = 0;    // audio frames rendered or skipped so far
  uint64_t framesShown = 0;
  std::vector<int16_t> samples;
};

// Audio frames due by the end of presented frame n: the step is exact as a
// fraction, so n frames of 1000/60 ms are n x 735 frames, never drifting.
uint64_t AudioDue(const VirtualRun& run, uint64_t n) {
  return n * run.stepNumerator * kAudioRate / (static_cast<uint64_t>(run.stepDenominator) * 1000);
}

void OnPresent(const uint8_t* picture, void* user) {
  RunState& s = *static_cast<RunState*>(user);
  const VirtualRun& run = *s.run;
  const uint64_t n = s.presented++;
  const uint64_t due = AudioDue(run, s.presented) - s.audioDone;
  s.audioDone += due;
  if (!s.shown) {
    music::MusicSkip(due);
    if (run.unseen) run.unseen(s.scene, run.user);
    return;
  }
  if (run.frame) {
    ShownFrame f{picture,
                 s.framesShown,
                 s.scene,
                 shell::DemoClock.ShowTicks,
                 shell::DemoClock.SceneTicks,
                 static_cast<double>(n - s.firstShown) * run.stepNumerator / run.stepDenominator};
    run.frame(f, run.user);
  }
  ++s.framesShown;
  if (!run.wantAudio) {
    music::MusicSkip(due);
    return;
  }
  s.samples.resize(static_cast<size_t>(due) * 2);
  if (due > 0) music::MusicRender(s.samples.data(), static_cast<uint32_t>(due));
  if (run.audio) run.audio(s.samples.data(), static_cast<uint32_t>(due), run.user);
}

void OnSceneStarted(int scene, void* user) {
  RunState& s = *static_cast<RunState*>(user);
  s.scene = scene;
  if (!s.shown && scene >= s.run->startScene) {
    s.shown = true;
    s.firstShown = s.presented;
  }
  if (s.shown && s.run->sceneStarted) s.run->sceneStarted(scene, s.run->user);
}

// Scenes before the start are presented on the null display as usual (the
// clock moves exactly as in a whole run) but nobody sees or hears them.
void SkipFrame(void*) { shell::PresentFrame(); }

}  // namespace

void StopVirtualRun() { shell::Display.QuitRequested = 1; }

VirtualResult RunVirtual(const VirtualRun& run) {
  VirtualResult result;
  RunState state;
  state.run = &run;
  shell::Display = {};
  shell::DemoClock = {};
  shell::BuildStartUpTables();
  platform::NullDisplaySetStep(run.stepNumerator, run.stepDenominator);
  platform::NullDisplaySetFrameHook(OnPresent, &state);
  music::SetMusicRoute(run.sound ? music::MusicRoute::Offline : music::MusicRoute::Off);

  shell::DisplayOptions display;
  display.answer = platform::kAnswerNo;
  char why[256] = "";
  if (!shell::SetUpDisplay(platform::NullDisplay(), display, why, sizeof why)) {
    std::fprintf(stderr, "hollowmoor: %s\n", why);
    result.status = 1;
  } else {
    const auto t0 = std::chrono::steady_clock::now();
    const assets::PackResult pack = timeline::LoadPhase(run.dataDir.c_str());
    result.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (pack.status != assets::PackStatus::Loaded) {
      result.status = ShowLoadFailure(pack, FolderShown(run.dataDir).c_str(), stderr, false);
      shell::ShutDownDisplay();
    } else if (run.ready && !run.ready(run.user)) {
      result.status = 1;
      timeline::EndSequence();
    } else {
      ReportMusicStart(run.dataDir, stderr);
      timeline::TimelineHooks hooks;
      hooks.sceneStarted = OnSceneStarted;
      hooks.user = &state;
      hooks.firstScene = run.startScene;
      hooks.skipFrame = SkipFrame;
      timeline::PlayScenes(hooks);
      timeline::EndSequence();
    }
  }
  platform::NullDisplaySetFrameHook(nullptr, nullptr);
  music::SetMusicRoute(music::MusicRoute::Device);
  result.framesShown = state.framesShown;
  return result;
}

}  // namespace app
