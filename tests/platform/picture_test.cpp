#include <gtest/gtest.h>

#include <vector>

#include "platform/picture.h"
#include "shell/buffers.h"

namespace {

using namespace platform;
using shell::FrameBuffer;
using shell::kFrameBytes;
using shell::kRowBytes;

TEST(PresentRectTest, WindowedClientAreaIsCentred) {
  EXPECT_EQ(CentredClientRect(1920, 1080), (ScreenRect{800, 440, 1120, 640}));
  // Arithmetic shift: a screen narrower than the window puts it off the edge.
  EXPECT_EQ(CentredClientRect(300, 100).left, -10);
  // --scale 3: three times 320x200, still centred.
  EXPECT_EQ(CentredClientRect(1920, 1080, 3), (ScreenRect{480, 240, 1440, 840}));
}

TEST(RowCopyTest, WritesBlueGreenRedWordsAndSkipsThePitch) {
  for (int i = 0; i < kFrameBytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i % 251);
  const int pitch = 1280 + 64;
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * 200, 0xCC);
  CopyFrameTo32(FrameBuffer, surface.data(), pitch);
  // Every pixel, the last of each row (read on its own) included; the
  // fourth byte is always 0xFF, never the next pixel's blue.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint8_t* out = &surface[y * pitch + x * 4];
      const uint8_t* in = &FrameBuffer[y * kRowBytes + x * 3];
      ASSERT_EQ(out[0], in[0]) << x << "," << y;
      ASSERT_EQ(out[1], in[1]) << x << "," << y;
      ASSERT_EQ(out[2], in[2]) << x << "," << y;
      ASSERT_EQ(out[3], 0xFF) << x << "," << y;
    }
  EXPECT_EQ(surface[1280], 0xCC);  // the skipped tail of row 0 is untouched
}

}  // namespace
