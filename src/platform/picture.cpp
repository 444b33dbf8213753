#include "platform/picture.h"

#include <bit>
#include <cstring>

namespace platform {

void CopyFrameTo32(const uint8_t* picture, uint8_t* dest, int32_t pitch) {
  for (int y = 0; y < kPictureHeight; ++y) {
    uint8_t* out = dest + static_cast<int64_t>(y) * pitch;
    const uint8_t* in = picture + y * kPictureRowBytes;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      // Four bytes read, the fourth (the next pixel's blue) replaced by 0xFF:
      // one load and one store a pixel. The row's last pixel goes byte by
      // byte, so that nothing past the picture is read.
      for (; x < kPictureWidth - 1; ++x, in += 3, out += 4) {
        uint32_t p;
        std::memcpy(&p, in, 4);
        p |= 0xFF000000u;
        std::memcpy(out, &p, 4);
      }
    }
    for (; x < kPictureWidth; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xFF;
    }
  }
}

}  // namespace platform
