#include "app/show.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/bench.h"
#include "app/check_data.h"
#include "app/frame_picker.h"
#include "app/media_files.h"
#include "app/png_file.h"
#include "app/screenshot.h"
#include "app/virtual_run.h"
#include "assets/load_failure.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/tables.h"
#include "timeline/timeline.h"

namespace app {
namespace {

// Where each scene begins on a run with no lost ticks, counted in ticks from
// the first frame of the opening (whose 1280 ticks come before ShowTicks
// restarts); index 14 is the end of the show. For progress and --start only.
constexpr uint32_t kOpeningTicks = 1281;
constexpr std::array<uint32_t, 15> kSceneStartTicks = {0,     0,     1281,  5890,  9691,  16604, 28105, 37106,
                                                       37618, 42242, 47043, 52164, 59165, 67166, 69114};

struct SceneReport {
  uint32_t first = 0, last = 0, frames = 0;
};

// Everything a run on the virtual clock may be asked to produce.
struct Jobs {
  const Options* options;
  std::array<SceneReport, timeline::kSceneCount + 1> scenes{};
  FramePicker picker;
  bool picking = false;
  bool capturing = false;
  VideoPipe video;
  WavWriter wav;         // --wav
  WavWriter captureWav;  // the capture's sound, joined to the video at the end
  bool wavOpen = false;
  bool silenceNoted = false;
  bool failed = false;
  uint32_t stopScene = 0;
  double stopMs = 0;  // 0: no limit
  double totalMs = 0;
  double startMs = 0;
  Progress progress;
  int scene = 0;
};

void OnFrame(const ShownFrame& f, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  const Options& o = *j.options;
  if (j.stopMs > 0 && f.ms >= j.stopMs) {
    // This frame lies past the end asked for: it is not kept, and the run
    // ends before drawing another.
    StopVirtualRun();
    return;
  }
  SceneReport& s = j.scenes[f.scene];
  if (s.frames == 0) s.first = f.showTicks;
  s.last = f.showTicks;
  ++s.frames;
  if (j.picking && j.picker.Take({f.scene, f.showTicks, f.sceneTicks, f.ms})) {
    char name[64];
    std::snprintf(name, sizeof name, "scene%02d-show%06u.png", f.scene, f.showTicks);
    const std::string path = (std::filesystem::path(o.framesDir) / name).string();
    if (!WritePng(path, f.picture, 320, 200, 320, 200)) {
      std::fprintf(stderr, "hollowmoor: cannot write %s\n", path.c_str());
      j.failed = true;
      StopVirtualRun();
    }
    if (j.picker.Finished() && !j.capturing && !j.wavOpen) StopVirtualRun();
  }
  if (j.capturing) {
    if (!j.video.Write(f.picture)) {
      std::fprintf(stderr, "\nhollowmoor: the encoder stopped taking frames\n");
      j.failed = true;
      StopVirtualRun();
    }
    const double at = f.scene == 1 ? f.showTicks : kOpeningTicks + f.showTicks;
    j.progress.Update((at - j.startMs / 5) * 5, f.scene, f.index + 1);
  }
}

// Only frames that were kept have their sound written: a frame past the end
// stops the run, and its sound goes with it.
void OnAudio(const int16_t* samples, uint32_t frames, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  if (shell::Display.QuitRequested) return;
  // A WAV that cannot take more (a full disk) ends the run now rather
  // than after the whole show.
  if (j.wavOpen && !j.wav.Write(samples, frames)) {
    std::fprintf(stderr, "\nhollowmoor: writing %s failed\n", j.options->showWav.c_str());
    j.failed = true;
    StopVirtualRun();
  }
  if (j.capturing && !j.captureWav.Write(samples, frames)) {
    std::fprintf(stderr, "\nhollowmoor: writing the capture's sound failed\n");
    j.failed = true;
    StopVirtualRun();
  }
}

void OnScene(int scene, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  j.scene = scene;
  if (!j.silenceNoted) {
    // The load has said why there is no music; the WAV asked for is still
    // written, and the person should know it holds nothing but silence.
    j.silenceNoted = true;
    const music::MusicLoad load = music::LastMusicLoad().load;
    if (j.wavOpen && load != music::MusicLoad::Playing && load != music::MusicLoad::Off)
      std::fprintf(stderr, "hollowmoor: %s will hold silence: there is no music to write\n", j.options->showWav.c_str());
  }
  if (j.stopScene != 0 && static_cast<uint32_t>(scene) >= j.stopScene) StopVirtualRun();
}

void PrintReport(const Jobs& jobs, std::FILE* out) {
  std::fprintf(out, "scene  first ShowTicks  last ShowTicks  frames\n");
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const SceneReport& s = jobs.scenes[k];
    std::fprintf(out, "%5d  %15u  %14u  %6u\n", k, s.first, s.last, s.frames);
  }
}

int RunOnVirtualClock(const Options& o) {
  Jobs jobs;
  jobs.options = &o;
  if (!o.framesDir.empty()) {
    std::vector<FrameRequest> requests;
    std::string error;
    if (!o.atList.empty() && !ParseFrameRequests(o.atList, &requests, &error)) {
      std::fprintf(stderr, "hollowmoor: %s\n", error.c_str());
      return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.framesDir, ec);
    jobs.picker.SetRequests(std::move(requests));
    jobs.picker.SetEvery(o.everyMs);
    jobs.picking = true;
  }
  if (!o.showWav.empty()) {
    if (!jobs.wav.Open(o.showWav, kAudioRate)) {
      std::fprintf(stderr, "hollowmoor: cannot write %s\n", o.showWav.c_str());
      return 1;
    }
    jobs.wavOpen = true;
  }
  const std::string videoTemp = o.captureOut + ".video.mkv";
  const std::string wavTemp = o.captureOut + ".audio.wav";
  const std::string ffmpegLog = o.captureOut + ".ffmpeg.log";
  // Everything the capture makes besides its result goes, whatever happens.
  const auto removeCaptureFiles = [&] {
    std::error_code ec;
    for (const std::string& f : {videoTemp, wavTemp, ffmpegLog}) std::filesystem::remove(f, ec);
  };
  if (!o.captureOut.empty()) {
    if (!HaveFfmpeg()) {
      std::fprintf(stderr, "hollowmoor: --capture needs the ffmpeg command (apt-get install ffmpeg)\n");
      return 1;
    }
    if (!jobs.captureWav.Open(wavTemp, kAudioRate) ||
        !jobs.video.Open(VideoEncodeCommand(videoTemp, o.fps, o.scale), ffmpegLog)) {
      std::fprintf(stderr, "hollowmoor: cannot start the capture into %s\n", o.captureOut.c_str());
      jobs.captureWav.Discard();
      removeCaptureFiles();
      return 1;
    }
    jobs.capturing = true;
  }
  jobs.stopScene = o.untilScene;
  if (o.secondsGiven && o.mode == Mode::Headless) jobs.stopMs = o.seconds * 1000.0;
  jobs.startMs = kSceneStartTicks[o.startScene] * 5.0;
  const uint32_t endScene = o.untilScene != 0 ? o.untilScene : 14;
  jobs.totalMs = (kSceneStartTicks[endScene] - kSceneStartTicks[o.startScene]) * 5.0;
  if (jobs.stopMs > 0 && jobs.stopMs < jobs.totalMs) jobs.totalMs = jobs.stopMs;
  if (jobs.capturing) jobs.progress.Start(jobs.totalMs);

  VirtualRun run;
  run.dataDir = o.dataDir;
  run.stepNumerator = 1000;
  run.stepDenominator = o.fps;
  run.startScene = static_cast<int>(o.startScene);
  run.sound = o.sound;
  run.wantAudio = jobs.capturing || jobs.wavOpen;
  run.frame = OnFrame;
  run.audio = OnAudio;
  run.sceneStarted = OnScene;
  run.user = &jobs;
  const VirtualResult result = RunVirtual(run);
  if (jobs.capturing) jobs.progress.Finish();

  bool ok = result.status == 0 && !jobs.failed;
  if (jobs.wavOpen) {
    // A run that failed (the pack could not be used, a write failed, the
    // encoder stopped) leaves no WAV behind.
    if (result.status != 0 || jobs.failed) {
      jobs.wav.Discard();
    } else if (!jobs.wav.Close()) {
      if (!jobs.failed) std::fprintf(stderr, "hollowmoor: writing %s failed\n", o.showWav.c_str());
      ok = false;
    }
  }
  if (jobs.capturing) {
    const bool videoOk = jobs.video.Close();
    const bool wavOk = jobs.captureWav.Close();
    if (ok && videoOk && wavOk) {
      std::string why;
      ok = RunLoggedCommand(MuxCommand(videoTemp, wavTemp, o.captureOut), ffmpegLog, &why);
      if (!ok) {
        std::fprintf(stderr, "hollowmoor: ffmpeg could not write %s: %s\n", o.captureOut.c_str(), why.c_str());
        std::error_code ec;
        std::filesystem::remove(o.captureOut, ec);
      }
    } else {
      if (!videoOk)
        std::fprintf(stderr, "hollowmoor: the capture into %s failed: %s\n", o.captureOut.c_str(),
                     jobs.video.Failure().c_str());
      else
        std::fprintf(stderr, "hollowmoor: the capture into %s failed\n", o.captureOut.c_str());
      ok = false;
    }
    removeCaptureFiles();
    if (ok)
      std::fprintf(stderr, "hollowmoor: wrote %s: %llu frames at %u fps, %llu audio frames at %u Hz\n",
                   o.captureOut.c_str(), static_cast<unsigned long long>(result.framesShown), o.fps,
                   static_cast<unsigned long long>(jobs.captureWav.Frames()), kAudioRate);
  }
  if (jobs.picking)
    for (const FrameRequest& r : jobs.picker.Missed())
      std::fprintf(stderr, "hollowmoor: no frame for --at %s%u (past the end of the run)\n",
                   r.scene ? (std::to_string(r.scene) + ":").c_str() : "", r.ticks);
  if (result.status != 0) return result.status;
  if (o.mode == Mode::Headless && o.captureOut.empty() && o.framesDir.empty() && o.showWav.empty())
    PrintReport(jobs, stdout);
  return ok ? 0 : 1;
}

// --start in a window: the scenes before it are drawn unseen in steps of a
// sixtieth of a second, the song moved on alongside, and the clock and the
// sound start for real at the first scene shown.
struct JumpState {
  int firstScene = 1;
  uint64_t steps = 0;
  uint64_t audioDone = 0;
  bool jumping = false;
};

void JumpFrame(void* user) {
  JumpState& j = *static_cast<JumpState*>(user);
  ++j.steps;
  const uint64_t msBefore = (j.steps - 1) * 1000 / 60, msNow = j.steps * 1000 / 60;
  shell::SkipFrame(static_cast<uint32_t>(msNow - msBefore));
  const uint64_t due = j.steps * 1000 / 60 * kAudioRate / 1000;
  music::MusicSkip(due - j.audioDone);
  j.audioDone = due;
}

void JumpSceneStarted(int scene, void* user) {
  JumpState& j = *static_cast<JumpState*>(user);
  if (!j.jumping || scene < j.firstScene) return;
  j.jumping = false;
  shell::RestartClock();
  if (music::MusicOffline() && !music::MusicAttachDevice())
    std::fprintf(stderr, "hollowmoor: no sound device; the show goes on silent\n");
}

}  // namespace

