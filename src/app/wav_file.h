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

// Written as it comes; the sizes are filled in at Close, and the file
// appears under its name only then.
class WavWriter {
 public:
  bool Open(const std::string& path, uint32_t rate);
  bool Write(const int16_t* samples, uint32_t frames);
  bool Close();    // false when anything failed along the way (nothing is left then)
  void Discard();  // gives up: nothing is left under the name
  uint64_t Frames() const { return frames_; }

 private:
  OutputFile out_;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
  bool ok_ = true;
};

}  // namespace app
