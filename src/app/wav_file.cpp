/*
 * Writes 16-bit stereo PCM as a WAV file. Open or OpenTemporary leads to Begin, which writes the
 * 44-byte header first. Write appends interleaved frames and counts them. Close runs Finish, then
 * commits the file or discards it. ok_ stays false after the first failure, so later writes and
 * the close fail too.
 */
#include "app/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "shell/bytes.h"

namespace app {

namespace {

// A RIFF size that says "until the data ends".
constexpr uint32_t kStreamingSize = 0xFFFFFFFFu;

}  // namespace

bool WavWriter::WriteHeader(uint64_t frames, bool streaming) {
  // Frames are capped at kWavMaxFrames, at 4 bytes each (two 16-bit channels). For example, 44100
  // frames give 176400 data bytes and a RIFF size of 176436, which is 36 plus the data bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(std::min(frames, kWavMaxFrames) * 4);
  uint8_t h[44] = {};
  std::copy_n("RIFF", 4, h);
  shell::StoreU32(h + 4, streaming ? kStreamingSize : 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  shell::StoreU32(h + 16, 16);
  shell::StoreU16(h + 20, 1);  // PCM
  shell::StoreU16(h + 22, 2);
  shell::StoreU32(h + 24, rate_);
  shell::StoreU32(h + 28, rate_ * 4);
  shell::StoreU16(h + 32, 4);
  shell::StoreU16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  shell::StoreU32(h + 40, streaming ? kStreamingSize : dataBytes);
  errno = 0;
  if (std::fwrite(h, 1, 44, out_.File()) == 44) return true;
  out_.Note(SystemReason(errno != 0 ? errno : EIO));
  return false;
}

bool WavWriter::Open(const std::string& path, uint32_t rate, uint64_t knownFrames) {
  ok_ = out_.Open(path);
  return ok_ && Begin(rate, knownFrames);
}

bool WavWriter::OpenTemporary(const std::string& path, uint32_t rate) {
  ok_ = out_.OpenTemporary(path, ".wav");
  return ok_ && Begin(rate, kWavLengthUnknown);
}

bool WavWriter::Begin(uint32_t rate, uint64_t knownFrames) {
  rate_ = rate;
  frames_ = 0;
  known_ = knownFrames;
  // A pipe or a FIFO cannot seek back to the header.
  seekable_ = std::fseek(out_.File(), 0, SEEK_CUR) == 0;
  const bool known = known_ != kWavLengthUnknown;
  // With a known length the header carries it. With an unknown length on a seekable file it
  // carries 0 until Finish rewrites it. On a pipe it carries the streaming size, because it can
  // never be rewritten.
  return ok_ = WriteHeader(known ? known_ : 0, !known && !seekable_);
}

bool WavWriter::Write(const int16_t* samples, uint32_t frames) {
  if (!out_.File() || !ok_) return false;
  // WAV samples are little-endian 16-bit, as they stand in memory here
  // (shell/bytes.h holds the build to a little-endian processor).
  errno = 0;
  // Each frame is one left and one right sample, written as 4 bytes, so `frames` counts sample
  // pairs.
  ok_ = std::fwrite(samples, 4, frames, out_.File()) == frames;
  if (!ok_) out_.Note(SystemReason(errno != 0 ? errno : EIO));
  frames_ += frames;
  return ok_;
}

void WavWriter::Discard() { out_.Discard(); }

bool WavWriter::Finish() {
  std::FILE* file = out_.File();
  if (!file) return false;
  // Rewinding and writing the header again with frames_ replaces the placeholder or the announced
  // count with what was actually written.
  if (ok_ && seekable_) ok_ = std::fseek(file, 0, SEEK_SET) == 0 && WriteHeader(frames_, false);
  if (ok_ && !seekable_ && known_ != kWavLengthUnknown && frames_ != known_) {
    // The header sent ahead cannot be taken back.
    out_.Note("the header sent ahead says " + std::to_string(known_) + " frames, but " + std::to_string(frames_) +
              " were written");
    ok_ = false;
  }
  errno = 0;
  if (ok_ && std::fflush(file) != 0) {
    out_.Note(SystemReason(errno != 0 ? errno : EIO));
    ok_ = false;
  }
  return ok_;
}

bool WavWriter::Close() {
  if (!out_.File()) return false;
  // The file is committed only after Finish succeeds; on any failure the partial file is
  // discarded.
  ok_ = Finish() && out_.Commit();
  if (!ok_) out_.Discard();
  return ok_;
}

}  // namespace app
