#include "geometry/sprites.h"

#include <algorithm>

#include "geometry/mesh.h"
#include "geometry/scene.h"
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
// compiler. With t the distance from the centre pixel over half the size,
// every byte is C (1 - t^2)^2, lifted in a ring around the core (which clamps
// the brightest bytes at 255) and broken up by rays and grain that grow
// toward the rim. The centre pixel is exactly C; where the glow has died
// away a faint grain of 0..8 remains.
template <int S>
constexpr SpritePicture<S> MakeGlow(uint8_t blue, uint8_t green, uint8_t red, uint32_t seed) {
  SpritePicture<S> picture{};
  constexpr int64_t kOne = 4096;
  constexpr int half = S / 2;
  const int64_t centre[3] = {blue, green, red};
  for (int y = 0; y < S; ++y) {
    for (int x = 0; x < S; ++x) {
      const int dx = x - half, dy = y - half;
      const int64_t t2 = (dx * dx + dy * dy) * kOne / (half * half);  // t^2 in 1/4096
      const int64_t fall = t2 >= kOne ? 0 : kOne - t2;
      const int64_t fall2 = fall * fall / kOne;
      // A ring of extra light just outside the centre.
      int64_t boost = kOne;
      if (t2 <= 400)
        boost += 6 * t2;
      else if (t2 < 2000)
        boost += 2400 * (2000 - t2) / 1600;
      // Rays: one gain per direction bucket, faded in from the centre.
      const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
      const int quadrant = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
      const int bucket = ax + ay == 0 ? 0 : quadrant * 7 + ay * 6 / (ax + ay);
      const int64_t ray = 3072 + static_cast<int64_t>(Hash(static_cast<uint32_t>(bucket), 0, seed) & 2047);
      const int64_t weight = t2 < kOne ? t2 : kOne;
      int64_t gain = kOne + (ray - kOne) * weight / kOne;
      gain += (static_cast<int64_t>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 511) - 256) * weight / kOne;
      const uint32_t grain = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 1);
      for (int c = 0; c < 3; ++c) {
        int64_t v = (centre[c] * fall2 * gain * boost) >> 36;
        if (v > 255) v = 255;
        if (v < 8) v += (grain >> (8 * c)) % (9 - v);
        picture[static_cast<size_t>((y * S + x) * 3 + c)] = static_cast<uint8_t>(v);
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

// Adds the S x S SpriteImage centred on every usable point from kFirst on.
template <int S, uint32_t kFirst>
void DrawSprites() {
  constexpr int kHalf = S / 2;
  // Beyond these centres no pixel of the picture could touch the screen.
  constexpr int kMinCentre = -kHalf + 1;
  constexpr int kMaxX = shell::kWidth - 1 + kHalf;
  constexpr int kMaxY = shell::kHeight - 1 + kHalf;
  const uint8_t* image = SpriteImage;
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

constexpr SpritePicture<32> GlowPicture32 = MakeGlow<32>(210, 208, 221, 1);
constexpr SpritePicture<64> GlowPicture64A = MakeGlow<64>(240, 240, 253, 2);
constexpr SpritePicture<64> GlowPicture64B = MakeGlow<64>(223, 214, 185, 3);
constexpr SpritePicture<64> GlowPicture64C = MakeGlow<64>(219, 229, 223, 4);
constexpr SpritePicture<3> DotPictureA = MakeDot<3>({0, 5, 5}, {20, 40, 40}, {40, 80, 80});
constexpr SpritePicture<3> DotPictureB = MakeDot<3>({0, 0, 5}, {20, 20, 40}, {50, 50, 80});

void DrawSprites32() { DrawSprites<32, kBoxCorners>(); }
void DrawSprites64() { DrawSprites<64, kBoxCorners>(); }
void DrawDots3() { DrawSprites<3, 0>(); }

}  // namespace geometry
