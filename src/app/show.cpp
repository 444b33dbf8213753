#include "app/show.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "app/bench.h"
#include "app/check_data.h"
#include "app/jump_picture.h"
#include "app/pack_failure.h"
#include "app/progress_line.h"
#include "app/recording.h"
#include "app/run_show.h"
#include "app/screenshot.h"
#include "app/start_question.h"
#include "app/viewer_controls.h"
#include "music/music.h"
#include "music/output.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "timeline/timeline.h"

namespace app {
namespace {

// --start in a window: the scenes before it are drawn unseen in steps of a
// sixtieth of a second, the song moved on alongside, and the clock and the
// sound start for real at the first scene shown. The window goes on taking
// its messages (one per step, so Escape ends the jump) and shows how far the
// jump has come.
struct JumpState {
  int firstScene = 1;
  int scene = 0;
  timeline::SceneTimes starts{};
  uint32_t shownAt = 0;  // display milliseconds of the last progress picture
  Progress progress;
  std::string label;
};

// Often enough to look alive, seldom enough that waiting for the screen does
// not slow the jump.
constexpr uint32_t kJumpPictureMs = 100;
uint8_t JumpPicture[shell::kFrameBytes];

JumpState Jump;

// After each unseen frame (its window message taken, the clock moved on).
void ShowJumpProgress() {
  JumpState& j = Jump;
  j.scene = timeline::CurrentScene();
  const double doneMs = ShowMs(j.starts, j.scene, shell::DemoClock.ShowTicks);
  j.progress.Update(doneMs, j.scene, timeline::JumpMade().steps);
  const uint32_t now = shell::DisplayMilliseconds();
  if (now - j.shownAt >= kJumpPictureMs) {
    j.shownAt = now;
    DrawJumpPicture(JumpPicture, j.firstScene, j.scene, doneMs / (5.0 * j.starts[j.firstScene]));
    shell::PresentAside(JumpPicture);
  }
}

// The jump has landed: the clock counts on from now, and the song, moved on
// alongside, goes to the sound device.
void JumpLanded() {
  Jump.progress.Finish();
  if (music::MusicOffline() && !music::MusicAttachDevice())
    std::fprintf(stderr, "hollowmoor: no sound device; the show goes on silent\n");
}

}  // namespace

double ShowMs(const timeline::SceneTimes& starts, int scene, uint32_t showTicks) {
  return 5.0 * timeline::ShowTime(starts, scene, showTicks);
}

std::string SceneLabel(int scene) {
  const char* name = timeline::SceneName(scene);
  return std::to_string(scene) + (name ? std::string(" ") + name : "");
}

int ListScenes(std::FILE* out) {
  const timeline::SceneTimes starts = timeline::SceneStartTicks();
  const auto clock = [](uint32_t ticks) {
    char text[16];
    std::snprintf(text, sizeof text, "%u:%04.1f", ticks / 12000, (ticks % 12000) / 200.0);
    return std::string(text);
  };
  const int clockScene = timeline::ShowClockScene();
  std::fprintf(out, "scene  name      starts   length  ShowTicks\n");
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    // ShowTicks before the forest walk are not the ones --at names.
    const std::string ticks = k < clockScene ? "-" : std::to_string(starts[k] - timeline::ShowTime(starts, k, 0));
    std::fprintf(out, "%5d  %-8s %7s %6.1f s  %9s\n", k, timeline::SceneName(k), clock(starts[k]).c_str(),
                 (starts[k + 1] - starts[k]) / 200.0, ticks.c_str());
  }
  std::fprintf(out, "the show ends at %s; the times are those of a run that loses no 5 ms tick\n",
               clock(starts[timeline::kSceneCount + 1]).c_str());
  return 0;
}

int RunShow(const Options& options) {
  if (options.mode == Mode::Bench) return RunBench(options);
  if (WantsVirtualRun(options)) return RunOnVirtualClock(options);
  return RunInWindow(options, platform::NativeDisplay(), platform::NativeAudio());
}

