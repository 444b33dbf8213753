#include "platform/picture.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

#if defined(__SSE2__)
// Four pixels a step: the 16 bytes read from the first hold all four, and
// shifting the register by one, two and three bytes puts pixels 1, 2 and 3
// at the start of their words. Returns the pixels done; the step's load
// reaches four bytes past its pixels, so the row's last four are left over.
int CopyFours(const uint8_t* in, uint8_t* out) {
  const __m128i first = _mm_setr_epi32(0x00FFFFFF, 0, 0, 0);
  const __m128i second = _mm_slli_si128(first, 4);
  const __m128i third = _mm_slli_si128(first, 8);
  const __m128i fourth = _mm_slli_si128(first, 12);
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  int x = 0;
  for (; x < kPictureWidth - 4; x += 4, in += 12, out += 16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i words = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(p, first), _mm_and_si128(_mm_slli_si128(p, 1), second)),
        _mm_or_si128(_mm_and_si128(_mm_slli_si128(p, 2), third), _mm_and_si128(_mm_slli_si128(p, 3), fourth)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(words, opaque));
  }
  return x;
}
#endif

}  // namespace

void CopyFrameTo32(const uint8_t* picture, uint8_t* dest, int32_t pitch) {
  for (int y = 0; y < kPictureHeight; ++y) {
    uint8_t* out = dest + static_cast<int64_t>(y) * pitch;
    const uint8_t* in = picture + y * kPictureRowBytes;
    int x = 0;
#if defined(__SSE2__)
    x = CopyFours(in, out);
    in += 3 * x;
    out += 4 * x;
#endif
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
