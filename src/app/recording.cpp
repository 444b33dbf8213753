#include "app/recording.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_picker.h"
#include "app/media_files.h"
#include "app/png_file.h"
#include "app/progress_line.h"
#include "app/show.h"
#include "app/virtual_run.h"
#include "app/wav_file.h"
#include "music/music.h"
#include "platform/process.h"
#include "timeline/timeline.h"

namespace app {
namespace {

struct SceneReport {
  uint32_t first = 0, last = 0, frames = 0;
};

// Everything a run on the virtual clock may be asked to produce.
struct Jobs {
  const Options* options;
  std::array<SceneReport, timeline::kSceneCount + 1> scenes{};
  timeline::SceneTimes starts{};
  FramePicker picker;
  bool picking = false;
  bool capturing = false;
  VideoPipe video;
  WavWriter wav;         // --wav
  WavWriter captureWav;  // the capture's sound, joined to the video at the end
  bool wavOpen = false;
  bool silenceNoted = false;
  bool failed = false;
  bool interrupted = false;  // SIGINT or SIGTERM: everything unfinished goes
  bool encoderFailed = false;
  bool stopped = false;  // the run ends after the frame in hand, whose sound is not written
  uint32_t stopScene = 0;
  double stopMs = 0;  // 0: no limit
  double totalMs = 0;
  double startMs = 0;
  Progress progress;
  bool jumping = false;  // the progress line shows the jump of --start
  uint64_t unseenFrames = 0;
  std::string jumpLabel;
  uint64_t wavKnownFrames = kWavLengthUnknown;
  std::string videoTemp, muxTemp;
  uint64_t videoFrames = 0;  // pictures the encoder took
  int scene = 0;
};

// Everything the capture makes besides its result goes, whatever happens.
void RemoveCaptureFiles(Jobs& j) {
  j.video.Stop();
  j.captureWav.Discard();
  std::error_code ec;
  for (std::string* f : {&j.videoTemp, &j.muxTemp}) {
    if (!f->empty()) std::filesystem::remove(*f, ec);
    f->clear();
  }
}

// A new empty file beside the capture's name for ffmpeg to write over, so
// that the name is this run's alone.
bool MakeCaptureTemporary(const std::string& beside, const std::string& suffix, std::string* name, std::string* error) {
  std::FILE* f = CreateBeside(beside, suffix, name, error);
  if (f) std::fclose(f);
  return f != nullptr;
}

// The container's extension of the capture's name (".mp4"), which ffmpeg
// picks the format by; a long one is kept short, as no format has one.
std::string CaptureExtension(const std::string& out) {
  const size_t slash = out.rfind('/');
  const size_t dot = out.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  const std::string ext = out.substr(dot);
  return ext.size() <= 16 ? ext : "";
}

// Joins the encoded pictures and the sound into the capture's file: under
// a name of this run's own beside it, renamed over the name when whole; a
// device or a FIFO is written directly. False with the reason in *why.
bool JoinCapture(Jobs& j, std::string* why) {
  const std::string& out = j.options->captureOut;
  std::error_code ec;
  const bool direct = WrittenInPlace(std::filesystem::symlink_status(out, ec));
  std::string reason;
  if (!direct && !MakeCaptureTemporary(out, CaptureExtension(out), &j.muxTemp, &reason)) {
    *why = "cannot write " + out + ": " + reason;
    return false;
  }
  if (!RunLoggedCommand(MuxCommand(j.videoTemp, j.captureWav.Writing(), direct ? out : j.muxTemp), &reason)) {
    *why = "ffmpeg could not write " + out + ": " + reason;
    return false;
  }
  if (!direct) {
    std::filesystem::rename(j.muxTemp, out, ec);
    if (ec) {
      *why = "cannot write " + out + ": " + SystemReason(ec.value());
      return false;
    }
    j.muxTemp.clear();
  }
  return true;
}

bool Interrupted(Jobs& j) {
  if (platform::InterruptSignal() == 0) return false;
  j.interrupted = j.stopped = true;
  return true;
}

bool OnFrame(const ShownFrame& f, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  const Options& o = *j.options;
  if (Interrupted(j)) return false;
  if (j.stopMs > 0 && f.ms >= j.stopMs) {
    // This frame lies past the end asked for: it is not kept, and the run
    // ends before drawing another.
    j.stopped = true;
    return false;
  }
  SceneReport& s = j.scenes[f.scene];
  if (s.frames == 0) s.first = f.showTicks;
  s.last = f.showTicks;
  ++s.frames;
  if (j.picking && j.picker.Take({f.scene, f.showTicks, f.sceneTicks, f.ms})) {
    const std::string path = (std::filesystem::path(o.framesDir) / FrameFileName(f.scene, f.showTicks)).string();
    std::string why;
    if (!WritePng(path, f.picture, 320, 200, 320, 200, &why)) {
      std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", path.c_str(), why.c_str());
      j.failed = j.stopped = true;
    }
    if (j.picker.Finished() && !j.capturing && !j.wavOpen) j.stopped = true;
  }
  if (j.capturing) {
    if (j.video.Write(f.picture)) {
      ++j.videoFrames;
    } else if (j.video.Interrupted()) {
      j.interrupted = j.stopped = true;
    } else {
      j.progress.Finish();
      j.failed = j.stopped = j.encoderFailed = true;
    }
  }
  j.progress.Update(ShowMs(j.starts, f.scene, f.showTicks) - j.startMs, f.scene, f.index + 1);
  return !j.stopped;
}

// Only frames that were kept have their sound written: a frame past the end
// stops the run, and its sound goes with it.
bool OnAudio(const int16_t* samples, uint32_t frames, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  if (j.stopped || Interrupted(j)) return false;
  // A WAV that cannot take more (a full disk) ends the run now rather
  // than after the whole show.
  if (j.wavOpen && !j.wav.Write(samples, frames)) {
    j.progress.Finish();
    std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", j.options->showWav.c_str(), j.wav.Error().c_str());
    j.failed = j.stopped = true;
  }
  if (j.capturing && !j.captureWav.Write(samples, frames)) {
    j.progress.Finish();
    std::fprintf(stderr, "hollowmoor: cannot write the capture's sound beside %s: %s\n", j.options->captureOut.c_str(),
                 j.captureWav.Error().c_str());
    j.failed = j.stopped = true;
  }
  return !j.stopped;
}

bool OnScene(int scene, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  j.scene = scene;
  if (j.jumping) {
    // The first scene shown: the jump is over and the run's own line begins.
    j.jumping = false;
    j.progress.Finish();
    j.progress.Start(j.totalMs);
  }
  if (!j.silenceNoted) {
    // The load has said why there is no music; the WAV asked for is still
    // written, and the person should know it holds nothing but silence.
    j.silenceNoted = true;
    const music::MusicLoad load = music::LastMusicLoad().load;
    if (j.wavOpen && load != music::MusicLoad::Playing && load != music::MusicLoad::Off)
      std::fprintf(stderr, "hollowmoor: %s will hold silence: there is no music to write\n", j.options->showWav.c_str());
  }
  return j.stopScene == 0 || static_cast<uint32_t>(scene) < j.stopScene;
}

void OnUnseen(int scene, void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  j.progress.Update(ShowMs(j.starts, scene, timeline::ComposedClock().ShowTicks), scene, ++j.unseenFrames);
}

// The data is loaded: now the files are made.
bool OnReady(void* user) {
  Jobs& j = *static_cast<Jobs*>(user);
  const Options& o = *j.options;
  if (j.picking) {
    std::error_code ec;
    std::filesystem::create_directories(o.framesDir, ec);
    if (ec) {
      std::fprintf(stderr, "hollowmoor: cannot make the folder %s: %s\n", o.framesDir.c_str(), ec.message().c_str());
      return false;
    }
  }
  if (!o.showWav.empty()) {
    if (!j.wav.Open(o.showWav, kAudioRate, j.wavKnownFrames)) {
      std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", o.showWav.c_str(), j.wav.Error().c_str());
      return false;
    }
    j.wavOpen = true;
  }
  if (!o.captureOut.empty()) {
    std::string why;
    if (!j.captureWav.OpenTemporary(o.captureOut, kAudioRate)) {
      why = j.captureWav.Error();
    } else if (!MakeCaptureTemporary(o.captureOut, ".video.mkv", &j.videoTemp, &why)) {
    } else if (!j.video.Open(VideoEncodeCommand(j.videoTemp, o.fps, CaptureScale(o)))) {
      why = "ffmpeg could not be started";
    }
    if (!why.empty()) {
      std::fprintf(stderr, "hollowmoor: cannot start the capture into %s: %s\n", o.captureOut.c_str(), why.c_str());
      j.wav.Discard();
      RemoveCaptureFiles(j);
      return false;
    }
    j.capturing = true;
  }
  if (j.jumping)
    j.progress.Start(j.startMs, j.jumpLabel.c_str());
  else
    j.progress.Start(j.totalMs);
  return true;
}

void PrintReport(const Jobs& jobs, std::FILE* out) {
  std::fprintf(out, "scene  first ShowTicks  last ShowTicks  frames\n");
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const SceneReport& s = jobs.scenes[k];
    std::fprintf(out, "%5d  %15u  %14u  %6u\n", k, s.first, s.last, s.frames);
  }
}

}  // namespace