namespace {

// Begins the show at `scene`: from the top, or by the jump of --start.
void BeginAt(int scene) {
  timeline::PlayOptions play;
  Jump = {};
  if (scene > 1) {
    std::fprintf(stderr, "hollowmoor: jumping to scene %s\n", SceneLabel(scene).c_str());
    Jump.firstScene = scene;
    Jump.starts = timeline::SceneStartTicks();
    Jump.shownAt = shell::DisplayMilliseconds();
    Jump.label = "jump to " + SceneLabel(Jump.firstScene) + " ";
    Jump.progress.Start(Jump.starts[Jump.firstScene] * 5.0, Jump.label.c_str());
    play.firstScene = Jump.firstScene;
    play.landed = JumpLanded;
  }
  timeline::Begin(play);
}

// The jump goes one scene further: the timeline's target, the picture's and
// the progress line's.
void JumpFurther() {
  timeline::JumpFurther(++Jump.firstScene);
  std::fprintf(stderr, "hollowmoor: jumping on to scene %s\n", SceneLabel(Jump.firstScene).c_str());
  Jump.progress.Finish();
  Jump.label = "jump to " + SceneLabel(Jump.firstScene) + " ";
  Jump.progress.Start(Jump.starts[Jump.firstScene] * 5.0, Jump.label.c_str());
}

// The song's way out for a show that begins at `scene`: a jump moves it on
// offline and hands it to the device where it lands.
music::MusicRoute RouteFor(const Options& options, int scene) {
  if (!options.sound) return music::MusicRoute::Off;
  return scene > 1 ? music::MusicRoute::Offline : music::MusicRoute::Device;
}

// Starting again (a scene key, --loop): the show's state made a fresh
// program's (MakeShowFresh), then the same begin as at the first start, so
// that a scene reached by a key is the scene --start shows. False when the data can no longer be loaded (said on stderr).
bool StartAgain(const Options& options, int scene) {
  Jump.progress.Finish();
  music::SetMusicRoute(RouteFor(options, scene));
  if (!MakeShowFresh(options.dataDir)) {
    std::fprintf(stderr, "hollowmoor: the data files cannot be read again; the show ends\n");
    return false;
  }
  BeginAt(scene);
  return true;
}

enum class Played { Over, Quit, Jump };

// The frames of one start of the show, with the viewer's keys read after
// each: until the end, Escape, or a scene key (its scene in *to).
Played PlayInWindow(ViewerControls& controls, int* to) {
  int scene = 0;
  uint32_t sceneBegan = 0;  // ShowTicks of the scene's first frame shown
  controls.Start();
  for (;;) {
    if (controls.Paused()) {
      shell::PresentHeld();
      if (shell::Display.QuitRequested) return Played::Quit;
      // Held: nothing to draw, so the window need not be asked more often.
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    } else {
      if (!timeline::StepFrame()) return timeline::QuitSeen() ? Played::Quit : Played::Over;
      if (!timeline::FrameShown()) {
        ShowJumpProgress();
        // During a jump only Escape and the next-scene keys count: each of
        // these takes the jump one scene further.
        for (shell::ViewerKey key; shell::TakeViewerKey(&key);)
          if (key == shell::ViewerKey::NextScene && Jump.firstScene < timeline::kSceneCount) JumpFurther();
        continue;
      }
      if (timeline::CurrentScene() != scene) {
        scene = timeline::CurrentScene();
        sceneBegan = timeline::ComposedClock().ShowTicks;
      }
    }
    constexpr uint32_t kSecondTicks = 200;
    *to = controls.ReadKeys(scene, shell::DemoClock.ShowTicks - sceneBegan < kSecondTicks);
    if (*to != 0) return Played::Jump;
  }
}

}  // namespace

int RunInWindow(const Options& options, const platform::DisplayBackend& screen, const platform::AudioBackend& sound) {
  int scene = static_cast<int>(options.startScene);
  ShowSetUp setUp;
  setUp.screen = &screen;
  setUp.sound = &sound;
  setUp.route = RouteFor(options, scene);
  setUp.display.title = kWindowTitle;
  setUp.display.answer = options.answer;
  setUp.display.windowScale = static_cast<int32_t>(WindowScale(options));
  setUp.display.fill = options.fill;
  setUp.display.settings.vsync = options.vsync;
  setUp.display.drawQuestion = DrawStartQuestion;
  setUp.dataDir = options.dataDir;
  setUp.whenMissing = kWhenPackMissing;
  setUp.folderShown = FolderShown(options.dataDir);
  shell::SetScreenshotHandler(SaveScreenshot);
  const ShowOpen open = OpenShow(setUp);
  if (open != ShowOpen::Ready) {
    if (open == ShowOpen::PackFailed) {
      while (LoadFailureWaits()) {
      }
      CloseFailedShow();
    }
    shell::SetScreenshotHandler(nullptr);
    return OpenFailureStatus(open);
  }

  ViewerControls controls;
  BeginAt(scene);
  for (;;) {
    const Played played = PlayInWindow(controls, &scene);
    if (played == Played::Quit) break;
    if (played == Played::Over) {
      if (!options.loop) break;
      scene = 1;
    }
    if (!StartAgain(options, scene)) break;
  }
  controls.Start();  // nothing left held or drawn over for whatever follows
  Jump.progress.Finish();
  CloseShow();
  shell::SetScreenshotHandler(nullptr);
  return 0;
}

}  // namespace app
