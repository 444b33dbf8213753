// --render-music: any S3M module to a WAV file through the show's player and
// mixer, without a sound device.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Renders `seconds` of the module at 44100 Hz, 16-bit stereo, with a
// progress line on stderr. Returns the process exit code (0 on success).
int RenderMusic(const std::string& moduleFile, const std::string& wavFile, uint32_t seconds);

}  // namespace app
