// The shared 320x200 pictures and the depth buffer.
//
// Pictures are 3 bytes per pixel (blue, green, red), 960 bytes per row, rows
// top to bottom. DepthBuffer has the same cell layout: the little-endian
// 16-bit depth of the pixel whose colour starts at FrameBuffer[k] is at
// DepthBuffer[k] and DepthBuffer[k + 1] (larger is nearer, 0 is empty); the
// third byte of a cell is unused. The two lie in one block, depth first, so
// that one fill clears both and a pixel's depth is kFrameBytes before it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace shell {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kBytesPerPixel = 3;
constexpr int kRowBytes = kWidth * kBytesPerPixel;
constexpr int kFrameBytes = kRowBytes * kHeight;
constexpr int kScreenBlockBytes = 2 * kFrameBytes;
static_assert(kRowBytes == 960 && kFrameBytes == 192000 && kScreenBlockBytes == 384000);

extern uint8_t ScreenBlock[kScreenBlockBytes];
inline uint8_t* const DepthBuffer = ScreenBlock;
inline uint8_t* const FrameBuffer = ScreenBlock + kFrameBytes;
extern uint8_t SavedFrame[kFrameBytes];

// Depth cells sit at odd addresses half the time: always go through these.
// On a little-endian processor a cell is one unaligned 16-bit access.
inline uint16_t ReadDepth(const uint8_t* cell) {
  if constexpr (std::endian::native == std::endian::little) {
    uint16_t d;
    std::memcpy(&d, cell, 2);
    return d;
  }
  return static_cast<uint16_t>(cell[0] | (cell[1] << 8));
}
inline void WriteDepth(uint8_t* cell, uint16_t depth) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(cell, &depth, 2);
    return;
  }
  cell[0] = static_cast<uint8_t>(depth);
  cell[1] = static_cast<uint8_t>(depth >> 8);
}

void ShowPicture(const uint8_t* picture);            // 192000 bytes into FrameBuffer
void ShowPictureClearDepth(const uint8_t* picture);  // zero DepthBuffer, then ShowPicture
void SaveFrame();                                    // FrameBuffer into SavedFrame
void ClearFrame();                                   // zero depth and picture
void ClearFrameFog();                                // zero depth, picture all FogGrey

}  // namespace shell
