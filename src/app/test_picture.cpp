/*
 * Fills the shared frame buffer with a pattern from the sine, cosine, multiply and depth-cue
 * tables that shifts with the clock's ticks, and presents it every frame until the display asks to
 * quit.
 */
#include "app/test_picture.h"

#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/tables.h"

namespace app {

void DrawTestPicture(uint32_t ticks) {
  using namespace shell;
  uint8_t* p = FrameBuffer;
  for (int y = 0; y < kHeight; ++y) {
    // Each table index is masked to the angle range, so ticks of any size wrap instead of reading
    // past the table.
    const int sy = SineTable[(y * 24 + ticks * 7) & kAngleMask];
    for (int x = 0; x < kWidth; ++x, p += 3) {
      const int sx = CosineTable[(x * 19 - ticks * 5) & kAngleMask];
      const int sxy = SineTable[((x + y) * 11 + ticks * 3) & kAngleMask];
      // The offset of 6144 and the divisor of 12288 map the three summed table values onto the
      // 0..255 noted.
      const int level = ((sx + sy + sxy + 6144) * 255) / 12288;  // 0..255
      p[0] = MulTable[level * 256 + 255];
      p[1] = DepthCueTable[((level * 3) & 255) * 256 + 160];
      p[2] = MulTable[(255 - level) * 256 + 200];
    }
  }
}

void RunTestPicture() {
  while (!shell::Display.QuitRequested) {
    DrawTestPicture(shell::DemoClock.ShowTicks);
    shell::PresentFrame();
  }
}

}  // namespace app
