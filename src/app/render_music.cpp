#include "app/render_music.h"

#include <cstdio>
#include <vector>

#include "app/media_files.h"
#include "music/music.h"

namespace app {
namespace {

constexpr uint32_t kRate = music::kDefaultRate;

}  // namespace

int RenderMusic(const std::string& moduleFile, const std::string& wavFile, uint32_t seconds) {
  std::vector<uint8_t> module;
  shell::FileFault fault = shell::FileFault::None;
  if (!music::ReadMusicFile(moduleFile, &module, &fault)) {
    std::fprintf(stderr, "hollowmoor: cannot read %s: %s\n", moduleFile.c_str(), shell::FileFaultText(fault));
    return 1;
  }
  if (!music::MusicInitOffline(module.data(), static_cast<uint32_t>(module.size()), 1, kRate)) {
    char why[256];
    music::DescribeModuleFault(music::LastModuleFault(), why, sizeof why);
    std::fprintf(stderr, "hollowmoor: %s: %s\n", moduleFile.c_str(), why);
    return 1;
  }
  WavWriter out;
  if (!out.Open(wavFile, kRate)) {
    music::MusicStop();
    std::fprintf(stderr, "hollowmoor: cannot write %s\n", wavFile.c_str());
    return 1;
  }
  // A 16-bit stereo WAV holds at most 2^32 - 45 data bytes: about 6.7 hours.
  const uint64_t wanted = static_cast<uint64_t>(seconds) * kRate;
  const uint32_t frames = static_cast<uint32_t>(wanted < 0x3FFFFFF0u ? wanted : 0x3FFFFFF0u);

  // One second at a time.
  std::vector<int16_t> samples(2 * kRate);
  bool ok = true;
  for (uint32_t done = 0; ok && done < frames;) {
    const uint32_t n = frames - done < kRate ? frames - done : kRate;
    music::MusicRender(samples.data(), n);
    ok = out.Write(samples.data(), n);
    done += n;
    std::fprintf(stderr, "\rrendering %s: %u / %u s", moduleFile.c_str(), done / kRate, frames / kRate);
  }
  std::fputc('\n', stderr);
  ok = out.Close() && ok;
  music::MusicStop();
  if (!ok) {
    std::fprintf(stderr, "hollowmoor: writing %s failed\n", wavFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
