// PNG files of the 320x200 picture, for frames, contact sheets and screenshots.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Writes a blue, green, red picture of width x height (3 bytes per pixel,
// rows packed) as an 8-bit RGB PNG, stretched by nearest neighbour to
// outWidth x outHeight. False when the file cannot be written.
// On failure *error (when given) holds the system's reason.
bool WritePng(const std::string& path, const uint8_t* picture, int width, int height, int outWidth, int outHeight,
              std::string* error = nullptr);

// Nearest-neighbour stretch of one row: which source column feeds column x.
inline int NearestSource(int x, int outSize, int inSize) {
  return static_cast<int>(static_cast<int64_t>(x) * inSize / outSize);
}

}  // namespace app
