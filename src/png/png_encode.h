// The one PNG encoder of every build, the program's and the tools': 8-bit
// grey or RGB pixels to the bytes of a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// Pixels of `channels` bytes each (1 grey, 3 red-green-blue), rows `stride`
// bytes apart, as the bytes of a PNG file; empty when they cannot be encoded.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels, int stride);

// The same written straight to a file (tools and viewing aids; the program
// writes its files whole through OutputFile). False when it cannot be written.
bool WritePngFile(const std::string& path, const uint8_t* pixels, int width, int height, int channels, int stride);

// Rows of blue-green-red pixels (the picture's own order) as packed RGB.
std::vector<uint8_t> BgrToRgb(const uint8_t* bgr, int width, int height, int stride);

}  // namespace png
