/*
 * Swirls a 128 x 128 window of the frame in place: the frame is saved first, then each visible
 * window pixel is copied from the saved pixel that its map displacement, scaled by TwirlAmount,
 * points at.
 */
#include "effects/twirl.h"

#include <algorithm>

#include "shell/buffers.h"

namespace effects {

int32_t TwirlX, TwirlY;
int32_t TwirlAmount;

void TwirlWindow(std::span<const uint8_t> map) {
  if (map.size() < static_cast<size_t>(kTwirlMapBytes)) return;
  // Reads come from the saved copy, so pixels already written in this pass never feed later ones.
  shell::SaveFrame();
  const int8_t* planeX = reinterpret_cast<const int8_t*>(map.data());
  const int8_t* planeY = planeX + kTwirlSize * kTwirlSize;
  // Displacements are bytes, so (d x A) >> 8 fits 32 bits for any A; the
  // index arithmetic is done wide, then held to the picture.
  const int64_t a = TwirlAmount;
  constexpr int64_t kLastPixel = int64_t{shell::kWidth} * shell::kHeight - 1;
  // Columns are clipped to the picture once: with TwirlX = -10, c0 is 10, so window columns 0..9
  // are skipped.
  const int64_t c0 = std::max<int64_t>(0, -int64_t{TwirlX});
  const int64_t c1 = std::min<int64_t>(kTwirlSize, shell::kWidth - int64_t{TwirlX});
  for (int r = 0; r < kTwirlSize; ++r) {
    const int64_t y = int64_t{TwirlY} + r;
    if (y < 0 || y >= shell::kHeight) continue;
    uint8_t* row = shell::FrameBuffer + y * shell::kRowBytes;
    const int k0 = r * kTwirlSize;
    for (int64_t j = c0; j < c1; ++j) {
      const int64_t dx = (planeX[k0 + j] * a) >> 8;
      const int64_t dy = (planeY[k0 + j] * a) >> 8;
      const int64_t x = int64_t{TwirlX} + j;
      const int64_t source = std::clamp<int64_t>((y + dy) * shell::kWidth + x + dx, 0, kLastPixel);
      const uint8_t* s = shell::SavedFrame + source * shell::kBytesPerPixel;
      uint8_t* d = row + x * shell::kBytesPerPixel;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

}  // namespace effects
