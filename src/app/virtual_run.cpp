#include "app/virtual_run.h"

#include <cstdio>
#include <vector>

#include "app/check_data.h"
#include "app/run_show.h"
#include "app/viewer_controls.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/display.h"
#include "platform/process.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "timeline/timeline.h"

namespace app {
namespace {

// Audio frames due by the end of presented frame n: the step is exact as a
// fraction, so n frames of 1000/60 ms are n x 735 frames, never drifting.
uint64_t AudioDue(const VirtualRun& run, uint64_t n) {
  return n * run.stepNumerator * kAudioRate / (static_cast<uint64_t>(run.stepDenominator) * 1000);
}

// The frames of a loaded show, one StepFrame at a time. Scenes before the
// start are presented on the null display as usual (the clock moves exactly
// as in a whole run) but nobody sees or hears them.
uint64_t PlayFrames(const VirtualRun& run) {
  uint64_t presented = 0;  // null-display frames so far, shown or not
  uint64_t firstShown = 0;  // the index of the first frame shown
  uint64_t audioDone = 0;  // audio frames rendered or skipped so far
  uint64_t framesShown = 0;
  bool shown = false;
  int scene = 0;
  std::vector<int16_t> samples;
  ViewerControls controls;
  if (run.viewerKeys) controls.Start();
  timeline::Begin();
  // A SIGINT or SIGTERM the caller catches ends the run between frames
  // (during the jump of --start too); the caller cleans up.
  while (platform::InterruptSignal() == 0) {
    // Paused by a key: the picture shown again, the clock and the song held.
    const bool held = run.viewerKeys && controls.Paused();
    if (held)
      shell::PresentHeld();
    else if (!timeline::StepFrame())
      break;
    const uint64_t n = presented++;
    const uint64_t due = AudioDue(run, presented) - audioDone;
    audioDone += due;
    if (!held && !shown && timeline::CurrentScene() < run.startScene) {
      music::MusicSkip(due);
      if (run.unseen) run.unseen(timeline::CurrentScene(), run.user);
      continue;
    }
    if (!shown) {
      shown = true;
      firstShown = n;
    }
    if (timeline::CurrentScene() != scene) {
      scene = timeline::CurrentScene();
      if (run.sceneStarted && !run.sceneStarted(scene, run.user)) break;
    }
    bool more = true;
    if (run.frame) {
      const shell::DemoClockState& clock = timeline::ComposedClock();
      const ShownFrame f{shell::FrameBuffer,
                         framesShown,
                         scene,
                         clock.ShowTicks,
                         clock.SceneTicks,
                         static_cast<double>(n - firstShown) * run.stepNumerator / run.stepDenominator};
      more = run.frame(f, run.user);
    }
    ++framesShown;
    if (!run.wantAudio) {
      if (!held) music::MusicSkip(due);
    } else {
      // A held song renders silence and stays where it is.
      samples.resize(static_cast<size_t>(due) * 2);
      if (due > 0) music::MusicRender(samples.data(), static_cast<uint32_t>(due));
      if (run.audio && !run.audio(samples.data(), static_cast<uint32_t>(due), run.user)) more = false;
    }
    // Scene keys have no meaning here: the run plays the show in order.
    if (run.viewerKeys) controls.ReadKeys(scene, false);
    if (!more) break;
  }
  if (run.viewerKeys) controls.Start();
  return framesShown;
}

}  // namespace

VirtualResult RunVirtual(const VirtualRun& run) {
  VirtualResult result;
  shell::Display = {};
  shell::DemoClock = {};
  platform::NullDisplaySetStep(run.stepNumerator, run.stepDenominator);
  ShowSetUp setUp;
  setUp.screen = &platform::NullDisplay();
  setUp.display.answer = platform::kAnswerNo;
  setUp.route = run.sound ? music::MusicRoute::Offline : music::MusicRoute::Off;
  setUp.dataDir = run.dataDir;
  setUp.whenMissing = kWhenPackMissing;
  setUp.folderShown = FolderShown(run.dataDir);
  const ShowOpen open = OpenShow(setUp, &result.loadSeconds);
  if (open == ShowOpen::PackFailed) {
    CloseFailedShow();
    result.status = OpenFailureStatus(open);
  } else if (open != ShowOpen::Ready) {
    result.status = OpenFailureStatus(open);
  } else if (run.ready && !run.ready(run.user)) {
    result.status = 1;
    CloseShow();
  } else {
    result.framesShown = PlayFrames(run);
    CloseShow();
  }
  return result;
}

}  // namespace app
