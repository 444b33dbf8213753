#include "app/show.h"

#include <array>
#include <cstdint>

#include "app/check_data.h"
#include "assets/load_failure.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/tables.h"
#include "timeline/timeline.h"

namespace app {
namespace {

struct SceneReport {
  uint32_t first = 0, last = 0, frames = 0;
};

struct HeadlessReport {
  std::array<SceneReport, timeline::kSceneCount + 1> scenes{};
};

void CountFrame(int scene, void* user) {
  SceneReport& s = static_cast<HeadlessReport*>(user)->scenes[scene];
  if (s.frames == 0) s.first = shell::DemoClock.ShowTicks;
  s.last = shell::DemoClock.ShowTicks;
  ++s.frames;
}

void PrintReport(const HeadlessReport& report, std::FILE* out) {
  std::fprintf(out, "scene  first ShowTicks  last ShowTicks  frames\n");
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const SceneReport& s = report.scenes[k];
    std::fprintf(out, "%5d  %15u  %14u  %6u\n", k, s.first, s.last, s.frames);
  }
}

}  // namespace

int RunShow(const Options& options) {
  shell::BuildStartUpTables();

  const bool headless = options.mode == Mode::Headless;
  if (headless) platform::NullDisplaySetStep(1000, options.fps);
  music::SetAudioBackend(headless ? &platform::NullAudio() : &platform::NativeAudio());
  shell::DisplayOptions display;
  display.answer = options.answer;
  display.settings.vsync = options.vsync;
  char why[256] = "";
  if (!shell::SetUpDisplay(headless ? platform::NullDisplay() : platform::NativeDisplay(), display, why,
                           sizeof why)) {
    std::fprintf(stderr, "hollowmoor: %s\n", why);
    return 1;
  }

  const assets::PackResult pack = timeline::LoadPhase(options.dataDir.c_str());
  if (pack.status != assets::PackStatus::Loaded) {
    // With no window there is no viewer to wait for.
    const int status = assets::ShowLoadFailure(pack, FolderShown(options.dataDir).c_str(), stderr, !headless);
    shell::ShutDownDisplay();
    return status;
  }

  HeadlessReport report;
  timeline::TimelineHooks hooks;
  if (headless) {
    hooks.frameComposed = CountFrame;
    hooks.user = &report;
  }
  timeline::PlayScenes(hooks);
  timeline::EndSequence();
  if (headless) PrintReport(report, stdout);
  return 0;
}

}  // namespace app
