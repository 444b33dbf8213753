// --render-music: any S3M module to a WAV file through the show's player and
// mixer, without a sound device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The frames at 44100 Hz a render writes: `seconds` when not 0, otherwise
// the song to its end (its order list runs out or goes back to an entry
// already played) and one second more for the ringing tail. `said` gets the
// line that tells the user the length and why.
uint64_t RenderLength(const std::vector<uint8_t>& module, uint32_t seconds, std::string* said);

// Renders the module at 44100 Hz, 16-bit stereo (RenderLength says how
// long), with the length and a progress line on stderr. Returns the process
// exit code (0 on success).
int RenderMusic(const std::string& moduleFile, const std::string& wavFile, uint32_t seconds);

}  // namespace app