int RunOnVirtualClock(const Options& o) {
  Jobs jobs;
  jobs.options = &o;
  jobs.starts = timeline::SceneStartTicks();
  if (!o.framesDir.empty()) {
    std::vector<FrameRequest> requests;
    std::string error;
    if (!o.atList.empty() && !ParseFrameRequests(o.atList, &requests, &error)) {
      std::fprintf(stderr, "hollowmoor: %s\n", error.c_str());
      return 2;
    }
    jobs.picker.SetRequests(std::move(requests));
    jobs.picker.SetEvery(o.everyMs);
    jobs.picking = true;
  }
  // Where the files go is tried before anything is loaded or drawn, and a
  // place that cannot take them is named with the system's reason.
  const std::pair<const std::string*, std::string> destinations[] = {
      {&o.captureOut, o.captureOut.empty() ? "" : WritableProblem(o.captureOut)},
      {&o.showWav, o.showWav.empty() ? "" : WritableProblem(o.showWav)},
      {&o.framesDir, o.framesDir.empty() ? "" : FolderProblem(o.framesDir)},
  };
  for (const auto& [name, problem] : destinations)
    if (!problem.empty()) {
      std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", name->c_str(), problem.c_str());
      return 1;
    }
  if (!o.captureOut.empty() && !HaveFfmpeg()) {
    std::fprintf(stderr, "hollowmoor: --capture needs the ffmpeg command (apt-get install ffmpeg)\n");
    return 1;
  }
  platform::CatchInterrupts();
  jobs.stopScene = o.untilScene;
  if (o.secondsGiven && o.mode == Mode::Headless) jobs.stopMs = o.seconds * 1000.0;
  jobs.startMs = jobs.starts[o.startScene] * 5.0;
  const uint32_t endScene = o.untilScene != 0 ? o.untilScene : timeline::kSceneCount + 1;
  jobs.totalMs = (jobs.starts[endScene] - jobs.starts[o.startScene]) * 5.0;
  // A run stopped by --seconds well before the show (or --until-scene)
  // ends keeps seconds x fps frames, whose sound is exactly seconds x 44100
  // frames: a WAV on a pipe can say its length before the first sample.
  if (jobs.stopMs > 0 && jobs.stopMs + 1000 < jobs.totalMs)
    jobs.wavKnownFrames = static_cast<uint64_t>(o.seconds) * kAudioRate;
  if (jobs.stopMs > 0 && jobs.stopMs < jobs.totalMs) jobs.totalMs = jobs.stopMs;
  jobs.jumping = o.startScene > 1;
  jobs.jumpLabel = "jump to " + SceneLabel(static_cast<int>(o.startScene)) + " ";

  VirtualRun run;
  run.dataDir = o.dataDir;
  run.stepNumerator = 1000;
  run.stepDenominator = o.fps;
  run.startScene = static_cast<int>(o.startScene);
  run.sound = o.sound;
  run.wantAudio = !o.captureOut.empty() || !o.showWav.empty();
  run.frame = OnFrame;
  run.audio = OnAudio;
  run.sceneStarted = OnScene;
  run.ready = OnReady;
  run.unseen = OnUnseen;
  run.user = &jobs;
  const VirtualResult result = RunVirtual(run);
  jobs.progress.Finish();
  if (platform::InterruptSignal() != 0) jobs.interrupted = true;

  if (jobs.interrupted) {
    // Nothing unfinished stays: the WAV and every file of the capture go,
    // and the encoder is stopped. Frames already written are whole.
    jobs.wav.Discard();
    RemoveCaptureFiles(jobs);
    const int signal = platform::InterruptSignal();
    const bool files = !o.captureOut.empty() || !o.showWav.empty() || !o.framesDir.empty();
    std::fprintf(stderr, "hollowmoor: stopped by %s%s\n", platform::SignalName(signal),
                 files ? "; unfinished files removed" : "");
    return 128 + signal;
  }
  bool ok = result.status == 0 && !jobs.failed;
  if (jobs.wavOpen) {
    // A run that failed (the pack could not be used, a write failed, the
    // encoder stopped) leaves no WAV behind.
    if (result.status != 0 || jobs.failed) {
      jobs.wav.Discard();
    } else if (!jobs.wav.Close()) {
      std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", o.showWav.c_str(), jobs.wav.Error().c_str());
      ok = false;
    }
  }
  if (jobs.capturing) {
    if (ok) {
      std::string why;
      if (!jobs.video.Close()) {
        why = "the capture into " + o.captureOut + " failed: " + jobs.video.Failure();
      } else if (!jobs.captureWav.Finish()) {
        why = "cannot write the capture's sound beside " + o.captureOut + ": " + jobs.captureWav.Error();
      } else {
        ok = JoinCapture(jobs, &why);
      }
      ok = ok && why.empty();
      if (!ok && platform::InterruptSignal() == 0) std::fprintf(stderr, "hollowmoor: %s\n", why.c_str());
    } else if (jobs.encoderFailed) {
      // The encoder's own word on why it stopped taking frames (a stuck
      // one is stopped, not waited for).
      jobs.video.Close();
      std::fprintf(stderr, "hollowmoor: the capture into %s failed: %s\n", o.captureOut.c_str(),
                   jobs.video.Failure().c_str());
    }
    RemoveCaptureFiles(jobs);
    if (platform::InterruptSignal() != 0) {
      const int signal = platform::InterruptSignal();
      std::fprintf(stderr, "hollowmoor: stopped by %s; unfinished files removed\n", platform::SignalName(signal));
      return 128 + signal;
    }
    if (ok)
      std::fprintf(stderr, "hollowmoor: wrote %s: %llu frames at %u fps, %llu audio frames at %u Hz\n",
                   o.captureOut.c_str(), static_cast<unsigned long long>(jobs.videoFrames), o.fps,
                   static_cast<unsigned long long>(jobs.captureWav.Frames()), kAudioRate);
  }
  if (result.status != 0) return result.status;
  // A frame asked for and not written fails the run: a script that goes on
  // to use it must know.
  if (jobs.picking)
    for (const FrameRequest& r : jobs.picker.Missed()) {
      const std::string at = r.scene ? std::to_string(r.scene) + ":" + std::to_string(r.ticks) : std::to_string(r.ticks);
      const std::string scene = r.scene ? " (" + SceneLabel(r.scene) + ")" : "";
      std::fprintf(stderr, "hollowmoor: no frame for --at %s%s: the %s ended before it\n", at.c_str(), scene.c_str(),
                   r.scene ? "scene or the run" : "run");
      ok = false;
    }
  if (o.mode == Mode::Headless && o.captureOut.empty() && o.framesDir.empty() && o.showWav.empty())
    PrintReport(jobs, stdout);
  return ok ? 0 : 1;
}


}  // namespace app
