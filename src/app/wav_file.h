// 16-bit stereo PCM WAV files: the music as heard in the show, and any
// module rendered on its own.
#pragma once

#include <cstdint>
#include <string>

#include "app/media_files.h"

namespace app {

// A RIFF size field holds 32 bits: a WAV says at most this many frames
// (just under 2^32 bytes of samples, about 6.7 hours at 44100 Hz).
constexpr uint64_t kWavMaxFrames = 0x3FFFFFF0u;

// The length of a WAV that is not known before its first sample.
constexpr uint64_t kWavLengthUnknown = ~uint64_t{0};

// Written as it comes. The header holds the length when it is known before
// the first sample (knownFrames); otherwise it is filled in at Close, where
// the file can seek, and on an output that cannot (a pipe, a FIFO) it is
// the streaming form whose sizes read 0xFFFFFFFF, which players take as
// "until the data ends". A file appears under its name only at Close.
class WavWriter {
 public:
  bool Open(const std::string& path, uint32_t rate, uint64_t knownFrames = kWavLengthUnknown);
  bool Write(const int16_t* samples, uint32_t frames);
  bool Close();    // false when anything failed along the way (nothing is left then)
  void Discard();  // gives up: nothing is left under the name
  uint64_t Frames() const { return frames_; }
  // The name being written, while it is open.
  const std::string& Writing() const { return out_.Writing(); }
  // Why it failed: the system's reason ("no space left on device").
  const std::string& Error() const { return out_.Error(); }
  // A WAV under a temporary name beside path, for the run's own use: it
  // is completed by Finish and removed by Discard.
  bool OpenTemporary(const std::string& path, uint32_t rate);
  // Completes the header and flushes, without giving the file its name.
  bool Finish();

 private:
  bool Begin(uint32_t rate, uint64_t knownFrames);
  bool WriteHeader(uint64_t frames, bool streaming);
  OutputFile out_;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
  uint64_t known_ = kWavLengthUnknown;
  bool seekable_ = true;
  bool ok_ = true;
};

}  // namespace app
