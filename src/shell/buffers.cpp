/*
 * Whole-frame copies and fills of the shared buffers; routines that start a frame zero the depth
 * cells so that every pixel counts as empty.
 */
#include "shell/buffers.h"

#include "shell/tables.h"

namespace shell {

alignas(64) uint8_t ScreenBlock[kScreenBlockBytes];
alignas(64) uint8_t SavedFrame[kFrameBytes];

void ShowPicture(const uint8_t* picture) { std::memcpy(FrameBuffer, picture, kFrameBytes); }

void ShowPictureClearDepth(const uint8_t* picture) {
  std::memset(DepthBuffer, 0, kFrameBytes);
  ShowPicture(picture);
}

void SaveFrame() { std::memcpy(SavedFrame, FrameBuffer, kFrameBytes); }

void ClearFrame() { std::memset(ScreenBlock, 0, kScreenBlockBytes); }

void ClearFrameFog() {
  std::memset(DepthBuffer, 0, kFrameBytes);
  // Every byte is FogGrey, so each pixel is that grey on all three channels.
  std::memset(FrameBuffer, FogGrey, kFrameBytes);
}

}  // namespace shell