int RunShow(const Options& options) {
  if (options.mode == Mode::Bench) return RunBench(options);
  if (WantsVirtualRun(options)) return RunOnVirtualClock(options);
  return RunInWindow(options, platform::NativeDisplay(), platform::NativeAudio());
}

int RunInWindow(const Options& options, const platform::DisplayBackend& screen, const platform::AudioBackend& sound) {
  shell::BuildStartUpTables();
  const bool jump = options.startScene > 1;
  music::SetAudioBackend(&sound);
  music::SetMusicRoute(!options.sound ? music::MusicRoute::Off
                       : jump         ? music::MusicRoute::Offline
                                      : music::MusicRoute::Device);
  shell::DisplayOptions display;
  display.answer = options.answer;
  display.settings.vsync = options.vsync;
  char why[256] = "";
  if (!shell::SetUpDisplay(screen, display, why, sizeof why)) {
    std::fprintf(stderr, "hollowmoor: %s\n", why);
    return 1;
  }
  shell::SetScreenshotHandler(SaveScreenshot);

  const assets::PackResult pack = timeline::LoadPhase(options.dataDir.c_str());
  if (pack.status != assets::PackStatus::Loaded) {
    const int status = assets::ShowLoadFailure(pack, FolderShown(options.dataDir).c_str(), stderr, true);
    shell::ShutDownDisplay();
    return status;
  }
  ReportMusicStart(options.dataDir, stderr);

  JumpState jumpState;
  timeline::TimelineHooks hooks;
  if (jump) {
    std::fprintf(stderr, "hollowmoor: jumping to scene %u\n", options.startScene);
    jumpState.firstScene = static_cast<int>(options.startScene);
    jumpState.jumping = true;
    hooks.firstScene = jumpState.firstScene;
    hooks.skipFrame = JumpFrame;
    hooks.sceneStarted = JumpSceneStarted;
    hooks.user = &jumpState;
  }
  timeline::PlayScenes(hooks);
  timeline::EndSequence();
  shell::SetScreenshotHandler(nullptr);
  music::SetMusicRoute(music::MusicRoute::Device);
  return 0;
}

}  // namespace app
