/*
 * Runs the show on the virtual clock with no sound, timing every shown frame in wall time and in
 * the drawing thread's processor time, then turns each scene's times into frame rates. RunVirtual
 * hands each frame to OnFrame, which files the interval since the previous present under that
 * frame's scene in a BenchState kept on RunBench's stack. After the run, FiguresFromTimes
 * condenses each scene's lists. The table and BenchVerdict go to stdout, and BenchJson fills the
 * optional JSON file, which is opened before the run so that an unwritable path fails at once.
 */
#include "app/bench.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "app/media_files.h"
#include "app/virtual_run.h"
#include "platform/process.h"
#include "timeline/timeline.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Per-scene lists of frame durations, indexed by scene number from 1 to kSceneCount, with slot 0
// unused. last and lastCpu hold the previous present's readings, and started stays false until the
// first present, which has no interval before it.
struct BenchState {
  std::vector<std::vector<double>> times = std::vector<std::vector<double>>(timeline::kSceneCount + 1);
  std::vector<std::vector<double>> cpuTimes = std::vector<std::vector<double>>(timeline::kSceneCount + 1);
  Clock::time_point last;
  double lastCpu = 0;
  bool started = false;
};

// The time of a frame runs from the previous present to this one, so it
// holds the scene start, the composing and the present. Its processor time
// is the drawing thread's own, which other programs on the machine do not
// stretch.
bool OnFrame(const ShownFrame& f, void* user) {
  BenchState& b = *static_cast<BenchState*>(user);
  const Clock::time_point now = Clock::now();
  const double cpu = platform::ThreadCpuSeconds();
  if (b.started) {
    // The interval is filed under the scene of the frame that ends it, so a scene's first frame
    // carries the time since the previous scene's last frame.
    b.times[f.scene].push_back(std::chrono::duration<double>(now - b.last).count());
    b.cpuTimes[f.scene].push_back(cpu - b.lastCpu);
  }
  b.started = true;
  b.last = now;
  b.lastCpu = cpu;
  return true;
}

}  // namespace

SceneFigures FiguresFromTimes(int scene, std::vector<double> seconds) {
  SceneFigures s;
  s.scene = scene;
  s.frames = seconds.size();
  if (seconds.empty()) return s;
  std::sort(seconds.begin(), seconds.end());
  const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
  // A zero or negative time gives a rate of 0 instead of a division by zero, which covers
  // processor times that read 0 for every frame.
  const auto rate = [](double t) { return t > 0 ? 1.0 / t : 0.0; };
  s.mean = rate(total / seconds.size());
  s.max = rate(seconds.front());
  s.min = rate(seconds.back());
  // The slowest 1 % is at least one frame. With 250 frames that is 2; if their times are 0.030 s
  // and 0.020 s, the 1 % low is 1 / 0.025 = 40 fps.
  const size_t worst = std::max<size_t>(1, seconds.size() / 100);
  const double worstTotal = std::accumulate(seconds.end() - static_cast<ptrdiff_t>(worst), seconds.end(), 0.0);
  s.low1 = rate(worstTotal / worst);
  return s;
}

std::string BenchJson(const std::vector<SceneFigures>& scenes, double loadSeconds) {
  std::string j = "{\n  \"load_seconds\": " + std::to_string(loadSeconds) + ",\n  \"scenes\": [\n";
  for (size_t i = 0; i < scenes.size(); ++i) {
    const SceneFigures& s = scenes[i];
    char line[256];
    std::snprintf(line, sizeof line,
                  "    {\"scene\": %d, \"frames\": %llu, \"mean_fps\": %.1f, \"min_fps\": %.1f, \"max_fps\": %.1f, "
                  "\"low1_fps\": %.1f, \"cpu_mean_fps\": %.1f, \"cpu_low1_fps\": %.1f}%s\n",
                  s.scene, static_cast<unsigned long long>(s.frames), s.mean, s.min, s.max, s.low1, s.cpuMean, s.cpuLow1,
                  i + 1 < scenes.size() ? "," : "");
    j += line;
  }
  return j + "  ]\n}\n";
}

std::string BenchVerdict(const std::vector<SceneFigures>& scenes) {
  const SceneFigures* slowest = nullptr;
  // Only scenes that drew frames are compared; on equal 1 % lows the earlier scene in the list
  // stays.
  for (const SceneFigures& s : scenes)
    if (s.frames > 0 && (!slowest || s.low1 < slowest->low1)) slowest = &s;
  if (!slowest) return "verdict: no frames were drawn";
  char line[256];
  const char* name = timeline::SceneName(slowest->scene);
  std::snprintf(line, sizeof line, "verdict: %s %.0f fps: the slowest scene, %d %s, draws %.1f fps in its slowest 1 %% of frames",
                slowest->low1 >= kBenchTargetFps ? "smooth at" : "too slow for", kBenchTargetFps, slowest->scene,
                name ? name : "", slowest->low1);
  return line;
}

int RunBench(const Options& o) {
  // Whether the figures can be written is found out before the run, not
  // after it; the file appears only when they are all in it.
  platform::CatchInterrupts();
  OutputFile json;
  if (!o.jsonOut.empty() && !json.Open(o.jsonOut)) {
    std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", o.jsonOut.c_str(), json.Error().c_str());
    return 1;
  }
  BenchState state;
  VirtualRun run;
  run.dataDir = o.dataDir;
  run.stepNumerator = 5;  // one tick per frame: every frame of every scene drawn
  run.stepDenominator = 1;
  run.sound = false;
  run.wantAudio = false;
  run.frame = OnFrame;
  run.user = &state;
  const VirtualResult result = RunVirtual(run);
  // An interrupt during the run removes the half-written JSON file and exits with 128 plus the
  // signal number, so signal 2 gives 130.
  if (platform::InterruptSignal() != 0) {
    json.Discard();
    std::fprintf(stderr, "hollowmoor: stopped by %s%s\n", platform::SignalName(platform::InterruptSignal()),
                 o.jsonOut.empty() ? "" : "; unfinished files removed");
    return 128 + platform::InterruptSignal();
  }
  if (result.status != 0) return result.status;
  std::vector<SceneFigures> scenes;
  std::printf("load phase %.3f s\n"
              "scene  frames   mean fps    min fps    max fps  1%% low fps   cpu mean fps  cpu 1%% low fps\n",
              result.loadSeconds);
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    SceneFigures s = FiguresFromTimes(k, state.times[k]);
    const SceneFigures cpu = FiguresFromTimes(k, state.cpuTimes[k]);
    s.cpuMean = cpu.mean;
    s.cpuLow1 = cpu.low1;
    scenes.push_back(s);
    std::printf("%5d  %6llu  %9.1f  %9.1f  %9.1f  %10.1f  %13.1f  %14.1f\n", k,
                static_cast<unsigned long long>(s.frames), s.mean, s.min, s.max, s.low1, s.cpuMean, s.cpuLow1);
  }
  std::printf("%s\n", BenchVerdict(scenes).c_str());
  if (!o.jsonOut.empty()) {
    const std::string text = BenchJson(scenes, result.loadSeconds);
    // errno is cleared first so that a short write which leaves it unset is still reported, as
    // EIO.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), json.File()) != text.size())
      json.Note(SystemReason(errno != 0 ? errno : EIO));
    // A write error noted earlier or a failed Commit both remove the file, so it exists only when
    // complete.
    if (!json.Error().empty() || !json.Commit()) {
      json.Discard();
      std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", o.jsonOut.c_str(), json.Error().c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace app
