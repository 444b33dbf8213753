// The picture as every backend receives it, and what a backend does with it
// that is the same on every window system: copying it into a 32-bit surface
// and placing a window for it in the middle of the screen.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace platform {

// 320x200 pixels of blue, green, red, rows top to bottom.
constexpr int32_t kPictureWidth = 320;
constexpr int32_t kPictureHeight = 200;
constexpr int32_t kPictureRowBytes = kPictureWidth * 3;

// Writes the 24-bit picture as 32-bit words (blue, green, red in the low three
// bytes, the fourth 0xFF), skipping pitch - 1280 bytes after each row.
void CopyFrameTo32(const uint8_t* picture, uint8_t* dest, int32_t pitch);

// A client area of scale times 320x200 centred on a screen of w x h.
constexpr ScreenRect CentredClientRect(int32_t w, int32_t h, int32_t scale = 1) {
  const int32_t width = kPictureWidth * scale, height = kPictureHeight * scale;
  const int32_t dx = (w - width) >> 1;
  const int32_t dy = (h - height) >> 1;
  return {dx, dy, width + dx, height + dy};
}

}  // namespace platform
