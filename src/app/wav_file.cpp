#include "app/wav_file.h"

#include <algorithm>
#include <cstdio>

#include "shell/bytes.h"

namespace app {

bool WavWriter::Open(const std::string& path, uint32_t rate) {
  rate_ = rate;
  frames_ = 0;
  ok_ = out_.Open(path);
  uint8_t header[44] = {};
  return ok_ && (ok_ = std::fwrite(header, 1, 44, out_.File()) == 44);
}

bool WavWriter::Write(const int16_t* samples, uint32_t frames) {
  if (!out_.File() || !ok_) return false;
  // WAV samples are little-endian 16-bit, as they stand in memory here
  // (shell/bytes.h holds the build to a little-endian processor).
  ok_ = std::fwrite(samples, 4, frames, out_.File()) == frames;
  frames_ += frames;
  return ok_;
}

void WavWriter::Discard() { out_.Discard(); }

bool WavWriter::Close() {
  std::FILE* file = out_.File();
  if (!file) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(std::min(frames_, kWavMaxFrames) * 4);
  uint8_t h[44] = {};
  std::copy_n("RIFF", 4, h);
  shell::StoreU32(h + 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  shell::StoreU32(h + 16, 16);
  shell::StoreU16(h + 20, 1);  // PCM
  shell::StoreU16(h + 22, 2);
  shell::StoreU32(h + 24, rate_);
  shell::StoreU32(h + 28, rate_ * 4);
  shell::StoreU16(h + 32, 4);
  shell::StoreU16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  shell::StoreU32(h + 40, dataBytes);
  if (ok_) ok_ = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, 44, file) == 44;
  if (ok_) {
    ok_ = out_.Commit();
  } else {
    out_.Discard();
  }
  return ok_;
}

}  // namespace app
