#include "geometry/sprites.h"

#include <algorithm>

#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "shell/buffers.h"
#include "shell/fixed.h"

namespace geometry {
namespace {

constexpr uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A glow in integer arithmetic so that the picture is the same bytes on every
// compiler. With x the squared distance from the centre pixel over half the
// size: a small white-hot core of the centre colour C, (1 - x / 0.09)^2,
// with a thin brighter ring just round it (which clamps the brightest bytes
// at 255), inside a wide coloured halo H (1 - x)^3 that rises from nothing
// at the centre and is broken up by rays and grain toward the rim. So a
// light reads as a hot point in a haze of its own colour rather than as a
// flat disc. The centre pixel is exactly C; where the glow has died away a
// faint grain of 0..8 remains, thinning to nothing at the border.
template <int S>
constexpr SpritePicture<S> MakeGlow(std::array<uint8_t, 3> core, std::array<uint8_t, 3> halo, uint32_t seed) {
  SpritePicture<S> picture{};
  constexpr int64_t kOne = 4096;
  constexpr int64_t kCore = 369;                   // 0.09: the core ends at a third of the radius
  constexpr int64_t kRingPeak = 41, kRingEnd = 246;  // 0.01 and 0.06
  constexpr int64_t kHaloRise = 164;               // 0.04
  constexpr int half = S / 2;
  for (int y = 0; y < S; ++y) {
    for (int x = 0; x < S; ++x) {
      const int dx = x - half, dy = y - half;
      const int64_t t2 = (dx * dx + dy * dy) * kOne / (half * half);  // x in 1/4096
      const int64_t c = t2 < kCore ? (kCore - t2) * kOne / kCore : 0;
      int64_t hot = c * c / kOne;
      if (t2 < kRingPeak)
        hot += 1024 * t2 / kRingPeak;
      else if (t2 < kRingEnd)
        hot += 1024 * (kRingEnd - t2) / (kRingEnd - kRingPeak);
      const int64_t fall = t2 >= kOne ? 0 : kOne - t2;
      const int64_t rise = t2 < kHaloRise ? t2 * kOne / kHaloRise : kOne;
      int64_t haze = rise * (fall * fall / kOne * fall / kOne) / kOne;
      // Rays: one gain per direction bucket, faded in from the centre.
      const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
      const int quadrant = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
      const int bucket = ax + ay == 0 ? 0 : quadrant * 7 + ay * 6 / (ax + ay);
      const int64_t ray = 2560 + static_cast<int64_t>(Hash(static_cast<uint32_t>(bucket), 0, seed) & 2047);
      const int64_t weight = t2 < kOne ? t2 : kOne;
      int64_t gain = kOne + (ray - kOne) * weight / kOne;
      gain += (static_cast<int64_t>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 511) - 256) * weight / kOne;
      haze = haze * gain / kOne;
      const uint32_t grain = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 1);
      for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<size_t>(k);
        int64_t v = (core[i] * hot + halo[i] * haze) / kOne;
        if (v > 255) v = 255;
        if (v < 8) {
          // The grain thins out toward the border: an even floor of it
          // showed as a grey square round the glow on a dark wall.
          const int64_t room = (9 - v) * (t2 < kOne ? kOne - t2 : 0) / kOne;
          if (room > 0) v += (grain >> (8 * k)) % room;
        }
        picture[static_cast<size_t>((y * S + x) * 3 + k)] = static_cast<uint8_t>(v);
      }
    }
  }
  return picture;
}

template <int S>
constexpr SpritePicture<S> MakeDot(std::array<uint8_t, 3> corner, std::array<uint8_t, 3> edge,
                                   std::array<uint8_t, 3> centre) {
  SpritePicture<S> picture{};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const int sides = (x == 1) + (y == 1);
      const auto& colour = sides == 2 ? centre : sides == 1 ? edge : corner;
      for (int c = 0; c < 3; ++c) picture[static_cast<size_t>((y * 3 + x) * 3 + c)] = colour[static_cast<size_t>(c)];
    }
  return picture;
}

// Adds the S x S picture centred on every usable point from kFirst on.
template <int S, uint32_t kFirst>
void DrawSprites(const uint8_t* image) {
  constexpr int kHalf = S / 2;
  // Beyond these centres no pixel of the picture could touch the screen.
  constexpr int kMinCentre = -kHalf + 1;
  constexpr int kMaxX = shell::kWidth - 1 + kHalf;
  constexpr int kMaxY = shell::kHeight - 1 + kHalf;
  const uint32_t count = std::min<uint32_t>(VertexCount, kMaxVertices);
  for (uint32_t i = kFirst; i < count; ++i) {
    if (VertexFlags[i] == 0) continue;
    const int32_t cx = fx::Hi(ProjectedVertices[i].x);
    const int32_t cy = ProjectedVertices[i].y;
    if (cx < kMinCentre || cx > kMaxX || cy < kMinCentre || cy > kMaxY) continue;
    const uint16_t d = VertexDepth[i];
    for (int r = 0; r < S; ++r) {
      const int py = cy - kHalf + r;
      if (py < 0 || py >= shell::kHeight) continue;  // the picture row is still passed over
      for (int j = 0; j < S; ++j) {
        const int px = cx - kHalf + j;
        if (px < 0 || px >= shell::kWidth) continue;
        const int offset = py * shell::kRowBytes + px * shell::kBytesPerPixel;
        if (shell::ReadDepth(shell::DepthBuffer + offset) > d) continue;
        const uint8_t* source = image + (r * S + j) * 3;
        uint8_t* pixel = shell::FrameBuffer + offset;
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(std::min(pixel[c] + source[c], 255));
      }
    }
  }
}

}  // namespace

// Centre colours (blue, green, red) and halo colours: the carousel of small
// lights amber, the tumbling ones orange, ice blue and a sickly green.
constexpr SpritePicture<32> GlowPicture32 = MakeGlow<32>({210, 208, 221}, {40, 130, 235}, 1);
constexpr SpritePicture<64> GlowPicture64A = MakeGlow<64>({240, 240, 253}, {30, 100, 250}, 2);
constexpr SpritePicture<64> GlowPicture64B = MakeGlow<64>({223, 214, 185}, {240, 160, 90}, 3);
constexpr SpritePicture<64> GlowPicture64C = MakeGlow<64>({219, 229, 223}, {90, 220, 150}, 4);
constexpr SpritePicture<3> DotPictureA = MakeDot<3>({0, 5, 5}, {20, 40, 40}, {40, 80, 80});
constexpr SpritePicture<3> DotPictureB = MakeDot<3>({0, 0, 5}, {20, 20, 40}, {50, 50, 80});

void DrawSprites32(const uint8_t* picture) { DrawSprites<32, kBoxCorners>(picture); }
void DrawSprites64(const uint8_t* picture) { DrawSprites<64, kBoxCorners>(picture); }
void DrawDots3(const uint8_t* picture) { DrawSprites<3, 0>(picture); }

}  // namespace geometry
