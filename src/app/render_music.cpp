#include "app/render_music.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "music/music.h"
#include "shell/bytes.h"

namespace app {
namespace {

constexpr uint32_t kRate = music::kDefaultRate;

// The canonical 44-byte RIFF header for 16-bit stereo PCM.
void WavHeader(uint8_t* h, uint32_t frames) {
  const uint32_t dataBytes = frames * 4;
  std::fill(h, h + 44, uint8_t{0});
  std::copy_n("RIFF", 4, h);
  shell::StoreU32(h + 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  shell::StoreU32(h + 16, 16);
  shell::StoreU16(h + 20, 1);  // PCM
  shell::StoreU16(h + 22, 2);
  shell::StoreU32(h + 24, kRate);
  shell::StoreU32(h + 28, kRate * 4);
  shell::StoreU16(h + 32, 4);
  shell::StoreU16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  shell::StoreU32(h + 40, dataBytes);
}

}  // namespace

int RenderMusic(const std::string& moduleFile, const std::string& wavFile, uint32_t seconds) {
  std::vector<uint8_t> module;
  if (!music::ReadMusicFile(moduleFile, &module)) {
    std::fprintf(stderr, "hollowmoor: cannot read %s\n", moduleFile.c_str());
    return 1;
  }
  if (!music::MusicInitOffline(module.data(), static_cast<uint32_t>(module.size()), 1, kRate)) {
    std::fprintf(stderr, "hollowmoor: %s is not an S3M module this player can load\n", moduleFile.c_str());
    return 1;
  }
  std::FILE* out = std::fopen(wavFile.c_str(), "wb");
  if (!out) {
    music::MusicStop();
    std::fprintf(stderr, "hollowmoor: cannot write %s\n", wavFile.c_str());
    return 1;
  }
  // A 16-bit stereo WAV holds at most 2^32 - 45 data bytes: about 6.7 hours.
  const uint64_t wanted = static_cast<uint64_t>(seconds) * kRate;
  const uint32_t frames = static_cast<uint32_t>(wanted < 0x3FFFFFF0u ? wanted : 0x3FFFFFF0u);
  uint8_t header[44];
  WavHeader(header, frames);
  bool ok = std::fwrite(header, 1, sizeof header, out) == sizeof header;

  // One second at a time, samples written little-endian.
  std::vector<int16_t> samples(2 * kRate);
  std::vector<uint8_t> bytes(4 * kRate);
  for (uint32_t done = 0; ok && done < frames;) {
    const uint32_t n = frames - done < kRate ? frames - done : kRate;
    music::MusicRender(samples.data(), n);
    for (uint32_t i = 0; i < 2 * n; ++i) shell::StoreS16(bytes.data() + 2 * i, samples[i]);
    ok = std::fwrite(bytes.data(), 1, 4 * n, out) == 4 * n;
    done += n;
    std::fprintf(stderr, "\rrendering %s: %u / %u s", moduleFile.c_str(), done / kRate, frames / kRate);
  }
  std::fputc('\n', stderr);
  ok = std::fclose(out) == 0 && ok;
  music::MusicStop();
  if (!ok) {
    std::fprintf(stderr, "hollowmoor: writing %s failed\n", wavFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
