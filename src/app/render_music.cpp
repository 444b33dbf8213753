#include "app/render_music.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/media_files.h"
#include "app/progress_line.h"
#include "app/wav_file.h"
#include "music/music.h"
#include "platform/process.h"

namespace app {
namespace {

constexpr uint32_t kRate = music::kDefaultRate;
// Without an end to find, the length used before songs were measured.
constexpr uint32_t kFallbackSeconds = 300;

std::string Minutes(uint64_t frames) {
  char text[32];
  const double s = static_cast<double>(frames) / kRate;
  std::snprintf(text, sizeof text, "%u:%04.1f", static_cast<unsigned>(s / 60), s - 60 * static_cast<unsigned>(s / 60));
  return text;
}

bool Start(const std::vector<uint8_t>& module) {
  return music::MusicInitOffline(module.data(), static_cast<uint32_t>(module.size()), 1, kRate);
}

}  // namespace

uint64_t RenderLength(const std::vector<uint8_t>& module, uint32_t seconds, std::string* said) {
  if (seconds != 0) {
    const uint64_t frames = std::min<uint64_t>(static_cast<uint64_t>(seconds) * kRate, kWavMaxFrames);
    *said = "writing " + Minutes(frames) + " as asked";
    return frames;
  }
  uint64_t songFrames = 0;
  const bool ends = Start(module) && music::MusicFindEnd(kWavMaxFrames, &songFrames);
  music::MusicStop();
  if (!ends) {
    *said = "the song never comes back to an order it played; writing " + Minutes(kFallbackSeconds * kRate) +
            " (--seconds sets the length)";
    return static_cast<uint64_t>(kFallbackSeconds) * kRate;
  }
  // One second more: the last notes ring on after the song's end.
  const uint64_t frames = std::min<uint64_t>(songFrames + kRate, kWavMaxFrames);
  *said = "the song plays " + Minutes(songFrames) + " until its order list ends or goes back; writing " +
          Minutes(frames) + " with the tail";
  return frames;
}

int RenderMusic(const std::string& moduleFile, const std::string& wavFile, uint32_t seconds) {
  std::vector<uint8_t> module;
  shell::FileFault fault = shell::FileFault::None;
  if (!music::ReadMusicFile(moduleFile, &module, &fault)) {
    std::fprintf(stderr, "hollowmoor: cannot read %s: %s\n", moduleFile.c_str(), shell::FileFaultText(fault));
    return 1;
  }
  if (!Start(module)) {
    char why[256];
    music::DescribeModuleFault(music::LastModuleFault(), why, sizeof why);
    std::fprintf(stderr, "hollowmoor: %s: %s\n", moduleFile.c_str(), why);
    return 1;
  }
  music::MusicStop();
  // Where the WAV goes is tried before the song is measured or mixed.
  const std::string problem = WritableProblem(wavFile);
  if (!problem.empty()) {
    std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", wavFile.c_str(), problem.c_str());
    return 1;
  }
  std::string said;
  const uint64_t frames = RenderLength(module, seconds, &said);
  std::fprintf(stderr, "hollowmoor: %s: %s\n", moduleFile.c_str(), said.c_str());
  if (!Start(module)) return 1;
  // The length is known before the first sample: the header says it at
  // once, so a pipe gets a whole WAV as it comes.
  platform::CatchInterrupts();
  WavWriter out;
  if (!out.Open(wavFile, kRate, frames)) {
    music::MusicStop();
    std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", wavFile.c_str(), out.Error().c_str());
    return 1;
  }

  // One second at a time.
  std::vector<int16_t> samples(2 * kRate);
  bool ok = true;
  Progress progress;
  progress.Start(frames * 1000.0 / kRate, "rendering ");
  // Processor time of the whole loop, read twice only: Windows counts it in
  // quanta too coarse for one second of music.
  const double start = platform::ThreadCpuSeconds();
  uint64_t done = 0;
  while (ok && done < frames && platform::InterruptSignal() == 0) {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames - done, kRate));
    music::MusicRender(samples.data(), n);
    ok = out.Write(samples.data(), n);
    done += n;
    progress.Update(done * 1000.0 / kRate, 0, 0);
  }
  progress.Finish();
  if (platform::InterruptSignal() != 0) {
    out.Discard();
    music::MusicStop();
    std::fprintf(stderr, "hollowmoor: stopped by %s; unfinished files removed\n",
                 platform::SignalName(platform::InterruptSignal()));
    return 128 + platform::InterruptSignal();
  }
  const double mixing = platform::ThreadCpuSeconds() - start;
  if (mixing > 0)
    std::fprintf(stderr, "rendered %.1f s of music in %.3f s of processor time: %.0fx real time\n",
                 static_cast<double>(done) / kRate, mixing, static_cast<double>(done) / kRate / mixing);
  ok = ok && out.Close();
  music::MusicStop();
  if (!ok) {
    out.Discard();
    std::fprintf(stderr, "hollowmoor: cannot write %s: %s\n", wavFile.c_str(), out.Error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
