/*
 * Turns rows of 8-bit grey or RGB pixels into the bytes of a PNG in memory, with stb_image_write
 * passing its output piece by piece to Append, which grows one vector. WritePngFile encodes
 * through EncodePng and then writes those bytes to a file. BgrToRgb makes packed RGB rows 3 *
 * width bytes apart, which EncodePng accepts with that stride and 3 channels.
 */
#include "png/png_encode.h"

#include <cstdio>

// Debian's libstb-dev (the header alone, the same one the Windows cross build
// compiles): nothing of it is linked from outside, and no file functions.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace png {
namespace {

// Each piece the encoder hands over goes at the end, in the order given.
void Append(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels, int stride) {
  std::vector<uint8_t> out;
  // For example, width 10 with 3 channels needs a stride of at least 30; anything rejected returns
  // empty, as an encoder failure does.
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3) || stride < width * channels) return out;
  // Partial output is cleared, so an empty vector always means failure.
  if (!stbi_write_png_to_func(Append, &out, width, height, channels, pixels, stride)) out.clear();
  return out;
}

bool WritePngFile(const std::string& path, const uint8_t* pixels, int width, int height, int channels, int stride) {
  const std::vector<uint8_t> bytes = EncodePng(pixels, width, height, channels, stride);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is always closed, and the result is false if the write was short or the close failed.
  return std::fclose(f) == 0 && written;
}

std::vector<uint8_t> BgrToRgb(const uint8_t* bgr, int width, int height, int stride) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, out += 3) {
      // Source row y starts y * stride bytes in; bytes 0 and 2 of each pixel trade places.
      const uint8_t* p = bgr + static_cast<size_t>(y) * stride + 3 * x;
      out[0] = p[2];
      out[1] = p[1];
      out[2] = p[0];
    }
  return rgb;
}

}  // namespace png
