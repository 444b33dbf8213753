#include "effects/columns.h"

#include <algorithm>

#include "effects/wave.h"
#include "shell/buffers.h"
#include "shell/fixed.h"

namespace effects {

uint8_t ColumnHeightMap[kColumnHeightBytes];
uint8_t ColumnColourMap[kColumnColourBytes];
int32_t MapBlend;
int32_t ColumnSpin;
int32_t ColumnTwist;

namespace {

constexpr int kDrawnRows = shell::kHeight - 1;  // the last row is left alone
// A run reaches at most this far from the centre column on either side; the
// profile of the show stays below 90, a larger one is held to the picture.
constexpr int kMaxReach = shell::kWidth - 1 - kColumnCentreX;  // 159

void Crossfade(uint8_t* out, const uint8_t* from, const uint8_t* to, int bytes) {
  const int32_t w = MapBlend;
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<uint8_t>(fx::Add(from[i], fx::Sar(fx::Mul(to[i] - from[i], w), 8)));
}

inline void FillRun(uint8_t* row, int x0, int x1, const uint8_t* colour) {
  for (int x = x0; x <= x1; ++x) {
    uint8_t* p = row + x * shell::kBytesPerPixel;
    p[0] = colour[0];
    p[1] = colour[1];
    p[2] = colour[2];
  }
}

}  // namespace

void BlendColumnColours(std::span<const uint8_t> fromBmp, std::span<const uint8_t> toBmp) {
  constexpr size_t kNeed = kColourBmpPixels + kColumnColourBytes;
  if (fromBmp.size() < kNeed || toBmp.size() < kNeed) return;
  Crossfade(ColumnColourMap, fromBmp.data() + kColourBmpPixels, toBmp.data() + kColourBmpPixels, kColumnColourBytes);
}

void BlendColumnHeights(std::span<const uint8_t> fromBmp, std::span<const uint8_t> toBmp) {
  constexpr size_t kNeed = kHeightBmpPixels + kColumnHeightBytes;
  if (fromBmp.size() < kNeed || toBmp.size() < kNeed) return;
  Crossfade(ColumnHeightMap, fromBmp.data() + kHeightBmpPixels, toBmp.data() + kHeightBmpPixels, kColumnHeightBytes);
}

void DrawColumns() {
  for (int y = 0; y < kDrawnRows; ++y) {
    const int32_t wave = WaveTableA[static_cast<uint32_t>(fx::Add(ColumnTwist, y)) & 255];
    const int32_t centre = fx::Add(ColumnSpin, wave);
    const uint8_t* heights = ColumnHeightMap + y * kColumnMapWidth;
    const uint8_t* colours = ColumnColourMap + y * kColumnMapWidth * 3;
    uint8_t* row = shell::FrameBuffer + y * shell::kRowBytes;

    // Right half: each sample that reaches past what is drawn fills the gap.
    int drawn = 0;
    for (int j = 0; j < kColumnSamples; ++j) {
      const uint32_t u = static_cast<uint32_t>(fx::Add(centre, j)) & 127;
      const int len = std::min((static_cast<uint8_t>(WaveTableB[j]) * heights[u]) >> 8, kMaxReach);
      if (len > drawn) {
        FillRun(row, kColumnCentreX + 1 + drawn, kColumnCentreX + len, colours + u * 3);
        drawn = len;
      }
    }
    // Left half, mirrored: the map runs the other way.
    drawn = 0;
    for (int j = 0; j < kColumnSamples; ++j) {
      const uint32_t u = static_cast<uint32_t>(fx::Sub(centre, j)) & 127;
      const int len = std::min((static_cast<uint8_t>(WaveTableB[j]) * heights[u]) >> 8, kMaxReach);
      if (len > drawn) {
        FillRun(row, kColumnCentreX - len, kColumnCentreX - 1 - drawn, colours + u * 3);
        drawn = len;
      }
    }
    const uint8_t* c = colours + (static_cast<uint32_t>(centre) & 127) * 3;
    uint8_t* p = row + kColumnCentreX * shell::kBytesPerPixel;
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  }
}

}  // namespace effects
